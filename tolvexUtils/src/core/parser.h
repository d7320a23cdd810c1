// Parses a command line against two specification texts and answers
// queries about the result. Prints nothing: the caller decides where the
// error line and the usage message go.
#ifndef TOLVEXUTILS_PARSER_H
#define TOLVEXUTILS_PARSER_H

#include <string>
#include <string_view>

#include "result_store.h"
#include "spec.h"

namespace tolvex {

// The values are those of the public ARG_* constants.
enum class Status : int {
  Ok = 0,
  Help = 1,
  Usage = 2,
  BadSpecification = 3,
  NoMemory = 4,
};

// What a parse that returned Help was asked for.
enum class HelpTopic { None, Help, Version };

struct Outcome {
  Status status = Status::Ok;
  // The "Error: ..." line, without a final line feed; empty for Ok and
  // Help. An unknown option close to a declared one adds a second line,
  // "Did you mean '--name'?". Valid until the next parse.
  const char *errorLine = "";
  // Help and command-line errors show the script's usage message.
  bool showUsage = false;
};

class Parser {
 public:
  // argc <= 0 means no arguments, and argv is then not read. Everything
  // needed later is copied: the caller may release argv and both texts.
  Outcome parse(int argc, const char *const *argv, const char *required,
                const char *optional) noexcept;

  // True after a parse that returned Ok, until the next parse.
  bool ready() const noexcept { return ready_; }

  // `name` is any declared alias; nothing of it is kept.
  const char *value(std::string_view name, int position) const noexcept;
  bool present(std::string_view name) const noexcept;

  // The next parse (only that one) answers "--version" when the script does
  // not declare it, like help: status Help, topic Version; "-V" too when the
  // script declares neither. False
  // takes back a request that no parse has consumed.
  void answerVersionOnce(bool answer = true) noexcept { answerVersion_ = answer; }
  HelpTopic helpTopic() const noexcept { return helpTopic_; }

  // The error lines of the latest parse; empty after Ok and Help.
  const std::string &errorLine() const noexcept { return errorLine_; }

  // Ends the current parse as a failed one would: for checks the caller
  // makes on the values after the parser has accepted them.
  void drop() noexcept { ready_ = false; }

  // For richer queries; meaningful while ready().
  const Specification &specification() const noexcept { return specification_; }
  const ResultStore &store() const noexcept { return store_; }

 private:
  Outcome parseOrThrow(int argc, const char *const *argv, const char *required,
                       const char *optional);
  Outcome fail(Status status, bool showUsage) const noexcept;

  Specification specification_;
  ResultStore store_;
  std::string errorLine_;
  bool ready_ = false;
  bool answerVersion_ = false;     // asked for the next parse
  bool answeringVersion_ = false;  // the parse under way
  HelpTopic helpTopic_ = HelpTopic::None;
};

}  // namespace tolvex

#endif

// Parses a command line against two specification texts and answers
// queries about the result. Prints nothing: the caller decides where the
// error line and the usage message go.
#ifndef TOLVEXUTILS_PARSER_H
#define TOLVEXUTILS_PARSER_H

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "command_tree.h"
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

  // For richer queries; meaningful while ready(). The tool's own level.
  const Specification &specification() const noexcept { return specification_; }
  const ResultStore &store() const noexcept { return store_; }

  // The next parse (only that one), when made from the texts of the tool's
  // own model, goes on into the command its command word names, and so on
  // down, in one pass over the command line: one result with a level per
  // command given. Null takes back a request no parse has consumed.
  void armCommands(std::shared_ptr<const CommandNode> tool) noexcept {
    armedTool_ = std::move(tool);
  }
  // The tool of the latest parse; null for a parse of texts alone.
  const CommandNode *tool() const noexcept { return tool_.get(); }

  // The next parse (only that one) goes on below this one, when this one
  // stands with at least `kept` levels: it keeps the first `kept` levels
  // and reads its own texts and arguments as the level below them, as a
  // command parses the arguments after the word its dispatch read. Its
  // user is told an option of a level above "belongs before the command".
  // 0 takes back a request no parse has consumed.
  void continueNext(std::size_t kept) noexcept { continueAfter_ = kept; }
  // How many levels the next parse keeps: 0 when it starts anew.
  std::size_t keptByNext() const noexcept {
    return ready_ && continueAfter_ <= levelCount() ? continueAfter_ : 0;
  }
  // The level the latest parse read its own texts into: 0, or the last
  // level of a parse that went on below another.
  std::size_t textsLevel() const noexcept { return textsLevel_; }

  // Level 0 is the texts' own; then one per command word given, or per
  // parse that went on below. After help or a mistake the last level is
  // the one it was met at.
  std::size_t levelCount() const noexcept { return 1 + commandLevels_.size(); }
  const Specification &specificationAt(std::size_t level) const noexcept;
  const ResultStore &storeAt(std::size_t level) const noexcept;
  // Null for level 0 of a parse of texts alone and for a level a parse
  // added below another.
  const CommandNode *nodeAt(std::size_t level) const noexcept;
  // The words of the commands entered, one per level below the tool's (a
  // "help" word read as the help of the command it names is not one).
  const std::vector<std::string> &commandPath() const noexcept { return commandPath_; }
  // The deepest level that declares `name`, and the match there; level 0
  // and no entry when none does.
  std::pair<std::size_t, NameMatch> locate(std::string_view name) const noexcept;

 private:
  Outcome parseOrThrow(int argc, const char *const *argv, const char *required,
                       const char *optional);
  Outcome continueOrThrow(int argc, const char *const *argv, const char *required,
                          const char *optional);
  bool levelAnswersVersion(std::size_t level) const noexcept;
  Outcome fail(Status status, bool showUsage) const noexcept;
  Status readCommands();
  Status rejectCommand(const CommandNode &level, std::string_view word);

  struct CommandLevel {
    const CommandNode *node = nullptr;
    ResultStore store;
    // A level added below another by a parse of its own texts.
    std::unique_ptr<Specification> specification;
    bool answersVersion = false;
  };

  Specification specification_;
  ResultStore store_;
  std::string errorLine_;
  bool ready_ = false;
  bool answerVersion_ = false;     // asked for the next parse
  bool answeringVersion_ = false;  // the parse under way
  bool topAnswersVersion_ = false;  // level 0's parse answered it
  std::size_t continueAfter_ = 0;
  std::size_t textsLevel_ = 0;
  HelpTopic helpTopic_ = HelpTopic::None;
  std::shared_ptr<const CommandNode> armedTool_, tool_;
  // Held by pointer: the levels' stores must not move while they answer.
  std::vector<std::unique_ptr<CommandLevel>> commandLevels_;
  std::vector<std::string> commandPath_;
};

}  // namespace tolvex

#endif

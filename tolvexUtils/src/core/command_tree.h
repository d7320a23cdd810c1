// A tool's commands as the parser walks them: per level what its
// declarations tell the parser, and the words that lead to the levels
// below, to any depth. Built once when the tool is declared; a parse reads
// it, and the result of that parse keeps it alive while its levels answer.
// The parser knows no declarations beyond that: what else a level holds
// (its model, what its list of values holds) the declarations' side adds.
#ifndef TOLVEXUTILS_COMMAND_TREE_H
#define TOLVEXUTILS_COMMAND_TREE_H

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "spec.h"

namespace tolvex {

// The names a level with commands gives its command word and the arguments
// after it, which belong to the command.
constexpr char kCommandWord[] = "command";
constexpr char kCommandArguments[] = "rest";

// Whether a level whose entries `specification` holds takes the option
// `name` given below it: declares it, or answers it as its version request
// when it has a version to show (`version`).
bool levelAnswers(const Specification &specification, bool version,
                  std::string_view name) noexcept;

// What the parser reads of a level's declarations: its entries, the two
// texts they were read from, and whether it has a version to show.
class LevelDeclarations {
 public:
  virtual ~LevelDeclarations() = default;
  virtual const Specification &specification() const noexcept = 0;
  virtual const std::string &required() const noexcept = 0;
  virtual const std::string &optional() const noexcept = 0;
  virtual bool answersVersion() const noexcept = 0;

 protected:
  LevelDeclarations() = default;
  LevelDeclarations(const LevelDeclarations &) = default;
  LevelDeclarations &operator=(const LevelDeclarations &) = default;
};

class CommandNode {
 public:
  explicit CommandNode(std::shared_ptr<const LevelDeclarations> declarations)
      : declarations_(std::move(declarations)) {}
  virtual ~CommandNode() = default;
  CommandNode(const CommandNode &) = delete;
  CommandNode &operator=(const CommandNode &) = delete;

  // False when this level already has a command of that word.
  bool add(std::string word, std::shared_ptr<const CommandNode> node);

  const LevelDeclarations &declarations() const noexcept { return *declarations_; }
  bool hasCommands() const noexcept { return !words_.empty(); }
  // In declared order.
  const std::vector<std::string> &words() const noexcept { return words_; }
  // Null for a word that no command of this level has.
  const CommandNode *child(std::string_view word) const;

 private:
  std::shared_ptr<const LevelDeclarations> declarations_;
  std::vector<std::string> words_;
  std::vector<std::shared_ptr<const CommandNode>> children_;
  // Looked up by word: a tool may have thousands of commands.
  std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace tolvex

#endif

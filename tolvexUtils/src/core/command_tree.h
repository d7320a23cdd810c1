// A tool's commands as the parser walks them: per level the model of its
// entries, and the words that lead to the levels below, to any depth.
// Built once when the tool is declared; a parse reads it, and the result
// of that parse keeps it alive while its levels answer.
#ifndef TOLVEXUTILS_COMMAND_TREE_H
#define TOLVEXUTILS_COMMAND_TREE_H

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model.h"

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

class CommandNode {
 public:
  explicit CommandNode(std::shared_ptr<const Model> model) : model_(std::move(model)) {}

  // False when this level already has a command of that word.
  bool add(std::string word, std::shared_ptr<const CommandNode> node);

  const Model &model() const noexcept { return *model_; }
  const std::shared_ptr<const Model> &sharedModel() const noexcept { return model_; }
  bool hasCommands() const noexcept { return !words_.empty(); }
  // In declared order.
  const std::vector<std::string> &words() const noexcept { return words_; }
  // Null for a word that no command of this level has.
  const CommandNode *child(std::string_view word) const;

  // What the list of all values holds of this level: its entries by name,
  // and its named groups.
  void listAs(std::vector<ResultSlot> results, std::vector<Group> groups) {
    results_ = std::move(results);
    groups_ = std::move(groups);
  }
  const std::vector<ResultSlot> &results() const noexcept { return results_; }
  const std::vector<Group> &groups() const noexcept { return groups_; }

 private:
  std::shared_ptr<const Model> model_;
  std::vector<std::string> words_;
  std::vector<std::shared_ptr<const CommandNode>> children_;
  // Looked up by word: a tool may have thousands of commands.
  std::unordered_map<std::string, std::size_t> index_;
  std::vector<ResultSlot> results_;
  std::vector<Group> groups_;
};

}  // namespace tolvex

#endif

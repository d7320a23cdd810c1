/*
 * Keeps each level's command words in declared order beside a hash index for lookup, and decides
 * which options a level answers.
 */
#include "command_tree.h"

#include <utility>

namespace tolvex {

bool CommandNode::add(std::string word, std::shared_ptr<const CommandNode> node) {
  // The position is taken before either list grows, so index and lists stay in step and a
  // duplicate changes nothing.
  if (!index_.emplace(word, words_.size()).second) return false;
  words_.push_back(std::move(word));
  children_.push_back(std::move(node));
  return true;
}

const CommandNode *CommandNode::child(std::string_view word) const {
  auto found = index_.find(std::string(word));
  return found == index_.end() ? nullptr : children_[found->second].get();
}

bool levelAnswers(const Specification &specification, bool version,
                  std::string_view name) noexcept {
  if (specification.find(name) != kNoEntry) return true;
  // The built-in version request.
  if (!version || specification.find("--version") != kNoEntry) return false;
  // With a version and its own "-V", a level still answers "--version".
  return name == "--version" || (name == "-V" && specification.find("-V") == kNoEntry);
}

}  // namespace tolvex

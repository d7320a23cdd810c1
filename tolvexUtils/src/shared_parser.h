// The one parser behind the registered C routines, so that the package's
// own R functions can ask it what the C interface has no routine for.
#ifndef TOLVEXUTILS_SHARED_PARSER_H
#define TOLVEXUTILS_SHARED_PARSER_H

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/model.h"
#include "core/parser.h"

// One parse and what was found checking it against its declarations.
struct ParseLevel {
  tolvex::Parser parser;
  // The declarations the parse was checked against; none for a plain parse.
  std::shared_ptr<const tolvex::Model> model;
  // Per entry: the value its variable gave where the command line gave none.
  std::vector<std::optional<std::string>> fromEnvironment;
  // The same for each level below (the parser's levels from 1 on), once
  // checked; null for a level parsed without declarations.
  std::vector<std::shared_ptr<const tolvex::Model>> commandModels;
  std::vector<std::vector<std::optional<std::string>>> commandEnvironment;

  // The level that answers every query, when one is chosen; else each name
  // is answered by the deepest level that declares it.
  static constexpr std::size_t kEveryLevel = static_cast<std::size_t>(-1);
  std::size_t pinned = kEveryLevel;

  // The level answering `name`, and its entry there.
  std::pair<std::size_t, tolvex::NameMatch> locate(std::string_view name) const noexcept {
    if (pinned != kEveryLevel && pinned < parser.levelCount())
      return {pinned, parser.specificationAt(pinned).match(name)};
    return parser.locate(name);
  }

  // A new parse of this level starts: nothing checked yet.
  void forgetChecks() noexcept {
    pinned = kEveryLevel;
    model.reset();
    fromEnvironment.clear();
    commandModels.clear();
    commandEnvironment.clear();
  }
  // A parse goes on below the first `kept` levels: what was found checking
  // those stands.
  void keepChecksOf(std::size_t kept) {
    if (kept == 0) return forgetChecks();
    pinned = kEveryLevel;
    if (commandModels.size() > kept - 1) commandModels.resize(kept - 1);
    if (commandEnvironment.size() > kept - 1) commandEnvironment.resize(kept - 1);
  }
  // What checking level `level` found: its model and its variables' values.
  void setChecks(std::size_t level, std::shared_ptr<const tolvex::Model> checked,
                 std::vector<std::optional<std::string>> environment) {
    if (level == 0) {
      model = std::move(checked);
      fromEnvironment = std::move(environment);
      return;
    }
    if (commandModels.size() < level) commandModels.resize(level);
    if (commandEnvironment.size() < level) commandEnvironment.resize(level);
    commandModels[level - 1] = std::move(checked);
    commandEnvironment[level - 1] = std::move(environment);
  }
  // Ends the parse as a failed one would, with what its checks found.
  void dropParse() noexcept {
    parser.drop();
    forgetChecks();
  }
  // The model the parser's level `level` was checked against; null when none.
  const tolvex::Model *modelAt(std::size_t level) const noexcept {
    if (level == 0) return model.get();
    return level <= commandModels.size() ? commandModels[level - 1].get() : nullptr;
  }
  const std::vector<std::optional<std::string>> &environmentAt(std::size_t level) const noexcept {
    static const std::vector<std::optional<std::string>> none;
    if (level == 0) return fromEnvironment;
    return level <= commandEnvironment.size() ? commandEnvironment[level - 1] : none;
  }
};

// The level every routine reads and the next parse writes.
ParseLevel &currentLevel() noexcept;
tolvex::Parser &sharedParser() noexcept;

// The next parse goes on below the first `kept` levels of this one (0
// takes the request back).
void continueParse(std::size_t kept) noexcept;

// Asks the next parse to print nothing when it finds a mistake in the
// command line (the caller prints it), or takes the request back. Returns
// the previous setting.
bool setQuietMistakes(bool quiet) noexcept;

#endif

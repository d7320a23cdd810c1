// The one parser behind the registered C routines, so that the package's
// own R functions can ask it what the C interface has no routine for.
#ifndef TOLVEXUTILS_SHARED_PARSER_H
#define TOLVEXUTILS_SHARED_PARSER_H

#include <memory>
#include <optional>
#include <string>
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
  // The same for each command level of a tool's parse (the parser's levels
  // from 1 on), once checked.
  std::vector<const tolvex::Model *> commandModels;
  std::vector<std::vector<std::optional<std::string>>> commandEnvironment;

  // A new parse of this level starts: nothing checked yet.
  void forgetChecks() noexcept {
    model.reset();
    fromEnvironment.clear();
    commandModels.clear();
    commandEnvironment.clear();
  }
  // Ends the parse as a failed one would, with what its checks found.
  void dropParse() noexcept {
    parser.drop();
    forgetChecks();
  }
  // The model the parser's level `level` was checked against; null when none.
  const tolvex::Model *modelAt(std::size_t level) const noexcept {
    if (level == 0) return model.get();
    return level <= commandModels.size() ? commandModels[level - 1] : nullptr;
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

// A tool with commands keeps its global level while a command parses: the
// current parse is held aside and the next parse starts on an empty level.
// swapLevels() trades the two (false when nothing is held), so that the
// global level answers without being parsed again; releaseLevel() forgets
// the held one.
void holdLevel() noexcept;
bool swapLevels() noexcept;
void releaseLevel() noexcept;

// Asks the next parse to print nothing when it finds a mistake in the
// command line (the caller prints it), or takes the request back. Returns
// the previous setting.
bool setQuietMistakes(bool quiet) noexcept;

#endif

// "Did you mean ...?" for a name that nothing declares: the declared name
// the user (or the script) most likely meant.
#ifndef TOLVEXUTILS_SUGGEST_H
#define TOLVEXUTILS_SUGGEST_H

#include <string>
#include <string_view>
#include <vector>

#include "spec.h"

namespace tolvex {

// Declared names of the same kind as `typed` (options for "-...", operands
// otherwise), or of `extra` (built-in options such as "--help"), in declared
// order: those `typed` is a prefix of, else the nearest within two edits
// (and closer than half the name), every equally near one. Empty when
// nothing is that close, or when more than kMostSuggestions are, which
// would guess rather than help.
constexpr std::size_t kMostSuggestions = 5;
std::vector<std::string> suggestNames(const Specification &specification,
                                      std::string_view typed,
                                      const std::vector<std::string_view> &extra = {});

// The same for a word among `candidates` (a value among its choices),
// compared whole.
std::vector<std::string> suggestWords(std::string_view typed,
                                      const std::vector<std::string> &candidates);

// "Did you mean 'a'?", "Did you mean 'a' or 'b'?", "... 'a', 'b' or 'c'?";
// empty for no names.
std::string didYouMean(const std::vector<std::string> &names);

// Edits (insertion, deletion, substitution, swap of neighbours) that turn
// `a` into `b`, counted up to `limit`; anything beyond gives limit + 1.
std::size_t editDistance(std::string_view a, std::string_view b, std::size_t limit);

}  // namespace tolvex

#endif

// "Did you mean ...?" for a name that nothing declares: the declared name
// the user (or the script) most likely meant.
#ifndef TOLVEXUTILS_SUGGEST_H
#define TOLVEXUTILS_SUGGEST_H

#include <string>
#include <string_view>
#include <vector>

#include "spec.h"

namespace tolvex {

// A declared name of the same kind as `typed` (options for "-...", operands
// otherwise), or one of `extra` (built-in options such as "--help"): the one
// `typed` is a prefix of when it is unique, else the nearest within two
// edits (and closer than half the name). Empty when nothing is that close.
std::string suggestName(const Specification &specification, std::string_view typed,
                        const std::vector<std::string_view> &extra = {});

// Edits (insertion, deletion, substitution, swap of neighbours) that turn
// `a` into `b`, counted up to `limit`; anything beyond gives limit + 1.
std::size_t editDistance(std::string_view a, std::string_view b, std::size_t limit);

}  // namespace tolvex

#endif

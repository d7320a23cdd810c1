// A usage line generated from the declared entries, for scripts that do not
// write their own.
#ifndef TOLVEXUTILS_USAGE_LINE_H
#define TOLVEXUTILS_USAGE_LINE_H

#include <string>
#include <string_view>
#include <vector>

#include "spec.h"

namespace tolvex {

// The names part of an entry as written: "--out|-o" of "--out|-o:1".
std::string_view namesOf(const Entry &entry) noexcept;

// "Usage: PROG" and every entry in declared order, the optional ones in
// brackets: options by their aliases, operands in upper case, values as
// VALUE (VALUE... for '+', [VALUE...] for '*').
// `placeholders`, when not empty, holds one word per entry to show instead
// of VALUE (an empty word keeps VALUE). Operands show their names either way
// unless given one. "--color:?" shows as "--color[=VALUE]", a remainder
// as "[REST...]".
std::string usageLine(const Specification &specification, std::string_view prog,
                      const std::vector<std::string> &placeholders = {});

// The same entries one piece each, as usageLine() joins them: a layout that
// wraps or groups the line never splits an entry from its values.
std::vector<std::string> usagePieces(const Specification &specification,
                                     const std::vector<std::string> &placeholders = {});

}  // namespace tolvex

#endif

// A usage line generated from the declared entries, for scripts that do not
// write their own.
#ifndef TOLVEXUTILS_USAGE_LINE_H
#define TOLVEXUTILS_USAGE_LINE_H

#include <string>
#include <string_view>

#include "spec.h"

namespace tolvex {

// The names part of an entry as written: "--out|-o" of "--out|-o:1".
std::string_view namesOf(const Entry &entry) noexcept;

// "Usage: PROG" and every entry in declared order, the optional ones in
// brackets: options by their aliases, operands in upper case, values as
// VALUE (VALUE... for '+', [VALUE...] for '*').
std::string usageLine(const Specification &specification, std::string_view prog);

}  // namespace tolvex

#endif

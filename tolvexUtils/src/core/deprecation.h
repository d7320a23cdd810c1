// The warnings a parse owes its user for the deprecated entries the command
// line gave: the option is still accepted, and its user told what to use.
#ifndef TOLVEXUTILS_DEPRECATION_H
#define TOLVEXUTILS_DEPRECATION_H

#include <string>
#include <vector>

#include "model.h"
#include "result_store.h"

namespace tolvex {

// One message per deprecated entry given, in declared order, without
// "Warning: ": "option '--output' is deprecated: use --out instead". The
// entry is named as the user typed it where the parse kept that (an
// option's values), a pair by the form given last, else by its first name.
// Values from environment variables are not uses.
std::vector<std::string> deprecationWarnings(const Model &model, const ResultStore &store);

}  // namespace tolvex

#endif

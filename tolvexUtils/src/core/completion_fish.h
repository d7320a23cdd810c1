// The fish engine of the completion scripts.
#ifndef TOLVEXUTILS_COMPLETION_FISH_H
#define TOLVEXUTILS_COMPLETION_FISH_H

#include <string>

#include "completion_tables.h"

namespace tolvex {

// The script for fish, from a model that completionScript() has checked.
std::string fishScript(const CompletionModel &model);

}  // namespace tolvex

#endif

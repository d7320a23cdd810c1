// The bash engine of the completion scripts.
#ifndef TOLVEXUTILS_COMPLETION_BASH_H
#define TOLVEXUTILS_COMPLETION_BASH_H

#include <string>

#include "completion_tables.h"

namespace tolvex {

// The script for bash, from a model that completionScript() has checked.
std::string bashScript(const CompletionModel &model);

}  // namespace tolvex

#endif

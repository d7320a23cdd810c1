// The zsh engine of the completion scripts.
#ifndef TOLVEXUTILS_COMPLETION_ZSH_H
#define TOLVEXUTILS_COMPLETION_ZSH_H

#include <string>

#include "completion_tables.h"

namespace tolvex {

// The script for zsh, from a model that completionScript() has checked.
std::string zshScript(const CompletionModel &model);

}  // namespace tolvex

#endif

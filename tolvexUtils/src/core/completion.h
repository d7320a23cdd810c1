// Shell completion scripts generated from the declarations: a static script
// per shell, so that no R process starts on a key press.
#ifndef TOLVEXUTILS_COMPLETION_H
#define TOLVEXUTILS_COMPLETION_H

#include <string>
#include <string_view>

#include "completion_tables.h"
#include "model.h"

namespace tolvex {

enum class Shell { Bash, Zsh, Fish };

// False for a name other than "bash", "zsh" and "fish".
bool shellNamed(std::string_view name, Shell &shell) noexcept;

// The scope that a declaration model holds. Its choices were checked when
// the model was built. -h and --help are offered unless the model declares
// them, as the parser answers them; -V and --version when the model
// declares a version and not the names themselves, as the parser then
// answers them. Throws CompletionError for a model whose specification
// texts are malformed, with the parser's message.
CompletionScope scopeOf(const Model &model, std::string name = {},
                        std::string description = {});

// Throws CompletionError for a program name, command name, option name or
// choice that no shell could be given safely (empty names, control
// characters), and for commands named twice or named like options.
std::string completionScript(const CompletionModel &model, Shell shell);

}  // namespace tolvex

#endif

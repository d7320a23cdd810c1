// A tool's documentation written from its declaration model: a manual page
// in roff, a Markdown page, or an Rd file for the package that ships the
// tool. Each holds the usage line, the description, every entry with its
// notes (required, default, choices, range, variable), the commands with
// their own entries, and the epilog.
#ifndef TOLVEXUTILS_DOC_PAGE_H
#define TOLVEXUTILS_DOC_PAGE_H

#include <string>
#include <string_view>
#include <vector>

#include "model.h"

namespace tolvex {

enum class DocFormat { Man, Markdown, Rd };

// False for a name other than "man", "md" and "rd".
bool docFormatNamed(std::string_view name, DocFormat &format) noexcept;

struct DocCommand {
  std::string name, description;
  const Model *model = nullptr;  // null for a command that declares nothing
};

// The whole document, ending in a line feed. Every text of the script is
// escaped for the format: no help text can start a request, a macro or a
// comment of its own.
std::string documentation(const Model &model, const std::vector<DocCommand> &commands,
                          DocFormat format);

}  // namespace tolvex

#endif

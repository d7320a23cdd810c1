// How many columns a terminal gives a text, for laying out the help page.
#ifndef TOLVEXUTILS_TEXT_WIDTH_H
#define TOLVEXUTILS_TEXT_WIDTH_H

#include <cstddef>
#include <string_view>

namespace tolvex {

// Columns of UTF-8 text as an R session measures it (nchar(type = "width")):
// East Asian wide and fullwidth characters take two, combining marks,
// zero-width and control characters none. Text that is not valid UTF-8 is
// measured in bytes, as R does when it cannot read it as characters.
std::size_t displayWidth(std::string_view text) noexcept;

}  // namespace tolvex

#endif

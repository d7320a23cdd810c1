// Reading UTF-8: the one place that knows how its bytes form characters,
// for the parts that split, measure or escape text.
#ifndef TOLVEXUTILS_UTF8_H
#define TOLVEXUTILS_UTF8_H

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tolvex {

// The code point starting at `at` (within `text`) and its length in bytes;
// false when the bytes there are no well-formed UTF-8: overlong forms,
// surrogates and anything past U+10FFFF are not.
bool decodeUtf8(std::string_view text, std::size_t at, std::uint32_t &code,
                std::size_t &length) noexcept;

// Well-formed UTF-8 throughout, as decodeUtf8() reads it.
bool validUtf8(std::string_view text) noexcept;

// Bytes taken by the character starting at `at`: a lead byte with the
// continuation bytes it announces, or a single byte where the bytes do not
// form such a sequence. Only the shape is read, not the code point, so
// that a command line splits the same whatever it spells.
std::size_t characterLength(std::string_view text, std::size_t at) noexcept;

}  // namespace tolvex

#endif

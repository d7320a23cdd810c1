/*
 * Decodes and measures UTF-8 one character at a time. decodeUtf8() is strict and validUtf8() steps
 * through a text with it, while characterLength() checks only the byte pattern and falls back to
 * one byte, so a caller can always advance. Both decodeUtf8() and characterLength() read text[at]
 * at once, so `at` must lie inside the text.
 */
#include "utf8.h"

namespace tolvex {

namespace {

bool isContinuationByte(unsigned char byte) noexcept { return (byte & 0xC0) == 0x80; }

}  // namespace

bool decodeUtf8(std::string_view text, std::size_t at, std::uint32_t &code,
                std::size_t &length) noexcept {
  unsigned char lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) {
    code = lead;
    length = 1;
    return true;
  }
  std::uint32_t least;
  // C0 and C1 could only begin overlong forms, and leads above F4 only codes past U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, least = 0x10000;
  } else {
    return false;
  }
  if (text.size() - at < length) return false;
  for (std::size_t k = 1; k < length; ++k) {
    unsigned char next = static_cast<unsigned char>(text[at + k]);
    if (!isContinuationByte(next)) return false;
    // Each continuation byte adds six bits: E2 82 AC grows from 0x2 through 0x82 to 0x20AC.
    code = (code << 6) | (next & 0x3F);
  }
  // `least` catches overlong forms: E0 9F BF decodes to 0x7FF, below the 0x800 that three bytes
  // must reach.
  return code >= least && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
}

bool validUtf8(std::string_view text) noexcept {
  std::uint32_t code;
  std::size_t length;
  for (std::size_t at = 0; at < text.size(); at += length)
    if (!decodeUtf8(text, at, code, length)) return false;
  return true;
}

std::size_t characterLength(std::string_view text, std::size_t at) noexcept {
  unsigned char lead = static_cast<unsigned char>(text[at]);
  std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                      : 1;
  if (at + length > text.size()) return 1;
  for (std::size_t i = 1; i < length; ++i)
    if (!isContinuationByte(static_cast<unsigned char>(text[at + i]))) return 1;
  return length;
}

}  // namespace tolvex

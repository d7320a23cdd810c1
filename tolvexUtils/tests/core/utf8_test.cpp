// Reading UTF-8: the code points a sequence decodes to, what is refused as
// malformed, and the looser reading of a command line, which splits by the
// shape of a sequence alone.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "utf8.h"

namespace {

int passed = 0, failed = 0;

void expect(bool ok, const std::string &what) {
  if (ok) {
    ++passed;
  } else {
    ++failed;
    std::printf("FAIL %s\n", what.c_str());
  }
}

std::string shown(std::string_view text) {
  std::string out;
  char byte[5];
  for (char c : text) {
    std::snprintf(byte, sizeof byte, "\\x%02x", static_cast<unsigned char>(c));
    out += byte;
  }
  return out;
}

struct Case {
  const char *what;
  std::string text;
  bool valid;
  std::uint32_t code;       // of the first character, when valid
  std::size_t length;       // its length, when valid
  std::size_t splitLength;  // what characterLength() takes at the start
};

const std::vector<Case> &cases() {
  static const std::vector<Case> table = {
      {"ASCII", "a", true, 0x61, 1, 1},
      {"a control character", "\x01", true, 0x01, 1, 1},
      {"two bytes", "\xc3\xa9", true, 0xE9, 2, 2},
      {"the first of two bytes", "\xc2\x80", true, 0x80, 2, 2},
      {"three bytes", "\xe4\xb8\xad", true, 0x4E2D, 3, 3},
      {"the last before the surrogates", "\xed\x9f\xbf", true, 0xD7FF, 3, 3},
      {"four bytes", "\xf0\x9f\x98\x80", true, 0x1F600, 4, 4},
      {"the last code point", "\xf4\x8f\xbf\xbf", true, 0x10FFFF, 4, 4},
      // Malformed: refused when decoded, split whole when shaped like a
      // sequence, else byte by byte.
      {"overlong two bytes", "\xc0\xaf", false, 0, 0, 1},
      {"overlong three bytes", "\xe0\x80\xaf", false, 0, 0, 3},
      {"overlong four bytes", "\xf0\x80\x80\xaf", false, 0, 0, 4},
      {"a surrogate", "\xed\xa0\x80", false, 0, 0, 3},
      {"past U+10FFFF", "\xf4\x90\x80\x80", false, 0, 0, 4},
      {"no lead byte past F4", "\xf5\x80\x80\x80", false, 0, 0, 1},
      {"a lone continuation byte", "\x80", false, 0, 0, 1},
      {"a lead byte without its continuation", "\xc3z", false, 0, 0, 1},
      {"cut short", "\xe4\xb8", false, 0, 0, 1},
      {"FF", "\xff", false, 0, 0, 1},
  };
  return table;
}

void checkCases() {
  for (const Case &c : cases()) {
    std::uint32_t code = 0;
    std::size_t length = 0;
    bool decoded = tolvex::decodeUtf8(c.text, 0, code, length);
    std::string label = std::string(c.what) + " (" + shown(c.text) + ")";
    expect(decoded == c.valid, label + ": decoded");
    if (c.valid) expect(code == c.code && length == c.length, label + ": code point and length");
    // Valid throughout only when the one character is all there is.
    bool whole = c.valid && c.length == c.text.size();
    expect(tolvex::validUtf8(c.text) == whole, label + ": valid throughout");
    expect(tolvex::characterLength(c.text, 0) == c.splitLength, label + ": split length");
  }
}

void checkWithin() {
  // A character read where it starts inside a longer text, and a text
  // that is valid but for its last byte.
  std::string text = "a\xc3\xa9\xe4\xb8\xad";
  std::uint32_t code = 0;
  std::size_t length = 0;
  expect(tolvex::decodeUtf8(text, 3, code, length) && code == 0x4E2D && length == 3,
         "a character in the middle of a text");
  expect(tolvex::characterLength(text, 1) == 2, "the split length in the middle of a text");
  expect(tolvex::validUtf8(text), "a text of several characters");
  expect(!tolvex::validUtf8(text + "\xe4"), "a text cut short at its end");
  expect(tolvex::validUtf8(""), "the empty text");
}

}  // namespace

int main() {
  checkCases();
  checkWithin();
  std::printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}

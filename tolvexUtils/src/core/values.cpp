/*
 * Turns argument texts into integers, doubles and logicals, and doubles back into text, with an
 * empty optional standing for a text that does not convert. Doubles go through one replaceable
 * function pointer, shared by the whole process, which readDouble() calls on a NUL-terminated
 * copy. numberText() tests its candidates through the same pointer, so its output can change with
 * the reader. converts() and sameValue() pick the reading function by type. Another reader has to
 * be installed before texts are checked, or the built-in one decides.
 */
#include "values.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>

namespace tolvex {

namespace {

bool isDigit(char c) noexcept { return c >= '0' && c <= '9'; }
bool isBlank(char c) noexcept {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

char lower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// `word` has to be in lower case already, as only `text` is folded; callers compare sizes first
// where the whole text must match.
bool startsWithFolded(std::string_view text, std::string_view word) noexcept {
  if (text.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (lower(text[i]) != word[i]) return false;
  return true;
}

std::string_view trimmed(std::string_view text) noexcept {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

const char *typeName(ValueType type) noexcept {
  switch (type) {
    case ValueType::Integer:
      return "integer";
    case ValueType::Double:
      return "double";
    case ValueType::Logical:
      return "logical";
    case ValueType::Text:
      break;
  }
  return "character";
}

const char *expected(ValueType type) noexcept {
  switch (type) {
    case ValueType::Integer:
      return "an integer";
    case ValueType::Double:
      return "a number";
    case ValueType::Logical:
      return "true or false";
    case ValueType::Text:
      break;
  }
  return "a text";
}

// Collects the magnitude and applies the sign last, so both sides share one limit: "-2147483647"
// is read, but "-2147483648", the value R keeps for NA, is refused. Empty text and a lone sign
// give none.
std::optional<int> readInteger(std::string_view text) noexcept {
  std::size_t at = 0;
  bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) ++at;
  if (at == text.size()) return std::nullopt;
  long long value = 0;
  for (; at < text.size(); ++at) {
    if (!isDigit(text[at])) return std::nullopt;
    value = value * 10 + (text[at] - '0');
    // Checked after each digit, so `value` never passes ten times INT_MAX plus 9 and cannot
    // overflow long long.
    if (value > INT_MAX) return std::nullopt;
  }
  return static_cast<int>(negative ? -value : value);
}

namespace {

// Decimal and hexadecimal numbers as C reads them, with the spellings of
// infinity and NaN C allows ("nan(...)" aside), blanks around.
std::optional<double> builtInNumber(const char *whole) noexcept {
  std::string_view text = trimmed(whole);
  if (text.empty()) return std::nullopt;
  std::string_view rest = text;
  bool negative = rest[0] == '-';
  if (rest[0] == '+' || rest[0] == '-') rest.remove_prefix(1);
  double sign = negative ? -1.0 : 1.0;
  if (rest.size() == 3 && startsWithFolded(rest, "nan"))
    return std::numeric_limits<double>::quiet_NaN();
  if ((rest.size() == 3 && startsWithFolded(rest, "inf")) ||
      (rest.size() == 8 && startsWithFolded(rest, "infinity")))
    return sign * std::numeric_limits<double>::infinity();
  // Keeps out spellings strtod() would take by itself, such as "nan(...)"; a bare sign ends here
  // too.
  if (rest.empty() || !(isDigit(rest[0]) || rest[0] == '.')) return std::nullopt;
  const char *start = text.data();
  char *end = nullptr;
  errno = 0;
  double value = std::strtod(start, &end);
  // strtod() stops at the first character it cannot use: "12x" ends one short of the trimmed end
  // and is refused, while " 12 " ends exactly there.
  if (end != start + text.size()) return std::nullopt;
  return value;
}

// Never null, as useNumberReader() swaps null for the built-in reader; readDouble() calls it
// unchecked.
NumberReader numberReader = builtInNumber;

}  // namespace

void useNumberReader(NumberReader reader) noexcept {
  numberReader = reader ? reader : builtInNumber;
}

std::optional<double> readDouble(std::string_view text) noexcept {
  // A NUL inside would end the copy early, and "1", NUL, "x" would pass as 1.
  if (text.empty() || text.find('\0') != std::string_view::npos) return std::nullopt;
  // The reader needs the text NUL-terminated; numbers are short.
  char buffer[128];
  if (text.size() < sizeof buffer) {
    text.copy(buffer, text.size());
    buffer[text.size()] = '\0';
    return numberReader(buffer);
  }
  try {
    return numberReader(std::string(text).c_str());
  } catch (const std::bad_alloc &) {
    return std::nullopt;
  }
}

std::string numberText(double x) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x > 0 ? "Inf" : "-Inf";
  char buffer[40];
  if (x == std::floor(x) && std::fabs(x) < 1e15) {
    std::snprintf(buffer, sizeof buffer, "%.0f", x);
    if (readDouble(buffer) == x) return buffer;
  }
  // Tries ever more digits until one reads back: 0.25 gives "0.2" first, which differs, then
  // "0.25". Seventeen digits are enough to tell any two IEEE doubles apart.
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, x);
    if (readDouble(buffer) == x) return buffer;
  }
  // A reader that reads no text back exactly: C's full precision.
  std::snprintf(buffer, sizeof buffer, "%.17g", x);
  return buffer;
}

// Matches whole texts exactly, without folding case or trimming blanks: "tRUE" and " true" give
// none.
std::optional<bool> readLogical(std::string_view text) noexcept {
  static const char *const truths[] = {"TRUE", "true", "True", "T", "yes", "1"};
  static const char *const falsehoods[] = {"FALSE", "false", "False", "F", "no", "0"};
  for (const char *truth : truths)
    if (text == truth) return true;
  for (const char *falsehood : falsehoods)
    if (text == falsehood) return false;
  return std::nullopt;
}

bool converts(ValueType type, std::string_view text) noexcept {
  switch (type) {
    case ValueType::Integer:
      return readInteger(text).has_value();
    case ValueType::Double:
      return readDouble(text).has_value();
    case ValueType::Logical:
      return readLogical(text).has_value();
    case ValueType::Text:
      break;
  }
  return true;
}

// Compares the optionals, so two texts that both fail to convert count as equal, and "NaN" as a
// double never equals itself.
bool sameValue(ValueType type, std::string_view a, std::string_view b) noexcept {
  switch (type) {
    case ValueType::Integer:
      return readInteger(a) == readInteger(b);
    case ValueType::Double:
      return readDouble(a) == readDouble(b);
    case ValueType::Logical:
      return readLogical(a) == readLogical(b);
    case ValueType::Text:
      break;
  }
  return a == b;
}

}  // namespace tolvex

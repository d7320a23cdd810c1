#include "values.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace tolvex {

namespace {

bool isDigit(char c) noexcept { return c >= '0' && c <= '9'; }
bool isBlank(char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

char lower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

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

std::optional<int> readInteger(std::string_view text) noexcept {
  std::size_t at = 0;
  bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) ++at;
  if (at == text.size()) return std::nullopt;
  long long value = 0;
  for (; at < text.size(); ++at) {
    if (!isDigit(text[at])) return std::nullopt;
    value = value * 10 + (text[at] - '0');
    if (value > INT_MAX) return std::nullopt;
  }
  return static_cast<int>(negative ? -value : value);
}

std::optional<double> readDouble(std::string_view text) noexcept {
  text = trimmed(text);
  if (text.empty() || text.find('\0') != std::string_view::npos) return std::nullopt;
  std::string_view rest = text;
  bool negative = rest[0] == '-';
  if (rest[0] == '+' || rest[0] == '-') rest.remove_prefix(1);
  double sign = negative ? -1.0 : 1.0;
  if (rest.size() == 3 && startsWithFolded(rest, "nan"))
    return std::numeric_limits<double>::quiet_NaN();
  if ((rest.size() == 3 && startsWithFolded(rest, "inf")) ||
      (rest.size() == 8 && startsWithFolded(rest, "infinity")))
    return sign * std::numeric_limits<double>::infinity();
  if (rest.empty() || !(isDigit(rest[0]) || rest[0] == '.')) return std::nullopt;
  std::string copy(text);
  char *end = nullptr;
  errno = 0;
  double value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return std::nullopt;
  return value;
}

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

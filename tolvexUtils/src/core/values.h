// Texts of the command line read as values of a declared type, by the rules
// scripts see in R: whole numbers within the integer range, any number R
// reads, and the spellings of true and false.
#ifndef TOLVEXUTILS_VALUES_H
#define TOLVEXUTILS_VALUES_H

#include <optional>
#include <string>
#include <string_view>

namespace tolvex {

enum class ValueType { Text, Integer, Double, Logical };

// "character", "integer", "double", "logical": as R names them.
const char *typeName(ValueType type) noexcept;
// How a message says what a value must be: "an integer", "a number",
// "true or false" (texts need nothing).
const char *expected(ValueType type) noexcept;

// "42", "-3", "+7"; none outside the integer range or equal to R's NA.
std::optional<int> readInteger(std::string_view text) noexcept;
// A number as the reader in use reads the whole text; none for "NA" or
// anything that is not a number. The built-in reader takes decimal and
// hexadecimal numbers, "Inf", "infinity", "NaN" (in any case) and blanks
// around.
std::optional<double> readDouble(std::string_view text) noexcept;

// Reads a whole NUL-terminated text as a number, or gives none. A program
// that embeds the parser puts in the reader its scripts convert values
// with, so that a value is checked exactly as the script will read it
// (the same double, the same spellings of infinity, NaN and hexadecimal).
using NumberReader = std::optional<double> (*)(const char *text);
// Null puts the built-in reader back.
void useNumberReader(NumberReader reader) noexcept;

// The shortest text the reader in use reads back as `x`: "0.1",
// "362.7621015", "1e-300"; whole numbers below 1e15 in full ("1000000");
// "Inf", "-Inf", "NaN".
std::string numberText(double x);
// "TRUE", "true", "True", "T", "yes", "1" and their opposites.
std::optional<bool> readLogical(std::string_view text) noexcept;

bool converts(ValueType type, std::string_view text) noexcept;
// Compared as values of the type: "01" is the choice "1" of an integer.
bool sameValue(ValueType type, std::string_view a, std::string_view b) noexcept;

}  // namespace tolvex

#endif

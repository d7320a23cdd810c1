// Texts of the command line read as values of a declared type, by the rules
// scripts see in R: whole numbers within the integer range, any number R
// reads, and the spellings of true and false.
#ifndef TOLVEXUTILS_VALUES_H
#define TOLVEXUTILS_VALUES_H

#include <optional>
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
// Decimal and hexadecimal numbers, "Inf", "infinity", "NaN" (in any case),
// blanks around; none for "NA" or anything else.
std::optional<double> readDouble(std::string_view text) noexcept;
// "TRUE", "true", "True", "T", "yes", "1" and their opposites.
std::optional<bool> readLogical(std::string_view text) noexcept;

bool converts(ValueType type, std::string_view text) noexcept;
// Compared as values of the type: "01" is the choice "1" of an integer.
bool sameValue(ValueType type, std::string_view a, std::string_view b) noexcept;

}  // namespace tolvex

#endif

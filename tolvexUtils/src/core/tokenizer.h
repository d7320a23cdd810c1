// What a single command-line argument is, judged on its own text. The parse
// loop decides what to do with it (an option's value, an operand, ...).
#ifndef TOLVEXUTILS_TOKENIZER_H
#define TOLVEXUTILS_TOKENIZER_H

#include <cstddef>
#include <string_view>

namespace tolvex {

enum class ArgumentKind {
  Operand,       // plain text, "-" alone, or a negative number
  EndOfOptions,  // "--"
  LongOption,    // "--name" or "--name=value"
  ShortCluster,  // "-abc": one or more short options
};

struct Token {
  ArgumentKind kind = ArgumentKind::Operand;
  // LongOption: the name as typed, dashes included, "=value" left out.
  std::string_view name;
  // LongOption: the text after the first '=', or null when there is none.
  // It is the tail of the argument, so it ends where the argument ends.
  const char *inlineValue = nullptr;
  // ShortCluster: the characters after the leading '-'.
  std::string_view cluster;
};

// `argument` must be followed by a NUL byte in memory (inline values are
// handed on as C strings). With `negativeNumbersAreOptions` false, "-3" and
// the like are operands; the script turns that off by declaring a digit as
// a short option.
Token classifyArgument(std::string_view argument,
                       bool negativeNumbersAreOptions) noexcept;

bool looksLikeOption(std::string_view argument,
                     bool negativeNumbersAreOptions) noexcept;

// "-" then digits with an optional fraction and exponent, or "-.5", "-3.".
bool isNegativeNumber(std::string_view argument) noexcept;

}  // namespace tolvex

#endif

/*
 * Sorts a single argument into operand, end marker, long option or short cluster, keeping no state
 * between calls. classifyArgument() tests the double dash first, then negative numbers, and takes
 * what is left as a cluster. The views and the pointer in a Token refer to the argument's own
 * bytes, so those must outlive it.
 */
#include "tokenizer.h"

namespace tolvex {

namespace {

bool isDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// Advances `at` past a run of digits and returns how many there were.
std::size_t skipDigits(std::string_view text, std::size_t &at) noexcept {
  std::size_t start = at;
  while (at < text.size() && isDigit(text[at])) ++at;
  return at - start;
}

Token longOption(std::string_view argument) noexcept {
  Token token;
  token.kind = ArgumentKind::LongOption;
  // Starting after the dashes, "--=x" gives the name "--" and the value "x".
  std::size_t equals = argument.find('=', 2);
  token.name = argument.substr(0, equals);
  // "--name=" yields a pointer to an empty string, which differs from the null of "--name".
  if (equals != std::string_view::npos)
    token.inlineValue = argument.data() + equals + 1;
  return token;
}

}  // namespace

bool isNegativeNumber(std::string_view argument) noexcept {
  if (argument.empty() || argument[0] != '-') return false;
  std::size_t at = 1;
  std::size_t mantissaDigits = skipDigits(argument, at);
  if (at < argument.size() && argument[at] == '.') {
    ++at;
    mantissaDigits += skipDigits(argument, at);
  }
  // Digits on both sides of the point count together, so "-.5" and "-3." pass while "-." fails.
  if (mantissaDigits == 0) return false;
  if (at < argument.size() && (argument[at] == 'e' || argument[at] == 'E')) {
    ++at;
    if (at < argument.size() && (argument[at] == '+' || argument[at] == '-')) ++at;
    if (skipDigits(argument, at) == 0) return false;
  }
  // Trailing text disqualifies the number: "-3x" becomes a cluster.
  return at == argument.size();
}

Token classifyArgument(std::string_view argument,
                       bool negativeNumbersAreOptions) noexcept {
  Token token;
  if (argument.size() < 2 || argument[0] != '-') return token;
  if (argument == "--") {
    token.kind = ArgumentKind::EndOfOptions;
    return token;
  }
  if (argument[1] == '-') return longOption(argument);
  if (!negativeNumbersAreOptions && isNegativeNumber(argument)) return token;
  token.kind = ArgumentKind::ShortCluster;
  token.cluster = argument.substr(1);
  return token;
}

bool looksLikeOption(std::string_view argument,
                     bool negativeNumbersAreOptions) noexcept {
  return classifyArgument(argument, negativeNumbersAreOptions).kind !=
         ArgumentKind::Operand;
}

}  // namespace tolvex

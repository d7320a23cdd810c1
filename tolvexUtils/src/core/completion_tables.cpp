#include "completion_tables.h"

#include <cstdint>
#include <string>

namespace tolvex {

namespace {

// A file pattern as an anchored extended regular expression over a base
// name, for the shells that filter names themselves. The model allows
// only letters, digits, '*', '?', brackets and plain punctuation.
std::string patternRegex(std::string_view glob) {
  std::string re = "^";
  bool bracket = false;
  for (std::size_t k = 0; k < glob.size(); ++k) {
    char c = glob[k];
    if (bracket) {
      if (c == ']') bracket = false;
      if (c == '\\') re += '\\';
      re += c;
    } else if (c == '[' && glob.find(']', k + 1) != std::string_view::npos) {
      bracket = true;
      re += '[';
      if (k + 1 < glob.size() && glob[k + 1] == '!') {
        re += '^';
        ++k;
      }
    } else if (c == '*') {
      re += ".*";
    } else if (c == '?') {
      re += '.';
    } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               static_cast<unsigned char>(c) >= 0x80) {
      re += c;
    } else {
      re += '\\';
      re += c;
    }
  }
  return re + "$";
}

// Descriptions are only shown: control characters become spaces.
std::string displayable(std::string_view text) {
  std::string shown(text);
  for (char &c : shown)
    if (hasControlCharacter(std::string_view(&c, 1))) c = ' ';
  return shown;
}

void replaceAll(std::string &text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// ---- The model as parallel arrays ------------------------------------------------

// Scope 0 is the top level, scope k the k-th command. The choices of every
// option and operand sit in one list, each owning a slice of it.
struct Tables {
  std::vector<std::string> commandNames, commandDescriptions;
  std::vector<std::string> optionNames;  // one row per alias
  std::vector<long long> optionScope, optionKind, optionCount, optionFrom, optionLength;
  std::vector<long long> operandScope, operandKind, operandCount, operandFrom, operandLength;
  std::vector<std::string> choices;
  std::vector<long long> digitOptions;  // per scope: 1 when "-3" is an option
  // Per alias row: how values complete without choices (completeNumber()),
  // with the pattern or key; the option's number across all scopes, and
  // whether it is offered again once given. The same for each operand.
  std::vector<long long> optionComplete, optionEntry, optionRepeatable, operandComplete;
  std::vector<std::string> optionArgument, operandArgument;
  // Pairs of option numbers: one given, the other is not offered.
  std::vector<long long> exclusiveA, exclusiveB;
  long long options = 0;
};

// 0 files, 1 a pattern, 2 directories, 3 nothing, 5 the tool's answers;
// words are offered as choices are.
long long completeNumber(CompleteKind kind) noexcept {
  switch (kind) {
    case CompleteKind::Files: return 0;
    case CompleteKind::Pattern: return 1;
    case CompleteKind::Directories: return 2;
    case CompleteKind::Nothing: return 3;
    case CompleteKind::Words: return 0;
    case CompleteKind::Callback: return 5;
  }
  return 0;
}

// Kinds as numbers in the scripts: 0 flag, 1 fixed count, 2 unbounded,
// 3 attached value only; operands: 1 fixed count, 2 unbounded, 4 remainder.
long long kindNumber(ValueKind kind) noexcept {
  switch (kind) {
    case ValueKind::None: return 0;
    case ValueKind::Fixed: return 1;
    case ValueKind::Unbounded: return 2;
    case ValueKind::Attached: return 3;
  }
  return 0;
}

long long operandKindNumber(const CompletionOperand &operand) noexcept {
  if (operand.remainder) return 4;
  return operand.unbounded ? 2 : 1;
}

// `regex`: patterns go as regular expressions, for the shells that match
// names themselves, else as the globs zsh's own file completion takes.
std::string patternArgument(CompleteKind kind, const std::string &argument, bool regex) {
  return kind == CompleteKind::Pattern && regex ? patternRegex(argument) : argument;
}

void addScope(Tables &tables, const CompletionScope &scope, long long number,
              bool withOperands, long long firstIndex, bool regex) {
  long long first = tables.options;
  for (const auto &pair : scope.exclusive) {
    tables.exclusiveA.push_back(first + static_cast<long long>(pair.first));
    tables.exclusiveB.push_back(first + static_cast<long long>(pair.second));
  }
  for (const CompletionOption &option : scope.options) {
    long long entry = tables.options++;
    bool withChoices = !option.choices.empty();
    long long from = static_cast<long long>(tables.choices.size()) + firstIndex;
    tables.choices.insert(tables.choices.end(), option.choices.begin(), option.choices.end());
    for (const std::string &name : option.names) {
      tables.optionNames.push_back(name);
      tables.optionScope.push_back(number);
      tables.optionKind.push_back(kindNumber(option.values));
      tables.optionCount.push_back(option.count);
      tables.optionFrom.push_back(from);
      tables.optionLength.push_back(static_cast<long long>(option.choices.size()));
      tables.optionComplete.push_back(withChoices ? 0 : completeNumber(option.complete));
      tables.optionArgument.push_back(patternArgument(option.complete, option.completeArgument, regex));
      tables.optionEntry.push_back(entry);
      tables.optionRepeatable.push_back(option.repeatable);
    }
  }
  if (!withOperands) return;
  for (const CompletionOperand &operand : scope.operands) {
    tables.operandScope.push_back(number);
    tables.operandKind.push_back(operandKindNumber(operand));
    tables.operandCount.push_back(operand.count);
    tables.operandFrom.push_back(static_cast<long long>(tables.choices.size()) + firstIndex);
    tables.operandLength.push_back(static_cast<long long>(operand.choices.size()));
    tables.operandComplete.push_back(operand.choices.empty() ? completeNumber(operand.complete)
                                                             : 0);
    tables.operandArgument.push_back(patternArgument(operand.complete, operand.completeArgument, regex));
    tables.choices.insert(tables.choices.end(), operand.choices.begin(), operand.choices.end());
  }
}

// firstIndex: where the shell's arrays start counting.
Tables tablesOf(const CompletionModel &model, long long firstIndex, bool regex) {
  Tables tables;
  addScope(tables, model.top, 0, model.commands.empty(), firstIndex, regex);
  tables.digitOptions.push_back(model.top.negativeNumbersAreOptions);
  for (std::size_t i = 0; i < model.commands.size(); ++i) {
    const CompletionScope &command = model.commands[i];
    tables.commandNames.push_back(command.name);
    tables.commandDescriptions.push_back(displayable(command.description));
    addScope(tables, command, static_cast<long long>(i) + 1, true, firstIndex, regex);
    tables.digitOptions.push_back(command.negativeNumbersAreOptions);
  }
  return tables;
}

template <typename Quote>
std::string words(const std::vector<std::string> &texts, Quote quote) {
  std::string out;
  for (const std::string &text : texts) out += ' ' + quote(text);
  return out;
}

std::string words(const std::vector<long long> &numbers) {
  std::string out;
  for (long long number : numbers) out += ' ' + std::to_string(number);
  return out;
}

// The tables as shell variables, in the one order every engine expects:
// `variable` writes one in its shell's syntax, `quote` quotes a text for it.
template <typename Quote, typename Variable>
std::string tableVariables(const Tables &t, Quote quote, Variable variable) {
  std::string out;
  variable(out, "cmd_name", words(t.commandNames, quote));
  variable(out, "cmd_desc", words(t.commandDescriptions, quote));
  variable(out, "opt_name", words(t.optionNames, quote));
  variable(out, "opt_scope", words(t.optionScope));
  variable(out, "opt_kind", words(t.optionKind));
  variable(out, "opt_count", words(t.optionCount));
  variable(out, "opt_from", words(t.optionFrom));
  variable(out, "opt_len", words(t.optionLength));
  variable(out, "opd_scope", words(t.operandScope));
  variable(out, "opd_kind", words(t.operandKind));
  variable(out, "opd_count", words(t.operandCount));
  variable(out, "opd_from", words(t.operandFrom));
  variable(out, "opd_len", words(t.operandLength));
  variable(out, "choice", words(t.choices, quote));
  variable(out, "digit_opt", words(t.digitOptions));
  variable(out, "opt_comp", words(t.optionComplete));
  variable(out, "opt_arg", words(t.optionArgument, quote));
  variable(out, "opt_entry", words(t.optionEntry));
  variable(out, "opt_rep", words(t.optionRepeatable));
  variable(out, "opd_comp", words(t.operandComplete));
  variable(out, "opd_arg", words(t.operandArgument, quote));
  variable(out, "excl_a", words(t.exclusiveA));
  variable(out, "excl_b", words(t.exclusiveB));
  return out;
}

}  // namespace

// ---- Quoting -------------------------------------------------------------------------

bool hasControlCharacter(std::string_view text) noexcept {
  for (char c : text) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) return true;
  }
  return false;
}

std::string posixQuoted(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  return quoted + "'";
}

std::string fishQuoted(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "'";
}

std::string functionName(std::string_view program) {
  std::uint32_t hash = 2166136261u;
  std::string name = "_tolvex_";
  for (char c : program) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    name += plain ? c : '_';
  }
  const char *digits = "0123456789abcdef";
  name += '_';
  for (int shift = 28; shift >= 0; shift -= 4) name += digits[(hash >> shift) & 0xf];
  return name;
}

bool plainProgramName(std::string_view program) noexcept {
  for (char c : program) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                 (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-' || c == '+';
    if (!plain) return false;
  }
  return true;
}

std::string filledEngine(const char *engine, const std::string &fn, const std::string &data) {
  std::string filled = engine;
  // The name first: the data holds the script's own texts, which may
  // spell a placeholder themselves.
  replaceAll(filled, "@FN@", fn);
  replaceAll(filled, "@DATA@", data);
  return filled;
}

std::string posixArrays(const CompletionModel &model, long long firstIndex, bool regex) {
  auto array = [](std::string &out, const char *name, const std::string &elements) {
    out.append("  local -a ").append(name).append("=(").append(elements).append(" )\n");
  };
  return tableVariables(tablesOf(model, firstIndex, regex), posixQuoted, array);
}

std::string fishLists(const CompletionModel &model, long long firstIndex, bool regex) {
  auto list = [](std::string &out, const char *name, const std::string &elements) {
    out.append("    set -l ").append(name).append(elements).append("\n");
  };
  return tableVariables(tablesOf(model, firstIndex, regex), fishQuoted, list);
}

}  // namespace tolvex

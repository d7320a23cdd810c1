#include "completion.h"

#include <cstdint>
#include <string>

#include "usage_line.h"

namespace tolvex {

namespace {

// ---- The model from a specification --------------------------------------------

// "--[no-]grid" declares both "--grid" and "--no-grid".
const std::string_view kNegatable = "--[no-]";

void addNames(std::vector<std::string> &names, std::string_view declared) {
  for (std::size_t start = 0;;) {
    std::size_t bar = declared.find('|', start);
    std::string_view name = declared.substr(start, bar - start);
    if (name.substr(0, kNegatable.size()) == kNegatable) {
      std::string_view word = name.substr(kNegatable.size());
      names.push_back("--" + std::string(word));
      names.push_back("--no-" + std::string(word));
    } else {
      names.emplace_back(name);
    }
    if (bar == std::string_view::npos) return;
    start = bar + 1;
  }
}

// The arity as written after the names: ":?" and ":..." are forms that the
// Arity numbers alone do not tell apart from a flag or a '*'.
std::string_view aritySuffix(const Entry &entry) noexcept {
  std::string_view names = namesOf(entry);
  return entry.text.substr(names.size());
}

ValueKind valueKindOf(const Entry &entry) noexcept {
  if (aritySuffix(entry) == ":?") return ValueKind::Attached;
  if (entry.arity.unbounded) return ValueKind::Unbounded;
  return entry.arity.least > 0 ? ValueKind::Fixed : ValueKind::None;
}

CompletionOperand operandOf(const Entry &entry) {
  CompletionOperand operand;
  operand.remainder = aritySuffix(entry) == ":...";
  operand.unbounded = operand.remainder || entry.arity.unbounded;
  // A "?" operand takes its word only when more follow, which a shell
  // cannot know while the line is typed: it is offered at its place.
  operand.count = entry.arity.attachedOnly ? 1 : entry.arity.least;
  return operand;
}

CompletionOption optionOf(const Entry &entry) {
  CompletionOption option;
  addNames(option.names, namesOf(entry));
  option.values = valueKindOf(entry);
  option.count = entry.arity.least;
  // Values of '+' and '*' options add up from each time they are given.
  option.repeatable = entry.arity.unbounded;
  return option;
}

// The parser answers -h and --help itself unless the script declares them.
void addHelpOptions(const Specification &specification, CompletionScope &scope) {
  CompletionOption help;
  for (const char *name : {"-h", "--help"})
    if (specification.find(name) == kNoEntry) help.names.emplace_back(name);
  if (!help.names.empty()) scope.options.push_back(std::move(help));
}

// With a version declared the parser answers --version unless the script
// declares it, and -V too unless the script declares either name.
void addVersionOptions(const Specification &specification, CompletionScope &scope) {
  if (specification.find("--version") != kNoEntry) return;
  CompletionOption version;
  if (specification.find("-V") == kNoEntry) version.names.emplace_back("-V");
  version.names.emplace_back("--version");
  scope.options.push_back(std::move(version));
}

// Entries in declared order for the options, in the order operands take
// arguments for the operands (not always the declared one), each with the
// choices `choicesOf(id)` gives, null for none.
template <typename ChoicesOf>
void addEntries(const Specification &specification, CompletionScope &scope,
                ChoicesOf choicesOf) {
  for (EntryId id = 0; id < specification.entryCount(); ++id) {
    const Entry &entry = specification.entry(id);
    if (entry.operand) continue;
    scope.options.push_back(optionOf(entry));
    if (const std::vector<std::string> *values = choicesOf(id))
      scope.options.back().choices = *values;
  }
  for (EntryId id : specification.operands()) {
    scope.operands.push_back(operandOf(specification.entry(id)));
    if (const std::vector<std::string> *values = choicesOf(id))
      scope.operands.back().choices = *values;
  }
}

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

// How an entry of a model completes where it has no choices: as declared,
// else nothing for a number (no file name is one), else file names.
template <typename Target>
void completeFrom(const Model &model, EntryId id, Target &target) {
  const DeclaredEntry &entry = model.entry(id);
  if (entry.choices) return;
  if (const ValueCompletion *how = entry.complete.get()) {
    target.complete = how->kind;
    if (how->kind == CompleteKind::Words) target.choices = how->words;
    if (how->kind == CompleteKind::Pattern) target.completeArgument = how->pattern;
    if (how->kind == CompleteKind::Callback) target.completeArgument = how->key;
  } else if (entry.typed && (entry.type == ValueType::Integer || entry.type == ValueType::Double)) {
    target.complete = CompleteKind::Nothing;
  }
}

// The options a model's exclusive groups keep apart, by their index in
// the scope, which lists the options in declared order first.
void addExclusive(const Model &model, CompletionScope &scope) {
  std::vector<long long> index(model.entryCount(), -1);
  long long next = 0;
  for (EntryId id = 0; id < model.entryCount(); ++id)
    if (!model.operand(id)) index[id] = next++;
  for (const Group &group : model.exclusive())
    for (std::size_t a = 0; a < group.ids.size(); ++a)
      for (std::size_t b = a + 1; b < group.ids.size(); ++b)
        if (index[group.ids[a]] >= 0 && index[group.ids[b]] >= 0 && group.ids[a] != group.ids[b])
          scope.exclusive.emplace_back(static_cast<std::size_t>(index[group.ids[a]]),
                                       static_cast<std::size_t>(index[group.ids[b]]));
}

[[noreturn]] void refuseMalformed(const Model &model) {
  Specification specification;
  std::string_view malformed;
  specification.read(model.required().c_str(), model.optional().c_str(), malformed);
  throw CompletionError("invalid argument specification: " + std::string(malformed));
}

// ---- Checks on what reaches the shell --------------------------------------------

bool hasControlCharacter(std::string_view text) noexcept {
  for (char c : text) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) return true;
  }
  return false;
}

// Every text is quoted in the script, but a line break or other control
// character would still end a comment, split a list of candidates or reach
// the terminal: such a name cannot be typed at a prompt anyway.
void requireTypable(std::string_view text, const char *what) {
  if (hasControlCharacter(text))
    throw CompletionError(std::string(what) + " '" + std::string(text) +
                          "' contains a control character");
}

void requireName(std::string_view text, const char *what) {
  if (text.empty()) throw CompletionError(std::string(what) + " is empty");
  requireTypable(text, what);
}

void checkScope(const CompletionScope &scope) {
  for (const CompletionOption &option : scope.options) {
    for (const std::string &name : option.names) requireName(name, "an option name");
    for (const std::string &choice : option.choices) requireTypable(choice, "a choice");
  }
  for (const CompletionOperand &operand : scope.operands) {
    for (const std::string &choice : operand.choices) requireTypable(choice, "a choice");
    requireTypable(operand.completeArgument, "a completion key");
  }
  for (const CompletionOption &option : scope.options)
    requireTypable(option.completeArgument, "a completion key");
}

void checkModel(const CompletionModel &model) {
  requireName(model.program, "the program name");
  checkScope(model.top);
  for (std::size_t i = 0; i < model.commands.size(); ++i) {
    const CompletionScope &command = model.commands[i];
    requireName(command.name, "a command name");
    if (command.name[0] == '-')
      throw CompletionError("the command name '" + command.name + "' looks like an option");
    for (std::size_t j = 0; j < i; ++j)
      if (model.commands[j].name == command.name)
        throw CompletionError("the command '" + command.name + "' is declared twice");
    checkScope(command);
  }
}

// Descriptions are only shown: control characters become spaces.
std::string displayable(std::string_view text) {
  std::string shown(text);
  for (char &c : shown)
    if (hasControlCharacter(std::string_view(&c, 1))) c = ' ';
  return shown;
}

// ---- Quoting -------------------------------------------------------------------------

// Single quotes take everything literally in bash and zsh; a quote itself
// ends the quoting, is escaped, and quoting starts again.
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

// In fish, single quotes take everything literally except \\ and \'.
std::string fishQuoted(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "'";
}

// A function name of letters, digits and underscores whatever the program
// is called; the hash keeps "a.R" and "a_R" apart.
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

// zsh reads the program names of a "#compdef" line as patterns split at
// white space: only plain names go there.
bool plainProgramName(std::string_view program) noexcept {
  for (char c : program) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                 (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-' || c == '+';
    if (!plain) return false;
  }
  return true;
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

// Bash and zsh: local arrays, declared afresh on each completion.
std::string posixArrays(const Tables &t) {
  return tableVariables(t, posixQuoted, [](std::string &out, const char *name,
                                           const std::string &elements) {
    out.append("  local -a ").append(name).append("=(").append(elements).append(" )\n");
  });
}

std::string fishLists(const Tables &t) {
  return tableVariables(t, fishQuoted, [](std::string &out, const char *name,
                                          const std::string &elements) {
    out.append("    set -l ").append(name).append(elements).append("\n");
  });
}

// ---- The engines ---------------------------------------------------------------------
//
// One walk in each shell's own language: the words before the cursor decide
// the scope (top level or a command), whether options have ended, and
// whether the current word is the value of an option or which operand it
// fills. "@FN@" stands for the function name, "@DATA@" for the arrays.

const char *const kBashEngine = R"BASH(
# A negative number is a value unless the scope declares a digit option.
@FN@_optionlike() {
  local number='^-([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?$'
  [[ $1 == -?* ]] || return 1
  ((scope >= 0 && digit_opt[scope])) || [[ ! $1 =~ $number ]]
}

# Sets o to the row of an option of the current scope, or -1.
@FN@_find() {
  local r
  o=-1
  for r in "${!opt_name[@]}"; do
    if ((opt_scope[r] == scope)) && [[ ${opt_name[r]} == "$1" ]]; then o=$r; return; fi
  done
}

# Sets p to the row of the operand that the n-th operand word fills, or -1.
@FN@_operand() {
  local n=$1 r
  p=-1
  for r in "${!opd_scope[@]}"; do
    ((opd_scope[r] == scope)) || continue
    if ((opd_kind[r] != 1 || n < opd_count[r])); then p=$r; return; fi
    ((n -= opd_count[r]))
  done
}

# Option o has just been given; `inline` is 1 when its first value came with it.
@FN@_takes() {
  case ${opt_kind[o]} in
    1) pending=$((opt_count[o] - $1)); option=$o ;;
    2) greedy=1; option=$o ;;
  esac
}

# Offers the choices in slice from/len that start with `value`, or else
# what `kind` says (0 files, 1 files matching the expression `arg` and
# directories, 2 directories, 3 nothing, 5 the tool's answers for key
# `arg`), each after `prefix`.
@FN@_offer() {
  local from=$1 len=$2 value=$3 prefix=$4 kind=${5:-0} arg=$6 c
  if ((len > 0)); then
    for c in "${choice[@]:from:len}"; do
      [[ $c == "$value"* ]] || continue
      found+=("$prefix$c")
    done
  elif ((kind == 5)); then
    @FN@_ask "$arg" "$value" "$prefix"
  elif ((kind == 2)); then
    while IFS= read -r c; do files+=("$prefix$c"); done < <(compgen -d -- "$value")
  elif ((kind != 3)); then
    while IFS= read -r c; do
      if ((kind == 1)) && [[ ! -d $c ]] && ! [[ ${c##*/} =~ $arg ]]; then continue; fi
      files+=("$prefix$c")
    done < <(compgen -f -- "$value")
  fi
}

# The tool itself answers for an entry declared with a function, within two
# seconds where `timeout` exists. The word typed goes over in a variable,
# as data: nothing of it is read by the shell. A tool that fails (not
# found, too slow) offers nothing: what it printed is no answer.
@FN@_ask() {
  local key=$1 value=$2 prefix=$3 c command= limit= i out
  local -a runner=("${words[0]}")
  ((${#_tolvex_runner[@]})) && runner=("${_tolvex_runner[@]}")
  for i in "${!runner[@]}"; do
    [[ ${runner[i]} == '~/'* ]] && runner[i]=$HOME/${runner[i]:2}
  done
  ((scope > 0)) && command=${cmd_name[scope - 1]}
  type timeout >/dev/null 2>&1 && limit=1
  out=$(TOLVEXARG_COMPLETE_ENTRY=$key TOLVEXARG_COMPLETE_COMMAND=$command \
        TOLVEXARG_COMPLETE_WORD=$value ${limit:+timeout 2} "${runner[@]}" </dev/null 2>/dev/null) ||
    return 0
  while IFS= read -r c; do
    [[ -n $c && $c == "$value"* ]] && found+=("$prefix$c")
  done <<< "$out"
}

# Whether option row o is offered: not when given already (unless its
# values add up), nor when an exclusive partner was given.
@FN@_offerable() {
  local n=${opt_entry[$1]} x
  [[ $given == *" $n "* ]] && ((!opt_rep[$1])) && return 1
  for x in "${!excl_a[@]}"; do
    ((excl_a[x] == n)) && [[ $given == *" ${excl_b[x]} "* ]] && return 1
    ((excl_b[x] == n)) && [[ $given == *" ${excl_a[x]} "* ]] && return 1
  done
  return 0
}

# Every reply quoted as the shell reads it back: readline's own file-name
# quoting leaves '$' and a leading '~' alone, which would expand. A file
# name keeps a leading "~/" (the user typed it), a directory gets its '/'
# and stays open; a single word otherwise gets its closing space.
@FN@_reply() {
  local w q path
  COMPREPLY=()
  for w in "${found[@]}"; do
    printf -v q %q "${w:cut}"
    COMPREPLY+=("$q")
  done
  for w in "${files[@]}"; do
    w=${w:cut}
    path=$w
    [[ $path == '~/'* ]] && path=$HOME/${path:2}
    [[ -d $path ]] && w+=/
    if [[ $w == '~/'* ]]; then
      printf -v q %q "${w:2}"
      q="~/$q"
    else
      printf -v q %q "$w"
    fi
    COMPREPLY+=("$q")
  done
  if ((${#COMPREPLY[@]} == 1)) && [[ ${COMPREPLY[0]} != */ ]]; then COMPREPLY[0]+=' '; fi
}

@FN@() {
@DATA@
  local -a words=() found=() files=()
  local piece=${COMP_WORDS[COMP_CWORD]} w i
  # Bash also splits words at '=' and ':'; rejoin what the line shows
  # unseparated, so that --name=value is one word.
  if [[ -n ${COMP_LINE-} ]]; then
    local rest=$COMP_LINE trimmed
    for ((i = 0; i <= COMP_CWORD; i++)); do
      w=${COMP_WORDS[i]}
      trimmed=${rest#"${rest%%[![:space:]]*}"}
      if ((i > 0 && ${#trimmed} == ${#rest})); then
        words[${#words[@]} - 1]+=$w
      else
        words+=("$w")
      fi
      rest=${trimmed:${#w}}
    done
  else
    words=("${COMP_WORDS[@]:0:COMP_CWORD + 1}")
  fi
  # After `Rscript [OPTIONS]`, the line starts at the tool's word.
  if ((${_tolvex_drop:-0} > 0)); then
    local rest=$COMP_LINE trimmed start=0
    words=()
    for ((i = 0; i <= COMP_CWORD; i++)); do
      w=${COMP_WORDS[i]}
      trimmed=${rest#"${rest%%[![:space:]]*}"}
      if ((i > 0 && ${#trimmed} == ${#rest})); then
        words[${#words[@]} - 1]+=$w
      else
        words+=("$w")
      fi
      ((i == _tolvex_drop)) && start=$((${#words[@]} - 1))
      rest=${trimmed:${#w}}
    done
    words=("${words[@]:start}")
  fi
  local cur=${words[${#words[@]} - 1]}
  # Readline replaces only what follows the last '=' or ':', and bash hands
  # a word of those alone as the current word: replies drop what precedes.
  local cut=$((${#cur} - ${#piece}))
  [[ -n $piece && -z ${piece//[=:]/} ]] && cut=${#cur}
  ((cut < 0)) && cut=0

  local scope=0 chosen=0 ended=0 pending=0 greedy=0 option=-1 operands=0 o p j k given=' '
  for ((k = 1; k < ${#words[@]} - 1; k++)); do
    w=${words[k]}
    if ((pending > 0)); then ((pending--)); continue; fi
    if ((greedy)) && ! @FN@_optionlike "$w"; then continue; fi
    greedy=0
    if ((!ended)) && [[ $w == -- ]]; then ended=1; continue; fi
    if ((!ended)) && @FN@_optionlike "$w"; then
      # A long name, or a declared single-dash name of several letters
      # ("-pc"), is one option; any other single-dash word is a cluster.
      @FN@_find "${w%%=*}"
      if [[ $w == --* ]] || { [[ ${w%%=*} == -??* ]] && ((o >= 0)); }; then
        if ((o >= 0)); then
          given+="${opt_entry[o]} "
          if [[ $w == *=* ]]; then @FN@_takes 1; else @FN@_takes 0; fi
        fi
      else
        for ((j = 1; j < ${#w}; j++)); do
          @FN@_find "-${w:j:1}"
          ((o < 0)) && break
          given+="${opt_entry[o]} "
          if ((opt_kind[o] != 0)); then
            if ((opt_kind[o] != 3)); then
              if ((j + 1 < ${#w})); then @FN@_takes 1; else @FN@_takes 0; fi
            fi
            break
          fi
        done
      fi
    elif ((scope == 0 && ${#cmd_name[@]} > 0 && !chosen)); then
      chosen=1 scope=-1 ended=0
      for j in "${!cmd_name[@]}"; do
        [[ ${cmd_name[j]} == "$w" ]] && scope=$((j + 1))
      done
    else
      @FN@_operand $operands
      ((operands++))
      ((p >= 0 && opd_kind[p] == 4)) && ended=1
    fi
  done

  if ((pending > 0)) || { ((greedy)) && ! @FN@_optionlike "$cur"; }; then
    @FN@_offer ${opt_from[option]} ${opt_len[option]} "$cur" '' "${opt_comp[option]}" "${opt_arg[option]}"
  elif ((!ended)) && [[ $cur == --*=* ]]; then
    @FN@_find "${cur%%=*}"
    if ((o >= 0 && opt_kind[o] != 0)); then
      @FN@_offer ${opt_from[o]} ${opt_len[o]} "${cur#*=}" "${cur%%=*}=" "${opt_comp[o]}" "${opt_arg[o]}"
    fi
  elif ((!ended)) && [[ $cur == -* ]]; then
    for o in "${!opt_name[@]}"; do
      ((opt_scope[o] == scope)) && [[ ${opt_name[o]} == "$cur"* ]] && @FN@_offerable $o &&
        found+=("${opt_name[o]}")
    done
  elif ((scope == 0 && ${#cmd_name[@]} > 0 && !chosen)); then
    for w in "${cmd_name[@]}"; do
      [[ $w == "$cur"* ]] && found+=("$w")
    done
  else
    @FN@_operand $operands
    if ((p >= 0)); then
      @FN@_offer ${opd_from[p]} ${opd_len[p]} "$cur" '' "${opd_comp[p]}" "${opd_arg[p]}"
    fi
    # Nothing but options can follow: they are offered once a dash is
    # typed, as readline would otherwise insert their common '-' alone.
  fi
  @FN@_reply
}
)BASH";

const char *const kZshEngine = R"ZSH(
# A negative number is a value unless the scope declares a digit option.
@FN@_optionlike() {
  [[ $1 == -?* ]] || return 1
  ((scope >= 0 && digit_opt[scope + 1])) ||
    [[ ! $1 =~ '^-([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?$' ]]
}

# Sets o to the row of an option of the current scope, or 0.
@FN@_find() {
  local r
  o=0
  for ((r = 1; r <= $#opt_name; r++)); do
    if ((opt_scope[r] == scope)) && [[ $opt_name[r] == "$1" ]]; then o=$r; return; fi
  done
}

# Sets p to the row of the operand that the n-th operand word fills, or 0.
@FN@_operand() {
  local n=$1 r
  p=0
  for ((r = 1; r <= $#opd_scope; r++)); do
    ((opd_scope[r] == scope)) || continue
    if ((opd_kind[r] != 1 || n < opd_count[r])); then p=$r; return; fi
    ((n -= opd_count[r]))
  done
}

# Option o has just been given; the argument is 1 when its first value came with it.
@FN@_takes() {
  case $opt_kind[o] in
    1) pending=$((opt_count[o] - $1)); option=$o ;;
    2) greedy=1; option=$o ;;
  esac
}

# Offers the choices in slice from/len, or else what kind $3 says (0
# files, 1 files matching the pattern $4, 2 directories, 3 nothing, 5 the
# tool's answers for key $4).
@FN@_offer() {
  if (($2 > 0)); then
    compadd -- "${(@)choice[$1,$1 + $2 - 1]}"
  else
    case $3 in
      1) _files -g "$4" ;;
      2) _files -/ ;;
      3) ;;
      5) @FN@_ask "$4" ;;
      *) _files ;;
    esac
  fi
}

# The tool itself answers, within two seconds where `timeout` exists; the
# word typed goes over in a variable, as data. A tool that fails offers
# nothing.
@FN@_ask() {
  local command= limit= out
  local -a runner got
  if (($#_tolvex_runner)); then runner=("${(@)_tolvex_runner}"); else runner=("${(Q)words[1]}"); fi
  runner=("${(@)runner/#\~\//$HOME/}")
  ((scope > 0)) && command=$cmd_name[scope]
  (($+commands[timeout])) && limit=1
  out=$(TOLVEXARG_COMPLETE_ENTRY=$1 TOLVEXARG_COMPLETE_COMMAND=$command \
    TOLVEXARG_COMPLETE_WORD=$cur ${limit:+timeout} ${limit:+2} "${(@)runner}" </dev/null 2>/dev/null) ||
    return 0
  got=("${(@f)out}")
  got=("${(@)got:#}")
  (($#got)) && compadd -- "${(@)got}"
}

# Whether option row $1 is offered: not when given already (unless its
# values add up), nor when an exclusive partner was given.
@FN@_offerable() {
  local n=$opt_entry[$1] x
  [[ $given == *" $n "* ]] && ((!opt_rep[$1])) && return 1
  for ((x = 1; x <= $#excl_a; x++)); do
    ((excl_a[x] == n)) && [[ $given == *" $excl_b[x] "* ]] && return 1
    ((excl_b[x] == n)) && [[ $given == *" $excl_a[x] "* ]] && return 1
  done
  return 0
}

@FN@_options() {
  local r
  local -a names
  for ((r = 1; r <= $#opt_name; r++)); do
    ((opt_scope[r] == scope)) && @FN@_offerable $r && names+=("$opt_name[r]")
  done
  compadd -- "${(@)names}"
}

# Runs with the options the completion system set (no `emulate`): its
# helpers such as _files need them, and they are sane for this code.
@FN@() {
@DATA@
  local scope=0 chosen=0 ended=0 pending=0 greedy=0 option=0 operands=0 given=' '
  local o=0 p=0 j k w cur=${(Q)PREFIX}
  local -a shown

  for ((k = 2; k < CURRENT; k++)); do
    w=${(Q)words[k]}
    if ((pending > 0)); then ((pending--)); continue; fi
    if ((greedy)) && ! @FN@_optionlike "$w"; then continue; fi
    greedy=0
    if ((!ended)) && [[ $w == -- ]]; then ended=1; continue; fi
    if ((!ended)) && @FN@_optionlike "$w"; then
      # A long name, or a declared single-dash name of several letters
      # ("-pc"), is one option; any other single-dash word is a cluster.
      @FN@_find "${w%%=*}"
      if [[ $w == --* ]] || { [[ ${w%%=*} == -??* ]] && ((o > 0)); }; then
        if ((o > 0)); then
          given+="$opt_entry[o] "
          if [[ $w == *=* ]]; then @FN@_takes 1; else @FN@_takes 0; fi
        fi
      else
        for ((j = 2; j <= $#w; j++)); do
          @FN@_find "-$w[j]"
          ((o == 0)) && break
          given+="$opt_entry[o] "
          if ((opt_kind[o] != 0)); then
            if ((opt_kind[o] != 3)); then
              if ((j < $#w)); then @FN@_takes 1; else @FN@_takes 0; fi
            fi
            break
          fi
        done
      fi
    elif ((scope == 0 && $#cmd_name > 0 && !chosen)); then
      chosen=1 scope=-1 ended=0
      j=${cmd_name[(Ie)$w]}
      ((j > 0)) && scope=$j
    else
      @FN@_operand $operands
      ((operands++))
      ((p > 0 && opd_kind[p] == 4)) && ended=1
    fi
  done

  if ((pending > 0)) || { ((greedy)) && ! @FN@_optionlike "$cur"; }; then
    @FN@_offer $opt_from[option] $opt_len[option] $opt_comp[option] "$opt_arg[option]"
  elif ((!ended)) && [[ $cur == --*=* ]]; then
    @FN@_find "${cur%%=*}"
    if ((o > 0 && opt_kind[o] != 0)); then
      compset -P '*='
      cur=${cur#*=}
      @FN@_offer $opt_from[o] $opt_len[o] $opt_comp[o] "$opt_arg[o]"
    fi
  elif ((!ended)) && [[ $cur == -* ]]; then
    @FN@_options
  elif ((scope == 0 && $#cmd_name > 0 && !chosen)); then
    for ((j = 1; j <= $#cmd_name; j++)); do
      shown+=("$cmd_name[j]${cmd_desc[j]:+  -- $cmd_desc[j]}")
    done
    compadd -l -d shown -- "${(@)cmd_name}"
  else
    @FN@_operand $operands
    if ((p > 0)); then
      @FN@_offer $opd_from[p] $opd_len[p] $opd_comp[p] "$opd_arg[p]"
    elif ((scope >= 0 && !ended)) && [[ -z $cur ]]; then
      # Nothing but options can follow: offer them without a dash typed.
      @FN@_options
    fi
  fi
}
)ZSH";

const char *const kFishEngine = R"FISH(
# A negative number is a value unless the scope declares a digit option.
function @FN@_optionlike --no-scope-shadowing
    string match -q -- '-?*' $argv[1]; or return 1
    test $scope -ge 0; and test $digit_opt[(math $scope + 1)] = 1; and return 0
    not string match -qr -- '^-([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?$' $argv[1]
end

# Sets o to the row of an option of the current scope, or 0.
function @FN@_find --no-scope-shadowing
    set o 0
    for r in (seq (count $opt_name))
        if test $opt_scope[$r] = $scope; and test "$opt_name[$r]" = "$argv[1]"
            set o $r
            return
        end
    end
end

# Sets p to the row of the operand that the n-th operand word fills, or 0.
function @FN@_operand --no-scope-shadowing
    set -l n $argv[1]
    set p 0
    for r in (seq (count $opd_scope))
        test $opd_scope[$r] = $scope; or continue
        if test $opd_kind[$r] != 1; or test $n -lt $opd_count[$r]
            set p $r
            return
        end
        set n (math $n - $opd_count[$r])
    end
end

# Option o has just been given; the argument is 1 when its first value came with it.
function @FN@_takes --no-scope-shadowing
    switch $opt_kind[$o]
        case 1
            set pending (math $opt_count[$o] - $argv[1])
            set option $o
        case 2
            set greedy 1
            set option $o
    end
end

# Prints the choices in slice from/len, or else what kind $argv[5] says
# (0 files, 1 files matching the expression $argv[6] and directories, 2
# directories, 3 nothing, 5 the tool's answers for key $argv[6]), each
# after a prefix.
function @FN@_offer --no-scope-shadowing
    set -l from $argv[1]
    set -l len $argv[2]
    if test $len -gt 0
        for c in $choice[$from..(math $from + $len - 1)]
            printf '%s\n' "$argv[4]$c"
        end
    else if test "$argv[5]" = 5
        for c in (@FN@_ask "$argv[6]" "$argv[3]")
            printf '%s\n' "$argv[4]$c"
        end
    else if test "$argv[5]" != 3
        for f in (__fish_complete_path $argv[3])
            # Each comes as the path, a tab and a description.
            set -l path (string split -m 1 \t -- $f)[1]
            set -l shown (string replace -r '^~/' "$HOME/" -- $path)
            if test "$argv[5]" = 2; and not test -d "$shown"
                continue
            end
            if test "$argv[5]" = 1; and not test -d "$shown"
                string match -qr -- $argv[6] (string replace -r '.*/' '' -- $path); or continue
            end
            printf '%s\n' "$argv[4]$f"
        end
    end
end

# The tool itself answers, within two seconds where `timeout` exists; the
# word typed goes over in a variable, as data. A tool that fails offers
# nothing.
function @FN@_ask --no-scope-shadowing
    set -l runner $words[1]
    set -q _tolvex_runner[1]; and set runner $_tolvex_runner
    set runner (string replace -r '^~/' "$HOME/" -- $runner)
    set -l command ''
    test $scope -gt 0; and set command $cmd_name[$scope]
    set -l limit
    type -q timeout; and set limit timeout 2
    set -l out (env TOLVEXARG_COMPLETE_ENTRY=$argv[1] TOLVEXARG_COMPLETE_COMMAND=$command \
        TOLVEXARG_COMPLETE_WORD=$argv[2] $limit $runner </dev/null 2>/dev/null)
    or return 0
    string match -v -- '' $out
end

# Whether option row $argv[1] is offered: not when given already (unless
# its values add up), nor when an exclusive partner was given.
function @FN@_offerable --no-scope-shadowing
    set -l n $opt_entry[$argv[1]]
    if contains -- $n $given; and test $opt_rep[$argv[1]] = 0
        return 1
    end
    for x in (seq (count $excl_a))
        if test $excl_a[$x] = $n; and contains -- $excl_b[$x] $given
            return 1
        end
        if test $excl_b[$x] = $n; and contains -- $excl_a[$x] $given
            return 1
        end
    end
    return 0
end

function @FN@_options --no-scope-shadowing
    for r in (seq (count $opt_name))
        test $opt_scope[$r] = $scope; and @FN@_offerable $r; and printf '%s\n' $opt_name[$r]
    end
end

function @FN@
@DATA@
    set -l words (commandline -opc)
    set -l cur (commandline -ct)
    set -l scope 0
    set -l chosen 0
    set -l ended 0
    set -l pending 0
    set -l greedy 0
    set -l option 0
    set -l operands 0
    set -l o 0
    set -l p 0
    set -l given

    for w in $words[2..-1]
        if test $pending -gt 0
            set pending (math $pending - 1)
            continue
        end
        if test $greedy = 1; and not @FN@_optionlike $w
            continue
        end
        set greedy 0
        if test $ended = 0; and test "$w" = --
            set ended 1
            continue
        end
        if test $ended = 0; and @FN@_optionlike $w
            # A long name, or a declared single-dash name of several
            # letters ("-pc"), is one option; any other single-dash word is
            # a cluster.
            set -l name (string split -m 1 -- = $w)[1]
            @FN@_find $name
            if string match -q -- '--*' $w; or begin; string match -q -- '-??*' $name; and test $o -gt 0; end
                if test $o -gt 0
                    set -a given $opt_entry[$o]
                    if string match -q -- '*=*' $w
                        @FN@_takes 1
                    else
                        @FN@_takes 0
                    end
                end
            else
                set -l letters (string split -- '' (string sub -s 2 -- $w))
                for j in (seq (count $letters))
                    @FN@_find -$letters[$j]
                    test $o = 0; and break
                    set -a given $opt_entry[$o]
                    test $opt_kind[$o] = 0; and continue
                    if test $opt_kind[$o] != 3
                        if test $j -lt (count $letters)
                            @FN@_takes 1
                        else
                            @FN@_takes 0
                        end
                    end
                    break
                end
            end
        else if test $scope = 0; and test (count $cmd_name) -gt 0; and test $chosen = 0
            set chosen 1
            set scope -1
            set ended 0
            set -l index (contains -i -- $w $cmd_name)
            and set scope $index
        else
            @FN@_operand $operands
            set operands (math $operands + 1)
            if test $p -gt 0; and test $opd_kind[$p] = 4
                set ended 1
            end
        end
    end

    if test $pending -gt 0; or begin; test $greedy = 1; and not @FN@_optionlike $cur; end
        @FN@_offer $opt_from[$option] $opt_len[$option] "$cur" '' $opt_comp[$option] "$opt_arg[$option]"
    else if test $ended = 0; and string match -q -- '--*=*' $cur
        set -l parts (string split -m 1 -- = $cur)
        @FN@_find $parts[1]
        if test $o -gt 0; and test $opt_kind[$o] != 0
            @FN@_offer $opt_from[$o] $opt_len[$o] "$parts[2]" "$parts[1]=" $opt_comp[$o] "$opt_arg[$o]"
        end
    else if test $ended = 0; and string match -q -- '-*' $cur
        @FN@_options
    else if test $scope = 0; and test (count $cmd_name) -gt 0; and test $chosen = 0
        for j in (seq (count $cmd_name))
            printf '%s\t%s\n' $cmd_name[$j] $cmd_desc[$j]
        end
    else
        @FN@_operand $operands
        if test $p -gt 0
            @FN@_offer $opd_from[$p] $opd_len[$p] "$cur" '' $opd_comp[$p] "$opd_arg[$p]"
        else if test $scope -ge 0; and test $ended = 0; and test -z "$cur"
            # Nothing but options can follow: offer them without a dash typed.
            @FN@_options
        end
    end
end
)FISH";

// `Rscript [OPTIONS] TOOL ...` completes as TOOL does when TOOL's
// completion was generated here (loaded on demand where bash-completion
// does that); anything else after Rscript completes file names. The same
// in every script, so that defining it again changes nothing.
const char *const kBashRscript = R"BASH(
_tolvex_rscript() {
  local i=1 w spec fn c q
  while ((i < COMP_CWORD)); do
    w=${COMP_WORDS[i]}
    if [[ $w == -* || $w == = || ${COMP_WORDS[i - 1]} == = ]]; then ((i++)); continue; fi
    break
  done
  if ((i < COMP_CWORD)); then
    w=${COMP_WORDS[i]##*/}
    spec=$(complete -p -- "$w" 2>/dev/null)
    if [[ -z $spec ]] && type __load_completion >/dev/null 2>&1; then
      __load_completion "$w" >/dev/null 2>&1
      spec=$(complete -p -- "$w" 2>/dev/null)
    fi
    if [[ $spec == *" -F _tolvex_"* ]]; then
      fn=${spec##*-F }
      fn=${fn%% *}
      _tolvex_runner=("${COMP_WORDS[0]}" "${COMP_WORDS[i]}")
      _tolvex_drop=$i
      "$fn"
      _tolvex_runner=()
      _tolvex_drop=0
      return 0
    fi
  fi
  COMPREPLY=()
  while IFS= read -r c; do
    [[ -d $c ]] && c+=/
    printf -v q %q "$c"
    COMPREPLY+=("$q")
  done < <(compgen -f -- "${COMP_WORDS[COMP_CWORD]}")
  if ((${#COMPREPLY[@]} == 1)) && [[ ${COMPREPLY[0]} != */ ]]; then COMPREPLY[0]+=' '; fi
}
)BASH";

std::string bashScript(const CompletionModel &model) {
  std::string fn = functionName(model.program);
  std::string script = "# bash completion for " + posixQuoted(model.program) +
                       ", generated from its declarations.\n"
                       "# Source it, or save it in "
                       "~/.local/share/bash-completion/completions/ under the program's name.\n";
  std::string engine = kBashEngine;
  // The name first: the data holds the script's own texts, which may
  // spell a placeholder themselves.
  replaceAll(engine, "@FN@", fn);
  replaceAll(engine, "@DATA@", posixArrays(tablesOf(model, 0, true)));
  script += engine;
  // The replies come quoted and spaced by the function itself, the same in
  // every bash: readline's file-name handling would quote them again, and
  // switching it per reply is what bash 3.2, still the one macOS ships,
  // cannot do.
  script += kBashRscript;
  script += "\ncomplete -o nospace -F " + fn + " -- " + posixQuoted(model.program) + "\n";
  script += "complete -o nospace -F _tolvex_rscript Rscript\n";
  return script;
}

// `Rscript [OPTIONS] TOOL ...` completes as TOOL does when the completion
// system knows TOOL (sourced, or in $fpath), else file names.
const char *const kZshRscript = R"ZSH(
_tolvex_rscript() {
  local i=2 w fn
  while ((i < CURRENT)) && [[ $words[i] == -* ]]; do ((i++)); done
  if ((i < CURRENT)); then
    w=${(Q)words[i]}
    fn=$_comps[${w:t}]
    if [[ -n $fn && $fn != _tolvex_rscript ]]; then
      local -a _tolvex_runner
      _tolvex_runner=("${(Q)words[1]}" "${w/#\~\//$HOME/}")
      shift $((i - 1)) words
      ((CURRENT -= i - 1))
      $fn
      return
    fi
  fi
  _files
}
)ZSH";

std::string zshScript(const CompletionModel &model) {
  std::string fn = functionName(model.program);
  std::string script;
  if (plainProgramName(model.program)) script += "#compdef " + model.program + " Rscript\n";
  script += "# zsh completion for " + posixQuoted(model.program) +
            ", generated from its declarations.\n"
            "# Source it after compinit, or save it as _NAME in a folder of $fpath.\n";
  std::string engine = kZshEngine;
  // The name first: the data holds the script's own texts, which may
  // spell a placeholder themselves.
  replaceAll(engine, "@FN@", fn);
  replaceAll(engine, "@DATA@", posixArrays(tablesOf(model, 1, false)));
  script += engine;
  script += kZshRscript;
  // compdef reads "x=y.R" as the command "x" completed like "y.R": such a
  // name goes into the table of bindings directly.
  std::string bind = model.program.find('=') == std::string::npos
                         ? "compdef " + fn + " " + posixQuoted(model.program)
                         : "() { _comps[$1]=" + fn + " } " + posixQuoted(model.program);
  script += "\nif [[ ${zsh_eval_context[-1]} == loadautofunc ]]; then\n"
            "  if [[ $service == Rscript ]]; then _tolvex_rscript \"$@\"; else " + fn +
            " \"$@\"; fi\nelse\n  " + bind + "\n  compdef _tolvex_rscript Rscript\nfi\n";
  return script;
}

// `Rscript [OPTIONS] TOOL ...` completes as `TOOL ...` would, through
// fish's own completion of that line; before the tool, file names.
const char *const kFishRscript = R"FISH(
function _tolvex_rscript
    set -l words (commandline -opc)
    set -l i 2
    while test $i -le (count $words); and string match -q -- '-*' $words[$i]
        set i (math $i + 1)
    end
    if test $i -le (count $words)
        set -g _tolvex_runner $words[1] $words[$i]
        set -l line (string escape -- (string replace -r '.*/' '' -- $words[$i]))
        if test $i -lt (count $words)
            set -a line (string escape -- $words[(math $i + 1)..-1])
        end
        complete -C (string join ' ' -- $line (commandline -ct))
        set -e _tolvex_runner
        return
    end
    __fish_complete_path (commandline -ct)
end
)FISH";

std::string fishScript(const CompletionModel &model) {
  std::string fn = functionName(model.program);
  std::string program = fishQuoted(model.program);
  std::string script = "# fish completion for " + program +
                       ", generated from its declarations.\n"
                       "# Source it, or save it as ~/.config/fish/completions/NAME.fish.\n";
  std::string engine = kFishEngine;
  // The name first: the data holds the script's own texts, which may
  // spell a placeholder themselves.
  replaceAll(engine, "@FN@", fn);
  replaceAll(engine, "@DATA@", fishLists(tablesOf(model, 1, true)));
  script += engine;
  // The function name is letters, digits and underscores: safe inside the
  // argument that fish evaluates.
  script += "\ncomplete -c " + program + " -e\n";
  script += "complete -c " + program + " -f -a '(" + fn + ")'\n";
  script += kFishRscript;
  script += "complete -c Rscript -e\ncomplete -c Rscript -f -a '(_tolvex_rscript)'\n";
  return script;
}

}  // namespace

bool shellNamed(std::string_view name, Shell &shell) noexcept {
  if (name == "bash") {
    shell = Shell::Bash;
  } else if (name == "zsh") {
    shell = Shell::Zsh;
  } else if (name == "fish") {
    shell = Shell::Fish;
  } else {
    return false;
  }
  return true;
}

CompletionScope scopeOf(const Model &model, std::string name, std::string description) {
  if (model.malformed()) refuseMalformed(model);
  const Specification &specification = model.specification();
  CompletionScope scope;
  scope.name = std::move(name);
  scope.description = std::move(description);
  addEntries(specification, scope, [&](EntryId id) -> const std::vector<std::string> * {
    const auto &choices = model.entry(id).choices;
    return choices ? &*choices : nullptr;
  });
  std::size_t option = 0;
  for (EntryId id = 0; id < specification.entryCount(); ++id) {
    if (specification.entry(id).operand) continue;
    CompletionOption &row = scope.options[option++];
    completeFrom(model, id, row);
  }
  std::size_t operand = 0;
  for (EntryId id : specification.operands()) completeFrom(model, id, scope.operands[operand++]);
  addExclusive(model, scope);
  if (model.version()) addVersionOptions(specification, scope);
  addHelpOptions(specification, scope);
  scope.negativeNumbersAreOptions = specification.negativeNumbersAreOptions();
  return scope;
}

std::string completionScript(const CompletionModel &model, Shell shell) {
  checkModel(model);
  switch (shell) {
    case Shell::Bash: return bashScript(model);
    case Shell::Zsh: return zshScript(model);
    case Shell::Fish: return fishScript(model);
  }
  return {};
}

}  // namespace tolvex

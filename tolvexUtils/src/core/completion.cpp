#include "completion.h"

#include <string>

#include "completion_bash.h"
#include "completion_fish.h"
#include "completion_zsh.h"
#include "usage_line.h"

namespace tolvex {

namespace {

// ---- The scope of a model ---------------------------------------------------------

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


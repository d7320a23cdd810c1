#include "checks.h"

#include "suggest.h"

#include <utility>

namespace tolvex {

namespace {

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

std::string quotedList(const std::vector<std::string> &texts) {
  std::string list;
  for (const std::string &text : texts) list += (list.empty() ? "" : ", ") + quoted(text);
  return list;
}

// Named as the user typed it; an operand's value by the entry's first name.
std::string shownName(const Model &model, const ResultStore &store, EntryId id, int position) {
  std::string_view typed = store.typedName(id, position);
  return typed.empty() ? model.entry(id).queryName() : std::string(typed);
}

bool amongChoices(ValueType type, const std::string &value,
                  const std::vector<std::string> &choices) noexcept {
  for (const std::string &choice : choices)
    if (sameValue(type, value, choice)) return true;
  return false;
}

// Integers are read as numbers too; a value that does not read is in no
// range, as NaN is in none.
bool inRange(ValueType type, const std::string &value, const Range &range) noexcept {
  std::optional<double> number;
  if (type == ValueType::Integer) {
    std::optional<int> whole = readInteger(value);
    if (whole) number = *whole;
  } else {
    number = readDouble(value);
  }
  return number && range.holds(*number);
}

// What is wrong with one value of an entry by its type, choices and range;
// `withRange` false leaves the range for later.
std::optional<Mistake> valueMistake(const DeclaredEntry &entry, const std::string &value,
                                    bool withRange) {
  ValueType type = entry.checkedType();
  if (!converts(type, value)) return Mistake::Unconverted;
  if (entry.choices && !amongChoices(type, value, *entry.choices)) return Mistake::NotAChoice;
  if (withRange && entry.range && !inRange(type, value, *entry.range))
    return Mistake::OutOfRange;
  return std::nullopt;
}

Problem valueProblem(Mistake mistake, EntryId id, std::string name, std::string value) {
  Problem problem;
  problem.mistake = mistake;
  problem.entry = id;
  problem.name = std::move(name);
  problem.value = std::move(value);
  return problem;
}

std::optional<Problem> typeOrChoiceProblem(const Model &model, const ResultStore &store) {
  for (EntryId id = 0; id < model.entryCount(); ++id) {
    const DeclaredEntry &entry = model.entry(id);
    if (entry.type == ValueType::Text && !entry.choices) continue;
    std::size_t count = store.valueCount(id);
    for (std::size_t v = 0; v < count; ++v) {
      int position = static_cast<int>(v + 1);
      std::string value = store.value(id, position);
      if (std::optional<Mistake> mistake = valueMistake(entry, value, false))
        return valueProblem(*mistake, id, shownName(model, store, id, position), value);
    }
  }
  return std::nullopt;
}

// Two of a group given, each named as the user gave it last ("--no-color"
// of "--[no-]color", "-q" of "-q|--quiet"): exclusive groups first, then
// those of which one is required, which allow no more than one either.
std::optional<Problem> twoOfGroupProblem(const Model &model, const ResultStore &store) {
  for (const std::vector<Group> *groups : {&model.exclusive(), &model.oneOf()}) {
    for (const Group &group : *groups) {
      std::vector<std::string> given;
      for (std::size_t k = 0; k < group.ids.size() && given.size() < 2; ++k) {
        if (!store.present(group.ids[k])) continue;
        std::string_view typed = store.givenAs(group.ids[k]);
        given.emplace_back(typed.empty() ? std::string_view(group.names[k]) : typed);
      }
      if (given.size() < 2) continue;
      Problem problem;
      problem.mistake = Mistake::TwoOfGroup;
      problem.names = std::move(given);
      return problem;
    }
  }
  return std::nullopt;
}

std::optional<Problem> rangeProblem(const Model &model, const ResultStore &store) {
  for (EntryId id = 0; id < model.entryCount(); ++id) {
    const DeclaredEntry &entry = model.entry(id);
    if (!entry.range) continue;
    std::size_t count = store.valueCount(id);
    for (std::size_t v = 0; v < count; ++v) {
      int position = static_cast<int>(v + 1);
      std::string value = store.value(id, position);
      if (!inRange(entry.type, value, *entry.range))
        return valueProblem(Mistake::OutOfRange, id, shownName(model, store, id, position),
                            value);
    }
  }
  return std::nullopt;
}

std::optional<Problem> noneOfGroupProblem(const Model &model, const ResultStore &store) {
  for (const Group &group : model.oneOf()) {
    bool any = false;
    for (EntryId id : group.ids) any = any || store.occurrences(id) > 0;
    if (any) continue;
    Problem problem;
    problem.mistake = Mistake::NoneOfGroup;
    problem.names = group.names;
    return problem;
  }
  return std::nullopt;
}

// Each variable is read once, for an entry the command line did not give,
// and checked as a command-line value would be.
CheckResult environmentValues(const Model &model, const ResultStore &store,
                              const EnvironmentReader &environment) {
  CheckResult result;
  for (EntryId id : model.fromEnvironment()) {
    if (store.occurrences(id) > 0) continue;
    const DeclaredEntry &entry = model.entry(id);
    std::optional<std::string> value = environment(*entry.env);
    if (!value || value->empty()) continue;
    if (std::optional<Mistake> mistake = valueMistake(entry, *value, true)) {
      result.problem = valueProblem(*mistake, id, entry.queryName(), *value);
      result.problem->variable = *entry.env;
      result.fromEnvironment.clear();
      return result;
    }
    result.fromEnvironment.resize(model.entryCount());
    result.fromEnvironment[id] = std::move(*value);
  }
  return result;
}

}  // namespace

std::string describe(const Model &model, const Problem &problem) {
  switch (problem.mistake) {
    case Mistake::TwoOfGroup:
      return "options " + quoted(problem.names.at(0)) + " and " + quoted(problem.names.at(1)) +
             " cannot be used together";
    case Mistake::NoneOfGroup:
      return "one of " + quotedList(problem.names) + " is required";
    default:
      break;
  }
  const DeclaredEntry &entry = model.entry(problem.entry);
  std::string subject = std::string(model.kind(problem.entry)) + " " + quoted(problem.name);
  if (problem.variable)
    subject = "environment variable " + quoted(*problem.variable) + " of " + subject;
  std::string refused = ", not " + quoted(problem.value);
  switch (problem.mistake) {
    case Mistake::Unconverted:
      return subject + " expects " + expected(entry.checkedType()) + refused;
    case Mistake::NotAChoice: {
      std::string line = subject + " must be one of " + quotedList(*entry.choices) + refused;
      // Texts only: a number near another is no likelier a typo of it.
      if (entry.checkedType() != ValueType::Text) return line;
      std::string hint = didYouMean(suggestWords(problem.value, *entry.choices));
      return hint.empty() ? line : line + "\n" + hint;
    }
    case Mistake::OutOfRange:
      return subject + " must be " + entry.range->text() + refused;
    default:
      break;
  }
  return subject + refused;
}

bool describesParse(const Model &model, const Specification &parsed) noexcept {
  if (model.malformed() || model.entryCount() != parsed.entryCount()) return false;
  for (EntryId id = 0; id < model.entryCount(); ++id)
    if (model.specification().entry(id).text != parsed.entry(id).text) return false;
  return true;
}

// The store holds how the user named each entry, which is all the groups
// need of the parse beyond the model.
CheckResult checkParse(const Model &model, const Specification & /*parsed*/,
                       const ResultStore &store, const EnvironmentReader &environment) {
  CheckResult result;
  result.problem = typeOrChoiceProblem(model, store);
  if (!result.problem) result.problem = twoOfGroupProblem(model, store);
  if (!result.problem) result.problem = rangeProblem(model, store);
  if (!result.problem) result.problem = noneOfGroupProblem(model, store);
  if (result.problem) return result;
  return environmentValues(model, store, environment);
}

}  // namespace tolvex

/*
 * Turns one DeclarationInput into a finished Model, or throws DeclarationError at the first
 * declaration that contradicts the rest. The required and optional texts are parsed into entries
 * first; after that each keyed declaration is resolved to entry ids by declaredIds() and checked
 * against what earlier steps left in entries_. The steps in read() therefore depend on their
 * order: flags and counting come before types, types before defaults, defaults before ranges and
 * ranges before choices. typeDeclared_ runs beside entries_ and tells a type that was declared
 * from one that a default, range or list of choices merely implied. Texts that do not parse throw
 * nothing here: they give a model marked malformed_, without entries.
 */
#include "model.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "suggest.h"
#include "usage_line.h"

namespace tolvex {

namespace {

const std::string_view kPairMark = "--[no-]";

// The names as the text writes them, a pair as "--[no-]word".
std::vector<std::string_view> writtenNames(const Entry &entry) {
  // The pieces are views into the text behind namesOf(), not copies, so they must not outlive it.
  std::vector<std::string_view> names;
  std::string_view written = namesOf(entry);
  for (std::size_t start = 0;;) {
    std::size_t bar = written.find('|', start);
    // The last name has no bar after it, and substr() takes npos as "to the end": "-c|--color"
    // gives (0, 2) for "-c", then (3, npos) for "--color".
    names.push_back(written.substr(start, bar == std::string_view::npos ? bar : bar - start));
    if (bar == std::string_view::npos) return names;
    start = bar + 1;
  }
}

// Pairs answer last: "-c|--[no-]color" and "--[no-]color|-c" both look "-c"
// up first, as the first name of an entry is the one queries use.
std::vector<std::string> aliasesOf(const Specification &specification, EntryId id) {
  // Only a pair needs rearranging. "--[no-]color|-c" puts "--color" and "--no-color" in `pair` and
  // "-c" in `plain`, and the joined list reads "-c", "--color", "--no-color".
  if (!specification.entry(id).negatable) return specification.namesOfEntry(id);
  std::vector<std::string> plain, pair;
  for (std::string_view name : writtenNames(specification.entry(id))) {
    if (name.substr(0, kPairMark.size()) == kPairMark) {
      std::string word(name.substr(kPairMark.size()));
      pair.push_back("--" + word);
      pair.push_back("--no-" + word);
    } else {
      plain.emplace_back(name);
    }
  }
  plain.insert(plain.end(), pair.begin(), pair.end());
  return plain;
}

// Compares with the names as written, so "--no-color" is not found in an entry written
// "--[no-]color" but is found in one that spells it out. readDefaults() uses this to tell the
// negative half of a pair from a name that just begins with "--no-".
bool writtenName(const Entry &entry, std::string_view key) {
  for (std::string_view name : writtenNames(entry))
    if (name == key) return true;
  return false;
}

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Does not return, which is why entryOf() can end on a call to it and the checks in the read steps
// need no else branch.
[[noreturn]] void refuse(std::string message) { throw DeclarationError(std::move(message)); }

}  // namespace

// Both bounds included give "between 0 and 1"; an excluded lower one gives "greater than 0 and at
// most 1"; an included infinite upper one drops out and leaves "at least 0". An infinite bound
// that is excluded still rules out infinity itself, so it stays in the text.
std::string Range::text() const {
  // An infinite bound that is itself allowed bounds nothing.
  bool lowBounds = !(lowClosed && std::isinf(low) && low < 0);
  bool highBounds = !(highClosed && std::isinf(high) && high > 0);
  if (lowBounds && highBounds && lowClosed && highClosed)
    return "between " + lowShown + " and " + highShown;
  std::string above = (lowClosed ? "at least " : "greater than ") + lowShown;
  std::string below = (highClosed ? "at most " : "less than ") + highShown;
  if (lowBounds && highBounds) return above + " and " + below;
  if (lowBounds) return above;
  if (highBounds) return below;
  return "a number";
}

// The model is filled while it can still be changed and handed out as const. When read() throws,
// the shared_ptr frees the partly filled model and the caller gets only the exception.
std::shared_ptr<const Model> Model::build(const DeclarationInput &input) {
  std::shared_ptr<Model> model(new Model());
  model->read(input);
  return model;
}

void Model::read(const DeclarationInput &input) {
  // The texts are copied into the model before they are parsed, and the parser is given these
  // copies, so whatever it keeps of them does not hang on the lifetime of `input`.
  required_ = input.required;
  optional_ = input.optional;
  description_ = input.description;
  version_ = input.version;
  epilog_ = input.epilog;
  prog_ = input.prog;
  commands_ = input.commands;
  std::string_view malformed;
  if (!specification_.read(required_.c_str(), optional_.c_str(), malformed)) {
    // The parser reports the texts; the keys of the other declarations
    // cannot be judged against them.
    malformed_ = true;
    // Replaces the failed read with one of two empty texts. As entries_, the groups and listed_
    // stay empty as well, malformed_ is what tells this model from a declaration without entries.
    specification_.read("", "", malformed);
    return;
  }
  // entries_ is indexed by EntryId in step with the specification, so it gets its full size before
  // any id is used on it.
  entries_.resize(specification_.entryCount());
  for (EntryId id = 0; id < entries_.size(); ++id) {
    const Entry &entry = specification_.entry(id);
    DeclaredEntry &declared = entries_[id];
    declared.aliases = aliasesOf(specification_, id);
    // A least count of zero is not enough to make a flag: an unbounded or attachedOnly option can
    // have it too and still take a value. The later steps refuse ranges, choices and completions
    // by this field.
    declared.flag = !entry.operand && entry.arity.least == 0 && !entry.arity.unbounded &&
                    !entry.arity.attachedOnly;
  }
  // declaredIds() keeps the order of its input, so index k means the same item in `ids` and in the
  // keyed list. The read steps below rely on this as well.
  std::vector<EntryId> ids = declaredIds(input.help, "help");
  for (std::size_t k = 0; k < ids.size(); ++k) entries_[ids[k]].help = input.help[k].second;
  ids = declaredIds(input.metavar, "metavar");
  for (std::size_t k = 0; k < ids.size(); ++k) {
    // An empty placeholder would show the entry with no value at all.
    const std::optional<std::string> &word = input.metavar[k].second;
    // The search finds nothing both in an empty word and in one of white space only. A placeholder
    // that is absent altogether passes and is stored as absent.
    if (word && word->find_first_not_of(" \t\n\r") == std::string::npos)
      refuse("the placeholder (`metavar`) of " + quoted(input.metavar[k].first) +
             " must not be empty");
    entries_[ids[k]].metavar = word;
  }
  // Before the defaults, which must then fit what these declare.
  typeDeclared_.assign(entries_.size(), false);
  // Counting goes first because it fixes the type to integer, which readTypes() then holds a
  // declared type to. readDefaults() in turn needs `multiple` to know whether several values may
  // be given.
  readCounted(input.counted);
  readMultiple(input.multiple);
  readTypes(input.types);
  readDefaults(input.defaults);
  // Before the choices: a range without a default declares a number type,
  // which the choices are then read as.
  readRanges(input.ranges);
  readChoices(input.choices);
  readEnv(input.env);
  exclusive_ = readGroups(input.exclusive, input.exclusiveLabels, "exclusive");
  oneOf_ = readGroups(input.oneOf, input.oneOfLabels, "one_of");
  readPageNotes(input);
  readComplete(input.complete);
  readResults(input.results);
}

// Results are kept as a list of their own in declared order, not in entries_. Only the keys are
// checked; the text of each is stored as given.
void Model::readResults(const Keyed<std::string> &results) {
  std::vector<EntryId> ids = declaredIds(results, "results");
  results_.reserve(ids.size());
  for (std::size_t k = 0; k < ids.size(); ++k) results_.push_back({ids[k], results[k].second});
}

// An empty key is never looked up and counts as not declared. The hint is added only when
// suggestNames() leads to one.
EntryId Model::entryOf(const std::string &key, const char *what) const {
  EntryId id = key.empty() ? kNoEntry : specification_.find(key);
  if (id != kNoEntry) return id;
  std::string hint = didYouMean(suggestNames(specification_, key));
  refuse("`" + std::string(what) + "` names " + quoted(key) + ", which is not declared" +
         (hint.empty() ? "" : ". " + hint));
}

// Resolves all keys before looking for duplicates, so an undeclared name is reported ahead of a
// repeated one. The ids returned are distinct and in the order of the keys.
template <typename T>
std::vector<EntryId> Model::declaredIds(const Keyed<T> &keyed, const char *what) const {
  std::vector<EntryId> ids;
  ids.reserve(keyed.size());
  for (const auto &item : keyed) ids.push_back(entryOf(item.first, what));
  // Two keys for one entry: the later one is refused, naming the first.
  std::unordered_map<EntryId, std::size_t> first;
  first.reserve(ids.size());
  for (std::size_t k = 0; k < ids.size(); ++k) {
    // emplace() leaves an id already present alone and returns its place. With "-o", "-v",
    // "--out", where the first and last name one entry, k = 2 finds index 0 and the message names
    // '-o' and '--out'.
    auto placed = first.emplace(ids[k], k);
    if (!placed.second)
      refuse("`" + std::string(what) + "` names one entry twice: " +
             quoted(keyed[placed.first->second].first) + " and " + quoted(keyed[k].first));
  }
  return ids;
}

// Each default passes through the same stages: its shape is checked against the entry, it is
// converted to a declared type or lends the entry its own, and it is turned round if the key was
// the negative name of a pair.
void Model::readDefaults(const Keyed<DefaultInput> &defaults) {
  std::vector<EntryId> ids = declaredIds(defaults, "defaults");
  for (std::size_t k = 0; k < ids.size(); ++k) {
    const std::string &key = defaults[k].first;
    const DefaultInput &value = defaults[k].second;
    const Entry &entry = specification_.entry(ids[k]);
    DeclaredEntry &declared = entries_[ids[k]];
    std::size_t count = value.texts.size();
    // The order of these tests matters: missing[0] and texts[0] are read only once there is known
    // to be exactly one value. A missing value passes, TRUE does not, and a double passes if its
    // text reads as an integer.
    if (declared.counted) {
      if (value.other || count != 1 ||
          (!value.missing[0] && (value.type == ValueType::Logical ||
                                 !converts(ValueType::Integer, value.texts[0]))))
        refuse("the default of " + quoted(key) +
               " must be one whole number: it counts how often it is given");
    } else if (declared.flag &&
               !(!value.other && value.type == ValueType::Logical && count == 1)) {
      refuse("the default of " + quoted(key) + " must be TRUE or FALSE: it takes no value");
    }
    // True where one entry can gather several values. A single value is accepted for any entry,
    // two or more only with `many`, and an empty vector never.
    bool many = !declared.flag &&
                (entry.arity.unbounded || entry.arity.least > 1 || declared.multiple);
    if (value.other || !(count == 1 || (many && count > 1)))
      refuse("the default of " + quoted(key) + " must be " + (many ? "an" : "one") +
             " integer, double, character or logical value, not " + value.description);
    // There is at least one value by now, so all_of() cannot hold for want of any. A default that
    // is wholly missing is allowed even on a required entry: it may still set the type, but no
    // default is stored.
    bool none = std::all_of(value.missing.begin(), value.missing.end(), [](bool m) { return m; });
    if (!none && alwaysGiven(ids[k]))
      refuse("the default of " + quoted(key) + " is never used: " + quoted(key) +
             " is required; declare it optional");
    DefaultValue kept{value.texts, value.missing, value.shown};
    if (typeDeclared_[ids[k]]) {
      // A default of another type stands for the value of the declared one
      // it reads as: 2 of an integer entry is 2L, 1 of a logical one TRUE.
      for (std::size_t v = 0; v < count; ++v) {
        if (kept.missing[v] || value.type == declared.type) continue;
        // A logical value is not read as a number: TRUE as the default of an integer entry is
        // refused, although 1 is accepted for a logical one.
        if (value.type == ValueType::Logical && declared.type != ValueType::Text)
          refuse("the default of " + quoted(key) + " must be " +
                 typeName(declared.type) + ", as its type");
        if (declared.type == ValueType::Text) {
          // A default of another type becomes text in its shown form: a number shown as 2 is
          // stored as the text 2 and from then on shown in quotes.
          kept.texts[v] = value.type == ValueType::Text ? kept.texts[v] : kept.shown[v];
          kept.shown[v] = "\"" + kept.texts[v] + "\"";
        } else if (!converts(declared.type, kept.texts[v])) {
          refuse("the default of " + quoted(key) + " must be " +
                 typeName(declared.type) + ", as its type");
        } else if (declared.type == ValueType::Logical) {
          // Brings whatever reads as logical to "TRUE" or "FALSE", the only spellings the swap for
          // a negative name below compares with. The dereference relies on converts() having
          // accepted the text just above.
          kept.texts[v] = *readLogical(kept.texts[v]) ? "TRUE" : "FALSE";
          kept.shown[v] = kept.texts[v];
        }
      }
    } else {
      // The type is taken from the default, yet typeDeclared_ stays false, so that readRanges()
      // can blame the default and not a type nobody declared.
      declared.typed = true;
      declared.type = value.type;
    }
    if (none) continue;
    // A pair's default is that of its positive name.
    if (entry.negatable && key.rfind("--no-", 0) == 0 && !writtenName(entry, key)) {
      // TRUE given for "--no-color" is stored as FALSE, the value of "--color". The shown form is
      // swapped too, so that page and value agree.
      for (std::string &text : kept.texts) text = text == "TRUE" ? "FALSE" : "TRUE";
      for (std::string &shown : kept.shown) shown = shown == "TRUE" ? "FALSE" : "TRUE";
    }
    declared.defaultValue = std::make_unique<const DefaultValue>(std::move(kept));
  }
}

// Runs after readDefaults(), so a default is judged here against the range. Counted entries are
// flags and are refused with the rest of them.
void Model::readRanges(const Keyed<RangeInput> &ranges) {
  std::vector<EntryId> ids = declaredIds(ranges, "range");
  for (std::size_t k = 0; k < ids.size(); ++k) {
    const std::string &key = ranges[k].first;
    const RangeInput &range = ranges[k].second;
    DeclaredEntry &declared = entries_[ids[k]];
    if (declared.flag) refuse("`range` names " + quoted(key) + ", which takes no value");
    if (!range.usable)
      refuse("the range of " + quoted(key) + " must be two numbers, the lower one first");
    if (declared.typed && declared.type != ValueType::Integer &&
        declared.type != ValueType::Double)
      refuse("the range of " + quoted(key) + " needs a number, but its " +
             (typeDeclared_[ids[k]] ? "type" : "default") + " is " + typeName(declared.type));
    if (!range.closedUsable)
      refuse("`closed` of the range of " + quoted(key) +
             " must be TRUE or FALSE, or one for each bound");
    // Equal bounds are fine when both are included: 5 to 5 holds just 5.
    if (range.low == range.high && !(range.lowClosed && range.highClosed))
      refuse("the range of " + quoted(key) +
             " holds no number: its bounds are equal and not both included");
    // A bound that comes without a shown form is written by numberText(). The range is built
    // before the default is checked because the refusal quotes its text().
    Range kept{range.low,
               range.high,
               range.lowShown.empty() ? numberText(range.low) : range.lowShown,
               range.highShown.empty() ? numberText(range.high) : range.highShown,
               range.lowClosed,
               range.highClosed};
    if (declared.defaultValue) {
      const DefaultValue &value = *declared.defaultValue;
      for (std::size_t v = 0; v < value.texts.size(); ++v) {
        if (value.missing[v]) continue;
        std::optional<double> number = readDouble(value.texts[v]);
        // Missing values, NaN and texts that do not read as a number are not held to the range.
        if (number && !std::isnan(*number) && !kept.holds(*number))
          refuse("the default of " + quoted(key) + " is not " + kept.text());
      }
    }
    // Reached with no type only if neither a type, a default nor counting has set one; otherwise
    // the entry keeps the number type it has.
    if (!declared.typed) {
      declared.typed = true;
      declared.type = range.type;
    }
    declared.range = std::make_unique<const Range>(std::move(kept));
  }
}

void Model::readChoices(const Keyed<ChoicesInput> &choices) {
  std::vector<EntryId> ids = declaredIds(choices, "choices");
  for (std::size_t k = 0; k < ids.size(); ++k) {
    const std::string &key = choices[k].first;
    const ChoicesInput &allowed = choices[k].second;
    DeclaredEntry &declared = entries_[ids[k]];
    if (declared.flag) refuse("`choices` names " + quoted(key) + ", which takes no value");
    if (!allowed.usable)
      refuse("the choices of " + quoted(key) + " must be a vector of values without NA");
    // Choices that are text declare nothing and leave the entry untyped. The type must be settled
    // before the loop below, which reads every choice as that type.
    if (!declared.typed && allowed.type && *allowed.type != ValueType::Text) {
      declared.typed = true;
      declared.type = *allowed.type;
    }
    ValueType type = declared.type;
    for (const std::string &text : allowed.texts)
      if (!converts(type, text))
        refuse("the choices of " + quoted(key) + " must be " + typeName(type) + " values");
    if (declared.defaultValue) {
      const DefaultValue &value = *declared.defaultValue;
      for (std::size_t v = 0; v < value.texts.size(); ++v) {
        // Values are compared by sameValue() under the entry's type, not as bare text. In a
        // default of several values each must be a choice, and a missing one among them is
        // refused.
        bool among = !value.missing[v] &&
                     std::any_of(allowed.texts.begin(), allowed.texts.end(),
                                 [&](const std::string &choice) {
                                   return sameValue(type, value.texts[v], choice);
                                 });
        if (!among) refuse("the default of " + quoted(key) + " is not one of its choices");
      }
    }
    declared.choices = std::make_unique<const std::vector<std::string>>(allowed.texts);
  }
}

void Model::readEnv(const Keyed<std::optional<std::string>> &env) {
  std::vector<EntryId> ids = declaredIds(env, "env");
  for (std::size_t k = 0; k < ids.size(); ++k) {
    const std::string &key = env[k].first;
    const std::optional<std::string> &name = env[k].second;
    if (!name || name->empty() || name->find('=') != std::string::npos)
      refuse("the variable of " + quoted(key) + " must be a name without '=', not " +
             quoted(name ? *name : "NA"));
    const Entry &entry = specification_.entry(ids[k]);
    // Flags and unbounded entries pass here; refused are a remainder and a bounded entry that
    // needs two values or more.
    if (entry.arity.remainder || (!entry.arity.unbounded && entry.arity.least > 1))
      refuse("`env` names " + quoted(key) + ", which does not take one value");
    if (entries_[ids[k]].counted)
      refuse("`env` names " + quoted(key) + ", which counts how often it is given");
    // The parser refuses a command line without a required entry before any
    // variable could stand in for it.
    if (alwaysGiven(ids[k]))
      refuse("`env` names " + quoted(key) + ", which is required: declare it optional");
    entries_[ids[k]].env = *name;
  }
  // Walking entries_ puts fromEnv_ in the order of the specification, whatever the order in which
  // `env` named its entries.
  for (EntryId id = 0; id < entries_.size(); ++id)
    if (entries_[id].env) fromEnv_.push_back(id);
}

// Fills listed_ with every entry exactly once: those named in `section` in the order given there,
// then the others by id. With four entries and a section list naming 2 and then 0, the order is 2,
// 0, 1, 3.
void Model::readPageNotes(const DeclarationInput &input) {
  std::vector<EntryId> ids = declaredIds(input.section, "section");
  std::vector<bool> placed(entries_.size(), false);
  for (std::size_t k = 0; k < ids.size(); ++k) {
    const std::optional<std::string> &heading = input.section[k].second;
    if (heading && heading->empty())
      refuse("the section of " + quoted(input.section[k].first) + " must not be empty");
    // An absent heading is allowed: the entry gets no section but still moves to its place in the
    // list.
    entries_[ids[k]].section = heading;
    listed_.push_back(ids[k]);
    placed[ids[k]] = true;
  }
  for (EntryId id = 0; id < entries_.size(); ++id)
    if (!placed[id]) listed_.push_back(id);
  ids = declaredIds(input.deprecated, "deprecated");
  for (std::size_t k = 0; k < ids.size(); ++k) {
    entries_[ids[k]].deprecated = input.deprecated[k].second;
  }
}

// Tells whether an accepted command line must hold the entry, in which case a default or a
// variable would have no effect and is refused. A required operand that is attachedOnly is the
// exception and may have both.
bool Model::alwaysGiven(EntryId id) const noexcept {
  const Entry &entry = specification_.entry(id);
  return entry.required && !(entry.operand && entry.arity.attachedOnly);
}

void Model::readTypes(const Keyed<std::optional<std::string>> &types) {
  std::vector<EntryId> ids = declaredIds(types, "type");
  for (std::size_t k = 0; k < ids.size(); ++k) {
    const std::string &key = types[k].first;
    const std::optional<std::string> &name = types[k].second;
    // Stays empty when the name is absent or matches none of the four type names, and both cases
    // end in the same refusal.
    std::optional<ValueType> type;
    for (ValueType each : {ValueType::Text, ValueType::Integer, ValueType::Double,
                           ValueType::Logical})
      if (name && *name == typeName(each)) type = each;
    if (!type)
      refuse("the type of " + quoted(key) +
             " must be \"character\", \"integer\", \"double\" or \"logical\", not " +
             quoted(name ? *name : "NA"));
    DeclaredEntry &declared = entries_[ids[k]];
    if (declared.counted && *type != ValueType::Integer)
      refuse("the type of " + quoted(key) +
             " must be \"integer\": it counts how often it is given");
    if (declared.flag && !declared.counted && *type != ValueType::Logical)
      refuse("the type of " + quoted(key) + " must be \"logical\": it takes no value");
    declared.typed = true;
    declared.type = *type;
    // Makes readDefaults() convert a default to this type where it would otherwise take the type
    // of the default.
    typeDeclared_[ids[k]] = true;
  }
}

void Model::readCounted(const Keyed<bool> &counted) {
  std::vector<EntryId> ids = declaredIds(counted, "count");
  for (std::size_t k = 0; k < ids.size(); ++k) {
    // The keys are resolved before this test, so an undeclared name is refused even when its value
    // is FALSE.
    if (!counted[k].second) continue;
    const std::string &key = counted[k].first;
    DeclaredEntry &declared = entries_[ids[k]];
    if (!declared.flag || specification_.entry(ids[k]).negatable)
      refuse("`count` names " + quoted(key) + ", which " +
             (declared.flag ? "is a --[no-] pair" : "takes a value") +
             ": only a flag counts how often it is given");
    declared.counted = true;
    // Counts as a declared type, so a default written as the double 2 is accepted as an integer
    // and does not turn the entry into a double.
    declared.typed = true;
    declared.type = ValueType::Integer;
    typeDeclared_[ids[k]] = true;
  }
}

void Model::readMultiple(const Keyed<bool> &multiple) {
  std::vector<EntryId> ids = declaredIds(multiple, "multiple");
  for (std::size_t k = 0; k < ids.size(); ++k) {
    if (!multiple[k].second) continue;
    const std::string &key = multiple[k].first;
    const Entry &entry = specification_.entry(ids[k]);
    if (entry.operand)
      refuse("`multiple` names " + quoted(key) +
             ", an operand: one that takes several words is written '" + key + ":+'");
    // Leaves out flags, options of two or more values and those whose value may be absent, so that
    // each time the option is given it adds one value.
    if (entry.arity.least != 1 || entry.arity.unbounded || entry.arity.attachedOnly)
      refuse("`multiple` names " + quoted(key) +
             ", which does not take exactly one value each time it is given");
    entries_[ids[k]].multiple = true;
  }
}

std::vector<Group> Model::readGroups(const std::vector<std::vector<std::string>> &groups,
                                     const std::vector<std::string> &labels,
                                     const char *what) const {
  std::vector<Group> read;
  for (std::size_t k = 0; k < groups.size(); ++k) {
    const std::vector<std::string> &names = groups[k];
    Keyed<bool> keys;
    for (const std::string &name : names) keys.emplace_back(name, true);
    // The names are wrapped as keys only to reuse declaredIds(); the `true` beside them is never
    // read. A name repeated within one group is refused, while one entry in two groups passes, as
    // each group is checked alone. A group beyond the end of `labels` gets an empty label.
    read.push_back(Group{names, declaredIds(keys, what), k < labels.size() ? labels[k] : ""});
  }
  return read;
}

namespace {

// A file pattern reaches each shell's own globbing: only the characters
// that every one of them reads alike, so that no pattern can expand into
// anything but file names. '!' negates a bracket expression only.
bool plainPattern(std::string_view pattern) noexcept {
  if (pattern.empty()) return false;
  for (std::size_t k = 0; k < pattern.size(); ++k) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and fail the
    // test that lets letters outside ASCII through.
    unsigned char c = static_cast<unsigned char>(pattern[k]);
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c >= 0x80 || std::strchr("._-+,@%=*?[]", c) != nullptr;
    // "[!a]*" passes, "!a*" does not: there the '!' has no bracket before it.
    if (c == '!' && k > 0 && pattern[k - 1] == '[') plain = true;
    // strchr() also finds the terminating zero of its list, so a zero byte would count as plain
    // without this test.
    if (!plain || c == '\0') return false;
  }
  return true;
}

// Tabs and line feeds count as control characters here, bytes from 0x80 up do not, and an empty
// text passes.
bool controlFree(std::string_view text) noexcept {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return true;
}

}  // namespace

void Model::readComplete(const Keyed<CompleteInput> &complete) {
  std::vector<EntryId> ids = declaredIds(complete, "complete");
  for (std::size_t k = 0; k < ids.size(); ++k) {
    const std::string &key = complete[k].first;
    const CompleteInput &how = complete[k].second;
    if (entries_[ids[k]].flag)
      refuse("`complete` names " + quoted(key) + ", which takes no value");
    // The pattern is checked only where the kind is Pattern, the words below for every kind.
    // `pattern` therefore means something only together with `kind`.
    if (how.kind == CompleteKind::Pattern && !plainPattern(how.pattern))
      refuse("the file pattern of " + quoted(key) +
             " may hold letters, digits, '*', '?', '[...]' and '._-+,@%=' only, not " +
             quoted(how.pattern));
    for (const std::string &word : how.words)
      if (!controlFree(word))
        refuse("the completion words of " + quoted(key) + " must hold no control characters");
    // The key is stored along with the rest, in the spelling the declaration used for the entry.
    entries_[ids[k]].complete = std::make_unique<const ValueCompletion>(
        ValueCompletion{how.kind, how.pattern, how.words, key});
  }
}

}  // namespace tolvex

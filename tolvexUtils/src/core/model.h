// Everything a script declares about its command line, in one object: the
// two specification texts read, and per entry its type, default, choices,
// range, help, placeholder and variable, with the groups, the description,
// the version and the commands. Built and checked once from what the script
// hands over; the checks of a parse, the typed answers, the help page and
// the completion scripts all read it.
#ifndef TOLVEXUTILS_MODEL_H
#define TOLVEXUTILS_MODEL_H

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "command_tree.h"
#include "spec.h"
#include "values.h"

namespace tolvex {

// A mistake of the script in its declarations; the message says which.
class DeclarationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// ---- What the script hands over ---------------------------------------------------

// Declarations keyed by any name of an entry, in the order given.
template <typename T>
using Keyed = std::vector<std::pair<std::string, T>>;

struct DefaultInput {
  // The type of the value as the script gave it; `Other` for anything that
  // is not an integer, double, character or logical vector.
  ValueType type = ValueType::Text;
  bool other = false;
  // Each element exactly (doubles to 17 digits), NA elements marked.
  std::vector<std::string> texts;
  std::vector<bool> missing;
  // As the script's language prints each element ("1e-120", "TRUE",
  // "\"a text\""), for the help page.
  std::vector<std::string> shown;
  // What it is, for a message refusing it: "a list", "a double vector of
  // length 2".
  std::string description;
};

struct ChoicesInput {
  bool usable = true;  // a plain vector without NA, not empty
  std::vector<std::string> texts;
  // The type of the vector they were given as; choices of a type declare
  // it for an entry that has none yet (1:3 gives integers).
  std::optional<ValueType> type = std::nullopt;
};

struct RangeInput {
  bool usable = true;  // two numbers, no NA, the lower first
  ValueType type = ValueType::Double;
  double low = 0, high = 0;
  // Empty: the shortest text that reads back as the bound.
  std::string lowShown, highShown;
  // Whether each bound is itself in the range; `closedUsable` false when
  // the script said so with something other than one or two TRUE/FALSE.
  bool lowClosed = true, highClosed = true;
  bool closedUsable = true;
};

// How the shell completes an entry's values where it has no choices.
enum class CompleteKind {
  Files,        // any file name (what an entry without a declaration gets)
  Pattern,      // file names matching a glob, and directories to reach them
  Directories,  // directory names only
  Nothing,      // no candidates
  Words,        // a fixed list of words, not enforced as choices are
  Callback      // words the tool itself answers for the word typed
};

struct CompleteInput {
  CompleteKind kind = CompleteKind::Files;
  std::string pattern;             // for Pattern
  std::vector<std::string> words;  // for Words
};

struct DeclarationInput {
  std::string required, optional;
  Keyed<std::optional<std::string>> help, metavar;  // NA as none
  Keyed<std::optional<std::string>> env;  // NA as none
  Keyed<DefaultInput> defaults;
  Keyed<ChoicesInput> choices;
  Keyed<RangeInput> ranges;
  std::vector<std::vector<std::string>> exclusive, oneOf;
  std::optional<std::string> description, version, epilog;
  std::string prog;
  // A tool with commands lists them (name, description) on its help page.
  std::vector<std::pair<std::string, std::string>> commands;
  // The heading an entry is listed under on the help page (NA: the default
  // one); the page lists the entries named here in this order first.
  Keyed<std::optional<std::string>> section;
  // Why an entry is deprecated ("use --out instead"; may be empty).
  Keyed<std::optional<std::string>> deprecated;
  Keyed<CompleteInput> complete;
  // Declared types by name: "character", "integer", "double", "logical";
  // NA as none.
  Keyed<std::optional<std::string>> types;
  // Flags that answer how often they were given, and options of one value
  // whose every occurrence is kept.
  Keyed<bool> counted, multiple;
  // The name each entry's value has in the list of all values, in the
  // order that list holds them; entries named nowhere are not in it.
  Keyed<std::string> results;
  // The name of each group (parallel to `exclusive` and `oneOf`; empty for
  // none): the list of values says which of its members was given.
  std::vector<std::string> exclusiveLabels, oneOfLabels;
};

// ---- What the model holds -----------------------------------------------------------

struct DefaultValue {
  std::vector<std::string> texts;  // exact; "" where missing
  std::vector<bool> missing;
  std::vector<std::string> shown;
};

struct Range {
  double low = 0, high = 0;
  std::string lowShown, highShown;
  bool lowClosed = true, highClosed = true;

  // NaN is in no range.
  bool holds(double x) const noexcept {
    return (lowClosed ? x >= low : x > low) && (highClosed ? x <= high : x < high);
  }
  // What a value must be: "between 0 and 1", "at least 1", "at most 10",
  // "greater than 0 and at most 1"; "a number" when nothing bounds it.
  std::string text() const;
};

struct ValueCompletion {
  CompleteKind kind = CompleteKind::Files;
  std::string pattern;
  std::vector<std::string> words;
  // For Callback: the key the script declared it under, which the tool is
  // handed back to find its function.
  std::string key;
};

struct DeclaredEntry {
  std::vector<std::string> aliases;  // as looked up: "--grid", "--no-grid"
  bool flag = false;                 // an option that takes no value
  // Declared by a default or a range; untyped entries answer texts.
  bool typed = false;
  ValueType type = ValueType::Text;
  // Held apart: most entries have none, and long declarations stay small.
  std::unique_ptr<const DefaultValue> defaultValue;
  std::unique_ptr<const std::vector<std::string>> choices;
  std::unique_ptr<const Range> range;
  std::optional<std::string> help, metavar, env;
  std::optional<std::string> section, deprecated;
  std::unique_ptr<const ValueCompletion> complete;
  // A flag answering how often it was given, as an integer.
  bool counted = false;
  // An option of one value that may be repeated, every value kept.
  bool multiple = false;

  const std::string &queryName() const { return aliases.front(); }
  // The type its values are checked and converted as.
  ValueType checkedType() const noexcept { return flag ? ValueType::Logical : type; }
};

struct Group {
  std::vector<std::string> names;  // as the script wrote them
  std::vector<EntryId> ids;
  std::string label;  // empty when the group has no name
};

// An entry's place in the list of all values.
struct ResultSlot {
  EntryId id;
  std::string name;
};

class Model final : public LevelDeclarations {
 public:
  // Throws DeclarationError for a declaration that names no entry, names one
  // entry twice, or does not fit its entry. Malformed specification texts
  // are no declaration error: the model is then empty and malformed(), and
  // the parser reports the texts.
  static std::shared_ptr<const Model> build(const DeclarationInput &input);

  bool malformed() const noexcept { return malformed_; }
  const Specification &specification() const noexcept override { return specification_; }
  const std::string &required() const noexcept override { return required_; }
  const std::string &optional() const noexcept override { return optional_; }
  bool answersVersion() const noexcept override { return version_.has_value(); }

  std::size_t entryCount() const noexcept { return entries_.size(); }
  const DeclaredEntry &entry(EntryId id) const noexcept { return entries_[id]; }
  bool operand(EntryId id) const noexcept { return specification_.entry(id).operand; }
  // How messages call it: "option" or "argument".
  const char *kind(EntryId id) const noexcept { return operand(id) ? "argument" : "option"; }
  // kNoEntry for a name nothing declares.
  EntryId find(std::string_view name) const noexcept { return specification_.find(name); }

  const std::vector<Group> &exclusive() const noexcept { return exclusive_; }
  const std::vector<Group> &oneOf() const noexcept { return oneOf_; }
  const std::optional<std::string> &description() const noexcept { return description_; }
  const std::optional<std::string> &version() const noexcept { return version_; }
  const std::optional<std::string> &epilog() const noexcept { return epilog_; }
  const std::string &prog() const noexcept { return prog_; }
  const std::vector<std::pair<std::string, std::string>> &commands() const noexcept {
    return commands_;
  }
  // Entries with a variable, in declared order.
  const std::vector<EntryId> &fromEnvironment() const noexcept { return fromEnv_; }
  // Every entry in the order the help page lists them: those `section`
  // names in its order, then the others in the order of the texts.
  const std::vector<EntryId> &listed() const noexcept { return listed_; }
  // The list of all values: its entries in order, then the named groups.
  const std::vector<ResultSlot> &results() const noexcept { return results_; }

 private:
  Model() = default;
  void read(const DeclarationInput &input);
  EntryId entryOf(const std::string &key, const char *what) const;
  template <typename T>
  std::vector<EntryId> declaredIds(const Keyed<T> &keyed, const char *what) const;
  void readDefaults(const Keyed<DefaultInput> &defaults);
  void readRanges(const Keyed<RangeInput> &ranges);
  void readChoices(const Keyed<ChoicesInput> &choices);
  void readEnv(const Keyed<std::optional<std::string>> &env);
  void readPageNotes(const DeclarationInput &input);
  void readComplete(const Keyed<CompleteInput> &complete);
  void readTypes(const Keyed<std::optional<std::string>> &types);
  void readCounted(const Keyed<bool> &counted);
  void readMultiple(const Keyed<bool> &multiple);
  // Required by the texts and so always given: an operand of "name:?"
  // among the required ones takes a word only when one is left for it.
  bool alwaysGiven(EntryId id) const noexcept;
  std::vector<Group> readGroups(const std::vector<std::vector<std::string>> &groups,
                                const std::vector<std::string> &labels,
                                const char *what) const;
  void readResults(const Keyed<std::string> &results);

  Specification specification_;
  std::string required_, optional_;
  bool malformed_ = false;
  std::vector<DeclaredEntry> entries_;
  std::vector<Group> exclusive_, oneOf_;
  std::optional<std::string> description_, version_, epilog_;
  std::string prog_;
  std::vector<std::pair<std::string, std::string>> commands_;
  std::vector<EntryId> fromEnv_;
  std::vector<EntryId> listed_;
  std::vector<ResultSlot> results_;
  // Per entry: its type was declared by `type` (or `count`), not by a
  // default, which must then fit it.
  std::vector<bool> typeDeclared_;
};

// A level of a tool as its checks and its list of values read it: the
// model the parser walks, and what the list of all values holds of it.
// Every level of a tree the declarations' side builds is one of these.
class ToolLevel final : public CommandNode {
 public:
  explicit ToolLevel(std::shared_ptr<const Model> model)
      : CommandNode(model), model_(std::move(model)) {}
  static const ToolLevel &of(const CommandNode &node) noexcept {
    return static_cast<const ToolLevel &>(node);
  }

  const Model &model() const noexcept { return *model_; }
  const std::shared_ptr<const Model> &sharedModel() const noexcept { return model_; }
  // Its entries by name, and its named groups.
  void listAs(std::vector<ResultSlot> results, std::vector<Group> groups) {
    results_ = std::move(results);
    groups_ = std::move(groups);
  }
  const std::vector<ResultSlot> &results() const noexcept { return results_; }
  const std::vector<Group> &groups() const noexcept { return groups_; }

 private:
  std::shared_ptr<const Model> model_;
  std::vector<ResultSlot> results_;
  std::vector<Group> groups_;
};

}  // namespace tolvex

#endif

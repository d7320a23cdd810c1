// Entries declared one record each (a script's `arg_option()` calls) turned
// into the declarations a model is built from: the texts the parser reads,
// with every other declaration keyed by the entry's first name. Every rule
// that names an entry lives here: its query name, its name in the list of
// values, its placeholder, and where an optional operand goes.
#ifndef TOLVEXUTILS_ENTRY_FORM_H
#define TOLVEXUTILS_ENTRY_FORM_H

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model.h"

namespace tolvex {

struct EntryRecord {
  std::string text;  // one entry in the grammar of the texts
  bool operand = false;
  bool required = false;
  bool flag = false, count = false, multiple = false;
  bool checked = false;  // the script checks its values itself
  std::optional<std::string> help, metavar, env, dest, type, section, deprecated;
  std::optional<DefaultInput> defaultValue;
  std::optional<ChoicesInput> choices;
  std::optional<RangeInput> range;
  std::optional<CompleteInput> complete;
};

// What the tool declares besides its entries.
struct ToolRecord {
  std::vector<std::vector<std::string>> exclusive, oneOf;
  std::vector<std::string> exclusiveLabels, oneOfLabels;
  std::optional<std::string> description, version, epilog;
  std::string prog;
  // Names the list of values keeps for itself ("command"), and where the
  // entries sit, for messages ("command 'remote add': "; empty at the top).
  std::vector<std::string> reserved;
  std::string where;
  // A level with commands takes its command word and the arguments after
  // it, and lists its commands (name, line) on its page.
  std::vector<std::pair<std::string, std::string>> commands;
};

struct EntryForm {
  DeclarationInput input;
  // Per record, in declared order: the name queries ask it by, and its
  // name in the list of values.
  std::vector<std::string> keys, names;
  // The help page lists the entries in declared order, not the texts'.
  bool reordered = false;
};

// Throws DeclarationError for a record that is no single entry of its kind,
// two entries giving one name in the list of values, operands the parser
// could not tell apart, or a group name that clashes.
EntryForm formEntries(const std::vector<EntryRecord> &records, const ToolRecord &tool);

// The name of an entry in the list of values: its first long name, else its
// first name, without dashes, a pair by its word, '-' as '_'.
std::string resultName(const std::vector<std::string> &written);

}  // namespace tolvex

#endif

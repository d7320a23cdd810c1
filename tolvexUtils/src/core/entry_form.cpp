#include "entry_form.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "command_tree.h"
#include "spec.h"
#include "usage_line.h"

namespace tolvex {

namespace {

const std::string_view kPairMark = "--[no-]";

[[noreturn]] void refuse(std::string message) { throw DeclarationError(std::move(message)); }

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

bool startsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

std::vector<std::string> splitNames(std::string_view written) {
  std::vector<std::string> names;
  for (std::size_t start = 0;;) {
    std::size_t bar = written.find('|', start);
    names.emplace_back(written.substr(start, bar == std::string_view::npos ? bar : bar - start));
    if (bar == std::string_view::npos) return names;
    start = bar + 1;
  }
}

std::string joinedNames(const std::vector<std::string> &written) {
  std::string joined;
  for (const std::string &name : written) joined += (joined.empty() ? "" : "|") + name;
  return joined;
}

std::string withoutDashes(std::string_view name) {
  std::size_t dashes = name.find_first_not_of('-');
  return std::string(name.substr(dashes == std::string_view::npos ? name.size() : dashes));
}

// One entry as the parser reads it.
struct Shape {
  Arity arity;
  bool operand = false, negatable = false;
  std::vector<std::string> written;  // its names as the text writes them

  bool flag() const noexcept {
    return !operand && arity.least == 0 && !arity.unbounded && !arity.attachedOnly;
  }
  // Takes one word at a time: an operand that may stand before a required
  // one and still be told apart from it.
  bool single() const noexcept {
    return !arity.unbounded && !arity.attachedOnly && arity.least == 1;
  }
};

bool readShape(const std::string &text, Shape &shape) {
  Specification one;
  std::string_view malformed;
  if (!one.read("", text.c_str(), malformed) || one.entryCount() != 1) return false;
  const Entry &entry = one.entry(0);
  shape.arity = entry.arity;
  shape.operand = entry.operand;
  shape.negatable = entry.negatable;
  shape.written = splitNames(namesOf(entry));
  return true;
}

bool switchDefault(const std::optional<DefaultInput> &value) {
  return value && !value->other && value->type == ValueType::Logical &&
         value->texts.size() == 1 && !value->missing[0];
}

// The record's entry as the texts will hold it: an option written by its
// names alone takes one value unless it is a switch, as users of other
// parsers expect of "-c|--column".
Shape shapeOf(EntryRecord &record) {
  Shape shape;
  if (!readShape(record.text, shape))
    refuse("`text` must be one entry, such as '-c|--column:1' or 'files:+', not " +
           quoted(record.text));
  if (shape.operand != record.operand)
    refuse(record.operand
               ? "arg_operand() declares an operand, a name without dashes, not " +
                     quoted(record.text) + ": use arg_option()"
               : "arg_option() declares an option, names starting with '-', not " +
                     quoted(record.text) + ": use arg_operand()");
  if (!record.operand) {
    if (record.flag && !shape.flag())
      refuse(quoted(record.text) +
             " takes a value, so it cannot be `flag = TRUE`: drop its ':' arity");
    bool valued = record.flag || record.count || switchDefault(record.defaultValue) ||
                  record.text.find(':') != std::string::npos || shape.negatable;
    if (!valued) {
      record.text += ":1";
      readShape(record.text, shape);
    }
  }
  if (record.checked && shape.flag())
    refuse("`check` needs an entry that takes values, and " + quoted(record.text) +
           " is a flag");
  return shape;
}

// The name queries ask it by: its first name, a pair's plain names first
// and a pair by its "--word".
std::string keyOf(const Shape &shape) {
  for (const std::string &name : shape.written)
    if (!startsWith(name, kPairMark)) return name;
  return "--" + shape.written.front().substr(kPairMark.size());
}

std::string firstLongName(const std::vector<std::string> &written) {
  for (const std::string &name : written)
    if (startsWith(name, "--")) return name;
  return written.front();
}

// An option's placeholder made from its first long name, else its first
// name, as peers make it: "--count-file" gives "COUNT_FILE".
std::string placeholderOf(const Shape &shape) {
  std::string word = withoutDashes(firstLongName(shape.written));
  for (char &c : word) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == '-') c = '_';
  }
  return word;
}

// Two operands the parser cannot tell apart on a command line are the
// script's mistake, named as the script wrote them.
void operandsToldApart(const EntryForm &form, const std::vector<EntryRecord> &records,
                       const std::vector<Shape> &shapes, const std::vector<std::string> &texts,
                       const std::vector<bool> &placed) {
  Specification whole;
  std::string_view malformed;
  if (whole.read(form.input.required.c_str(), form.input.optional.c_str(), malformed)) return;
  auto at = std::find(texts.begin(), texts.end(), malformed);
  if (at == texts.end()) refuse("invalid argument specification: " + std::string(malformed));
  std::size_t k = static_cast<std::size_t>(at - texts.begin());
  if (placed[k])
    for (std::size_t later = 0; later < records.size(); ++later)
      if (later != k && shapes[later].operand && shapes[later].arity.remainder)
        refuse("operand " + quoted(records[k].text) +
               " is optional before a required one, so where the remainder " +
               quoted(records[later].text) +
               " starts would depend on how many words follow: make one of them an "
               "option");
  refuse("operand " + quoted(records[k].text) +
         " leaves no way to tell which words belong to the operands after it");
}

// The named groups: a name may be given once, and not one an entry gives.
void checkGroupLabels(const ToolRecord &tool, const std::vector<std::string> &taken) {
  std::vector<std::string> labels;
  for (const auto *each : {&tool.exclusiveLabels, &tool.oneOfLabels})
    for (const std::string &label : *each)
      if (!label.empty()) labels.push_back(label);
  for (std::size_t k = 0; k < labels.size(); ++k) {
    if (std::find(labels.begin(), labels.begin() + static_cast<std::ptrdiff_t>(k),
                  labels[k]) != labels.begin() + static_cast<std::ptrdiff_t>(k))
      refuse(tool.where + "two groups are named " + quoted(labels[k]));
  }
  for (const std::string &label : labels)
    if (std::find(taken.begin(), taken.end(), label) != taken.end())
      refuse(tool.where + "the group " + quoted(label) +
             " takes a name an entry gives in the result: name the group otherwise or give "
             "the entry a `dest`");
}

}  // namespace

std::string resultName(const std::vector<std::string> &written) {
  std::string name = withoutDashes(firstLongName(written));
  if (startsWith(name, "[no-]")) name.erase(0, 5);
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

EntryForm formEntries(const std::vector<EntryRecord> &input, const ToolRecord &tool) {
  std::vector<EntryRecord> records = input;
  std::size_t count = records.size();
  std::vector<Shape> shapes;
  shapes.reserve(count);
  for (EntryRecord &record : records) shapes.push_back(shapeOf(record));

  EntryForm form;
  std::unordered_map<std::string, std::size_t> given;
  for (std::size_t k = 0; k < count; ++k) {
    form.keys.push_back(keyOf(shapes[k]));
    form.names.push_back(records[k].dest ? *records[k].dest : resultName(shapes[k].written));
    auto placed = given.emplace(form.names[k], k);
    if (!placed.second)
      refuse("entries " + quoted(records[placed.first->second].text) + " and " +
             quoted(records[k].text) + " both give the name " + quoted(form.names[k]) +
             " in the result: give one a `dest`");
  }
  for (const std::string &reserved : tool.reserved) {
    auto at = given.find(reserved);
    if (at != given.end())
      refuse(tool.where + "entry " + quoted(records[at->second].text) + " gives the name " +
             quoted(reserved) + " in the result, which keeps it for the command: give it a "
             "`dest`");
  }

  // Operands fill in declared order: an optional one of one value before a
  // required one is written among the required ones as "name:?", which
  // takes a word only when enough remain for the required ones after it.
  std::vector<std::string> texts(count);
  std::vector<bool> required(count), placed(count, false);
  bool requiredLater = false;
  std::size_t operands = 0;
  for (std::size_t k = count; k-- > 0;) {
    texts[k] = records[k].text;
    required[k] = records[k].required;
    if (!shapes[k].operand) continue;
    ++operands;
    if (!required[k] && shapes[k].single() && requiredLater) {
      texts[k] = joinedNames(shapes[k].written) + ":?";
      required[k] = placed[k] = true;
    }
    requiredLater = requiredLater || records[k].required;
  }
  DeclarationInput &out = form.input;
  std::vector<std::size_t> order;
  for (bool want : {true, false})
    for (std::size_t k = 0; k < count; ++k) {
      if (required[k] != want) continue;
      std::string &text = want ? out.required : out.optional;
      if (!text.empty()) text += ' ';
      text += texts[k];
      order.push_back(k);
    }
  for (std::size_t k = 0; k < count; ++k) form.reordered = form.reordered || order[k] != k;
  if (operands > 1) operandsToldApart(form, records, shapes, texts, placed);

  bool page = tool.description || tool.version || tool.epilog;
  bool sectioned = false;
  for (std::size_t k = 0; k < count; ++k) {
    EntryRecord &record = records[k];
    const std::string &key = form.keys[k];
    if (record.help) out.help.emplace_back(key, record.help);
    if (record.defaultValue) out.defaults.emplace_back(key, std::move(*record.defaultValue));
    if (record.choices) out.choices.emplace_back(key, std::move(*record.choices));
    if (record.metavar)
      out.metavar.emplace_back(key, record.metavar);
    else if (!shapes[k].operand && !shapes[k].flag())
      out.metavar.emplace_back(key, placeholderOf(shapes[k]));
    if (record.range) out.ranges.emplace_back(key, *record.range);
    if (record.env) out.env.emplace_back(key, record.env);
    if (record.type) out.types.emplace_back(key, record.type);
    if (record.count) out.counted.emplace_back(key, true);
    if (record.multiple) out.multiple.emplace_back(key, true);
    if (record.deprecated) out.deprecated.emplace_back(key, record.deprecated);
    if (record.complete) out.complete.emplace_back(key, std::move(*record.complete));
    out.results.emplace_back(key, form.names[k]);
    page = page || record.help || record.deprecated;
    sectioned = sectioned || record.section;
  }
  // The page keeps declared order, and the sections their entries: told
  // when some entry has one, or when the texts list the required first.
  if (sectioned || (page && form.reordered))
    for (std::size_t k = 0; k < count; ++k) out.section.emplace_back(form.keys[k], records[k].section);

  if (!tool.commands.empty()) {
    // After every option: the first operand is the command word.
    if (!out.optional.empty()) out.optional += ' ';
    out.optional.append(kCommandWord).append(" ").append(kCommandArguments).append(":...");
    out.metavar.emplace_back(kCommandWord, "COMMAND");
    out.metavar.emplace_back(kCommandArguments, "ARGS");
    out.commands = tool.commands;
  }

  std::vector<std::string> taken = form.names;
  taken.insert(taken.end(), tool.reserved.begin(), tool.reserved.end());
  checkGroupLabels(tool, taken);
  out.exclusive = tool.exclusive;
  out.oneOf = tool.oneOf;
  out.exclusiveLabels = tool.exclusiveLabels;
  out.oneOfLabels = tool.oneOfLabels;
  out.description = tool.description;
  out.version = tool.version;
  out.epilog = tool.epilog;
  out.prog = tool.prog;
  return form;
}

}  // namespace tolvex

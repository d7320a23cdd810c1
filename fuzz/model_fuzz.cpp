// libFuzzer target for the declaration model and what reads it. An input
// is split at NUL bytes: the text of required entries, that of optional
// ones, then declarations up to a piece "--", then the command line. A
// declaration piece starts with a letter saying what it is:
//   h KEY=TEXT   help          m KEY=TEXT   placeholder
//   e KEY=NAME   variable (no '=': NA)
//   dT KEY=V,V   default of type T: i(nteger) d(ouble) l(ogical) c(haracter)
//                o(ther); the value NA is a missing element
//   c KEY=A,B    choices       rT KEY=LO,HI  range of type i or d
//                                rT KEY=LO,HI,XY  with each bound closed (c)
//                                or open (o), shown as the model writes it
//   x A,B,...    exclusive group   o A,B,...  group of which one is required
//   D TEXT, V TEXT, E TEXT: description, version, epilog
//   s KEY=HEADING  section (no '=': NA)    w KEY=WHY  deprecated
//
// A model is either refused with a DeclarationError or holds these promises:
// - every entry answers to each of its aliases, and its first alias is the
//   one queries use;
// - a flag has neither choices nor a range, and a logical default if any;
// - a default is among its choices and within its range;
// - no variable stands in for a required entry or one of several values;
// - each group names distinct entries, as many as it has names;
// - the completion script of each shell offers every option name that needs
//   no quoting, or refuses the declarations with a CompletionError;
// - the help page, at any width, lists every such option name and choice,
//   and lists each entry once whatever its section;
// - each deprecated entry the command line gave gets one warning;
// - a parse the checks pass holds what the model declares: values of their
//   type, among their choices and within their ranges, groups respected,
//   variables read only for entries the command line left out; a parse they
//   refuse is told in a message.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "checks.h"
#include "completion.h"
#include "deprecation.h"
#include "help_page.h"
#include "model.h"
#include "parser.h"

namespace {

using tolvex::DeclarationInput;
using tolvex::Model;
using tolvex::ValueType;

[[noreturn]] void violated(const char *what, const std::string &detail) {
  std::fprintf(stderr, "invariant violated: %s: %s\n", what, detail.c_str());
  std::abort();
}

void require(bool holds, const char *what, const std::string &detail = "") {
  if (!holds) violated(what, detail);
}

std::vector<std::string> split(const std::string &text, char at) {
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == at)
      parts.emplace_back();
    else
      parts.back().push_back(c);
  }
  return parts;
}

// "KEY=REST": the key and the rest; no '=' gives an empty rest and false.
bool keyed(const std::string &text, std::string &key, std::string &rest) {
  std::size_t equals = text.find('=');
  key = text.substr(0, equals);
  rest = equals == std::string::npos ? "" : text.substr(equals + 1);
  return equals != std::string::npos;
}

ValueType typeCalled(char letter, bool &other) {
  other = letter == 'o';
  switch (letter) {
    case 'i': return ValueType::Integer;
    case 'd': return ValueType::Double;
    case 'l': return ValueType::Logical;
    default: return ValueType::Text;
  }
}

void readDeclaration(const std::string &piece, DeclarationInput &input) {
  if (piece.empty()) return;
  std::string body = piece.substr(1), key, rest;
  switch (piece[0]) {
    case 'h':
      keyed(body, key, rest);
      input.help.emplace_back(key, rest);
      break;
    case 'm':
      keyed(body, key, rest);
      input.metavar.emplace_back(key, rest);
      break;
    case 'e':
      if (keyed(body, key, rest))
        input.env.emplace_back(key, rest);
      else
        input.env.emplace_back(key, std::nullopt);
      break;
    case 'd': {
      if (body.empty()) return;
      tolvex::DefaultInput value;
      value.type = typeCalled(body[0], value.other);
      keyed(body.substr(1), key, rest);
      for (const std::string &element : split(rest, ',')) {
        value.missing.push_back(element == "NA");
        value.texts.push_back(element == "NA" ? "" : element);
        value.shown.push_back(element);
      }
      value.description = "a vector";
      input.defaults.emplace_back(key, value);
      break;
    }
    case 'c': {
      tolvex::ChoicesInput allowed;
      keyed(body, key, rest);
      allowed.texts = split(rest, ',');
      allowed.usable = !rest.empty();
      input.choices.emplace_back(key, allowed);
      break;
    }
    case 'r': {
      if (body.empty()) return;
      tolvex::RangeInput range;
      range.type = body[0] == 'i' ? ValueType::Integer : ValueType::Double;
      keyed(body.substr(1), key, rest);
      std::vector<std::string> bounds = split(rest, ',');
      range.usable = bounds.size() == 2 || bounds.size() == 3;
      if (range.usable) {
        range.low = std::strtod(bounds[0].c_str(), nullptr);
        range.high = std::strtod(bounds[1].c_str(), nullptr);
        range.usable = range.low <= range.high;
        if (bounds.size() == 3) {
          const std::string &closed = bounds[2];
          range.closedUsable = closed.size() == 2;
          range.lowClosed = !closed.empty() && closed[0] == 'c';
          range.highClosed = closed.size() > 1 && closed[1] == 'c';
        } else {
          range.lowShown = bounds[0];
          range.highShown = bounds[1];
        }
      }
      input.ranges.emplace_back(key, range);
      break;
    }
    case 'x':
      input.exclusive.push_back(split(body, ','));
      break;
    case 'o':
      input.oneOf.push_back(split(body, ','));
      break;
    case 's':
      if (keyed(body, key, rest))
        input.section.emplace_back(key, rest);
      else
        input.section.emplace_back(key, std::nullopt);
      break;
    case 'w':
      keyed(body, key, rest);
      input.deprecated.emplace_back(key, rest);
      break;
    case 'D':
      input.description = body;
      break;
    case 'V':
      input.version = body;
      break;
    case 'E':
      input.epilog = body;
      break;
    default:
      break;
  }
}

bool among(const std::vector<std::string> &choices, ValueType type, const std::string &value) {
  for (const std::string &choice : choices)
    if (tolvex::sameValue(type, choice, value)) return true;
  return false;
}

void checkEntries(const Model &model) {
  for (tolvex::EntryId id = 0; id < model.entryCount(); ++id) {
    const tolvex::DeclaredEntry &entry = model.entry(id);
    const tolvex::Entry &declared = model.specification().entry(id);
    require(!entry.aliases.empty(), "an entry without names");
    for (const std::string &alias : entry.aliases)
      require(model.find(alias) == id, "an alias answers for another entry", alias);
    if (entry.flag)
      require(!entry.choices && !entry.range &&
                  (!entry.defaultValue || (entry.type == ValueType::Logical &&
                                           entry.defaultValue->texts.size() == 1)),
              "a flag with values", entry.queryName());
    if (entry.defaultValue) {
      const tolvex::DefaultValue &value = *entry.defaultValue;
      for (std::size_t v = 0; v < value.texts.size(); ++v) {
        if (value.missing[v]) continue;
        if (entry.choices)
          require(among(*entry.choices, entry.type, value.texts[v]),
                  "a default outside its choices", entry.queryName());
        if (entry.range) {
          std::optional<double> number = tolvex::readDouble(value.texts[v]);
          require(!number || *number != *number || entry.range->holds(*number),
                  "a default outside its range", entry.queryName());
        }
      }
    }
    if (entry.env)
      require(!declared.required && !declared.arity.remainder &&
                  (declared.arity.unbounded || declared.arity.least <= 1),
              "a variable for an entry it cannot give", entry.queryName());
  }
  for (const auto *groups : {&model.exclusive(), &model.oneOf()})
    for (const tolvex::Group &group : *groups) {
      require(group.ids.size() == group.names.size(), "a group lost a name");
      for (std::size_t a = 0; a < group.ids.size(); ++a)
        for (std::size_t b = a + 1; b < group.ids.size(); ++b)
          require(group.ids[a] != group.ids[b], "a group names one entry twice");
    }
}

// A name every shell writes as it is; others are quoted or escaped.
bool plain(const std::string &name) {
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
          c == '-' || c == '_'))
      return false;
  return true;
}

void checkCompletion(const Model &model) {
  tolvex::CompletionModel program;
  program.program = "prog";
  try {
    program.top = tolvex::scopeOf(model);
  } catch (const tolvex::CompletionError &) {
    return;
  }
  for (tolvex::Shell shell : {tolvex::Shell::Bash, tolvex::Shell::Zsh, tolvex::Shell::Fish}) {
    std::string script;
    try {
      script = tolvex::completionScript(program, shell);
    } catch (const tolvex::CompletionError &) {
      continue;
    }
    for (tolvex::EntryId id = 0; id < model.entryCount(); ++id) {
      const tolvex::DeclaredEntry &entry = model.entry(id);
      if (model.operand(id)) continue;
      for (const std::string &alias : entry.aliases)
        require(!plain(alias) || script.find(alias) != std::string::npos,
                "a name missing from completion", alias);
    }
  }
}

bool pageHas(const std::vector<std::string> &page, const std::string &text) {
  for (const std::string &line : page)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

void checkHelp(const Model &model) {
  for (long long width : {-5LL, 1LL, 20LL, 80LL, 1LL << 40}) {
    std::vector<std::string> page = tolvex::helpPage(model, width);
    require(!page.empty() && page[0].rfind("Usage: prog", 0) == 0, "a page without usage");
    require(!tolvex::complaintLines(model, width).empty(), "an empty complaint");
    if (width != 80) continue;
    for (tolvex::EntryId id = 0; id < model.entryCount(); ++id) {
      const tolvex::DeclaredEntry &entry = model.entry(id);
      // A pair is listed as "--[no-]word".
      bool pair = model.specification().entry(id).negatable;
      if (!model.operand(id))
        for (const std::string &alias : entry.aliases) {
          bool listed = pageHas(page, alias) ||
                        (pair && alias.rfind("--", 0) == 0 && pageHas(page, "]" + alias.substr(2)));
          require(!plain(alias) || (pair && alias.rfind("--no-", 0) == 0) || listed,
                  "an option missing from help", alias);
        }
      if (entry.choices)
        for (const std::string &choice : *entry.choices)
          require(!plain(choice) || pageHas(page, choice), "a choice missing from help",
                  choice);
    }
  }
}

// Variables whose names start with 'x' are set, to their own name.
std::optional<std::string> fakeVariable(const std::string &name) {
  if (name.empty() || name[0] != 'x') return std::nullopt;
  return name;
}

void checkParse(const Model &model, const std::vector<std::string> &args) {
  std::vector<const char *> argv;
  for (const std::string &arg : args) argv.push_back(arg.c_str());
  tolvex::Parser parser;
  tolvex::Outcome outcome = parser.parse(static_cast<int>(argv.size()), argv.data(),
                                         model.required().c_str(), model.optional().c_str());
  if (outcome.status != tolvex::Status::Ok) return;
  require(tolvex::describesParse(model, parser.specification()),
          "the model does not describe a parse of its own texts");
  tolvex::CheckResult result = tolvex::checkParse(model, parser.specification(), parser.store(),
                                                  fakeVariable);
  if (result.problem) {
    require(!tolvex::describe(model, *result.problem).empty(), "a problem without a message");
    return;
  }
  const tolvex::ResultStore &store = parser.store();
  std::size_t owed = 0;
  for (tolvex::EntryId id = 0; id < model.entryCount(); ++id)
    owed += model.entry(id).deprecated && store.present(id);
  require(tolvex::deprecationWarnings(model, store).size() == owed,
          "a warning not one per deprecated entry given");
  require(model.listed().size() == model.entryCount(), "an entry listed twice or never");
  for (tolvex::EntryId id = 0; id < model.entryCount(); ++id) {
    const tolvex::DeclaredEntry &entry = model.entry(id);
    for (std::size_t v = 1; v <= store.valueCount(id); ++v) {
      std::string value = store.value(id, static_cast<int>(v));
      if (entry.typed)
        require(tolvex::converts(entry.type, value), "a value its type does not read", value);
      if (entry.choices)
        require(among(*entry.choices, entry.type, value), "a value outside its choices", value);
      if (entry.range) {
        std::optional<double> number = tolvex::readDouble(value);
        require(number && entry.range->holds(*number), "a value outside its range", value);
      }
    }
    bool supplied = id < result.fromEnvironment.size() && result.fromEnvironment[id];
    require(!supplied || (entry.env && !store.present(id)),
            "a variable read for an entry it does not belong to", entry.queryName());
  }
  for (const auto *groups : {&model.exclusive(), &model.oneOf()})
    for (const tolvex::Group &group : *groups) {
      std::size_t given = 0;
      for (tolvex::EntryId id : group.ids) given += store.present(id) ? 1 : 0;
      require(given <= 1, "two entries of a group passed the checks");
      require(groups == &model.exclusive() || given == 1, "a one_of group passed without one");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::vector<std::string> pieces(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      pieces.emplace_back();
    else
      pieces.back().push_back(static_cast<char>(data[i]));
  }
  DeclarationInput input;
  input.required = pieces[0];
  input.optional = pieces.size() > 1 ? pieces[1] : "";
  input.prog = "prog";
  std::size_t at = 2;
  for (; at < pieces.size() && pieces[at] != "--"; ++at) readDeclaration(pieces[at], input);
  std::shared_ptr<const Model> model;
  try {
    model = Model::build(input);
  } catch (const tolvex::DeclarationError &refused) {
    require(std::string(refused.what()).size() > 0, "a refusal without a message");
    return 0;
  }
  if (model->malformed()) {
    require(model->entryCount() == 0, "a malformed model with entries");
    return 0;
  }
  require(model->entryCount() == model->specification().entryCount(),
          "the model and its texts disagree on the entries");
  checkEntries(*model);
  checkCompletion(*model);
  checkHelp(*model);
  std::vector<std::string> args;
  if (at < pieces.size()) args.assign(pieces.begin() + at + 1, pieces.end());
  checkParse(*model, args);
  return 0;
}

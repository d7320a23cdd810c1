// libFuzzer target for the parsing core. An input is split at NUL bytes:
// the first piece is the required specification text, the second the
// optional one, the rest the command line. NUL is the natural separator
// since none of these texts can hold one, and it keeps corpus files easy
// to write by hand (printf 'in --out:1\0-v\0--out\0x\0f.csv').
//
// Beyond the sanitizers' own checks, every parse must keep these promises:
// - the status is one of the five, ready() agrees with it, and the error
//   line has the form its status calls for;
// - a parse on a parser that has parsed before answers exactly like one on
//   a fresh parser: nothing carries over;
// - after success, every declared name answers consistently: aliases alike,
//   values at positions 1..k and none at k+1 or below 1, a name with values
//   present, and every value a whole argument or the part of one after '='
//   or inside a cluster;
// - the parser keeps nothing of what it was given: the caller's copies are
//   released before any query (the address sanitizer sees a late read);
// - the generated usage line exists exactly when the texts read, and its
//   length stays in proportion to theirs, whatever the arities.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "parser.h"
#include "spec.h"
#include "usage_line.h"

namespace {

using tolvex::Outcome;
using tolvex::Parser;
using tolvex::Status;

[[noreturn]] void violated(const char *what, const std::string &detail) {
  std::fprintf(stderr, "invariant violated: %s: %s\n", what, detail.c_str());
  std::abort();
}

void require(bool holds, const char *what, const std::string &detail = "") {
  if (!holds) violated(what, detail);
}

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The white-space separated words of a specification text.
std::vector<std::string> wordsOf(const std::string &text) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < text.size()) {
    if (isSpace(text[at])) {
      ++at;
      continue;
    }
    std::size_t start = at;
    while (at < text.size() && !isSpace(text[at])) ++at;
    words.push_back(text.substr(start, at - start));
  }
  return words;
}

// Entries of a specification text as the fuzzer reads them on its own:
// names before the first ':', aliases split at '|', a pair "--[no-]x"
// answering as "--x" and "--no-x".
std::vector<std::vector<std::string>> entriesOf(const std::string &text) {
  std::vector<std::vector<std::string>> entries;
  for (const std::string &entry : wordsOf(text)) {
    std::string names = entry.substr(0, entry.find(':'));
    std::vector<std::string> aliases;
    for (std::size_t from = 0;;) {
      std::size_t bar = names.find('|', from);
      std::string alias = names.substr(from, bar - from);
      const std::string pair = "--[no-]";
      if (alias.size() > pair.size() && alias.compare(0, pair.size(), pair) == 0) {
        aliases.push_back("--" + alias.substr(pair.size()));
        aliases.push_back("--no-" + alias.substr(pair.size()));
      } else {
        aliases.push_back(alias);
      }
      if (bar == std::string::npos) break;
      from = bar + 1;
    }
    entries.push_back(aliases);
  }
  return entries;
}

bool isEntryOf(const std::string &entry, const std::string &text) {
  for (const std::string &word : wordsOf(text))
    if (word == entry) return true;
  return false;
}

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// A whole argument, the text after the first '=' of a long option, or the
// rest of a short cluster after at least one option character.
bool comesFromCommandLine(std::string_view value, const std::vector<std::string> &args) {
  for (const std::string &arg : args) {
    std::string_view a(arg);
    if (value == a) return true;
    if (a.size() < 2 || a[0] != '-' || value.size() >= a.size()) continue;
    std::string_view tail = a.substr(a.size() - value.size());
    if (tail != value) continue;
    std::size_t start = a.size() - value.size();
    if (a[1] == '-') {
      std::size_t equals = a.find('=', 2);
      if (equals != std::string_view::npos && start == equals + 1) return true;
    } else if (start >= 2) {
      return true;
    }
  }
  return false;
}

const char *const kUsagePrefixes[] = {
    "Error: unknown option '",   "Error: option '",
    "Error: missing required option '", "Error: missing argument '",
    "Error: unexpected argument '",
};

void checkOutcome(const Outcome &outcome, const Parser &parser, const std::string &required,
                  const std::string &optional) {
  int status = static_cast<int>(outcome.status);
  require(status >= 0 && status <= 4, "status out of range", std::to_string(status));
  require(parser.ready() == (outcome.status == Status::Ok), "ready() disagrees with status");
  require(outcome.errorLine != nullptr, "null error line");
  std::string line = outcome.errorLine;
  switch (outcome.status) {
    case Status::Ok:
    case Status::Help:
      require(line.empty(), "error line on success or help", line);
      break;
    case Status::Usage: {
      // An unknown option may get a second line naming a declared one
      // (arguments may hold line feeds of their own, so only that form is cut).
      std::size_t second = line.rfind("\nDid you mean '");
      if (second != std::string::npos && startsWith(line, "Error: unknown option '") &&
          line.size() >= 2 && line.substr(line.size() - 2) == "'?") {
        // What is suggested is declared (or built in): quoted names joined
        // by ", " and " or ". Names may hold quotes themselves, so each is
        // matched against the declared ones rather than cut at a quote.
        std::string listed = line.substr(second + 14, line.size() - second - 15);
        std::vector<std::string> known = {"--help", "--version"};
        const tolvex::Specification &spec = parser.specification();
        for (tolvex::EntryId id = 0; id < spec.entryCount(); ++id)
          for (std::string &name : spec.namesOfEntry(id)) known.push_back(std::move(name));
        for (std::size_t at = 0; at < listed.size();) {
          std::size_t next = std::string::npos;
          for (const std::string &name : known) {
            std::size_t end = at + 1 + name.size();
            if (listed.compare(at, 1, "'") != 0 || listed.compare(at + 1, name.size(), name) != 0 ||
                listed.compare(end, 1, "'") != 0)
              continue;
            std::size_t after = end + 1;
            if (after == listed.size()) next = after;
            else if (listed.compare(after, 2, ", ") == 0) next = after + 2;
            else if (listed.compare(after, 4, " or ") == 0) next = after + 4;
            if (next != std::string::npos) break;
          }
          require(next != std::string::npos, "a suggestion that is not declared",
                  listed.substr(at));
          at = next;
        }
        line.resize(second);
      }
      bool known = false;
      for (const char *prefix : kUsagePrefixes) known = known || startsWith(line, prefix);
      require(known, "unknown form of command-line error", line);
      require(line.back() == '\'' || line.find("' needs ") != std::string::npos ||
                  line.find("' takes no value") != std::string::npos,
              "command-line error ends oddly", line);
      break;
    }
    case Status::BadSpecification: {
      const std::string prefix = "Error: invalid argument specification: ";
      require(startsWith(line, prefix), "malformed-entry line", line);
      std::string entry = line.substr(prefix.size());
      require(isEntryOf(entry, required) || isEntryOf(entry, optional),
              "reported entry is no entry of the texts", entry);
      break;
    }
    case Status::NoMemory:
      require(line == "Error: out of memory", "out-of-memory line", line);
      break;
  }
  require(outcome.showUsage == (outcome.status == Status::Usage || outcome.status == Status::Help),
          "wrong choice about showing usage");
}

struct Answers {
  std::vector<std::string> values;
  bool present = false;
  bool operator==(const Answers &other) const {
    return present == other.present && values == other.values;
  }
};

// Every question a script could ask about `name`.
Answers answersFor(const Parser &parser, const std::string &name,
                   const std::vector<std::string> &args) {
  Answers answers;
  answers.present = parser.present(name);
  int k = 0;
  for (;; ++k) {
    const char *value = parser.value(name, k + 1);
    if (!value) break;
    require(comesFromCommandLine(value, args), "value not from the command line",
            name + " -> " + value);
    answers.values.push_back(value);
    // Each argument gives at most one value.
    require(static_cast<std::size_t>(k) < args.size(), "more values than arguments", name);
  }
  require(k == 0 || parser.present(name), "values without presence", name);
  for (int position : {0, -1, INT_MIN, k + 2, INT_MAX})
    require(parser.value(name, position) == nullptr, "value at an impossible position",
            name + " @ " + std::to_string(position));
  return answers;
}

struct Run {
  Outcome outcome;
  std::string errorLine;
};

// The caller's texts are released before the parse returns control to any
// query, so a parser that kept a pointer into them reads freed memory.
Run parseCopies(Parser &parser, const std::string &required, const std::string &optional,
                const std::vector<std::string> &args) {
  std::vector<char *> argv;
  for (const std::string &arg : args) argv.push_back(strdup(arg.c_str()));
  char *requiredCopy = strdup(required.c_str());
  char *optionalCopy = strdup(optional.c_str());
  Outcome outcome = parser.parse(static_cast<int>(argv.size()), argv.data(), requiredCopy,
                                 optionalCopy);
  Run run{outcome, outcome.errorLine ? outcome.errorLine : ""};
  for (char *arg : argv) std::free(arg);
  std::free(requiredCopy);
  std::free(optionalCopy);
  return run;
}

// One parser across inputs, as the one module-wide parser in R is.
Parser &sharedParser() {
  static Parser parser;
  return parser;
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
  std::string required = pieces[0];
  std::string optional = pieces.size() > 1 ? pieces[1] : "";
  std::vector<std::string> args;
  if (pieces.size() > 2) args.assign(pieces.begin() + 2, pieces.end());

  Parser fresh;
  Run first = parseCopies(fresh, required, optional, args);
  checkOutcome(first.outcome, fresh, required, optional);

  Parser &shared = sharedParser();
  Run again = parseCopies(shared, required, optional, args);
  checkOutcome(again.outcome, shared, required, optional);
  require(first.outcome.status == again.outcome.status && first.errorLine == again.errorLine,
          "a used parser answers unlike a fresh one", first.errorLine + " / " + again.errorLine);

  tolvex::Specification specification;
  std::string_view malformed;
  bool read = specification.read(required.c_str(), optional.c_str(), malformed);
  require(read == (first.outcome.status != Status::BadSpecification),
          "the usage reader and the parser disagree about the texts");
  if (read) {
    std::string line = tolvex::usageLine(specification, "prog");
    require(startsWith(line, "Usage: prog"), "usage line start", line.substr(0, 40));
    require(line.size() <= 16 + 48 * (required.size() + optional.size()),
            "usage line out of proportion", std::to_string(line.size()));
  }

  if (first.outcome.status != Status::Ok) {
    for (const auto &entry : entriesOf(required + " " + optional))
      for (const std::string &name : entry)
        require(!fresh.present(name) && !fresh.value(name, 1), "a failed parse answers", name);
    return 0;
  }

  std::size_t values = 0;
  for (const auto &entry : entriesOf(required + " " + optional)) {
    Answers answers = answersFor(fresh, entry[0], args);
    require(answers == answersFor(shared, entry[0], args), "used and fresh parsers differ",
            entry[0]);
    for (const std::string &alias : entry)
      require(answersFor(fresh, alias, args) == answers, "aliases answer differently",
              entry[0] + " / " + alias);
    values += answers.values.size();
  }
  require(values <= args.size(), "more values than arguments in all");

  // Names that no specification text can declare: never answered.
  for (const char *undeclared : {"", "--=", "a b", "-"})
    require(!fresh.present(undeclared) && !fresh.value(undeclared, 1),
            "an undeclared name answers", undeclared);
  return 0;
}

// What every shell's completion engine shares: the model a script is made
// from, the quoting of texts for the shells, and the model as the parallel
// arrays each engine walks.
#ifndef TOLVEXUTILS_COMPLETION_TABLES_H
#define TOLVEXUTILS_COMPLETION_TABLES_H

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model.h"

namespace tolvex {

// What may follow an option on the command line.
enum class ValueKind {
  None,       // a flag
  Fixed,      // exactly `count` values
  Unbounded,  // '+' and '*': values until the next option
  Attached    // only attached to the option: --x=v, -xv
};

struct CompletionOption {
  std::vector<std::string> names;  // every alias, with its dashes
  ValueKind values = ValueKind::None;
  int count = 0;  // for ValueKind::Fixed
  std::vector<std::string> choices;
  // Without choices: how its values complete; the pattern, or the key the
  // tool is asked under.
  CompleteKind complete = CompleteKind::Files;
  std::string completeArgument;
  // Offered again once given: its values add up.
  bool repeatable = false;
};

struct CompletionOperand {
  int count = 1;           // arguments it takes, when not unbounded
  bool unbounded = false;  // '+' and '*'
  bool remainder = false;  // everything from here on, options included
  std::vector<std::string> choices;  // none: as `complete` says
  CompleteKind complete = CompleteKind::Files;
  std::string completeArgument;
};

// The top level of a program, or one of its commands.
struct CompletionScope {
  std::string name;  // the command word; empty for the top level
  std::string description;
  std::vector<CompletionOption> options;
  std::vector<CompletionOperand> operands;  // in the order they take arguments
  // A digit declared as a short option: "-3" is then an option, not a
  // negative number, as the parser reads it.
  bool negativeNumbersAreOptions = false;
  // Pairs of indexes into `options` of which one is not offered once the
  // other is given.
  std::vector<std::pair<std::size_t, std::size_t>> exclusive;
};

struct CompletionModel {
  std::string program;
  CompletionScope top;  // when there are commands, its operands are not offered
  std::vector<CompletionScope> commands;
};

// A declaration that cannot become a completion script; the message says why.
class CompletionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// True for a byte below a space, or DEL.
bool hasControlCharacter(std::string_view text) noexcept;

// Single quotes take everything literally in bash and zsh; a quote itself
// ends the quoting, is escaped, and quoting starts again.
std::string posixQuoted(std::string_view text);

// In fish, single quotes take everything literally except \\ and \'.
std::string fishQuoted(std::string_view text);

// A function name of letters, digits and underscores whatever the program
// is called; the hash keeps "a.R" and "a_R" apart.
std::string functionName(std::string_view program);

// zsh reads the program names of a "#compdef" line as patterns split at
// white space: only plain names go there.
bool plainProgramName(std::string_view program) noexcept;

// An engine with "@FN@" replaced by the function name `fn` and "@DATA@"
// by the tables.
std::string filledEngine(const char *engine, const std::string &fn, const std::string &data);

// The model's tables, in the one order every engine expects: local arrays
// for bash and zsh, declared afresh on each completion, or local lists for
// fish. `firstIndex` is where the shell's arrays start counting; `regex`
// gives file patterns as regular expressions, for the shells that match
// names themselves, else as globs.
std::string posixArrays(const CompletionModel &model, long long firstIndex, bool regex);
std::string fishLists(const CompletionModel &model, long long firstIndex, bool regex);

}  // namespace tolvex

#endif

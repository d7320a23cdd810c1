// Shell completion scripts generated from the declarations: a static script
// per shell, so that no R process starts on a key press.
#ifndef TOLVEXUTILS_COMPLETION_H
#define TOLVEXUTILS_COMPLETION_H

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model.h"
#include "spec.h"

namespace tolvex {

enum class Shell { Bash, Zsh, Fish };

// False for a name other than "bash", "zsh" and "fish".
bool shellNamed(std::string_view name, Shell &shell) noexcept;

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

// The scope that a declaration model holds. Its choices were checked when
// the model was built. -h and --help are offered unless the model declares
// them, as the parser answers them; -V and --version when the model
// declares a version and not the names themselves, as the parser then
// answers them. Throws CompletionError for a model whose specification
// texts are malformed, with the parser's message.
CompletionScope scopeOf(const Model &model, std::string name = {},
                        std::string description = {});

// Throws CompletionError for a program name, command name, option name or
// choice that no shell could be given safely (empty names, control
// characters), and for commands named twice or named like options.
std::string completionScript(const CompletionModel &model, Shell shell);

}  // namespace tolvex

#endif

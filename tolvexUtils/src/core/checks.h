// What a parse must also pass once the parser has accepted it: the values
// read as their declared types and among their choices, the groups, the
// ranges, and the values environment variables give the entries the
// command line left out. The first problem ends the checks, in the order
// scripts have always seen them reported.
#ifndef TOLVEXUTILS_CHECKS_H
#define TOLVEXUTILS_CHECKS_H

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model.h"
#include "result_store.h"
#include "spec.h"

namespace tolvex {

enum class Mistake {
  Unconverted,  // a value its type does not read
  NotAChoice,   // a value none of the choices equals
  OutOfRange,   // a number outside its range, or NaN
  TwoOfGroup,   // two entries of an exclusive or one_of group given
  NoneOfGroup,  // no entry of a one_of group given
};

struct Problem {
  Mistake mistake = Mistake::Unconverted;
  // The entry whose value is refused, named as the user gave it.
  EntryId entry = kNoEntry;
  std::string name;
  std::string value;
  // Set when the value came from this environment variable.
  std::optional<std::string> variable;
  // TwoOfGroup: both entries as given; NoneOfGroup: the group's names.
  std::vector<std::string> names;
};

// The message for the problem, without "Error: ". A value close to one of
// its choices adds a second line, "Did you mean 'fast'?".
std::string describe(const Model &model, const Problem &problem);

// The value of an environment variable; none when it is not set.
using EnvironmentReader = std::function<std::optional<std::string>(const std::string &)>;

struct CheckResult {
  std::optional<Problem> problem;
  // Per entry: the value its variable gives, where the command line gave
  // none and the variable is set and not empty. Empty when nothing does.
  std::vector<std::optional<std::string>> fromEnvironment;
};

// False when the parse was not made from the model's texts: its entries
// would not be the model's.
bool describesParse(const Model &model, const Specification &parsed) noexcept;

// The parse must have been made from the model's texts (describesParse).
CheckResult checkParse(const Model &model, const Specification &parsed,
                       const ResultStore &store, const EnvironmentReader &environment);

}  // namespace tolvex

#endif

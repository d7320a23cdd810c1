// The checks of a declared parse, run against the model, and the answers
// the checked level gives from it: values of environment variables and
// declared defaults.
#ifndef TOLVEXUTILS_CHECKS_CALL_H
#define TOLVEXUTILS_CHECKS_CALL_H

#include <Rinternals.h>

#include <optional>
#include <string>

#include "core/spec.h"

// The value the current level took from a variable for `entry`, which the
// command line did not give; null when none.
const std::string *environmentValue(std::size_t level, tolvex::EntryId entry) noexcept;

// The variable's value, as the checks read variables; none when unset.
std::optional<std::string> environmentVariable(const std::string &name);

extern "C" {
SEXP model_check(SEXP model);
SEXP parsed_declared(SEXP name);
SEXP model_deprecations(SEXP model);
}

#endif

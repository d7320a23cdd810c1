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
const std::string *environmentValue(tolvex::EntryId entry) noexcept;

extern "C" {
SEXP model_check(SEXP model);
SEXP parsed_declared(SEXP name);
SEXP model_deprecations(SEXP model);
}

#endif

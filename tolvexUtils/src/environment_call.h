// Questions about the process environment, for R callers that ask them on
// every start.
#ifndef TOLVEXUTILS_ENVIRONMENT_CALL_H
#define TOLVEXUTILS_ENVIRONMENT_CALL_H

#include <Rinternals.h>

extern "C" {
SEXP ask_environment(SEXP names);
SEXP quiet_unless_set(SEXP names);
}

#endif

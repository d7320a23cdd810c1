// Questions about the process environment, for R callers that ask them on
// every start.
#ifndef TOLVEXUTILS_ENVIRONMENT_CALL_H
#define TOLVEXUTILS_ENVIRONMENT_CALL_H

#include <Rinternals.h>

extern "C" {
SEXP ask_environment(SEXP names);
SEXP quiet_plain_parse(SEXP args, SEXP required, SEXP optional, SEXP usage, SEXP names);
}

#endif

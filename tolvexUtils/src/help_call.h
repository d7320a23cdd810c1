// The usage line, the complaint and the help page of a declaration model,
// laid out by the core for R.
#ifndef TOLVEXUTILS_HELP_CALL_H
#define TOLVEXUTILS_HELP_CALL_H

#include <Rinternals.h>

extern "C" {
SEXP model_usage_line(SEXP model);
SEXP model_complaint(SEXP model, SEXP width);
SEXP model_help(SEXP model, SEXP width);
}

#endif

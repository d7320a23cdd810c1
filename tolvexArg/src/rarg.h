// The .Call routines of tolvexArg.
#ifndef TOLVEXARG_RARG_H
#define TOLVEXARG_RARG_H

#include <Rinternals.h>

extern "C" {
// Returns arg_init's status; a count of zero or below parses no arguments.
SEXP rarg_parse(SEXP count, SEXP args, SEXP spec1, SEXP spec2, SEXP message);
SEXP rarg_isInit(void);
SEXP rarg_get(SEXP name);
// NA when no value is there, NULL while no parse is in effect.
SEXP rarg_getPos(SEXP name, SEXP position);
SEXP rarg_present(SEXP name);
}

#endif

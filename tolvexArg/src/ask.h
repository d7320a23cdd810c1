// The R functions' common paths, each in one native call.
#ifndef TOLVEXARG_ASK_H
#define TOLVEXARG_ASK_H

#include <Rinternals.h>
#include <tolvexUtilsR.h>

SEXP ask_parse(SEXP args, SEXP required, SEXP optional, SEXP usage, SEXP state);
SEXP ask_texts(SEXP args, SEXP required, SEXP optional, SEXP usage);
SEXP ask_same(SEXP x, SEXP y);
SEXP ask_check(SEXP checks);
SEXP ask_get(SEXP name);
SEXP ask_values(SEXP name);
SEXP ask_count(SEXP name);
SEXP ask_flag(SEXP name, SEXP absent);
SEXP ask_at(SEXP name, SEXP position);

// Binds the routines above to tolvexUtils; run once at load.
void bind_ask_routines(void);

#endif

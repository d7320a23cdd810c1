// .Call routines behind tolvexUtils's own R functions.
#ifndef TOLVEXUTILS_RCALLS_H
#define TOLVEXUTILS_RCALLS_H

#include <Rinternals.h>

extern "C" {
SEXP usage_line(SEXP required, SEXP optional, SEXP prog);
SEXP declared_entries(SEXP required, SEXP optional);
SEXP completion_script(SEXP shell, SEXP prog, SEXP top, SEXP commands);
}

#endif

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <R.h>
#include <Rinternals.h>

#include "rarg.h"
#include "slots.h"

// ---- Parse state --------------------------------------------------------------
//
// Everything handed to the parser is a private heap copy that stays alive
// until the next parse call replaces it: the parser and the usage callback
// may keep pointing at it in between.

namespace {

char **argTable = NULL;
// Number of slots argTable holds, so that a longer command line grows the
// table instead of writing past its end.
R_xlen_t argTableSize = 0;
char *firstSpec = NULL;
char *secondSpec = NULL;
// The initial message is static and must never be released.
char emptyMessage[] = "";

}  // namespace

extern "C" {
char *msg = emptyMessage;
int vop_allocCnt = 0;
}

// ---- Argument checks ------------------------------------------------------------
//
// Plain C style on purpose: R errors unwind with longjmp, so nothing with a
// destructor may be alive when one is raised.

namespace {

const char *describe(SEXP x, char *buf, size_t size) {
  if (Rf_isNull(x)) return "NULL";
  if (Rf_isFactor(x)) return "a factor";
  switch (TYPEOF(x)) {
  case STRSXP:
    snprintf(buf, size, "a character vector of length %.0f", (double)XLENGTH(x));
    return buf;
  case LGLSXP: return "a logical vector";
  case INTSXP: return "an integer vector";
  case REALSXP: return "a double vector";
  case CPLXSXP: return "a complex vector";
  case RAWSXP: return "a raw vector";
  case VECSXP: return "a list";
  case CLOSXP:
  case BUILTINSXP:
  case SPECIALSXP: return "a function";
  default:
    snprintf(buf, size, "an object of type %s", Rf_type2char(TYPEOF(x)));
    return buf;
  }
}

void requireTexts(SEXP x, const char *what, R_xlen_t atLeast) {
  if (TYPEOF(x) == STRSXP && XLENGTH(x) >= atLeast) return;
  char buf[96];
  Rf_error("`%s` must be a character vector of length >= %.0f, not %s", what,
           (double)atLeast, describe(x, buf, sizeof buf));
}

// A lookup that failed at load time leaves a slot empty; never call through it.
void requireBound(void) {
  if (!usage || !strReplace || !arg_init || !arg_isInit || !arg_getPos ||
      !arg_present || !vop_callocs)
    Rf_error("the parser routines of tolvexUtils are not available");
}

// ---- Copies ---------------------------------------------------------------------

void releaseTexts(char **texts, R_xlen_t count) {
  for (R_xlen_t i = 0; i < count; i++) free(texts[i]);
  free(texts);
}

char *copyText(SEXP strings, R_xlen_t i) {
  return strdup(R_CHAR(STRING_ELT(strings, i)));
}

// Copies args[0..n-1], spec1, spec2 and message, in that order, before any
// state changes, so that running out of memory leaves the previous parse as
// it was. Returns NULL when a copy fails.
char **copyCall(SEXP args, R_xlen_t n, SEXP spec1, SEXP spec2, SEXP message) {
  char **copies = (char **)calloc((size_t)n + 3, sizeof(char *));
  if (!copies) return NULL;
  for (R_xlen_t i = 0; i < n; i++) {
    if (!(copies[i] = copyText(args, i))) {
      releaseTexts(copies, i);
      return NULL;
    }
  }
  SEXP trailing[3] = {spec1, spec2, message};
  for (int k = 0; k < 3; k++) {
    if (!(copies[n + k] = copyText(trailing[k], 0))) {
      releaseTexts(copies, n + k);
      return NULL;
    }
  }
  return copies;
}

// ---- Argument table ---------------------------------------------------------------

// The allocator takes the count widened by sign extension, so a negative
// count arrives as a huge one; what it answers is its own business.
char **allocTable(int n) {
  vop_allocCnt++;
  return (char **)vop_callocs((size_t)(int64_t)n, sizeof(char *));
}

// Makes sure the table has at least n slots. False when the allocator gave
// no block for a positive count (the table is then left as it was).
bool reserveTable(int n) {
  if (!argTable) {
    argTable = allocTable(n);
    argTableSize = argTable && n > 0 ? n : 0;
    return argTable || n <= 0;
  }
  if (n <= argTableSize) return true;
  char **grown = allocTable(n);
  if (!grown) return false;
  memcpy(grown, argTable, (size_t)argTableSize * sizeof(char *));
  free(argTable);
  argTable = grown;
  argTableSize = n;
  return true;
}

// ---- Queries --------------------------------------------------------------------

// The guard every value query runs first. Not initialised is reported on the
// error stream, not raised, so the calling R code carries on.
bool parserReady(void) {
  requireBound();
  if (arg_isInit()) return true;
  REprintf("Error: arg_init()/arg_try() has not been called\n");
  return false;
}

char *copyName(SEXP name) {
  requireTexts(name, "name", 1);
  char *copy = copyText(name, 0);
  if (!copy) Rf_error("out of memory");
  return copy;
}

SEXP valueOf(const char *text) {
  return text ? Rf_mkString(text) : Rf_ScalarString(NA_STRING);
}

}  // namespace

// ---- Usage trampoline ------------------------------------------------------------

// The parser's usage callback carries no context, so the message comes from
// module state; it is set before the parse starts.
extern "C" void usagef(void) { usage(msg); }

// ---- .Call routines ---------------------------------------------------------------

SEXP rarg_parse(SEXP count, SEXP args, SEXP spec1, SEXP spec2, SEXP message) {
  requireBound();
  int n = Rf_asInteger(count);
  requireTexts(args, "args", n > 0 ? n : 0);
  requireTexts(spec1, "spec1", 1);
  requireTexts(spec2, "spec2", 1);
  requireTexts(message, "message", 1);

  R_xlen_t copied = n > 0 ? n : 0;
  char **copies = copyCall(args, copied, spec1, spec2, message);
  if (!copies) Rf_error("out of memory");
  if (!reserveTable(n)) {
    releaseTexts(copies, copied + 3);
    Rf_error("out of memory");
  }

  for (R_xlen_t i = 0; i < copied; i++) {
    free(argTable[i]);
    argTable[i] = copies[i];
  }
  strReplace(&firstSpec, copies[copied]);
  strReplace(&secondSpec, copies[copied + 1]);
  if (msg != emptyMessage) free(msg);
  msg = copies[copied + 2];
  free(copies);

  int status = arg_init(n, argTable, firstSpec, secondSpec, usagef);
  return Rf_ScalarInteger(status);
}

SEXP rarg_isInit(void) {
  requireBound();
  return Rf_ScalarLogical(arg_isInit());
}

SEXP rarg_getPos(SEXP name, SEXP position) {
  if (!parserReady()) return R_NilValue;
  requireTexts(name, "name", 1);
  // The coercion can raise an R error (a raw position, or a warning under
  // options(warn = 2)); the name's heap copy must not exist yet when it does,
  // or the unwinding would leak it.
  int pos = Rf_asInteger(position);
  char *copy = copyName(name);
  const char *value = arg_getPos(copy, pos);
  // The parser keeps no pointer to the name, and its answer lives on in the
  // parser until the next parse.
  free(copy);
  return valueOf(value);
}

SEXP rarg_get(SEXP name) {
  if (!parserReady()) return R_NilValue;
  char *copy = copyName(name);
  const char *value = arg_getPos(copy, 1);
  free(copy);
  return valueOf(value);
}

SEXP rarg_present(SEXP name) {
  if (!parserReady()) return R_NilValue;
  char *copy = copyName(name);
  int present = arg_present(copy);
  free(copy);
  return Rf_ScalarLogical(present);
}

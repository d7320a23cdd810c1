// The package's R functions in one native call each on their common path:
// a parse of plain texts and the queries that follow it run in loops and
// tests, where a few R-level calls around each cost more than the parse
// itself. The parse and query routines answer NULL where they decline (a
// text to convert to the session's encoding, declarations to apply, a name
// that is not declared, an argument to complain about); the R function then
// takes its general path, which explains what is wrong.
#include <math.h>
#include <string.h>

#include <R.h>
#include <Rinternals.h>
#include <R_ext/Rdynload.h>

#include "ask.h"
#include "rarg.h"
#include "slots.h"

namespace {

TOLVEXUTILS_R_ROUTINES(TOLVEXARG_DEFINE_SLOT)

// A failed lookup at load raises an R error, but R keeps the library loaded
// with the slots from that lookup on still empty, these and the record's
// field names (installed just before them) alike: every routine here then
// declines, and the R functions go through tolvexUtils' R functions.
bool bound(void) {
  return parsed_get && parsed_values && parsed_count && parsed_at && parsed_flag &&
         check_parsed;
}

// ---- Texts ------------------------------------------------------------------------

// Marked UTF-8 or Latin-1 texts may need converting, which the R side does;
// unmarked (ASCII among them) and "bytes" texts go as they are.
bool asIs(SEXP text) {
  cetype_t encoding = Rf_getCharCE(text);
  return encoding == CE_NATIVE || encoding == CE_BYTES;
}

bool allAsIs(SEXP texts) {
  R_xlen_t count = XLENGTH(texts);
  for (R_xlen_t i = 0; i < count; i++)
    if (!asIs(STRING_ELT(texts, i))) return false;
  return true;
}

bool isText(SEXP x) {
  return TYPEOF(x) == STRSXP && XLENGTH(x) == 1 && STRING_ELT(x, 0) != NA_STRING &&
         asIs(STRING_ELT(x, 0));
}

bool isName(SEXP name) {
  return bound() && TYPEOF(name) == STRSXP && XLENGTH(name) >= 1 && asIs(STRING_ELT(name, 0));
}

bool sameText(SEXP a, SEXP b) {
  if (TYPEOF(a) != STRSXP || XLENGTH(a) != 1 || TYPEOF(b) != STRSXP || XLENGTH(b) != 1)
    return false;
  SEXP x = STRING_ELT(a, 0), y = STRING_ELT(b, 0);
  return x == y || (x != NA_STRING && y != NA_STRING && asIs(x) && asIs(y) &&
                    strcmp(R_CHAR(x), R_CHAR(y)) == 0);
}

// ---- State of the R side --------------------------------------------------------------

// The fields of the R side's record, installed once at load: looking a
// symbol up costs as much as the rest of a query.
enum Field { kRequired, kOptional, kUsage, kDecl, kFailure, kGenerated, kUsageRequired,
             kUsageOptional, kFieldCount };
const char *const fieldNames[kFieldCount] = {
    "required", "optional", "usage", "decl", "failure", "generated", "usage_required",
    "usage_optional"};
SEXP fieldSymbols[kFieldCount];

SEXP stateOf(SEXP state, Field field) { return Rf_findVarInFrame(state, fieldSymbols[field]); }

void setState(SEXP state, Field field, SEXP value) {
  Rf_defineVar(fieldSymbols[field], value, state);
}

// The usage line made for the same texts before, or NULL.
SEXP rememberedUsage(SEXP state, SEXP required, SEXP optional) {
  SEXP line = stateOf(state, kGenerated);
  if (TYPEOF(line) != STRSXP || XLENGTH(line) != 1) return NULL;
  if (!sameText(stateOf(state, kUsageRequired), required) ||
      !sameText(stateOf(state, kUsageOptional), optional))
    return NULL;
  return line;
}

}  // namespace

// ---- Parse ----------------------------------------------------------------------------

// A parse without declarations beyond the two texts, recorded in `state` as
// the R side records it. `usage` NULL takes the line generated before for
// the same texts.
SEXP ask_parse(SEXP args, SEXP required, SEXP optional, SEXP usage, SEXP state) {
  if (!bound() || TYPEOF(state) != ENVSXP || TYPEOF(args) != STRSXP || XLENGTH(args) > INT_MAX ||
      !isText(required) || !isText(optional) || !allAsIs(args))
    return R_NilValue;
  if (Rf_isNull(usage)) {
    usage = rememberedUsage(state, required, optional);
    if (!usage) return R_NilValue;
  } else if (!isText(usage)) {
    return R_NilValue;
  }
  SEXP count = PROTECT(Rf_ScalarInteger((int)XLENGTH(args)));
  SEXP status = PROTECT(rarg_parse(count, args, required, optional, usage));
  setState(state, kRequired, required);
  setState(state, kOptional, optional);
  setState(state, kUsage, usage);
  setState(state, kDecl, R_NilValue);
  if (INTEGER(status)[0] != 0) setState(state, kFailure, R_NilValue);
  UNPROTECT(2);
  return status;
}

// ---- Declared parses ----------------------------------------------------------------------

// TRUE when a parse's texts can go to the module as they are: of the right
// kinds (`usage` may be NULL) and needing no conversion.
SEXP ask_texts(SEXP args, SEXP required, SEXP optional, SEXP usage) {
  return Rf_ScalarLogical(TYPEOF(args) == STRSXP && XLENGTH(args) <= INT_MAX &&
                          isText(required) && isText(optional) &&
                          (Rf_isNull(usage) || isText(usage)) && allAsIs(args));
}

// TRUE when a script declares again what it declared last time, as
// identical() compares.
SEXP ask_same(SEXP x, SEXP y) { return Rf_ScalarLogical(R_compute_identical(x, y, 16)); }

// The checks of declared values, `checks` holding check_parsed's arguments
// in a list: integer(0) when all is well, the problem found, or NULL when
// tolvexUtils offers no such routine here.
SEXP ask_check(SEXP checks) {
  if (!bound() || TYPEOF(checks) != VECSXP || XLENGTH(checks) != 4) return R_NilValue;
  SEXP found = check_parsed(VECTOR_ELT(checks, 0), VECTOR_ELT(checks, 1),
                            VECTOR_ELT(checks, 2), VECTOR_ELT(checks, 3));
  return Rf_isNull(found) ? Rf_allocVector(INTSXP, 0) : found;
}

// ---- Queries --------------------------------------------------------------------------

SEXP ask_get(SEXP name) { return isName(name) ? parsed_get(name) : R_NilValue; }

SEXP ask_values(SEXP name) { return isName(name) ? parsed_values(name) : R_NilValue; }

SEXP ask_count(SEXP name) { return isName(name) ? parsed_count(name) : R_NilValue; }

SEXP ask_flag(SEXP name, SEXP absent) {
  if (!isName(name) || TYPEOF(absent) != LGLSXP || XLENGTH(absent) != 1) return R_NilValue;
  return parsed_flag(name, absent);
}

// A position must be one whole number within the integer range.
SEXP ask_at(SEXP name, SEXP position) {
  if (!isName(name) || Rf_isObject(position)) return R_NilValue;
  bool whole = false;
  if (TYPEOF(position) == REALSXP && XLENGTH(position) == 1) {
    double at = REAL(position)[0];
    whole = !ISNAN(at) && fabs(at) <= INT_MAX && at == trunc(at);
  } else if (TYPEOF(position) == INTSXP && XLENGTH(position) == 1) {
    whole = INTEGER(position)[0] != NA_INTEGER;
  }
  return whole ? parsed_at(name, position) : R_NilValue;
}

// ---- Load -----------------------------------------------------------------------------

void bind_ask_routines(void) {
  for (int field = 0; field < kFieldCount; field++)
    fieldSymbols[field] = Rf_install(fieldNames[field]);
  TOLVEXUTILS_R_ROUTINES(TOLVEXARG_BIND_SLOT)
}

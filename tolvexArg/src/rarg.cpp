#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <R.h>
#include <Rinternals.h>
#include <R_ext/Visibility.h>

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
attribute_visible char *msg = emptyMessage;
attribute_visible int vop_allocCnt = 0;
}

namespace {

// Set while a parse call has replaced the state and the parser is at work.
// R code can run in the middle of one (an interrupt or event handler while
// help prints, a callback); a parse started there would free the very texts
// the running one is printing.
bool parseRunning = false;

}  // namespace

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

// Raises an R error of class tolvexArg_arg_error, as the package's R
// functions do for a bad argument, so callers can tell it from other errors.
[[noreturn]] void raiseArgError(const char *message) {
  const char *fields[] = {"message", "call", ""};
  SEXP condition = PROTECT(Rf_mkNamed(VECSXP, fields));
  SET_VECTOR_ELT(condition, 0, Rf_mkString(message));
  SEXP classes = PROTECT(Rf_allocVector(STRSXP, 3));
  SET_STRING_ELT(classes, 0, Rf_mkChar("tolvexArg_arg_error"));
  SET_STRING_ELT(classes, 1, Rf_mkChar("error"));
  SET_STRING_ELT(classes, 2, Rf_mkChar("condition"));
  Rf_classgets(condition, classes);
  SEXP call = PROTECT(Rf_lang2(Rf_install("stop"), condition));
  Rf_eval(call, R_BaseEnv);
  UNPROTECT(3);
  Rf_error("%s", message);  // not reached: stop() does not return
}

void requireTexts(SEXP x, const char *what, R_xlen_t atLeast) {
  if (TYPEOF(x) == STRSXP && XLENGTH(x) >= atLeast) return;
  char buf[96], message[192];
  snprintf(message, sizeof message, "`%s` must be a character vector of length >= %.0f, not %s",
           what, (double)atLeast, describe(x, buf, sizeof buf));
  raiseArgError(message);
}

// NA would reach the parser as a negative count, a parse of nothing that
// reports success; NULL, lists and unreadable texts all coerce to it.
int requireCount(SEXP count) {
  int n = Rf_asInteger(count);
  if (n != NA_INTEGER) return n;
  char buf[96], message[160];
  snprintf(message, sizeof message, "`count` must be a number that is not NA, not %s",
           describe(count, buf, sizeof buf));
  raiseArgError(message);
}

// R_GetCCallable raises an R error for a routine that is not registered,
// but R keeps the library loaded, its routines already registered, with
// every slot from that lookup on still empty; and a package may register
// a null routine. Never call through an empty slot.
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

// The copies of one parse call: args[0..n-1], spec1, spec2 and message, in
// that order. Reading an element can raise an R error (an ALTREP vector
// makes its strings on demand, and that allocates), so the copies made so
// far are released when one unwinds the call.
struct CallCopies {
  SEXP args, spec1, spec2, message;
  R_xlen_t n;
  char **texts;
  R_xlen_t made;
  bool outOfMemory;
};

SEXP copyEach(void *data) {
  CallCopies *call = static_cast<CallCopies *>(data);
  SEXP trailing[3] = {call->spec1, call->spec2, call->message};
  for (R_xlen_t i = 0; i < call->n + 3; i++) {
    char *copy = i < call->n ? copyText(call->args, i) : copyText(trailing[i - call->n], 0);
    if (!copy) {
      call->outOfMemory = true;
      break;
    }
    call->texts[call->made++] = copy;
  }
  return R_NilValue;
}

void releaseOnUnwind(void *data, Rboolean jump) {
  CallCopies *call = static_cast<CallCopies *>(data);
  if (jump) releaseTexts(call->texts, call->made);
}

// Copies everything before any state changes, so that a refused call or
// running out of memory leaves the previous parse as it was. Returns NULL
// when a copy fails.
char **copyCall(SEXP args, R_xlen_t n, SEXP spec1, SEXP spec2, SEXP message,
                SEXP continuation) {
  char **texts = (char **)calloc((size_t)n + 3, sizeof(char *));
  if (!texts) return NULL;
  CallCopies call = {args, spec1, spec2, message, n, texts, 0, false};
  R_UnwindProtect(copyEach, &call, releaseOnUnwind, &call, continuation);
  if (!call.outOfMemory) return texts;
  releaseTexts(texts, call.made);
  return NULL;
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
extern "C" attribute_visible void usagef(void) { usage(msg); }

// ---- .Call routines ---------------------------------------------------------------

namespace {

struct ParseCall {
  int n;
  int status;
};

SEXP runParser(void *data) {
  ParseCall *call = static_cast<ParseCall *>(data);
  call->status = arg_init(call->n, argTable, firstSpec, secondSpec, usagef);
  return R_NilValue;
}

// However the parser's call ends, by return or by an R error or interrupt
// unwinding out of the usage print, the next parse must be let in.
void endParse(void *, Rboolean) { parseRunning = false; }

}  // namespace

SEXP rarg_parse(SEXP count, SEXP args, SEXP spec1, SEXP spec2, SEXP message) {
  if (parseRunning)
    Rf_error("a parse is running: arg_init()/arg_try() cannot be called from R code "
             "that runs during one (a handler, a callback or an event loop)");
  requireBound();
  int n = requireCount(count);
  requireTexts(args, "args", n > 0 ? n : 0);
  requireTexts(spec1, "spec1", 1);
  requireTexts(spec2, "spec2", 1);
  requireTexts(message, "message", 1);

  // Made before any copy or state change, since making it can raise an R error.
  SEXP continuation = PROTECT(R_MakeUnwindCont());
  R_xlen_t copied = n > 0 ? n : 0;
  char **copies = copyCall(args, copied, spec1, spec2, message, continuation);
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

  ParseCall call = {n, 0};
  parseRunning = true;
  R_UnwindProtect(runParser, &call, endParse, NULL, continuation);
  UNPROTECT(1);
  return Rf_ScalarInteger(call.status);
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

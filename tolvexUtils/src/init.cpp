#include <R.h>
#include <Rinternals.h>
#include <R_ext/Rdynload.h>
#include <R_ext/Visibility.h>

#include <cstring>

#include "tolvexUtils.h"

#include "capi.h"
#include "core/values.h"
#include "checks_call.h"
#include "command_call.h"
#include "doc_call.h"
#include "environment_call.h"
#include "help_call.h"
#include "model_call.h"
#include "rcalls.h"

// Every routine behind the package's own R functions, with its number of
// arguments: the one table they are registered from. The R functions name a
// routine by its text, so nothing else repeats this list. The queries come
// first because the lookup runs on every answer.
#define TOLVEXUTILS_CALLS(X) \
  X(ask_get, 1) \
  X(ask_count, 1) \
  X(ask_values, 1) \
  X(ask_at, 2) \
  X(ask_flag, 2) \
  X(ask_declared, 2) \
  X(model_values, 2) \
  X(ask_texts, 4) \
  X(usage_line, 4) \
  X(declared_entries, 2) \
  X(terminal_width, 0) \
  X(completion_script_model, 4) \
  X(declare_model, 1) \
  X(declare_entries, 2) \
  X(model_declares, 2) \
  X(model_check, 1) \
  X(parsed_declared, 1) \
  X(model_deprecations, 1) \
  X(model_usage_line, 1) \
  X(model_complaint, 2) \
  X(model_help, 2) \
  X(model_documentation, 3) \
  X(parsed_get, 1) \
  X(parsed_values, 1) \
  X(parsed_flag, 2) \
  X(parsed_count, 1) \
  X(convert_values, 2) \
  X(parsed_error, 0) \
  X(parsed_help_topic, 0) \
  X(parsed_drop, 0) \
  X(parsed_continue, 1) \
  X(parsed_level, 1) \
  X(parsed_at, 2) \
  X(parsed_typed_name, 2) \
  X(suggest_name, 3) \
  X(parsed_suggestion, 1) \
  X(answer_version_once, 1) \
  X(quiet_mistakes, 1) \
  X(command_tree, 1) \
  X(arm_commands, 3) \
  X(command_result, 1) \
  X(ask_environment, 1) \
  X(quiet_plain_parse, 5)

namespace {

// Any function pointer converts to and from this type without a warning
// about incompatible function types; R's DL_FUNC is no such type in C++.
typedef void (*AnyFunction)(void);

struct Routine {
  const char *name;
  int arity;
  AnyFunction fn;
};

#define ROUTINE(f, n) {#f, n, reinterpret_cast<AnyFunction>(&f)},
const Routine routines[] = {TOLVEXUTILS_CALLS(ROUTINE)};
#undef ROUTINE
constexpr int routineCount = sizeof(routines) / sizeof(routines[0]);

// The names as R's cached strings, made on the first call rather than at
// load; R keeps one string per text, so a lookup compares pointers.
SEXP routineNames = NULL;

const Routine &routineFor(SEXP which, int arity) {
  if (TYPEOF(which) != STRSXP || XLENGTH(which) != 1 || STRING_ELT(which, 0) == NA_STRING)
    Rf_error("a tolvexUtils routine is named by one string");
  if (routineNames == NULL) {
    SEXP names = PROTECT(Rf_allocVector(STRSXP, routineCount));
    for (int i = 0; i < routineCount; i++) SET_STRING_ELT(names, i, Rf_mkChar(routines[i].name));
    R_PreserveObject(names);
    routineNames = names;
    UNPROTECT(1);
  }
  SEXP name = STRING_ELT(which, 0);
  int found = -1;
  for (int i = 0; i < routineCount && found < 0; i++)
    if (STRING_ELT(routineNames, i) == name) found = i;
  // A string in another encoding is a different cached string.
  for (int i = 0; i < routineCount && found < 0; i++)
    if (strcmp(routines[i].name, Rf_translateCharUTF8(name)) == 0) found = i;
  if (found < 0) Rf_error("tolvexUtils has no routine '%s'", Rf_translateChar(name));
  if (routines[found].arity != arity)
    Rf_error("tolvexUtils routine '%s' takes %d arguments, not %d", routines[found].name,
             routines[found].arity, arity);
  return routines[found];
}

typedef SEXP (*Call0)(void);
typedef SEXP (*Call1)(SEXP);
typedef SEXP (*Call2)(SEXP, SEXP);
typedef SEXP (*Call3)(SEXP, SEXP, SEXP);
typedef SEXP (*Call4)(SEXP, SEXP, SEXP, SEXP);
typedef SEXP (*Call5)(SEXP, SEXP, SEXP, SEXP, SEXP);

// One dispatcher per number of arguments, so that each routine is called
// with exactly the arguments it declares.
SEXP call0(SEXP which) {
  return reinterpret_cast<Call0>(routineFor(which, 0).fn)();
}
SEXP call1(SEXP which, SEXP a) {
  return reinterpret_cast<Call1>(routineFor(which, 1).fn)(a);
}
SEXP call2(SEXP which, SEXP a, SEXP b) {
  return reinterpret_cast<Call2>(routineFor(which, 2).fn)(a, b);
}
SEXP call3(SEXP which, SEXP a, SEXP b, SEXP c) {
  return reinterpret_cast<Call3>(routineFor(which, 3).fn)(a, b, c);
}
SEXP call4(SEXP which, SEXP a, SEXP b, SEXP c, SEXP d) {
  return reinterpret_cast<Call4>(routineFor(which, 4).fn)(a, b, c, d);
}
SEXP call5(SEXP which, SEXP a, SEXP b, SEXP c, SEXP d, SEXP e) {
  return reinterpret_cast<Call5>(routineFor(which, 5).fn)(a, b, c, d, e);
}

const R_CallMethodDef callMethods[] = {
    {"call0", (DL_FUNC)(AnyFunction)&call0, 1},
    {"call1", (DL_FUNC)(AnyFunction)&call1, 2},
    {"call2", (DL_FUNC)(AnyFunction)&call2, 3},
    {"call3", (DL_FUNC)(AnyFunction)&call3, 4},
    {"call4", (DL_FUNC)(AnyFunction)&call4, 5},
    {"call5", (DL_FUNC)(AnyFunction)&call5, 6},
    {NULL, NULL, 0}};

}  // namespace

// Registers each routine under its own name, so the two cannot drift apart.
#define EXPORT(f) R_RegisterCCallable("tolvexUtils", #f, (DL_FUNC)(AnyFunction)f);

// The only symbol the library exports: every routine is reached through
// R's registries, never by its name in the dynamic symbol table.
extern "C" attribute_visible void R_init_tolvexUtils(DllInfo *dll) {
  TOLVEXUTILS_ROUTINES(EXPORT)

  tolvex::useNumberReader(readNumberAsR);
  R_registerRoutines(dll, NULL, callMethods, NULL, NULL);
  R_useDynamicSymbols(dll, FALSE);
  R_forceSymbols(dll, TRUE);
}

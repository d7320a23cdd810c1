#include <R.h>
#include <Rinternals.h>
#include <R_ext/Rdynload.h>
#include <R_ext/Visibility.h>

#include "tolvexUtils.h"

#include "capi.h"
#include "rcalls.h"

namespace {

// Routines behind the package's own R functions.
const R_CallMethodDef callMethods[] = {
    {"usage_line", (DL_FUNC)&usage_line, 3},
    {"declared_entries", (DL_FUNC)&declared_entries, 2},
    {"completion_script", (DL_FUNC)&completion_script, 4},
    {NULL, NULL, 0}};

}  // namespace

// Any function pointer converts to and from this type without a warning
// about incompatible function types; R's DL_FUNC is no such type in C++.
typedef void (*AnyFunction)(void);

// Registers each routine under its own name, so the two cannot drift apart.
#define EXPORT(f) R_RegisterCCallable("tolvexUtils", #f, (DL_FUNC)(AnyFunction)f);

// The only symbol the library exports: every routine is reached through
// R's registries, never by its name in the dynamic symbol table.
extern "C" attribute_visible void R_init_tolvexUtils(DllInfo *dll) {
  TOLVEXUTILS_ROUTINES(EXPORT)

  R_registerRoutines(dll, NULL, callMethods, NULL, NULL);
  R_useDynamicSymbols(dll, FALSE);
  R_forceSymbols(dll, TRUE);
}

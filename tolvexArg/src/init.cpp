/*
 * Gives R the five .Call entry points and, while the library loads, fills the initially NULL
 * parser slots from tolvexUtils, which those entry points then call through.
 */
#include <R.h>
#include <Rinternals.h>
#include <R_ext/Rdynload.h>

#include "rarg.h"
#include "slots.h"

// ---- Function slots ---------------------------------------------------------

extern "C" {
TOLVEXUTILS_ROUTINES(TOLVEXARG_DEFINE_SLOT)
}

// ---- Routine table ----------------------------------------------------------

namespace {

// The number is the argument count .Call enforces, so it must match the C signature.
const R_CallMethodDef callMethods[] = {
    {"rarg_parse", (DL_FUNC)&rarg_parse, 5},
    {"rarg_isInit", (DL_FUNC)&rarg_isInit, 0},
    {"rarg_get", (DL_FUNC)&rarg_get, 1},
    {"rarg_getPos", (DL_FUNC)&rarg_getPos, 2},
    {"rarg_present", (DL_FUNC)&rarg_present, 1},
    {NULL, NULL, 0}};

}  // namespace

// ---- Load -------------------------------------------------------------------

extern "C" attribute_visible void R_init_tolvexArg(DllInfo *dll) {
  R_registerRoutines(dll, NULL, callMethods, NULL, NULL);
  R_useDynamicSymbols(dll, FALSE);
  // From here on R code must pass the registered symbol objects; a routine name given as a string
  // is refused.
  R_forceSymbols(dll, TRUE);

  TOLVEXUTILS_ROUTINES(TOLVEXARG_BIND_SLOT)
}

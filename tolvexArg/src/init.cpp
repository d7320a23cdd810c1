#include <R.h>
#include <Rinternals.h>
#include <R_ext/Rdynload.h>

#include "ask.h"
#include "rarg.h"
#include "slots.h"

// ---- Function slots ---------------------------------------------------------

extern "C" {
TOLVEXUTILS_ROUTINES(TOLVEXARG_DEFINE_SLOT)
}

// ---- Routine table ----------------------------------------------------------

namespace {

const R_CallMethodDef callMethods[] = {
    // The module's routines
    {"rarg_parse", (DL_FUNC)&rarg_parse, 5},
    {"rarg_isInit", (DL_FUNC)&rarg_isInit, 0},
    {"rarg_get", (DL_FUNC)&rarg_get, 1},
    {"rarg_getPos", (DL_FUNC)&rarg_getPos, 2},
    {"rarg_present", (DL_FUNC)&rarg_present, 1},
    // The R functions' common paths
    {"ask_parse", (DL_FUNC)&ask_parse, 5},
    {"ask_texts", (DL_FUNC)&ask_texts, 4},
    {"ask_same", (DL_FUNC)&ask_same, 2},
    {"ask_check", (DL_FUNC)&ask_check, 1},
    {"ask_get", (DL_FUNC)&ask_get, 1},
    {"ask_values", (DL_FUNC)&ask_values, 1},
    {"ask_count", (DL_FUNC)&ask_count, 1},
    {"ask_flag", (DL_FUNC)&ask_flag, 2},
    {"ask_at", (DL_FUNC)&ask_at, 2},
    {NULL, NULL, 0}};

}  // namespace

// ---- Load -------------------------------------------------------------------

extern "C" attribute_visible void R_init_tolvexArg(DllInfo *dll) {
  R_registerRoutines(dll, NULL, callMethods, NULL, NULL);
  R_useDynamicSymbols(dll, FALSE);
  R_forceSymbols(dll, TRUE);

  TOLVEXUTILS_ROUTINES(TOLVEXARG_BIND_SLOT)
  bind_ask_routines();
}

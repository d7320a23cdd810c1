#include <R.h>
#include <Rinternals.h>
#include <R_ext/Rdynload.h>
#include <R_ext/Visibility.h>

#include "tolvexUtils.h"
#include "tolvexUtilsR.h"

#include "capi.h"
#include "core/values.h"
#include "checks_call.h"
#include "doc_call.h"
#include "help_call.h"
#include "model_call.h"
#include "rcalls.h"

namespace {

// Routines behind the package's own R functions.
const R_CallMethodDef callMethods[] = {
    {"usage_line", (DL_FUNC)&usage_line, 4},
    {"usage_pieces", (DL_FUNC)&usage_pieces, 3},
    {"declared_entries", (DL_FUNC)&declared_entries, 2},
    {"terminal_width", (DL_FUNC)&terminal_width, 0},
    {"completion_script", (DL_FUNC)&completion_script, 4},
    {"completion_script_model", (DL_FUNC)&completion_script_model, 4},
    {"declare_model", (DL_FUNC)&declare_model, 1},
    {"model_declares", (DL_FUNC)&model_declares, 2},
    {"model_check", (DL_FUNC)&model_check, 1},
    {"parsed_declared", (DL_FUNC)&parsed_declared, 1},
    {"model_deprecations", (DL_FUNC)&model_deprecations, 1},
    {"model_usage_line", (DL_FUNC)&model_usage_line, 1},
    {"model_complaint", (DL_FUNC)&model_complaint, 2},
    {"model_help", (DL_FUNC)&model_help, 2},
    {"wrap_texts", (DL_FUNC)&wrap_texts, 2},
    {"model_documentation", (DL_FUNC)&model_documentation, 3},
    {"parsed_get", (DL_FUNC)&parsed_get, 1},
    {"parsed_values", (DL_FUNC)&parsed_values, 1},
    {"parsed_flag", (DL_FUNC)&parsed_flag, 2},
    {"parsed_count", (DL_FUNC)&parsed_count, 1},
    {"parsed_counts", (DL_FUNC)&parsed_counts, 1},
    {"convert_values", (DL_FUNC)&convert_values, 2},
    {"check_parsed", (DL_FUNC)&check_parsed, 4},
    {"parsed_error", (DL_FUNC)&parsed_error, 0},
    {"parsed_help_topic", (DL_FUNC)&parsed_help_topic, 0},
    {"parsed_drop", (DL_FUNC)&parsed_drop, 0},
    {"parsed_hold", (DL_FUNC)&parsed_hold, 0},
    {"parsed_swap", (DL_FUNC)&parsed_swap, 0},
    {"parsed_release", (DL_FUNC)&parsed_release, 0},
    {"parsed_at", (DL_FUNC)&parsed_at, 2},
    {"parsed_typed_name", (DL_FUNC)&parsed_typed_name, 2},
    {"suggest_name", (DL_FUNC)&suggest_name, 3},
    {"parsed_suggestion", (DL_FUNC)&parsed_suggestion, 1},
    {"answer_version_once", (DL_FUNC)&answer_version_once, 1},
    {"quiet_mistakes", (DL_FUNC)&quiet_mistakes, 1},
    {"ask_texts", (DL_FUNC)&ask_texts, 4},
    {"ask_get", (DL_FUNC)&ask_get, 1},
    {"ask_values", (DL_FUNC)&ask_values, 1},
    {"ask_count", (DL_FUNC)&ask_count, 1},
    {"ask_flag", (DL_FUNC)&ask_flag, 2},
    {"ask_at", (DL_FUNC)&ask_at, 2},
    {"ask_declared", (DL_FUNC)&ask_declared, 2},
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
  TOLVEXUTILS_R_ROUTINES(EXPORT)

  tolvex::useNumberReader(readNumberAsR);
  R_registerRoutines(dll, NULL, callMethods, NULL, NULL);
  R_useDynamicSymbols(dll, FALSE);
  R_forceSymbols(dll, TRUE);
}

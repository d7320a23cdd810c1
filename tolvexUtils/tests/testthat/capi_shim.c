/* A stand-in for a consumer package: reaches the parser's routines the way
 * other packages' native code does, through R_GetCCallable, and hands its
 * own heap copies over, releasing them as soon as each call returns. */
#include <stdlib.h>
#include <string.h>

#include <R.h>
#include <Rinternals.h>
#include <R_ext/Rdynload.h>

#include <tolvexUtils.h>

#define ROUTINE(type, name) ((type)R_GetCCallable("tolvexUtils", name))

static char *usageMessage = NULL;

static char *copyOrNull(SEXP text) {
  return Rf_isNull(text) ? NULL : strdup(CHAR(STRING_ELT(text, 0)));
}

static void showUsage(void) {
  ROUTINE(tolvexUtils_usage_fn, "usage")(usageMessage);
}

SEXP shim_parse(SEXP count, SEXP args, SEXP required, SEXP optional, SEXP message) {
  R_xlen_t n = Rf_isNull(args) ? 0 : XLENGTH(args);
  char **argv = NULL;
  if (!Rf_isNull(args)) {
    argv = calloc((size_t)n + 1, sizeof *argv);
    for (R_xlen_t i = 0; i < n; i++) argv[i] = strdup(CHAR(STRING_ELT(args, i)));
  }
  char *requiredText = copyOrNull(required);
  char *optionalText = copyOrNull(optional);
  free(usageMessage);
  usageMessage = copyOrNull(message);

  int status = ROUTINE(tolvexUtils_arg_init_fn, "arg_init")(
      Rf_asInteger(count), argv, requiredText, optionalText,
      Rf_isNull(message) ? NULL : showUsage);

  for (R_xlen_t i = 0; i < n; i++) free(argv[i]);
  free(argv);
  free(requiredText);
  free(optionalText);
  return Rf_ScalarInteger(status);
}

SEXP shim_isInit(void) {
  return Rf_ScalarLogical(ROUTINE(tolvexUtils_arg_isInit_fn, "arg_isInit")());
}

SEXP shim_value(SEXP name, SEXP position) {
  char *copy = copyOrNull(name);
  const char *value =
      ROUTINE(tolvexUtils_arg_getPos_fn, "arg_getPos")(copy, Rf_asInteger(position));
  free(copy);
  return value ? Rf_mkString(value) : Rf_ScalarString(NA_STRING);
}

SEXP shim_present(SEXP name) {
  char *copy = copyOrNull(name);
  int present = ROUTINE(tolvexUtils_arg_present_fn, "arg_present")(copy);
  free(copy);
  return Rf_ScalarLogical(present);
}

SEXP shim_usage(SEXP message) {
  char *copy = copyOrNull(message);
  ROUTINE(tolvexUtils_usage_fn, "usage")(copy);
  free(copy);
  return R_NilValue;
}

/* NA when no block came back, else whether it was all zero. */
SEXP shim_callocs(SEXP count, SEXP size) {
  size_t elements = (size_t)Rf_asReal(count), bytes = (size_t)Rf_asReal(size);
  unsigned char *block =
      ROUTINE(tolvexUtils_vop_callocs_fn, "vop_callocs")(elements, bytes);
  if (!block) return Rf_ScalarLogical(NA_LOGICAL);
  int zero = 1;
  for (size_t i = 0; i < elements * bytes; i++) zero = zero && block[i] == 0;
  free(block);
  return Rf_ScalarLogical(zero);
}

/* Stores each text in turn in one slot and returns what it holds last. */
SEXP shim_strReplace(SEXP texts) {
  tolvexUtils_strReplace_fn replace = ROUTINE(tolvexUtils_strReplace_fn, "strReplace");
  char *slot = NULL;
  for (R_xlen_t i = 0; i < XLENGTH(texts); i++)
    replace(&slot, strdup(CHAR(STRING_ELT(texts, i))));
  SEXP last = PROTECT(slot ? Rf_mkString(slot) : Rf_ScalarString(NA_STRING));
  replace(&slot, NULL);
  UNPROTECT(1);
  return last;
}

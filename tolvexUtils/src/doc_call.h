/*
 * Declares the native routine that turns declaration models into one document.
 */
#ifndef TOLVEXUTILS_DOC_CALL_H
#define TOLVEXUTILS_DOC_CALL_H

#include <Rinternals.h>

extern "C" {
SEXP model_documentation(SEXP format, SEXP model, SEXP commands);
}

#endif

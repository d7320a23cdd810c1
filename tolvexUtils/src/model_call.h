// The declaration model as R holds it: an external pointer to a shared
// model, made by declare_model() and read by the routines that check a
// parse, answer typed queries, lay out help and write completion scripts.
#ifndef TOLVEXUTILS_MODEL_CALL_H
#define TOLVEXUTILS_MODEL_CALL_H

#include <Rinternals.h>

#include <memory>
#include <string>

#include "core/model.h"

// The model behind `x`; null for anything else, and for a pointer that did
// not survive its session (saved and loaded again).
const tolvex::Model *modelOf(SEXP x) noexcept;
std::shared_ptr<const tolvex::Model> sharedModelOf(SEXP x) noexcept;
// As modelOf(), raising an R error for anything but a model.
const tolvex::Model &requireModel(SEXP x);

// A text as an R string in the session's encoding, as the parser's texts are.
SEXP mkText(const std::string &text);

// An entry's declared default as the script gave it: a vector of the
// entry's type, NA where it was. The entry must have one.
SEXP typedDefault(const tolvex::DeclaredEntry &entry);

extern "C" {
SEXP declare_model(SEXP declaration);
SEXP model_declares(SEXP model, SEXP name);
SEXP declare_entries(SEXP records, SEXP tool);
SEXP model_values(SEXP model, SEXP results);
}

#endif

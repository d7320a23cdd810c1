// The .Call routine behind model_documentation(): a model and its commands'
// models in, one document out. As with the completion scripts, the
// document is made in a function that catches everything, and an R error
// is raised only after it has returned.
#include "doc_call.h"

#include <string>
#include <vector>

#include "core/doc_page.h"
#include "model_call.h"

namespace {

// Positions in each command's list; kPartCount, being last, is the length requireCommands()
// demands.
enum DocCommandPart { kName, kDescription, kModel, kPartCount };

// Static rather than local, since an R error jumps past destructors and a local string would leak.
std::string written;
std::string failure;

bool isString(SEXP x) {
  return TYPEOF(x) == STRSXP && XLENGTH(x) == 1 && STRING_ELT(x, 0) != NA_STRING;
}

// Has to run before write(), which indexes the lists unchecked. A NULL model is allowed.
void requireCommands(SEXP commands) {
  if (TYPEOF(commands) != VECSXP) Rf_error("`commands` must be a list");
  for (R_xlen_t i = 0; i < XLENGTH(commands); ++i) {
    SEXP command = VECTOR_ELT(commands, i);
    if (TYPEOF(command) != VECSXP || XLENGTH(command) != kPartCount ||
        !isString(VECTOR_ELT(command, kName)) || !isString(VECTOR_ELT(command, kDescription)))
      Rf_error("each command must be a list of name, description and model");
    SEXP model = VECTOR_ELT(command, kModel);
    if (model != R_NilValue && !modelOf(model))
      Rf_error("the model of a command is not a declaration model of this session");
  }
}

std::string textOf(SEXP string) {
  return std::string(R_CHAR(string), static_cast<std::size_t>(LENGTH(string)));
}

bool write(tolvex::DocFormat format, SEXP model, SEXP commands) noexcept {
  try {
    std::vector<tolvex::DocCommand> listed;
    for (R_xlen_t i = 0; i < XLENGTH(commands); ++i) {
      SEXP command = VECTOR_ELT(commands, i);
      // modelOf() gives a null pointer for a command whose model is NULL.
      listed.push_back(tolvex::DocCommand{textOf(STRING_ELT(VECTOR_ELT(command, kName), 0)),
                                          textOf(STRING_ELT(VECTOR_ELT(command, kDescription), 0)),
                                          modelOf(VECTOR_ELT(command, kModel))});
    }
    // The dereference relies on requireModel() having accepted `model` earlier in the call.
    written = tolvex::documentation(*modelOf(model), listed, format);
    return true;
  } catch (...) {
    failure = "out of memory while writing the documentation";
  }
  written.clear();
  return false;
}

}  // namespace

// Checks every argument, then writes, then copies the text into R. The checks come first because
// they may raise R errors, which must not happen while write() has C++ objects on the stack.
SEXP model_documentation(SEXP format, SEXP model, SEXP commands) {
  tolvex::DocFormat chosen;
  if (!isString(format) || !tolvex::docFormatNamed(R_CHAR(STRING_ELT(format, 0)), chosen))
    Rf_error("`format` must be \"man\", \"md\" or \"rd\"");
  requireModel(model);
  requireCommands(commands);
  if (!write(chosen, model, commands)) Rf_error("%s", failure.c_str());
  SEXP text = PROTECT(Rf_mkCharLenCE(written.data(), static_cast<int>(written.size()), CE_NATIVE));
  // Emptied once R has its copy; if making the copy fails, the text stays until a later write()
  // replaces or clears it.
  written.clear();
  SEXP out = Rf_ScalarString(text);
  UNPROTECT(1);
  return out;
}

// The .Call routine behind model_completion_script(): R values in, one
// script out.
//
// R errors unwind with longjmp, which would skip C++ destructors: R values
// are checked before any C++ object exists, the script is built inside a
// function that catches everything, and an error is raised only after it
// has returned, from text in static storage that unwinding never destroys.
#include "rcalls.h"

#include <string>
#include <string_view>

#include "core/completion.h"
#include "model_call.h"

namespace {

std::string generated;
std::string failure;

bool isString(SEXP x) {
  return TYPEOF(x) == STRSXP && XLENGTH(x) == 1 && STRING_ELT(x, 0) != NA_STRING;
}

void requireString(SEXP x, const char *what) {
  if (!isString(x)) Rf_error("`%s` must be a single non-NA string", what);
}

std::string_view textOf(SEXP string) { return R_CHAR(string); }

enum ModelCommand { kModelName, kModelDescription, kModel, kModelCommandLength };

void requireModel(SEXP x, const char *what) {
  if (!modelOf(x)) Rf_error("%s is not a declaration model of this session", what);
}

void requireModelCommands(SEXP commands) {
  if (TYPEOF(commands) != VECSXP) Rf_error("`commands` must be a list");
  for (R_xlen_t i = 0; i < XLENGTH(commands); ++i) {
    SEXP command = VECTOR_ELT(commands, i);
    if (TYPEOF(command) != VECSXP || XLENGTH(command) != kModelCommandLength)
      Rf_error("each command must be a list of name, description and model");
    requireString(VECTOR_ELT(command, kModelName), "name");
    requireString(VECTOR_ELT(command, kModelDescription), "description");
    if (VECTOR_ELT(command, kModel) != R_NilValue)
      requireModel(VECTOR_ELT(command, kModel), "the model of a command");
  }
}

// A command that declares nothing still answers -h and --help.
const tolvex::Model &emptyModel() {
  static const std::shared_ptr<const tolvex::Model> empty =
      tolvex::Model::build(tolvex::DeclarationInput{});
  return *empty;
}

// The models stay alive as arguments of the call; the raw pointers do not
// outlive it.
bool generateFromModels(SEXP shellName, SEXP prog, SEXP top, SEXP commands) noexcept {
  try {
    tolvex::Shell shell;
    if (!tolvex::shellNamed(textOf(STRING_ELT(shellName, 0)), shell))
      throw tolvex::CompletionError("unknown shell '" +
                                    std::string(textOf(STRING_ELT(shellName, 0))) +
                                    "': use bash, zsh or fish");
    tolvex::CompletionModel model;
    model.program = textOf(STRING_ELT(prog, 0));
    model.top = tolvex::scopeOf(*modelOf(top));
    for (R_xlen_t i = 0; i < XLENGTH(commands); ++i) {
      SEXP command = VECTOR_ELT(commands, i);
      SEXP own = VECTOR_ELT(command, kModel);
      model.commands.push_back(tolvex::scopeOf(
          own == R_NilValue ? emptyModel() : *modelOf(own),
          std::string(textOf(STRING_ELT(VECTOR_ELT(command, kModelName), 0))),
          std::string(textOf(STRING_ELT(VECTOR_ELT(command, kModelDescription), 0)))));
    }
    generated = tolvex::completionScript(model, shell);
    return true;
  } catch (const tolvex::CompletionError &error) {
    failure = error.what();
  } catch (...) {
    failure = "out of memory";
  }
  generated.clear();
  return false;
}

SEXP generatedScript(cetype_t encoding) {
  SEXP script = PROTECT(Rf_mkCharLenCE(generated.data(), static_cast<int>(generated.size()),
                                       encoding));
  SEXP result = Rf_ScalarString(script);
  UNPROTECT(1);
  return result;
}

}  // namespace

// The models hold the texts in the session's encoding, as the parser reads
// them: the script is marked so.
SEXP completion_script_model(SEXP shell, SEXP prog, SEXP model, SEXP commands) {
  requireString(shell, "shell");
  requireString(prog, "prog");
  requireModel(model, "`model`");
  requireModelCommands(commands);
  if (!generateFromModels(shell, prog, model, commands)) Rf_error("%s", failure.c_str());
  return generatedScript(CE_NATIVE);
}

// The .Call routines behind completion_script() and model_completion_script():
// R values in, one script out.
//
// R errors unwind with longjmp, which would skip C++ destructors: R values
// are checked before any C++ object exists, the script is built inside a
// function that catches everything, and an error is raised only after it
// has returned, from text in static storage that unwinding never destroys.
#include "rcalls.h"

#include <string>
#include <string_view>
#include <vector>

#include "core/completion.h"
#include "core/spec.h"
#include "model_call.h"

namespace {

// Where each declaration list keeps its parts.
enum Declaration { kRequired, kOptional, kChoices, kDeclarationLength };
enum Command { kName, kDescription, kDeclarations, kCommandLength };

std::string generated;
std::string failure;

bool isString(SEXP x) {
  return TYPEOF(x) == STRSXP && XLENGTH(x) == 1 && STRING_ELT(x, 0) != NA_STRING;
}

void requireString(SEXP x, const char *what) {
  if (!isString(x)) Rf_error("`%s` must be a single non-NA string", what);
}

void requireDeclarations(SEXP x) {
  if (TYPEOF(x) != VECSXP || XLENGTH(x) != kDeclarationLength)
    Rf_error("declarations must be a list of required, optional and choices");
  requireString(VECTOR_ELT(x, kRequired), "required");
  requireString(VECTOR_ELT(x, kOptional), "optional");
  SEXP choices = VECTOR_ELT(x, kChoices);
  SEXP keys = Rf_getAttrib(choices, R_NamesSymbol);
  if (TYPEOF(choices) != VECSXP || (XLENGTH(choices) > 0 && TYPEOF(keys) != STRSXP))
    Rf_error("`choices` must be a named list");
  for (R_xlen_t i = 0; i < XLENGTH(choices); ++i) {
    SEXP values = VECTOR_ELT(choices, i);
    if (STRING_ELT(keys, i) == NA_STRING || TYPEOF(values) != STRSXP)
      Rf_error("`choices` must be a named list of character vectors");
    for (R_xlen_t j = 0; j < XLENGTH(values); ++j)
      if (STRING_ELT(values, j) == NA_STRING) Rf_error("`choices` must not hold NA");
  }
}

void requireCommands(SEXP commands) {
  if (TYPEOF(commands) != VECSXP) Rf_error("`commands` must be a list");
  for (R_xlen_t i = 0; i < XLENGTH(commands); ++i) {
    SEXP command = VECTOR_ELT(commands, i);
    if (TYPEOF(command) != VECSXP || XLENGTH(command) != kCommandLength)
      Rf_error("each command must be a list of name, description and declarations");
    requireString(VECTOR_ELT(command, kName), "name");
    requireString(VECTOR_ELT(command, kDescription), "description");
    requireDeclarations(VECTOR_ELT(command, kDeclarations));
  }
}

std::string_view textOf(SEXP string) { return R_CHAR(string); }

tolvex::ChoiceList choicesOf(SEXP choices) {
  tolvex::ChoiceList list;
  SEXP keys = Rf_getAttrib(choices, R_NamesSymbol);
  for (R_xlen_t i = 0; i < XLENGTH(choices); ++i) {
    SEXP values = VECTOR_ELT(choices, i);
    std::vector<std::string> allowed;
    for (R_xlen_t j = 0; j < XLENGTH(values); ++j)
      allowed.emplace_back(textOf(STRING_ELT(values, j)));
    list.emplace_back(std::string(textOf(STRING_ELT(keys, i))), std::move(allowed));
  }
  return list;
}

tolvex::CompletionScope scopeOf(SEXP declarations, std::string name,
                                std::string description) {
  tolvex::Specification specification;
  std::string_view malformed;
  if (!specification.read(R_CHAR(STRING_ELT(VECTOR_ELT(declarations, kRequired), 0)),
                          R_CHAR(STRING_ELT(VECTOR_ELT(declarations, kOptional), 0)),
                          malformed))
    throw tolvex::CompletionError("invalid argument specification: " + std::string(malformed));
  return tolvex::scopeOf(specification, choicesOf(VECTOR_ELT(declarations, kChoices)),
                         std::move(name), std::move(description));
}

// Reads R values only through accessors that never allocate, so nothing in
// here can longjmp.
bool generate(SEXP shellName, SEXP prog, SEXP top, SEXP commands) noexcept {
  try {
    tolvex::Shell shell;
    if (!tolvex::shellNamed(textOf(STRING_ELT(shellName, 0)), shell))
      throw tolvex::CompletionError("unknown shell '" +
                                    std::string(textOf(STRING_ELT(shellName, 0))) +
                                    "': use bash, zsh or fish");
    tolvex::CompletionModel model;
    model.program = textOf(STRING_ELT(prog, 0));
    model.top = scopeOf(top, {}, {});
    for (R_xlen_t i = 0; i < XLENGTH(commands); ++i) {
      SEXP command = VECTOR_ELT(commands, i);
      model.commands.push_back(scopeOf(VECTOR_ELT(command, kDeclarations),
                                       std::string(textOf(STRING_ELT(VECTOR_ELT(command, kName), 0))),
                                       std::string(textOf(STRING_ELT(VECTOR_ELT(command, kDescription), 0)))));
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

// ---- From declaration models -------------------------------------------------------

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

SEXP completion_script(SEXP shell, SEXP prog, SEXP top, SEXP commands) {
  requireString(shell, "shell");
  requireString(prog, "prog");
  requireDeclarations(top);
  requireCommands(commands);
  if (!generate(shell, prog, top, commands)) Rf_error("%s", failure.c_str());
  return generatedScript(CE_UTF8);
}

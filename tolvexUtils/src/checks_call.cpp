// A declared parse is checked right after the parser accepted it, in one
// call: on a problem the parse is dropped before R hears of it, so that no
// unchecked value ever answers a query. The C++ work runs in noexcept
// helpers that keep what R needs in static storage; R objects are made
// only once they have returned.
#include "checks_call.h"

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "core/checks.h"
#include "core/deprecation.h"
#include "model_call.h"
#include "shared_parser.h"

namespace {

enum class Checked { Passed, Refused, NoParse, NotItsParse, NoMemory };

std::string problemText;


}  // namespace

std::optional<std::string> environmentVariable(const std::string &name) {
  const char *value = std::getenv(name.c_str());
  if (!value) return std::nullopt;
  return std::string(value);
}

namespace {

// The level checked is the one the latest parse read its texts into: the
// only one, or the one it added below a dispatch's.
Checked runChecks(SEXP pointer) noexcept {
  ParseLevel &level = currentLevel();
  if (!level.parser.ready()) return Checked::NoParse;
  try {
    std::shared_ptr<const tolvex::Model> model = sharedModelOf(pointer);
    std::size_t at = level.parser.textsLevel();
    const tolvex::Specification &parsed = level.parser.specificationAt(at);
    if (!tolvex::describesParse(*model, parsed)) {
      level.dropParse();
      return Checked::NotItsParse;
    }
    tolvex::CheckResult result =
        tolvex::checkParse(*model, parsed, level.parser.storeAt(at), environmentVariable);
    if (result.problem) {
      problemText = tolvex::describe(*model, *result.problem);
      level.dropParse();
      return Checked::Refused;
    }
    level.setChecks(at, std::move(model), std::move(result.fromEnvironment));
    return Checked::Passed;
  } catch (...) {
    level.dropParse();
    return Checked::NoMemory;
  }
}

}  // namespace

const std::string *environmentValue(std::size_t level, tolvex::EntryId entry) noexcept {
  const std::vector<std::optional<std::string>> &values = currentLevel().environmentAt(level);
  if (entry >= values.size() || !values[entry]) return nullptr;
  return &*values[entry];
}

// NULL when the parse passes: the level then answers from the model. The
// message of the first problem otherwise, the parse dropped.
SEXP model_check(SEXP pointer) {
  requireModel(pointer);
  switch (runChecks(pointer)) {
    case Checked::Passed:
      return R_NilValue;
    case Checked::Refused:
      return Rf_ScalarString(mkText(problemText));
    case Checked::NoParse:
      Rf_error("no parse is in effect");
    case Checked::NotItsParse:
      Rf_error("`model` does not declare the texts of the latest parse");
    case Checked::NoMemory:
      break;
  }
  Rf_error("out of memory while checking the command line");
}

// What the checked level's model declares of `name`: list(type, flag,
// default, count, multiple), `type` NA for an entry without a type, `default` NULL without
// one. NULL while the level has no model, and for a name it does not
// declare.
SEXP parsed_declared(SEXP name) {
  const ParseLevel &level = currentLevel();
  if (!level.parser.ready() || TYPEOF(name) != STRSXP || XLENGTH(name) < 1 ||
      STRING_ELT(name, 0) == NA_STRING)
    return R_NilValue;
  // Of the parse's levels, the one answering it.
  auto [at, match] = level.locate(R_CHAR(STRING_ELT(name, 0)));
  const tolvex::Model *model = level.modelAt(at);
  if (!model || match.entry == tolvex::kNoEntry || match.entry >= model->entryCount())
    return R_NilValue;
  tolvex::EntryId id = match.entry;
  const tolvex::DeclaredEntry &entry = model->entry(id);
  const char *fields[] = {"type", "flag", "default", "count", "multiple", ""};
  SEXP declared = PROTECT(Rf_mkNamed(VECSXP, fields));
  SET_VECTOR_ELT(declared, 0,
                 entry.typed ? Rf_mkString(tolvex::typeName(entry.type))
                             : Rf_ScalarString(NA_STRING));
  SET_VECTOR_ELT(declared, 1, Rf_ScalarLogical(entry.flag));
  if (entry.defaultValue) SET_VECTOR_ELT(declared, 2, typedDefault(entry));
  SET_VECTOR_ELT(declared, 3, Rf_ScalarLogical(entry.counted));
  SET_VECTOR_ELT(declared, 4, Rf_ScalarLogical(entry.multiple));
  UNPROTECT(1);
  return declared;
}

namespace {

std::vector<std::string> warningTexts;

// False when there is no checked parse of this model to read, or no memory.
bool readDeprecations(SEXP pointer) noexcept {
  const ParseLevel &level = currentLevel();
  const tolvex::Model *model = modelOf(pointer);
  warningTexts.clear();
  std::size_t at = level.parser.textsLevel();
  if (!level.parser.ready() || level.modelAt(at) != model) return false;
  try {
    warningTexts = tolvex::deprecationWarnings(*model, level.parser.storeAt(at));
    return true;
  } catch (...) {
    warningTexts.clear();
    return false;
  }
}

}  // namespace

// The warnings the checked parse owes for deprecated entries given, without
// "Warning: "; character(0) when there are none, or when the latest parse
// is not a checked one of `model`.
SEXP model_deprecations(SEXP pointer) {
  requireModel(pointer);
  readDeprecations(pointer);
  R_xlen_t count = static_cast<R_xlen_t>(warningTexts.size());
  SEXP out = PROTECT(Rf_allocVector(STRSXP, count));
  for (R_xlen_t i = 0; i < count; ++i) SET_STRING_ELT(out, i, mkText(warningTexts[i]));
  warningTexts.clear();
  UNPROTECT(1);
  return out;
}

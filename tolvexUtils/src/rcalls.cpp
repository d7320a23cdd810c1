// R's view of a pair of specification texts, read by the same code that the
// parser uses, so the grammar has one implementation only.
//
// R errors unwind with longjmp, which would skip C++ destructors: the C++
// work happens in helpers that return before any R allocation, and what
// the R values are built from lives in static storage, which unwinding
// never needs to destroy.
#include "rcalls.h"

#include <string>
#include <string_view>

#include "core/spec.h"
#include "core/usage_line.h"

namespace {

enum class Reading { Ok, Malformed, NoMemory };

tolvex::Specification declared;
std::string_view malformedEntry;
std::string generatedLine;

void requireString(SEXP x, const char *what) {
  if (TYPEOF(x) != STRSXP || XLENGTH(x) != 1 || STRING_ELT(x, 0) == NA_STRING)
    Rf_error("`%s` must be a single non-NA string", what);
}

Reading readDeclared(SEXP required, SEXP optional) noexcept {
  try {
    bool ok = declared.read(R_CHAR(STRING_ELT(required, 0)),
                            R_CHAR(STRING_ELT(optional, 0)), malformedEntry);
    return ok ? Reading::Ok : Reading::Malformed;
  } catch (...) {
    return Reading::NoMemory;
  }
}

bool generateLine(const char *prog) noexcept {
  try {
    generatedLine = tolvex::usageLine(declared, prog);
    return true;
  } catch (...) {
    return false;
  }
}

SEXP text(std::string_view view) {
  return Rf_mkCharLenCE(view.data(), static_cast<int>(view.size()), CE_NATIVE);
}

}  // namespace

// NA for malformed texts: the caller then lets the parser report them.
SEXP usage_line(SEXP required, SEXP optional, SEXP prog) {
  requireString(required, "required");
  requireString(optional, "optional");
  requireString(prog, "prog");
  Reading reading = readDeclared(required, optional);
  if (reading == Reading::Malformed) return Rf_ScalarString(NA_STRING);
  if (reading == Reading::NoMemory || !generateLine(R_CHAR(STRING_ELT(prog, 0))))
    Rf_error("out of memory");
  return Rf_ScalarString(text(generatedLine));
}

SEXP declared_entries(SEXP required, SEXP optional) {
  requireString(required, "required");
  requireString(optional, "optional");
  Reading reading = readDeclared(required, optional);
  if (reading == Reading::NoMemory) Rf_error("out of memory");
  if (reading == Reading::Malformed)
    Rf_error("invalid argument specification: %.*s",
             static_cast<int>(malformedEntry.size()), malformedEntry.data());

  R_xlen_t count = static_cast<R_xlen_t>(declared.entryCount());
  const char *fields[] = {"names", "operand", "required", "least", "unbounded", ""};
  SEXP result = PROTECT(Rf_mkNamed(VECSXP, fields));
  SEXP names = SET_VECTOR_ELT(result, 0, Rf_allocVector(STRSXP, count));
  SEXP operand = SET_VECTOR_ELT(result, 1, Rf_allocVector(LGLSXP, count));
  SEXP isRequired = SET_VECTOR_ELT(result, 2, Rf_allocVector(LGLSXP, count));
  SEXP least = SET_VECTOR_ELT(result, 3, Rf_allocVector(INTSXP, count));
  SEXP unbounded = SET_VECTOR_ELT(result, 4, Rf_allocVector(LGLSXP, count));
  for (R_xlen_t i = 0; i < count; ++i) {
    const tolvex::Entry &entry = declared.entry(static_cast<tolvex::EntryId>(i));
    SET_STRING_ELT(names, i, text(tolvex::namesOf(entry)));
    LOGICAL(operand)[i] = entry.operand;
    LOGICAL(isRequired)[i] = entry.required;
    INTEGER(least)[i] = entry.arity.least;
    LOGICAL(unbounded)[i] = entry.arity.unbounded;
  }
  UNPROTECT(1);
  return result;
}

// Whether a run is asked anything through environment variables, told in
// one native call: a script asks on every start, and Sys.getenv() costs
// more per variable than the whole parse of a short command line.
#include "environment_call.h"

#include <cstdlib>

#include "rcalls.h"
#include "shared_parser.h"

namespace {

bool isAscii(const char *text) {
  for (; *text; text++)
    if (static_cast<unsigned char>(*text) >= 0x80) return false;
  return true;
}

}  // namespace

// Any variable set counts, to the empty text too: the caller then takes
// its general path, which tells an empty value from an absent one. A name
// that is not ASCII would need converting, which can fail: declined.
SEXP ask_environment(SEXP names) {
  if (TYPEOF(names) != STRSXP) return R_NilValue;
  R_xlen_t count = XLENGTH(names);
  for (R_xlen_t i = 0; i < count; i++)
    if (STRING_ELT(names, i) != NA_STRING && !isAscii(R_CHAR(STRING_ELT(names, i))))
      return R_NilValue;
  for (R_xlen_t i = 0; i < count; i++) {
    SEXP name = STRING_ELT(names, i);
    if (name != NA_STRING && std::getenv(R_CHAR(name)) != nullptr) return Rf_ScalarLogical(TRUE);
  }
  return Rf_ScalarLogical(FALSE);
}

// The checks and the request in one call, made just before the parse they
// are for: the parse's arguments as ask_texts() takes them, then the
// variables. Anything declined, or a variable set, leaves the parser as it
// was.
SEXP quiet_plain_parse(SEXP args, SEXP required, SEXP optional, SEXP usage, SEXP names) {
  SEXP plain = ask_texts(args, required, optional, usage);
  if (!LOGICAL(plain)[0]) return plain;
  SEXP set = ask_environment(names);
  if (TYPEOF(set) != LGLSXP || LOGICAL(set)[0]) return Rf_ScalarLogical(FALSE);
  setQuietMistakes(true);
  return Rf_ScalarLogical(TRUE);
}

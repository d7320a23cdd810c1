// Whether a run is asked anything through environment variables, told in
// one native call: a script asks on every start, and Sys.getenv() costs
// more per variable than the whole parse of a short command line.
#include "environment_call.h"

#include <cstdlib>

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

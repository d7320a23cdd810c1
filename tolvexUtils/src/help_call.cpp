// The layout is done in noexcept helpers that leave their lines in static
// storage; R objects are made from them only once nothing with a
// destructor is left on the stack.
#include "help_call.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/help_page.h"
#include "model_call.h"

namespace {

std::vector<std::string> &laidOut() {
  static std::vector<std::string> lines;
  return lines;
}

// False when memory ran out.
template <typename Layout>
bool layOut(Layout layout) noexcept {
  try {
    laidOut() = layout();
    return true;
  } catch (...) {
    laidOut().clear();
    return false;
  }
}

long long requireWidth(SEXP width) {
  bool number = (TYPEOF(width) == INTSXP || TYPEOF(width) == REALSXP) && XLENGTH(width) == 1;
  double value = !number                  ? NAN
                 : TYPEOF(width) == INTSXP ? (INTEGER(width)[0] == NA_INTEGER
                                                  ? NAN
                                                  : static_cast<double>(INTEGER(width)[0]))
                                           : REAL(width)[0];
  if (std::isnan(value)) Rf_error("`width` must be a single number of columns");
  // The core takes any width to the nearest of 1 and 1000.
  if (value < 1) return 1;
  if (value > 1000) return 1000;
  return static_cast<long long>(value);
}

// The laid-out lines as a character vector; the storage is emptied first
// where R might not return.
SEXP linesVector(bool made) {
  if (!made) Rf_error("out of memory while laying out the help page");
  std::vector<std::string> &lines = laidOut();
  R_xlen_t count = static_cast<R_xlen_t>(lines.size());
  SEXP out = PROTECT(Rf_allocVector(STRSXP, count));
  for (R_xlen_t i = 0; i < count; ++i) {
    const std::string &line = lines[static_cast<std::size_t>(i)];
    SET_STRING_ELT(out, i, Rf_mkCharLenCE(line.data(), static_cast<int>(line.size()),
                                          CE_NATIVE));
  }
  lines.clear();
  UNPROTECT(1);
  return out;
}

}  // namespace

SEXP model_usage_line(SEXP model) {
  const tolvex::Model &read = requireModel(model);
  return linesVector(layOut([&] { return std::vector<std::string>{usageLineOf(read)}; }));
}

SEXP model_complaint(SEXP model, SEXP width) {
  const tolvex::Model &read = requireModel(model);
  long long columns = requireWidth(width);
  return linesVector(layOut([&] { return complaintLines(read, columns); }));
}

SEXP model_help(SEXP model, SEXP width) {
  const tolvex::Model &read = requireModel(model);
  long long columns = requireWidth(width);
  return linesVector(layOut([&] { return helpPage(read, columns); }));
}

#' Read specification texts from R
#'
#' The same reader that the parser uses, for R code that wants to show or
#' inspect what a script declares.
#'
#' @param required,optional Single strings: the entries a command line must
#'   carry and may carry.
#' @param prog A single string: the program name the usage line starts with.
#'
#' @return `usage_line()`: a single string, `"Usage: PROG"` followed by every
#'   entry in declared order, optional ones in brackets; options by their
#'   aliases joined with `|`, operands in upper case, values as `VALUE`
#'   (`VALUE...` for `+`, `[VALUE...]` for `*`). `NA` when a text is
#'   malformed (the parser then reports it).
#'
#'   `declared_entries()`: a list of equal-length vectors, one element per
#'   entry in declared order: `names` (the aliases as written, e.g.
#'   `"--out|-o"`), `operand`, `required`, `least` (the number of values
#'   an occurrence needs) and `unbounded` (`TRUE` for `+` and `*`).
#'   A malformed text is an error naming the entry.
#' @export
#' @examples
#' usage_line("input --out|-o:1", "-v|--verbose -n:+ rest:*", prog = "tool")
#' str(declared_entries("input --out|-o:1", "-v"))
usage_line <- function(required = "", optional = "", prog = "R") {
  .Call(C_usage_line, required, optional, prog)
}

#' @rdname usage_line
#' @export
declared_entries <- function(required = "", optional = "") {
  .Call(C_declared_entries, required, optional)
}

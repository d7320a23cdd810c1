#' Read specification texts from R
#'
#' The same reader that the parser uses, for R code that wants to show or
#' inspect what a script declares.
#'
#' @param required,optional Single strings: the entries a command line must
#'   carry and may carry.
#' @param prog A single string: the program name the usage line starts with.
#' @param metavar A named character vector: the placeholder shown for an
#'   entry's values instead of `VALUE` (for an operand, instead of its name
#'   in upper case), keyed by any of the entry's names. A name that no entry
#'   has is an error.
#'
#' @return `usage_line()`: a single string, `"Usage: PROG"` followed by every
#'   entry in declared order, optional ones in brackets; options by their
#'   aliases joined with `|`, operands in upper case, values as `VALUE`
#'   (`VALUE...` for `+`, `[VALUE...]` for `*` and `...`, `[=VALUE]` for
#'   `?`). `NA` when a text is malformed (the parser then reports it).
#'
#'   `declared_entries()`: a list of equal-length vectors, one element per
#'   entry in declared order: `names` (the aliases as written, e.g.
#'   `"--out|-o"`), `operand`, `required`, `least` (the number of values
#'   an occurrence needs), `unbounded` (`TRUE` for `+`, `*` and `...`),
#'   `optional_value` (`TRUE` for `?`), `remainder` (`TRUE` for `...`) and
#'   `negatable` (`TRUE` for a `--[no-]word` pair).
#'   A malformed text is an error naming the entry.
#' @export
#' @examples
#' usage_line("input --out|-o:1", "-v|--verbose -n:+ rest:*", prog = "tool")
#' usage_line("src:+ dest", "--[no-]grid --color:? -o:1", prog = "tool",
#'            metavar = c(src = "SOURCE", "-o" = "FILE"))
#' str(declared_entries("input --out|-o:1", "-v"))
usage_line <- function(required = "", optional = "", prog = "R",
                       metavar = character()) {
  .Call(C_call4, "usage_line", required, optional, prog, metavar)
}

#' @rdname usage_line
#' @export
declared_entries <- function(required = "", optional = "") {
  .Call(C_call2, "declared_entries", required, optional)
}

#' The width of the terminal
#'
#' Asks the terminal that standard output writes to how many columns it
#' has, for text laid out to fit it.
#'
#' @return A single integer: the terminal's width in columns, or `NA` when
#'   standard output is not a terminal (a file, a pipe, a captured session)
#'   or the terminal does not tell.
#' @export
#' @examples
#' terminal_width()
terminal_width <- function() {
  .Call(C_call0, "terminal_width")
}

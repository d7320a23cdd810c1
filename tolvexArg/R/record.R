# The record of the latest parse, for the functions that work from it
# afterwards (typed values, arg_list(), help, mistakes): what it was parsed
# against and shown with, and why it failed. Only the functions here write
# it, so that its fields always describe one parse; the one exception, the
# plain parses of arg_try() and arg_init(), write the three texts as
# record_parse() does and leave the rest to it.
parsed <- new.env(parent = emptyenv())

record_parse <- function(required, optional, usage, decl = NULL, page = FALSE) {
  parsed$required <- required
  parsed$optional <- optional
  parsed$usage <- usage
  # Writing NULL costs more than reading it: plain parses follow each other.
  if (!is.null(decl) || !is.null(parsed$decl)) {
    parsed$decl <- decl
    parsed$page <- page
  }
  if (!is.null(parsed$failure)) parsed$failure <- NULL
  if (!is.null(parsed$outer)) parsed$outer <- NULL
  if (!is.null(parsed$listed)) parsed$listed <- NULL
}

# What the checks of declared values found wrong; the parse is dropped.
record_failure <- function(problem) parsed$failure <- problem

# What help would print, kept for help_shown().
hold_help <- function(text) parsed$held_help <- text

# The generated usage line is kept per pair of texts, not per program
# name, so it goes with the name; the declarations are kept with the name
# they were read under.
name_program <- function(prog) {
  parsed$script <- prog
  parsed$usage_required <- NULL
}

# Queries of the latest successful parse: one value, a position, presence,
# every value.

#' Ask about the parsed command line
#'
#' After a successful [arg_init()] or [arg_try()], these functions answer
#' for any declared option or operand, under any of its aliases.
#'
#' @param name A single string: an option as declared, with its dashes
#'   (`"-v"`, `"--out"`), or an operand's name (`"input"`). Queries are
#'   meant to be cheap enough to call in a loop, so `name` is only checked
#'   to be a non-empty character vector: its first element is used, and
#'   `NA` is looked up as the text `"NA"` (which no one declares).
#' @param default What `arg_get()` returns when `name` has no value.
#' @param position A single whole number: which value, counting from 1
#'   across every occurrence of a repeated option.
#'
#' @return `arg_isInit()`: `TRUE` after a parse that returned 0, else `FALSE`.
#'
#'   `arg_get()`: the first value of `name` as a string; `default` (`NA`
#'   unless given) when it has no value (absent, a flag, or not declared). `arg_getPos()`: likewise the
#'   value at `position` (`NA` for a position below 1 or past the last).
#'
#'   `arg_present()`: `TRUE` when the option occurred on the command line,
#'   or the operand received a value.
#'
#'   `arg_values()`: every value of `name` in order, `character(0)` when
#'   there is none.
#'
#'   While no parse has succeeded, `arg_get()`, `arg_getPos()`,
#'   `arg_present()` and `arg_values()` write
#'   `Error: arg_init()/arg_try() has not been called` on the error stream
#'   and return `NULL`.
#' @export
#' @examples
#' arg_try(c("-c", "mpg", "-c", "hp", "--digits=3", "cars.csv"),
#'         required = "files:+",
#'         optional = "-c|--column:1 -d|--digits:1 -v")
#' arg_isInit()
#' arg_get("--digits")
#' arg_getPos("--column", 2)
#' arg_present("-v")
#' arg_values("-c")
#' arg_values("files")
arg_isInit <- function() .Call(C_rarg_isInit)

#' @rdname arg_isInit
#' @export
arg_get <- function(name, default = NA_character_) {
  # Declared names went to the parser in the session's encoding.
  name <- native_texts(name)
  value <- .Call(C_rarg_get, name)
  if (!is.null(value) && is.na(value)) default else value
}

#' @rdname arg_isInit
#' @export
arg_getPos <- function(name, position) {
  # Checked inline, as in arg_try().
  if (!(is.numeric(position) && length(position) == 1L && !is.na(position) &&
        position == trunc(position) && abs(position) <= INT_MAX))
    stop_arg("position", "a single whole number within the integer range", position)
  name <- native_texts(name)
  .Call(C_rarg_getPos, name, position)
}

#' @rdname arg_isInit
#' @export
arg_present <- function(name) {
  name <- native_texts(name)
  .Call(C_rarg_present, name)
}

#' @rdname arg_isInit
#' @export
arg_values <- function(name) {
  name <- native_texts(name)
  first <- .Call(C_rarg_get, name)
  if (is.null(first)) return(NULL)
  if (is.na(first)) return(character())
  values <- first
  repeat {
    value <- .Call(C_rarg_getPos, name, length(values) + 1L)
    if (is.na(value)) return(values)
    values[length(values) + 1L] <- value
  }
}

#' Typed values and the whole result
#'
#' Values converted to numbers, presence as a logical, and every declared
#' entry at once. A value that does not convert is a mistake of the
#' script's user and is handled like the parser's own: an `Error:` line and
#' the usage message on the error stream, then exit status 2 in a script, or
#' an error of class `tolvexArg_usage_error` in an interactive session.
#'
#' @inheritParams arg_isInit
#' @param default What to return when `name` has no value.
#'
#' @return `arg_int()`: the first value of `name` as an integer (a whole
#'   number such as `"42"` or `"-3"`, within R's integer range).
#'   `arg_num()`: the first value as a double (any number R reads, such as
#'   `"2.5"`, `"-1e3"`, `"Inf"`). Both return `default` when there is no
#'   value.
#'
#'   `arg_flag()`: `TRUE` when `name` occurred, else `FALSE`.
#'
#'   `arg_list()`: a named list with one element per declared entry, named
#'   by its longest alias without leading dashes (`--out|-o` gives `out`):
#'   `TRUE`/`FALSE` for a flag, the values as a character vector for any
#'   other entry (`character(0)` when absent).
#'
#'   While no parse has succeeded, they write
#'   `Error: arg_init()/arg_try() has not been called` on the error stream
#'   and return `NULL`.
#' @export
#' @examples
#' arg_try(c("--digits", "3", "-v", "data.csv"),
#'         required = "files:+", optional = "-d|--digits:1 --scale:1 -v")
#' arg_int("--digits")
#' arg_num("--scale", default = 1)
#' arg_flag("-v")
#' str(arg_list())
#'
#' # A value that is no number is the user's mistake: a script exits with
#' # status 2, an interactive session gets an error.
#' arg_try(c("--digits", "abc", "data.csv"),
#'         required = "files:+", optional = "-d|--digits:1")
#' if (interactive()) try(arg_int("--digits"))
arg_int <- function(name, default = NA_integer_) {
  check_default(default)
  typed_value(name, default, "an integer", function(text) {
    if (!grepl("^[+-]?[0-9]+$", text)) return(NA_integer_)
    number <- as.numeric(text)
    if (abs(number) > .Machine$integer.max) NA_integer_ else as.integer(number)
  })
}

#' @rdname arg_int
#' @export
arg_num <- function(name, default = NA_real_) {
  check_default(default)
  typed_value(name, default, "a number", function(text) {
    if (text %in% c("NaN", "+NaN", "-NaN")) return(NaN)
    suppressWarnings(as.numeric(text))
  })
}

#' @rdname arg_int
#' @export
arg_flag <- function(name) arg_present(name)

#' @rdname arg_int
#' @export
arg_list <- function() {
  if (!arg_isInit()) return(not_initialised())
  entries <- declared_entries(parsed$required, parsed$optional)
  aliases <- strsplit(entries$names, "|", fixed = TRUE)
  first <- vapply(aliases, `[[`, "", 1L)
  flag <- !entries$operand & entries$least == 0L & !entries$unbounded
  values <- lapply(seq_along(first), function(i) {
    if (flag[[i]]) arg_present(first[[i]]) else arg_values(first[[i]])
  })
  names(values) <- vapply(aliases, list_name, "")
  values
}

# The longest alias without its dashes; the first declared among equals.
list_name <- function(aliases) {
  bare <- sub("^-+", "", aliases)
  bare[[which.max(nchar(bare, type = "bytes"))]]
}

typed_value <- function(name, default, expected, convert) {
  name <- native_texts(name)
  text <- .Call(C_rarg_get, name)
  if (is.null(text)) return(NULL)
  if (is.na(text)) return(default)
  value <- convert(text)
  if (is.na(value) && !is.nan(value)) {
    # The value was asked for by the first element of `name`.
    name <- name[[1L]]
    kind <- if (isTRUE(startsWith(name, "-"))) "option" else "argument"
    problem <- sprintf("%s '%s' expects %s, not '%s'", kind, name, expected, text)
    cat("Error: ", problem, "\n", sep = "", file = stderr())
    show_usage(parsed$usage)
    user_mistake(problem)
  }
  value
}

# As the parser shows it: on the error stream, with a line feed added.
show_usage <- function(usage) {
  if (is.null(usage) || !nzchar(usage)) return(invisible())
  cat(usage, if (!endsWith(usage, "\n")) "\n", sep = "", file = stderr())
}

# The module writes the guard line and answers NULL while nothing is parsed.
not_initialised <- function() .Call(C_rarg_present, "")

check_default <- function(x) {
  if (!is.atomic(x) || length(x) != 1L)
    stop_arg("default", "a single value", x)
}

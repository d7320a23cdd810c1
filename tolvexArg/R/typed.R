# Values converted to numbers, and every declared entry at once.

#' Typed values and the whole result
#'
#' Values converted to numbers, presence as a logical, and every declared
#' entry at once. A value that does not convert is a mistake of the
#' script's user and is handled like the parser's own: an error of class
#' `tolvexArg_usage_error`, then, unless a handler takes it, an `Error:`
#' line and the usage message on the error stream and exit status 2 in a
#' script (see [arg_init()]).
#'
#' @inheritParams arg_isInit
#' @param default What to return when `name` has no value.
#'
#' @return `arg_int()`: the value of `name` as an integer (a whole
#'   number such as `"42"` or `"-3"`, within R's integer range).
#'   `arg_num()`: the value as a double (any number R reads, such as
#'   `"2.5"`, `"-1e3"`, `"Inf"`). Both take the last occurrence of a
#'   repeated option, as [arg_get()] does, and return `default` when there
#'   is no value: when `default` is not given, the default declared in
#'   [arg_init()] (converted), else `NA`.
#'
#'   `arg_flag()`: `TRUE` when `name` occurred, else `FALSE` (or its
#'   declared default). A `--[no-]word` pair answers by the form given last:
#'   `arg_flag("--word")` is `TRUE` after `--word`, `FALSE` after
#'   `--no-word`, and `arg_flag("--no-word")` the opposite; when neither
#'   was given, the declared default of the pair (`FALSE` when none), and
#'   its opposite for the `--no-` name.
#'
#'   `arg_list()`: after [arg_parse()], the list it returned. Otherwise a
#'   named list with one element per declared entry, named
#'   by its longest alias without leading dashes (`--out|-o` gives `out`,
#'   `--[no-]grid` gives `grid`): `TRUE`/`FALSE` for a flag, as
#'   `arg_flag()` answers, or the count of one declared in `count` (see
#'   [arg_init()]); every value of an option declared in `multiple`; for a
#'   repeated option of fixed arity the values of
#'   its last occurrence (as [arg_get()] takes them), for an option whose
#'   value is optional its last value; the values as [arg_values()] gives
#'   them for any other entry (`character(0)` when absent and nothing is
#'   declared, and when given with no values).
#'
#'   Before any successful parse, each is an error of class
#'   `tolvexArg_not_parsed`; a name that is not declared, an error of class
#'   `tolvexArg_declaration_error`.
#' @order 1
#' @export
#' @examples
#' arg_try(c("--digits", "3", "-v", "data.csv"),
#'         required = "files:+", optional = "-d|--digits:1 --scale:1 -v --[no-]grid")
#' arg_int("--digits")
#' arg_num("--scale", default = 1)
#' arg_flag("-v")
#' arg_flag("--grid")
#' str(arg_list())
#'
#' # A value that is no number is the user's mistake: a script exits with
#' # status 2 unless a handler takes the condition.
#' arg_try(c("--digits", "abc", "data.csv"),
#'         required = "files:+", optional = "-d|--digits:1")
#' tryCatch(arg_int("--digits"), tolvexArg_usage_error = conditionMessage)
arg_int <- function(name, default = NA_integer_) {
  check_default(default)
  typed_value(name, default, missing(default), "integer")
}

#' @rdname arg_int
#' @order 2
#' @export
arg_num <- function(name, default = NA_real_) {
  check_default(default)
  typed_value(name, default, missing(default), "double")
}

#' @rdname arg_int
#' @order 4
#' @export
arg_list <- function() {
  if (!.Call(C_rarg_isInit)) stop_not_parsed()
  # After arg_parse(), the list it returned, under the same names.
  listed <- parsed$listed
  if (!is.null(listed)) return(listed)
  with_global_entries(listed_values(parsed$required, parsed$optional))
}

# The values of the entries of a pair of texts, as arg_list() lists them.
listed_values <- function(required, optional) {
  entries <- declared_entries(required, optional)
  aliases <- lapply(entry_names(entries$names), expand_pair)
  first <- vapply(aliases, `[[`, "", 1L)
  flag <- !entries$operand & entries$least == 0L & !entries$unbounded &
    !entries$optional_value
  # As arg_get() takes them: the last occurrence of a repeated option of
  # fixed arity, the last value of an optional one.
  keep <- ifelse(entries$optional_value, 1L, entries$least)
  fixed <- !entries$operand & !entries$unbounded & !entries$remainder
  values <- lapply(seq_along(first), function(i) {
    declared <- if (!is.null(parsed$decl)) parsed_declared(first[[i]])
    if (isTRUE(declared$count)) return(arg_get(first[[i]]))
    if (flag[[i]]) return(arg_flag(first[[i]]))
    values <- arg_values(first[[i]])
    if (isTRUE(declared$multiple)) return(values)
    if (fixed[[i]] && length(values) > keep[[i]])
      values <- values[seq.int(length(values) - keep[[i]] + 1L, length(values))]
    values
  })
  names(values) <- vapply(entry_names(entries$names), list_name, "")
  values
}

typed_value <- function(name, default, implicit, type) {
  text <- ask_get(name)
  if (is.null(text)) {
    name <- native_texts(name)
    text <- parsed_get(name)
    if (is.null(text)) query_failed(name)
  }
  if (is.na(text)) {
    if (!implicit || is.null(parsed$decl) || arg_present(name)) return(default)
    declared <- parsed_declared(name)$default
    return(if (is.null(declared)) default else as_type(declared[[1L]], type))
  }
  value <- convert_text(text, type)
  if (unconverted(value)) {
    # The value was asked for by the first element of `name`.
    name <- name[[1L]]
    kind <- if (startsWith(name, "-")) "option" else "argument"
    problem <- sprintf("%s '%s' expects %s, not '%s'", kind, name, expects[[type]], text)
    user_mistake(problem, paste0("Error: ", problem, "\n", complaint_text()))
  }
  value
}

check_default <- function(x) {
  if (!is.atomic(x) || length(x) != 1L)
    stop_arg("default", "a single value", x)
}

# What a value of each type must look like, as messages say it.
expects <- c(integer = "an integer", double = "a number", logical = "true or false")

unconverted <- function(x) is.na(x) & !is.nan(x)

# arg_list() of the command's parse, with the entries of the levels above
# before its own (its own entry wins a name both have); the command word and
# its arguments are not entries of the script.
with_global_entries <- function(values) {
  # Listed before any level is chosen to answer.
  force(values)
  above <- levels_above()
  if (!length(above)) return(values)
  # Each level answers for its own entries, whatever the levels below it
  # declare.
  on.exit(parsed_level(NULL))
  for (k in rev(seq_along(above))) {
    parsed_level(k)
    outer <- listed_values(above[[k]]$required, above[[k]]$optional)
    values <- c(outer[setdiff(names(outer), c(reserved_names, names(values)))], values)
  }
  values
}

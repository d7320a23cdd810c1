# Queries of the latest successful parse: one value, a position, presence,
# every value, a flag; and what a query answers when the parse cannot.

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
#'   `arg_get()`: the value of `name` as a string; `default` (`NA` unless
#'   given) when it has no value (absent, a flag); the value of its
#'   environment variable (see `env` in [arg_init()]) when the command line
#'   does not give it. When an option of fixed
#'   arity is repeated, the last occurrence wins (`-o a.png --out=b.png`
#'   gives `"b.png"`), as an alias plus an override expects (the native
#'   routine `rarg_get` answers position 1, `"a.png"`: see
#'   [tolvexArg-package]); for other
#'   entries the first value. An entry with a declared default or type (see
#'   `defaults` in [arg_init()]) gives a value of that type, and its
#'   declared default when absent unless `default` is given.
#'   `arg_getPos()`: the text at `position` (`NA` for a position below 1 or
#'   past the last).
#'
#'   `arg_present()`: `TRUE` when the option occurred on the command line
#'   (either form of a `--[no-]word` pair), or the operand received a value;
#'   a value taken from an environment variable is not on the command line,
#'   so `FALSE` for it.
#'
#'   `arg_values()`: every value of `name` in command-line order,
#'   `character(0)` when there is none; with a declared type, converted to
#'   it, and the declared default when there is none.
#'
#'   `arg_count()`: how often the option occurred (`3` for `-vvv`), or how
#'   many values the operand took.
#'
#'   A query before any successful parse is an error of class
#'   `tolvexArg_not_parsed`; a name that the declarations do not have is an
#'   error of class `tolvexArg_declaration_error`, naming it and the
#'   declared name nearest to it.
#' @export
#' @examples
#' arg_try(c("-c", "mpg", "-c", "hp", "--digits=3", "-vv", "cars.csv"),
#'         required = "files:+",
#'         optional = "-c|--column:1 -d|--digits:1 -v")
#' arg_isInit()
#' arg_get("--digits")
#' arg_get("--column")    # the last one given
#' arg_getPos("--column", 1)
#' arg_present("-v")
#' arg_count("-v")
#' arg_values("-c")
#' arg_values("files")
#' try(arg_get("--colum"))
arg_isInit <- function() .Call(C_rarg_isInit)

#' @rdname arg_isInit
#' @export
arg_get <- function(name, default = NA_character_) {
  # A parse of the two texts alone has nothing to convert: its text, or
  # `default` where it has none.
  if (is.null(parsed$decl)) {
    value <- ask_get(name)
    if (!is.null(value)) return(if (is.na(value)) default else value)
  } else if (missing(default)) {
    # A checked parse answers from its model in one call.
    value <- ask_declared(name)
    if (!is.null(value)) return(value)
  }
  value <- ask_get(name)
  if (is.null(value)) {
    name <- native_texts(name)
    value <- parsed_get(name)
    if (is.null(value)) query_failed(name)
  }
  # A variable's value stands in for the command line's in `value`.
  declared <- if (!is.null(parsed$decl)) parsed_declared(name)
  if (!is.null(declared)) {
    type <- declared$type
    if (isTRUE(declared$count)) {
      count <- arg_count(name)
      if (count > 0L || !missing(default)) return(if (count > 0L) count else default)
      return(if (is.null(declared$default)) 0L else declared$default[[1L]])
    }
    # A flag answers as arg_flag() does when typed, or when its variable
    # gave it a value.
    if (declared$flag) {
      if (!is.na(type) || !is.na(value)) return(arg_flag(name))
    } else if (!is.na(type)) {
      if (!is.na(value)) return(convert_text(value, type))
      # Given with no value is not absent: the declared default is not its answer.
      if (missing(default))
        return(if (arg_present(name)) as_type(NA, type) else absent_value(declared))
    }
  }
  if (is.na(value)) default else value
}

#' @rdname arg_isInit
#' @export
arg_getPos <- function(name, position) {
  value <- ask_at(name, position)
  if (!is.null(value)) return(value)
  if (!(is.numeric(position) && length(position) == 1L && !is.na(position) &&
        position == trunc(position) && abs(position) <= INT_MAX))
    stop_arg("position", "a single whole number within the integer range", position)
  name <- native_texts(name)
  value <- parsed_at(name, position)
  if (is.null(value)) query_failed(name)
  value
}

#' @rdname arg_isInit
#' @export
arg_present <- function(name) {
  count <- ask_count(name)
  if (is.null(count)) {
    name <- native_texts(name)
    count <- parsed_count(name)
  }
  if (is.null(count)) query_failed(name)
  count > 0L
}

#' @rdname arg_isInit
#' @export
arg_values <- function(name) {
  values <- ask_values(name)
  if (is.null(values)) {
    name <- native_texts(name)
    values <- parsed_values(name)
    if (is.null(values)) query_failed(name)
  }
  if (is.null(parsed$decl)) return(values)
  declared <- parsed_declared(name)
  if (is.null(declared) || is.na(declared$type)) return(values)
  if (!length(values) && !is.null(declared$default) && !arg_present(name))
    return(declared$default)
  convert_text(values, declared$type)
}

#' @rdname arg_isInit
#' @export
arg_count <- function(name) {
  count <- ask_count(name)
  if (is.null(count)) {
    name <- native_texts(name)
    count <- parsed_count(name)
  }
  if (is.null(count)) query_failed(name)
  count
}

# A query that the parser could not answer: nothing parsed, or a name that
# the declarations do not have (the query functions' `name` is only checked
# here, after the fast path failed).
query_failed <- function(name) {
  if (!.Call(C_rarg_isInit)) stop_not_parsed()
  if (!is.character(name) || length(name) < 1L)
    stop_arg("name", "a single string", name)
  nearest <- parsed_suggestion(name)
  stop_declaration(paste0("'", name[[1L]], "' is not declared",
                          if (!anyNA(nearest)) paste0(". ", suggestion_text(nearest))))
}

# ---- With declared types and defaults -------------------------------------------

# What a typed entry answers when absent: its declared default's first
# value, else NA of its type.
absent_value <- function(declared) {
  if (is.null(declared$default)) as_type(NA, declared$type) else declared$default[[1L]]
}

as_type <- function(x, type) {
  switch(type, integer = as.integer(x), double = as.double(x),
         logical = as.logical(x), as.character(x))
}

#' @rdname arg_int
#' @order 3
#' @export
arg_flag <- function(name) {
  decl <- parsed$decl
  value <- if (is.null(decl)) ask_flag(name, FALSE) else ask_declared(name, TRUE)
  if (!is.null(value)) return(value)
  name <- native_texts(name)
  # A variable's value, where one stands in for the command line, is the
  # parser's own answer.
  absent <- if (is.null(decl)) FALSE else declared_flag_default(name)
  value <- parsed_flag(name, absent)
  if (is.null(value)) query_failed(name)
  value
}

declared_flag_default <- function(name) {
  default <- parsed_declared(name)$default
  if (is.logical(default) && length(default) == 1L) default else FALSE
}

# Text to a value of a declared type, NA where it does not convert (NaN
# stays a number).
convert_text <- function(text, type) {
  if (type == "character") text else convert_values(text, type)
}

# Argument checks shared by the exported functions. They run before any
# native call so that a rejected call leaves the previous parse untouched.

describe_value <- function(x) {
  if (is.null(x)) return("NULL")
  if (is.factor(x)) return("a factor")
  type <- switch(typeof(x),
    character = "a character vector",
    logical = "a logical vector",
    integer = "an integer vector",
    double = "a double vector",
    complex = "a complex vector",
    list = "a list",
    closure = , builtin = , special = "a function",
    paste("an object of type", typeof(x))
  )
  if (is.atomic(x) && length(x) != 1L) paste(type, "of length", length(x)) else type
}

stop_arg <- function(arg, expected, x) {
  arg_error(sprintf("`%s` must be %s, not %s", arg, expected, describe_value(x)))
}

check_string <- function(x, arg = deparse(substitute(x))) {
  if (!is.character(x) || length(x) != 1L || is.na(x))
    stop_arg(arg, "a single non-NA string", x)
  invisible(x)
}

check_prog <- function(x) {
  if (!is.character(x) || length(x) != 1L || is.na(x) || !nzchar(x))
    stop_arg("prog", "a single non-empty string", x)
  invisible(x)
}

check_args <- function(x) {
  if (!is.character(x))
    stop_arg("args", "a character vector", x)
  if (length(x) > .Machine$integer.max)
    arg_error(paste0("`args` must have at most ", .Machine$integer.max, " elements"))
  invisible(x)
}

# Names the first argument of a parse call that is wrong.
stop_parse_args <- function(args, required, optional, usage) {
  check_args(args)
  check_string(required)
  check_string(optional)
  check_string(usage)
}

# The module copies a text's bytes as they are and hands values back marked
# as the session's own encoding, so texts marked in another encoding (Latin-1
# in a UTF-8 session) go over converted; they then match their other
# spellings and come back valid and equal. Unmarked and "bytes" texts go as
# they are: enc2native() would rewrite bytes that are invalid in the session.
native_texts <- function(x) {
  if (!is.character(x)) return(x)
  marks <- Encoding(x)
  # ASCII texts, the common case, are all unmarked: done in one comparison,
  # since this runs for every parse and query.
  if (all(marks == "unknown")) return(x)
  locale <- l10n_info()
  foreign <- c(if (!locale[["UTF-8"]]) "UTF-8", if (!isTRUE(locale[["Latin-1"]])) "latin1")
  convert <- marks %in% foreign
  if (any(convert)) x[convert] <- enc2native(x[convert])
  x
}

check_switch <- function(x, arg) {
  if (!(is.logical(x) && length(x) == 1L && !is.na(x))) stop_arg(arg, "TRUE or FALSE", x)
}

maybe_string <- function(x, arg, nonempty = FALSE) {
  if (!is.null(x) && !(is.character(x) && length(x) == 1L && !is.na(x) &&
                       (!nonempty || nzchar(x))))
    stop_arg(arg, sprintf("NULL or a single %sstring", if (nonempty) "non-empty " else "non-NA "),
             x)
}

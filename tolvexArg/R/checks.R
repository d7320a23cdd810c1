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
  stop(sprintf("`%s` must be %s, not %s", arg, expected, describe_value(x)),
       call. = FALSE)
}

check_string <- function(x, arg = deparse(substitute(x))) {
  if (!is.character(x) || length(x) != 1L || is.na(x))
    stop_arg(arg, "a single non-NA string", x)
  invisible(x)
}

check_args <- function(x) {
  if (!is.character(x))
    stop_arg("args", "a character vector", x)
  if (length(x) > .Machine$integer.max)
    stop("`args` must have at most ", .Machine$integer.max, " elements",
         call. = FALSE)
  invisible(x)
}

# Names the first argument of a parse call that is wrong.
stop_parse_args <- function(args, required, optional, usage) {
  check_args(args)
  check_string(required)
  check_string(optional)
  check_string(usage)
}

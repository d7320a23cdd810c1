# Small helpers and the parser's constants, used at every level of the
# package.

# The largest count or position the native routines take.
INT_MAX <- .Machine$integer.max

# The parser's statuses.
ARG_OK <- 0L
ARG_HELP <- 1L
ARG_USAGE <- 2L
ARG_BAD_SPEC <- 3L

`%||%` <- function(x, y) if (is.null(x)) y else x

# setNames() without loading stats.
named <- function(x, names) {
  names(x) <- names
  x
}

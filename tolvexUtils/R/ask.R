#' Quick questions for R callers
#'
#' The questions of [parsed_get()] and its siblings, answered in one native
#' call when nothing else is needed, and declined with `NULL` otherwise: a
#' package's R functions ask in loops and tests, and take their own general
#' path (converting texts, explaining what is wrong) only when these
#' decline.
#'
#' @param name A character vector; its first element is looked up as it
#'   is, so a text marked in another encoding than the session's is
#'   declined.
#' @param absent,position As for [parsed_flag()] and [parsed_at()];
#'   `position` must be one whole number within the integer range.
#' @param as_flag For `ask_declared()`: `TRUE` to answer as a flag.
#' @param args,required,optional,usage The arguments of a parse.
#'
#' @return `ask_texts()`: `TRUE` when `args` is a character vector of at
#'   most `.Machine$integer.max` elements and `required`, `optional` and
#'   `usage` (which may also be `NULL`) single non-`NA` strings, none of them
#'   needing conversion to the session's encoding; else `FALSE`.
#'
#'   The others: what [parsed_get()], [parsed_values()], [parsed_count()],
#'   [parsed_flag()] and [parsed_at()] answer, or `NULL` where they decline
#'   (no parse, an undeclared name, a name or argument they do not take).
#'
#'   `ask_declared()`, after a parse that passed [model_check()]: with
#'   `as_flag = TRUE`, what [parsed_flag()] answers with the entry's
#'   declared default (`FALSE` when none) for `absent`; otherwise, for an
#'   entry with a declared type, its value converted to the type, `NA` of
#'   the type when it was given without a value, and when absent its first
#'   declared default (else `NA`); a counted flag (`count` of
#'   [declare_model()]) how often it was given, an integer, or its declared
#'   default when not at all; a flag with a type, or whose variable gave
#'   it a value, as a flag; any other entry as [parsed_get()]. `NULL` while
#'   the parse was not checked against a model, and where the others
#'   decline.
#' @export
#' @examples
#' ask_texts(c("-v", "x"), "in", "-v", NULL)
#' ask_get("--not-declared")
ask_texts <- function(args, required, optional, usage) {
  .Call(C_call4, "ask_texts", args, required, optional, usage)
}

#' @rdname ask_texts
#' @export
ask_get <- function(name) .Call(C_call1, "ask_get", name)

#' @rdname ask_texts
#' @export
ask_values <- function(name) .Call(C_call1, "ask_values", name)

#' @rdname ask_texts
#' @export
ask_count <- function(name) .Call(C_call1, "ask_count", name)

#' @rdname ask_texts
#' @export
ask_flag <- function(name, absent) .Call(C_call2, "ask_flag", name, absent)

#' @rdname ask_texts
#' @export
ask_at <- function(name, position) .Call(C_call2, "ask_at", name, position)

#' @rdname ask_texts
#' @export
ask_declared <- function(name, as_flag = FALSE) .Call(C_call2, "ask_declared", name, as_flag)

#' Whether environment variables are set
#'
#' A question asked on every start of a script (does the environment ask
#' it for something: completion, documentation, a report of where values
#' came from?), answered in one native call rather than one [Sys.getenv()]
#' per variable.
#'
#' `quiet_plain_parse()` asks the next parse to keep its mistakes, as
#' [quiet_mistakes()] does, when its arguments pass [ask_texts()] and none
#' of the variables is set: the start of a parse whose mistakes are printed
#' only once no handler took them, which the environment may ask to do
#' something else instead. The checks and the request are one call, so
#' that nothing can fail between them and the parse they are for.
#'
#' @param names A character vector of variable names in ASCII; `NA`
#'   elements are skipped.
#' @param args,required,optional,usage For `quiet_plain_parse()`: the
#'   arguments of the parse, as [ask_texts()] takes them.
#'
#' @return `ask_environment()`: `TRUE` when any of the variables is set, to
#'   any value, the empty one included; `FALSE` when none is (or `names` is
#'   empty). `NULL` when `names` is not a character vector or a name is not
#'   ASCII.
#'
#'   `quiet_plain_parse()`: `TRUE` when the request was made; `FALSE`,
#'   the parser left as it was, when `ask_texts()` does not pass the
#'   arguments, a variable is set, or `ask_environment()` declines the
#'   names.
#' @export
#' @examples
#' ask_environment(c("HOME", "NO_SUCH_VARIABLE"))
#' ask_environment("NO_SUCH_VARIABLE")
ask_environment <- function(names) .Call(C_call1, "ask_environment", names)

#' @rdname ask_environment
#' @export
quiet_plain_parse <- function(args, required, optional, usage, names) {
  .Call(C_call5, "quiet_plain_parse", args, required, optional, usage, names)
}

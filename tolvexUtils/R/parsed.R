#' The latest parse, from R
#'
#' The parser behind the C routines is one per process: whatever parsed last
#' (a package's native code through `arg_init`, or \pkg{tolvexArg}) is what
#' these functions answer about. They are the building blocks of
#' \pkg{tolvexArg}'s queries and check nothing but what the native code
#' needs.
#'
#' @param name A character vector; its first element is looked up as a
#'   declared name (any alias, either form of a `--[no-]word` pair).
#' @param position A whole number: a 1-based position among the values.
#' @param absent A logical: what `parsed_flag()` answers for an entry that
#'   was not given (its opposite for the `--no-` name of a pair).
#' @param required,optional Single strings: specification texts.
#'
#' @return `parsed_get()`, `parsed_values()`, `parsed_flag()`,
#'   `parsed_count()` and `parsed_at()` return `NULL` while no parse is in
#'   effect or when `name` is not declared. Otherwise:
#'   `parsed_get()` the value as a string, `NA` when there is none; for an
#'   option of fixed arity repeated, the first value of its last occurrence
#'   (last wins), for `?` the last value given, else the first value.
#'   `parsed_values()` every value in order. `parsed_flag()` `TRUE`/`FALSE`:
#'   whether the entry occurred, for a pair whether its last form was the
#'   one named. `parsed_count()` how often an option occurred, or how many
#'   values an operand took. `parsed_at()` the value at `position`, `NA`
#'   when there is none. `parsed_typed_name()` the name the value at
#'   `position` was given by, as the user typed it (`"-i"` of `-vi 3`), `NA`
#'   for an operand's value or when there is none.
#'   After a parse that passed [model_check()], an entry the command line
#'   did not give answers the value its environment variable gave, if any:
#'   `parsed_get()` and `parsed_values()` that text, `parsed_flag()` the
#'   text read as true or false; `parsed_count()` and `parsed_at()` still
#'   tell what the command line gave.
#'
#'   `convert_values()`: the texts as integers (whole numbers within the
#'   integer range), doubles (as [as.numeric()] reads them, without its
#'   warning) or logicals (`TRUE`, `true`, `True`, `T`, `yes`, `1` and the
#'   like for `FALSE`), `NA` where a text does not convert.
#'
#'   `parsed_error()`: the error lines of the latest parse (`""` after
#'   success and help). `parsed_help_topic()`: `"help"` or `"version"` after
#'   a parse that returned 1, else `""`.
#'
#'   `parsed_drop()` ends the current parse as a failed one would, for
#'   checks made on the values after the parser accepted them;
#'   `answer_version_once()` makes the next parse (only that one) answer an
#'   undeclared `--version` like help, and `-V` when neither is declared;
#'   `answer_version_once(FALSE)` takes back a request that no parse has
#'   consumed. Both return `NULL` invisibly.
#'   `quiet_mistakes()` keeps the next parse (only that one) from printing
#'   the error line and usage of a mistake in the command line (help and
#'   malformed specifications still print), for a caller that prints them
#'   itself once it knows no handler took the mistake;
#'   `quiet_mistakes(FALSE)` takes back a request that no parse has
#'   consumed. It returns the previous setting invisibly.
#'
#'   `parsed_continue(levels)` makes the next parse (only that one) go on
#'   below the current one, as a command's own parse goes on below the parse
#'   that read its command word: it keeps the first `levels` levels of the
#'   current parse (a parse of two texts has one; a tool's has one per
#'   command entered, and one more per parse that went on below it) and
#'   reads its own texts and arguments as the level below them. Queries
#'   then answer a name from the deepest level that declares it, and an
#'   option of a level above given after the command word is refused with
#'   a second line, `'--verbose' belongs before the command`. When the
#'   current parse failed, or has fewer levels, the next parse starts anew;
#'   `parsed_continue(0)` takes back a request that no parse has consumed.
#'   It returns `NULL` invisibly. `parsed_level(level)` makes the queries
#'   of this package answer from level `level` alone (1 is the first) until
#'   `parsed_level(NULL)` or the next parse, for a caller that lists one
#'   level's entries by names a level below may declare too; it returns
#'   `NULL` invisibly.
#'
#'   `suggest_name()`: the names declared in `required` and `optional`
#'   nearest to `name`, in declared order: those `name` is a prefix of,
#'   else every one equally few edits away (at most two); `NA` when none is
#'   near, or when more than five are equally near. `parsed_suggestion()`
#'   the same against the latest parse.
#' @export
#' @examples
#' suggest_name("--colum", "", "-c|--column:1 -v")
parsed_get <- function(name) .Call(C_call1, "parsed_get", name)

#' @rdname parsed_get
#' @export
parsed_values <- function(name) .Call(C_call1, "parsed_values", name)

#' @rdname parsed_get
#' @export
parsed_flag <- function(name, absent = FALSE) .Call(C_call2, "parsed_flag", name, absent)

#' @rdname parsed_get
#' @export
parsed_count <- function(name) .Call(C_call1, "parsed_count", name)

#' @rdname parsed_get
#' @param text A character vector, for `convert_values()`.
#' @param type `"integer"`, `"double"` or `"logical"`, for `convert_values()`.
#' @export
convert_values <- function(text, type) .Call(C_call2, "convert_values", text, type)

#' @rdname parsed_get
#' @export
parsed_at <- function(name, position) .Call(C_call2, "parsed_at", name, position)

#' @rdname parsed_get
#' @export
parsed_typed_name <- function(name, position) .Call(C_call2, "parsed_typed_name", name, position)

#' @rdname parsed_get
#' @export
parsed_error <- function() .Call(C_call0, "parsed_error")

#' @rdname parsed_get
#' @export
parsed_help_topic <- function() .Call(C_call0, "parsed_help_topic")

#' @rdname parsed_get
#' @export
parsed_drop <- function() invisible(.Call(C_call0, "parsed_drop"))

#' @rdname parsed_get
#' @param levels A single whole number, for `parsed_continue()`.
#' @export
parsed_continue <- function(levels) invisible(.Call(C_call1, "parsed_continue", levels))

#' @rdname parsed_get
#' @param level `NULL`, or a single whole number, for `parsed_level()`.
#' @export
parsed_level <- function(level = NULL) invisible(.Call(C_call1, "parsed_level", level))

#' @rdname parsed_get
#' @param answer For `answer_version_once()`: `TRUE` to ask, `FALSE` to take
#'   the request back.
#' @export
answer_version_once <- function(answer = TRUE) {
  invisible(.Call(C_call1, "answer_version_once", answer))
}

#' @rdname parsed_get
#' @param quiet For `quiet_mistakes()`: `TRUE` to ask, `FALSE` to take the
#'   request back.
#' @export
quiet_mistakes <- function(quiet = TRUE) invisible(.Call(C_call1, "quiet_mistakes", quiet))

#' @rdname parsed_get
#' @export
suggest_name <- function(name, required = "", optional = "") {
  .Call(C_call3, "suggest_name", name, required, optional)
}

#' @rdname parsed_get
#' @export
parsed_suggestion <- function(name) .Call(C_call1, "parsed_suggestion", name)

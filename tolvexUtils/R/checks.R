#' The checks of a declared parse
#'
#' After a parse has succeeded, `model_check()` checks it against the
#' declarations of a model from [declare_model()], in one native call: each
#' value reads as its entry's type and is among its choices (in declared
#' order), no two entries of an exclusive or `one_of` group were given,
#' each number is within its range, one entry of each `one_of` group was
#' given; then each environment variable of an entry the command line did
#' not give is read (empty is unset) and checked as a command-line value.
#'
#' @param model What [declare_model()] returned, for the texts of the
#'   latest parse.
#' @param name A character vector; its first element is looked up.
#'
#' @return `model_check()`: `NULL` when the parse passes; the parse then
#'   answers from the model: [parsed_get()], [parsed_values()] and
#'   [parsed_flag()] give a variable's value for an entry the command line
#'   did not give, while [parsed_count()] still tells
#'   what the command line gave. Otherwise the message of the first
#'   problem, such as `"option '-n' expects an integer, not 'x'"`, and the
#'   parse is dropped (as it is when the check cannot finish, out of
#'   memory, which is an error).
#'
#'   `parsed_declared()`: what the checked parse's model declares of
#'   `name`: a list of `type` (`"integer"`, `"double"`, `"logical"`,
#'   `"character"`, or `NA` when untyped), `flag`, `default` (a vector
#'   of the entry's type, or `NULL`), `count` (`TRUE` for a flag that
#'   counts how often it is given) and `multiple` (`TRUE` for an option of
#'   one value whose every occurrence is kept); `NULL` when the latest parse was not
#'   checked or does not declare `name`.
#' @export
#' @examples
#' # Nothing checked yet in a fresh session: nothing to answer.
#' parsed_declared("-n")
model_check <- function(model) .Call(C_call1, "model_check", model)

#' @rdname model_check
#' @export
parsed_declared <- function(name) .Call(C_call1, "parsed_declared", name)

#' @rdname model_check
#' @return `model_deprecations()`: one line per entry declared `deprecated`
#'   in `model` that the command line of the checked parse gave, in
#'   declared order and without `Warning: `, such as
#'   `"option '--output' is deprecated: use --out instead"` (the entry named
#'   as typed where the parse kept it); `character(0)` when there is none,
#'   or when the latest parse is not one that `model_check()` passed with
#'   `model`.
#' @export
model_deprecations <- function(model) .Call(C_call1, "model_deprecations", model)

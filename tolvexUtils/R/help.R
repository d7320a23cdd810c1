#' The usage line, complaint and help page of a declaration model
#'
#' Laid out from a model made by [declare_model()]: `model_usage_line()`
#' is the one-line `"Usage: PROG ..."` shown after a mistake when no page
#' is generated; `model_complaint()` is the usage line wrapped at `width`,
#' then `Try 'PROG --help' for more information.`; `model_help()` is the
#' whole page: the wrapped usage line, the description, the arguments (or
#' the commands of a tool with commands), the options with the built-in
#' `-h, --help` and `-V, --version` rows, and the epilog.
#'
#' The usage line shows one piece per entry, never split when wrapped; the
#' members of an exclusive group share one (`[-q | -v]`), and a usage line
#' that would take more than three lines shows `[OPTIONS]` and the
#' operands. Text is measured in terminal columns (wide characters take two,
#' combining marks none; text that is not valid UTF-8 is measured in
#' bytes) and wrapped as [strwrap()] wraps it, paragraphs apart by a blank
#' line each on its own.
#'
#' @param model What [declare_model()] returned.
#' @param width A single number: the page's width in columns, taken as 1
#'   when smaller and as 1000 when larger.
#' @return A character vector: a single string for `model_usage_line()`,
#'   the lines otherwise.
#' @export
#' @examples
#' model <- declare_model("file", "-q -v -n|--count:1", prog = "tool",
#'                        help = c("--count" = "how many"),
#'                        defaults = list("-n" = 3L), exclusive = list(c("-q", "-v")))
#' model_usage_line(model)
#' model_complaint(model, 30)
#' writeLines(model_help(model, 60))
model_help <- function(model, width = 80L) .Call(C_call2, "model_help", model, width)

#' @rdname model_help
#' @export
model_complaint <- function(model, width = 80L) .Call(C_call2, "model_complaint", model, width)

#' @rdname model_help
#' @export
model_usage_line <- function(model) .Call(C_call1, "model_usage_line", model)

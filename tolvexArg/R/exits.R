# How a parse ends for a mistake or a help request: the condition is
# signalled first, printed only when no handler took it, and then a
# script ends.

# A mistake of the script's user: every handler sees it first, and only
# when none takes it is `report` (the Error line, the usage and the Try
# line) printed on the error stream, since a script that catches the
# mistake reports it in its own way. Then a script exits with status 2;
# an interactive session returns to the prompt as after an error, which
# the report has already shown.
user_mistake <- function(message, report = "") {
  signal_first(usage_error(message))
  cat(report, file = stderr())
  if (interactive_session()) invokeRestart("abort")
  end_script(2L)
}

# Help or version asked for: the page (or the version line) the parse
# held is printed once no handler took the condition, then a script exits
# with status 0; an interactive session returns.
help_shown <- function(topic) {
  text <- parsed$held_help
  parsed$held_help <- NULL
  if (is.null(text)) text <- ""
  signal_first(help_request(topic, text))
  cat(text)
  if (!interactive_session()) end_script(0L)
  invisible(FALSE)
}

#' Stop with a mistake of the script's user
#'
#' For the checks a script makes itself after the parse (a file that does
#' not exist, two values that do not go together): `arg_stop()` reports
#' the mistake as the parser reports its own. It signals an error of class
#' `tolvexArg_usage_error` (field `status` 2), so that handlers see it
#' first; when none takes it, it writes `Error: MESSAGE` and the latest
#' parse's usage message to the error stream (with a generated help page,
#' the usage line and `Try 'PROG --help' for more information.`), and a
#' script quits with status 2.
#'
#' @param message A single string: what is wrong, without `Error: `.
#' @return Does not return.
#' @export
#' @examples
#' arg_try("0", required = "count", type = c(count = "integer"))
#' if (arg_get("count") < 1L)
#'   tryCatch(arg_stop("argument 'count' must be at least 1"),
#'            tolvexArg_usage_error = conditionMessage)
arg_stop <- function(message) {
  check_string(message)
  user_mistake(message, paste0("Error: ", message, "\n", complaint_text()))
}

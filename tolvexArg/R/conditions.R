# The conditions scripts can catch: their user's mistakes, help and version
# requests, and the script's own mistakes in what it declares or asks.

usage_error <- function(message, status = ARG_USAGE) {
  structure(
    class = c("tolvexArg_usage_error", "error", "condition"),
    list(message = message, call = NULL, status = status)
  )
}

help_request <- function(topic, text = "") {
  structure(
    class = c("tolvexArg_help", "condition"),
    list(message = if (topic == "version") "version shown" else "help shown",
         call = NULL, status = ARG_HELP, topic = topic, text = text)
  )
}

# Signals the condition inside a restart that arg_run() invokes when the
# tool's own handlers left the condition alone: the condition is then shown
# and ends the tool as in a script, and goes no further out.
signal_first <- function(condition) {
  withRestarts(signalCondition(condition), tolvexArg_unhandled = function() NULL)
}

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

# What help would print, kept for help_shown().
hold_help <- function(text) parsed$held_help <- text

# A usage message as the parser prints it for help: with a line feed added,
# nothing when empty.
usage_text <- function(usage) {
  if (is.null(usage) || !nzchar(usage)) return("")
  paste0(usage, if (!endsWith(usage, "\n")) "\n")
}

stop_declaration <- function(message) {
  stop(structure(
    class = c("tolvexArg_declaration_error", "error", "condition"),
    list(message = message, call = NULL)
  ))
}

stop_not_parsed <- function() {
  stop(structure(
    class = c("tolvexArg_not_parsed", "error", "condition"),
    list(message = "arg_init()/arg_try() has not been called", call = NULL)
  ))
}

# A query that the parser could not answer: nothing parsed, or a name that
# the declarations do not have (the query functions' `name` is only checked
# here, after the fast path failed).
query_failed <- function(name) {
  # After a command's own parse, the global options still answer.
  if (global_level_declares(name)) answer_from_global_level(sys.function(-1L), parent.frame())
  if (!.Call(C_rarg_isInit)) stop_not_parsed()
  if (!is.character(name) || length(name) < 1L)
    stop_arg("name", "a single string", name)
  nearest <- parsed_suggestion(name)
  stop_declaration(paste0("'", name[[1L]], "' is not declared",
                          if (!anyNA(nearest)) paste0(". ", suggestion_text(nearest))))
}

# As the parser words it: "Did you mean 'a', 'b' or 'c'?".
suggestion_text <- function(names) {
  quoted <- paste0("'", names, "'")
  last <- length(quoted)
  listed <- if (last == 1L) quoted else
    paste(paste(quoted[-last], collapse = ", "), "or", quoted[[last]])
  paste0("Did you mean ", listed, "?")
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

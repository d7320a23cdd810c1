# The conditions scripts can catch: their user's mistakes, help and version
# requests, and the script's own mistakes in what it declares, asks or
# passes. Only made and raised here: what is printed with them, and how a
# script ends after them, is up to their callers.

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

# Bad arguments raise errors of one class, which the native routines use
# too, so that callers can tell them from other errors without reading the
# wording.
arg_error <- function(message) {
  stop(structure(
    class = c("tolvexArg_arg_error", "error", "condition"),
    list(message = message, call = NULL)
  ))
}

stop_check <- function(message, parent = NULL) {
  stop(structure(
    class = c("tolvexArg_check_error", "tolvexArg_declaration_error", "error", "condition"),
    list(message = message, call = NULL, parent = parent)
  ))
}

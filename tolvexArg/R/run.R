# A tool's whole command line run inside the current R session, for tests:
# its exit status and both output streams, as a user in a shell sees them,
# without a process of its own.

#' Run a tool in this session, as a test sees it
#'
#' `arg_run()` runs an R script as `Rscript script args...` would, inside
#' the current session, and returns its exit status, standard output and
#' error stream instead of printing anything. It is meant for tests of a
#' tool (testthat's `expect_snapshot()` included): help pages, mistakes in
#' the command line and the tool's own checks give the status, the lines
#' and the conditions a user would meet, with no subprocess to start.
#'
#' The script is evaluated expression by expression in a new environment
#' whose parent is the global environment, printing visible values as
#' `Rscript` does. Within it [arg_args()] is `args`, the program's name is
#' the script's file name, `commandArgs()` answers as under `Rscript`,
#' `interactive()` is `FALSE`, and `quit()` and `q()` end the tool, not the
#' session: their status is the tool's. A mistake in the command line, help
#' and `--version` end it with 2, 0 and 0, as in a script; they are still
#' signalled first, so the tool's own handlers see them, and none reaches
#' the code that called `arg_run()`. An error that the tool does not catch
#' writes `Error: ...` (or `Error in CALL : ...`) and `Execution halted`
#' to its error stream and ends it with status 1; warnings and messages go
#' to its error stream.
#'
#' It runs in-process: packages the tool attaches, options it sets and
#' other changes it makes to the session stay, and the latest parse
#' afterwards is the tool's. Code that calls `base::quit()` explicitly, or
#' quits from another package, still ends the session.
#'
#' @param script A single string: the path of the R script.
#' @param args A character vector: the tool's arguments.
#' @param env A named character vector of environment variables set while
#'   the tool runs (`NA` unsets one), put back as they were afterwards,
#'   such as `c(TOOL_TOKEN = "x", COLUMNS = "80")`. `NULL` for none.
#'
#' @return A list: `status`, the exit status as an integer (`0` when the
#'   script ran to its end); `stdout` and `stderr`, the lines written to
#'   standard output and to the error stream, each a character vector. Help
#'   pages are laid out at the width in `COLUMNS`, else 80 columns.
#' @export
#' @examples
#' tool <- tempfile(fileext = ".R")
#' writeLines(c(
#'   "library(tolvexArg)",
#'   "opt <- arg_parse(arg_option('-n|--lines:1', 'how many', default = 10L))",
#'   "cat('lines:', opt$lines, '\\n')"), tool)
#' arg_run(tool, c("-n", "3"))
#' arg_run(tool, "--lines=x")
#' arg_run(tool, "--help")$stdout
arg_run <- function(script, args = character(), env = NULL) {
  check_string(script)
  check_args(args)
  if (!file.exists(script) || dir.exists(script))
    arg_error(sprintf("`script` must be the path of an R script, not '%s'", script))
  if (!is.null(env) && !(is.character(env) && !is.object(env) && !is.null(names(env)) &&
                         !anyNA(names(env)) && all(nzchar(names(env)))))
    stop_arg("env", "NULL or a named character vector", env)

  restore_env <- set_env(env)
  on.exit(restore_env())
  # The tool is a program of its own: it neither sees the caller's
  # commands nor leaves its own to the caller.
  outer <- as.list(invocation)[c("args", "prog")]
  forget_command()
  invocation$args <- as.character(args)
  invocation$prog <- basename(script)
  name_program(NULL)
  on.exit({
    forget_command()
    invocation$args <- outer$args
    invocation$prog <- outer$prog
    name_program(NULL)
  }, add = TRUE)
  parsed$deferred <- NULL
  parsed$held_help <- NULL

  streams <- capture_streams()
  on.exit(streams$stop(), add = TRUE)
  status <- run_script(script, args)
  streams$stop()
  list(status = status, stdout = streams$stdout(), stderr = streams$stderr())
}

# Evaluates the script as Rscript would, under the handlers that stand for
# R's top level, and returns its exit status.
run_script <- function(script, args) {
  withRestarts(
    withCallingHandlers({
      # A script that does not parse is R's error before it starts.
      exprs <- tryCatch(parse(script, keep.source = FALSE), error = function(e) {
        cat("Error: ", conditionMessage(e), "\nExecution halted\n", sep = "", file = stderr())
        invokeRestart("tolvexArg_exit", 1L)
      })
      envir <- new.env(parent = script_shims(script, args))
      for (expr in exprs) top_level(expr, envir)
      0L
    },
    # Left alone by the tool's own handlers: shown and ended as in a
    # script, and kept from the caller's handlers.
    tolvexArg_usage_error = unhandled,
    tolvexArg_help = unhandled,
    error = function(e) {
      cat(error_text(e), "Execution halted\n", sep = "", file = stderr())
      invokeRestart("tolvexArg_exit", 1L)
    },
    warning = function(w) {
      cat("Warning message:\n", warning_text(w), "\n", sep = "", file = stderr())
      invokeRestart("muffleWarning")
    },
    message = function(m) {
      cat(conditionMessage(m), sep = "", file = stderr())
      invokeRestart("muffleMessage")
    }),
    tolvexArg_exit = function(status) status)
}

unhandled <- function(condition) {
  restart <- findRestart("tolvexArg_unhandled")
  if (!is.null(restart)) invokeRestart(restart)
}

# One expression at R's top level: its value printed when visible.
top_level <- function(expr, envir) {
  result <- withVisible(eval(expr, envir))
  if (result$visible) print(result$value)
  invisible()
}

# What the tool sees of R itself where a script differs from a session.
script_shims <- function(script, args) {
  shims <- new.env(parent = globalenv())
  ends <- function(save = "default", status = 0, runLast = TRUE) {
    invokeRestart("tolvexArg_exit", as.integer(status))
  }
  shims$quit <- ends
  shims$q <- ends
  shims$interactive <- function() FALSE
  shims$commandArgs <- function(trailingOnly = FALSE) {
    if (trailingOnly) return(args)
    c(file.path(R.home("bin"), "exec", "R"), "--no-echo", "--no-restore",
      paste0("--file=", script), if (length(args)) c("--args", args))
  }
  shims
}

# As R prints an error it ends a script with; a call made at the script's
# top level is not shown, as R does not show it.
error_text <- function(e) {
  call <- conditionCall(e)
  message <- conditionMessage(e)
  if (is.null(call) || identical(call, quote(eval(expr, envir))))
    return(paste0("Error: ", message, "\n"))
  paste0("Error in ", deparse(call, nlines = 1L)[[1L]], " : ", message, "\n")
}

warning_text <- function(w) {
  call <- conditionCall(w)
  if (is.null(call) || identical(call, quote(eval(expr, envir)))) return(conditionMessage(w))
  paste0("In ", deparse(call, nlines = 1L)[[1L]], " : ", conditionMessage(w))
}

# Standard output and the error stream diverted into text until stop(),
# which puts back the sinks that were there before, whatever the tool did
# with its own, and may be called again.
capture_streams <- function() {
  out_lines <- err_lines <- NULL
  out <- textConnection("out_lines", "w", local = TRUE)
  err <- textConnection("err_lines", "w", local = TRUE)
  outputs <- sink.number()
  messages <- sink.number(type = "message")
  sink(out)
  sink(err, type = "message")
  stopped <- FALSE
  list(
    stop = function() {
      if (stopped) return(invisible())
      stopped <<- TRUE
      while (sink.number() > outputs) sink()
      if (messages == 2L) sink(type = "message")
      else tryCatch(sink(getConnection(messages), type = "message"),
                    error = function(e) sink(type = "message"))
      close(out)
      close(err)
    },
    stdout = function() if (is.null(out_lines)) character() else out_lines,
    stderr = function() if (is.null(err_lines)) character() else err_lines
  )
}

# Sets the variables (NA unsets one) and returns what puts them back.
set_env <- function(env) {
  if (!length(env)) return(function() invisible())
  names <- names(env)
  old <- Sys.getenv(names, unset = NA, names = TRUE)
  apply_env <- function(values) {
    unset <- is.na(values)
    if (any(unset)) Sys.unsetenv(names[unset])
    if (any(!unset)) do.call(Sys.setenv, as.list(values[!unset]))
  }
  apply_env(named(as.character(env), names))
  function() apply_env(named(old, names))
}

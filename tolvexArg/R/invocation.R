# How the script was started: its arguments and its name, whether `Rscript`,
# littler's `r` or arg_run() runs it, and how it ends.

# arg_run() puts the tool's arguments and name here for the time it runs.
invocation <- new.env(parent = emptyenv())

#' The script's arguments
#'
#' `arg_args()` is what [arg_parse()], [arg_init()], [arg_try()] and
#' [arg_command()] parse when they are given no `args`: the arguments after
#' the script's name, however it was started. Under `Rscript tool.R ...`
#' they are `commandArgs(trailingOnly = TRUE)`; under littler
#' (\code{r tool.R ...}, or a script whose first line is `#!/usr/bin/env r`),
#' which gives R no trailing arguments, they are littler's `argv`; inside
#' [arg_run()], the arguments it was given. The program's name shown in the
#' usage line and the help page comes from the same place: the script's
#' file name under `Rscript` and littler, `R` (\code{r} under littler) for code
#' given with `-e`.
#'
#' @return A character vector, empty when there are none.
#' @export
#' @examples
#' arg_args()
arg_args <- function() {
  run <- invocation$args
  if (!is.null(run)) return(run)
  if (under_littler()) return(littler_argv())
  commandArgs(trailingOnly = TRUE)
}

# littler names itself as R's program and keeps the script's arguments in
# the global `argv` (NULL when there are none). Asked once: neither changes
# while R runs.
under_littler <- function() {
  littler <- invocation$littler
  if (is.null(littler)) {
    littler <- identical(commandArgs()[1L], "littler")
    invocation$littler <- littler
  }
  littler
}

littler_argv <- function() {
  argv <- get0("argv", envir = globalenv(), inherits = FALSE)
  if (is.character(argv)) argv else character(0)
}

# The script's file name: arg_run()'s, else the one Rscript was given with
# --file= (or the command whose launcher ran it), else the one littler
# sources; R (or r) when code came with -e.
script_name <- function() {
  prog <- invocation$prog
  if (!is.null(prog)) return(prog)
  if (under_littler()) return(littler_script())
  file <- grep("^--file=", commandArgs(trailingOnly = FALSE), value = TRUE)
  if (!length(file)) return("R")
  # Rscript hands R a space in the path as "~+~".
  path <- gsub("~+~", " ", sub("^--file=", "", file[[1L]]), fixed = TRUE)
  launched_as(path) %||% basename(path)
}

# A launcher of install_tools() names its command and the script it runs.
# The variables pass on to whatever the tool starts, so they name only the
# script with exactly that path.
prog_variable <- "TOLVEXARG_PROG"
prog_file_variable <- "TOLVEXARG_PROG_FILE"

launched_as <- function(path) {
  prog <- Sys.getenv(prog_variable)
  if (nzchar(prog) && identical(Sys.getenv(prog_file_variable), path)) prog
}

# littler runs a script file by calling source() on it at the top level,
# so the outermost frame names the file.
littler_script <- function() {
  if (sys.nframe() >= 1L && identical(sys.function(1L), base::source)) {
    file <- sys.call(1L)[[2L]]
    if (is.character(file) && length(file) == 1L && !is.na(file) && nzchar(file))
      return(basename(file))
  }
  "r"
}

# A script ends here after help, a mistake or a completion script: R quits
# with the status, unless arg_run() runs the script, which takes the status
# instead and the session goes on.
end_script <- function(status) {
  if (!is.null(findRestart("tolvexArg_exit"))) invokeRestart("tolvexArg_exit", status)
  quit(save = "no", status = status)
}

# At a console, help returns and a mistake goes back to the prompt; a tool
# run by arg_run() behaves as a script wherever arg_run() is called.
interactive_session <- function() {
  interactive() && is.null(findRestart("tolvexArg_exit"))
}

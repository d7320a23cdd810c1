# The largest count or position the native routines take.
INT_MAX <- .Machine$integer.max

# The parser's statuses.
ARG_OK <- 0L
ARG_HELP <- 1L
ARG_USAGE <- 2L
ARG_BAD_SPEC <- 3L

#' Parse the command line
#'
#' `arg_init()` parses a script's command line against two specification
#' texts and handles help and mistakes the way command-line tools do;
#' `arg_try()` parses and only reports what happened.
#'
#' @param args The arguments to parse, a character vector. By default the
#'   script's trailing arguments (`commandArgs(trailingOnly = TRUE)`).
#'   `NA` elements are parsed as the text `"NA"`.
#' @param required A single string: the entries the command line must carry,
#'   separated by white space (see [tolvexArg-package] for the syntax).
#' @param optional A single string: the entries the command line may carry.
#' @param usage A single string: the usage message shown after `-h`/`--help`
#'   (on standard output) and after a command-line error (on the error
#'   stream). An empty string shows nothing. `NULL` (the default) generates
#'   a usage line from `required` and `optional`, such as
#'   `Usage: tool.R --out|-o VALUE [-v|--verbose] FILES...`, naming the
#'   script by its file name (`R` when there is none).
#'
#' @return `arg_try()` returns the parser's status as an integer:
#'   `0` the command line matches, `1` help was asked for and the usage shown,
#'   `2` the command line does not match (an `Error:` line and the usage were
#'   written to the error stream), `3` a specification text is malformed,
#'   `4` out of memory. It never exits.
#'
#'   `arg_init()` returns `invisible(TRUE)` when the command line matches.
#'   After help it quits R with status 0 in a non-interactive session
#'   (a script) and returns `invisible(FALSE)` interactively. After a
#'   command-line error it quits with status 2 in a script and raises an
#'   error of class `tolvexArg_usage_error` interactively. A malformed
#'   specification text or lack of memory is the script's fault, not its
#'   user's: it always raises an error.
#'
#'   After any parse that does not return 0, the previous parse is gone:
#'   [arg_isInit()] is `FALSE` until the next successful one.
#' @export
#' @examples
#' arg_try(c("-v", "--out", "x.csv", "data.csv"),
#'         required = "input --out|-o:1", optional = "-v|--verbose")
#' arg_get("--out")
#'
#' # A mistake: status 2, the error line and the usage on the error stream.
#' arg_try("--bogus", optional = "-v", usage = "Usage: tool [-v]")
arg_try <- function(args = commandArgs(trailingOnly = TRUE), required = "",
                    optional = "", usage = NULL) {
  # Checked inline: scripts and tests parse in loops, and a closure call
  # costs about as much as the parse itself.
  if (!(is.character(args) && length(args) <= INT_MAX &&
        is.character(required) && length(required) == 1L && !is.na(required) &&
        is.character(optional) && length(optional) == 1L && !is.na(optional) &&
        (is.null(usage) || (is.character(usage) && length(usage) == 1L && !is.na(usage)))))
    stop_parse_args(args, required, optional, usage)
  # In the session's encoding, as the module hands values back.
  args <- native_texts(args)
  required <- native_texts(required)
  optional <- native_texts(optional)
  if (is.null(usage)) {
    usage <- if (identical(parsed$usage_required, required) &&
                 identical(parsed$usage_optional, optional))
      parsed$generated
    else
      generated_usage(required, optional)
  } else {
    usage <- native_texts(usage)
  }
  status <- .Call(C_rarg_parse, length(args), args, required, optional, usage)
  parsed$required <- required
  parsed$optional <- optional
  parsed$usage <- usage
  status
}

# What the latest parse declared and showed, for the functions that work
# from it after the parse (typed values, arg_list()).
parsed <- new.env(parent = emptyenv())

# Scripts parse the same declarations again and again in loops and tests:
# the line is made once per pair of texts (arg_try() keeps the last one),
# the script's name once per session.
generated_usage <- function(required, optional) {
  if (is.null(parsed$script)) parsed$script <- script_name()
  line <- usage_line(required, optional, parsed$script)
  # Malformed texts have no usage line; the parser reports them.
  parsed$generated <- if (is.na(line)) "" else line
  parsed$usage_required <- required
  parsed$usage_optional <- optional
  parsed$generated
}

script_name <- function() {
  file <- grep("^--file=", commandArgs(trailingOnly = FALSE), value = TRUE)
  if (length(file)) basename(sub("^--file=", "", file[[1L]])) else "R"
}

#' @rdname arg_try
#' @export
#' @examples
#'
#' # In a script, arg_init() exits after help or a mistake; interactively it
#' # returns FALSE after help and signals an error after a mistake.
#' if (interactive()) {
#'   arg_init(c("-n", "3"), optional = "-n:1")
#' }
arg_init <- function(args = commandArgs(trailingOnly = TRUE), required = "",
                     optional = "", usage = NULL) {
  status <- arg_try(args, required, optional, usage)
  if (status == ARG_OK) return(invisible(TRUE))
  if (status == ARG_HELP) {
    if (!interactive()) quit(save = "no", status = 0L)
    return(invisible(FALSE))
  }
  if (status == ARG_USAGE)
    user_mistake("the command line does not match the declared arguments")
  if (status == ARG_BAD_SPEC)
    stop("invalid argument specification (see the message above)", call. = FALSE)
  stop("out of memory while parsing the command line", call. = FALSE)
}

# A mistake of the script's user, once reported on the error stream: a
# script exits with status 2, an interactive session gets a classed error.
user_mistake <- function(message) {
  if (!interactive()) quit(save = "no", status = 2L)
  stop(structure(
    class = c("tolvexArg_usage_error", "error", "condition"),
    list(message = message, call = NULL)
  ))
}

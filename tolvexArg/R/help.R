# What a parse shows: the help page generated from the declarations, the
# usage message, and the short complaint shown with a command-line error
# instead of the whole page.

#' Show the help page
#'
#' `arg_help()` prints the help page of the latest parse on standard output,
#' as `--help` shows it: the generated page when that parse declared one,
#' else its usage message (the script's own text, or the generated usage
#' line). A script can show it on its own terms, after a check of its own
#' for instance.
#'
#' @return What was printed, invisibly: the lines of the page, or the usage
#'   message. Before any parse, an error of class
#'   `tolvexArg_not_parsed`.
#' @export
#' @examples
#' arg_try(c("--digits", "3"), optional = "-d|--digits:1 -q|--quiet -v|--verbose",
#'         help = c("--digits" = "significant digits", "--quiet" = "print less"),
#'         defaults = list("--digits" = 4L), exclusive = list(c("--quiet", "--verbose")),
#'         prog = "tool", epilog = "Report bugs to the author.")
#' arg_help()
arg_help <- function() {
  usage <- parsed$usage
  if (is.null(usage)) stop_not_parsed()
  decl <- parsed$decl
  if (is.null(decl) || !isTRUE(parsed$page)) {
    show_usage(usage, stdout())
    return(invisible(usage))
  }
  page <- help_page(decl)
  cat(page, sep = "\n")
  invisible(page)
}

script_prog <- function() {
  if (is.null(parsed$script)) parsed$script <- script_name()
  parsed$script
}

# The terminal's own width when standard output is one (and not diverted
# by sink() or capture.output()), else COLUMNS as shells export it, else
# 80; no page is wider than a thousand columns, so that the arithmetic of
# the layout stays in range.
help_width <- function() {
  width <- terminal_columns()
  if (is.na(width) || width < 1L) width <- suppressWarnings(as.integer(Sys.getenv("COLUMNS")))
  if (is.na(width) || width < 1L) 80L else min(width, 1000L)
}

terminal_columns <- function() {
  if (sink.number() > 0L) return(NA_integer_)
  terminal_width()
}

# Laid out by the model at the width chosen here.
complaint <- function(decl) model_complaint(decl$model, help_width())

help_page <- function(decl, width = help_width()) model_help(decl$model, width)

# A usage message as the parser prints it for help: with a line feed added,
# nothing when empty.
usage_text <- function(usage) {
  if (is.null(usage) || !nzchar(usage)) return("")
  paste0(usage, if (!endsWith(usage, "\n")) "\n")
}

# As the parser words it: "Did you mean 'a', 'b' or 'c'?".
suggestion_text <- function(names) {
  quoted <- paste0("'", names, "'")
  last <- length(quoted)
  listed <- if (last == 1L) quoted else
    paste(paste(quoted[-last], collapse = ", "), "or", quoted[[last]])
  paste0("Did you mean ", listed, "?")
}

# What the parser shows after an error line: the script's usage message,
# or the generated usage line and the Try line.
complaint_text <- function() {
  decl <- parsed$decl
  if (!is.null(decl) && isTRUE(parsed$page))
    return(paste0(complaint(decl), "\n", collapse = ""))
  usage <- parsed$usage
  if (is.null(usage) || !nzchar(usage)) return("")
  paste0(usage, if (!endsWith(usage, "\n")) "\n")
}

# As the parser shows it: with a line feed added, on the error stream
# unless help was asked for.
show_usage <- function(usage, file = stderr()) {
  if (is.null(usage) || !nzchar(usage)) return(invisible())
  cat(usage, if (!endsWith(usage, "\n")) "\n", sep = "", file = file)
}

#!/usr/bin/env Rscript
# colstats: summarises the numeric columns of CSV files.
#
#   Rscript examples/colstats.R --help

library(tolvexArg)

arg_init(
  required = "files:+",
  optional = "-c|--column:1 -d|--digits:1 -v|--verbose",
  help = c(
    files = "CSV files to summarise",
    "--column" = "only this column (repeat for more)",
    "--digits" = "significant digits shown, from 1 to 15",
    "--verbose" = "also report the size of each file"
  ),
  defaults = list("--digits" = 4L),
  metavar = c(files = "FILE", "--column" = "NAME", "--digits" = "N"),
  description = paste(
    "Summarises the numeric columns of each CSV FILE: count of values,",
    "missing values, mean, standard deviation, minimum and maximum."
  ),
  version = "1.1.0"
)

fail <- function(...) {
  cat("colstats: ", ..., "\n", sep = "", file = stderr())
  quit(save = "no", status = 1)
}

# A --digits that is no integer is a command-line mistake the parser
# reports (exit status 2); a range check is the tool's own business.
digits <- arg_int("--digits")
if (digits < 1L || digits > 15L) fail("--digits must be from 1 to 15, not ", digits)
columns <- arg_values("--column")
verbose <- arg_flag("--verbose")

summarise <- function(x) {
  values <- x[!is.na(x)]
  n <- length(values)
  centre <- if (n) sum(values) / n else NA_real_
  spread <- if (n > 1) sqrt(sum((values - centre)^2) / (n - 1)) else NA_real_
  c(n = n, missing = sum(is.na(x)), mean = centre, sd = spread,
    min = if (n) min(values) else NA_real_, max = if (n) max(values) else NA_real_)
}

report <- function(path) {
  if (!file.exists(path)) fail("cannot read '", path, "': no such file")
  data <- tryCatch(utils::read.csv(path, check.names = FALSE),
                   error = function(e) fail("cannot read '", path, "': ", conditionMessage(e)))
  unknown <- setdiff(columns, names(data))
  if (length(unknown)) fail("'", path, "' has no column '", unknown[[1]], "'")
  chosen <- if (length(columns)) columns else names(data)
  numeric <- chosen[vapply(data[chosen], is.numeric, logical(1))]
  if (!length(numeric)) fail("'", path, "' has no numeric column to summarise")

  stats <- t(vapply(data[numeric], summarise, numeric(6)))
  cat(path, if (verbose) sprintf(" (%d rows, %d columns)", nrow(data), ncol(data)), "\n", sep = "")
  print(signif(stats, digits))
  cat("\n")
}

for (path in arg_values("files")) report(path)

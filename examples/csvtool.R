#!/usr/bin/env Rscript
# csvtool: looks into CSV files, one command at a time.
#
#   Rscript examples/csvtool.R --help
#   Rscript examples/csvtool.R help summary
#   TOLVEXARG_COMPLETE=bash Rscript examples/csvtool.R > csvtool.R.bash

library(tolvexArg)

# Each command declared once: arg_command() parses the arguments after the
# command word with these, shows the command's help page from them and
# hands them to shell completion.
commands <- list(
  summary = list(
    description = "summarise the numeric columns of CSV files",
    required = "files:+",
    optional = "-c|--column:1 -m|--method:1",
    help = c(files = "CSV files to summarise",
             "--column" = "only this column (repeat for more)",
             "--method" = "'exact' takes two passes over the values, 'fast' one"),
    defaults = list("--method" = "exact"),
    choices = list("--method" = c("fast", "exact")),
    metavar = c(files = "FILE", "--column" = "NAME", "--method" = "HOW")
  ),
  head = list(
    description = "show the first rows of a CSV file",
    required = "file",
    optional = "-n|--lines:1",
    help = c(file = "the CSV file", "--lines" = "how many rows"),
    defaults = list("--lines" = 6L),
    metavar = c("--lines" = "N")
  ),
  select = list(
    description = "write some columns of a CSV file as CSV",
    required = "file -c|--column:1",
    optional = "-o|--out:1",
    help = c(file = "the CSV file", "--column" = "a column to keep (repeat for more)",
             "--out" = "where to write (standard output when not given)"),
    metavar = c("--column" = "NAME", "--out" = "FILE")
  )
)

cmd <- arg_command(
  commands,
  optional = "-v|--verbose -d|--digits:1",
  help = c("--verbose" = "report the size of each file read",
           "--digits" = "significant digits shown"),
  defaults = list("--digits" = 4L),
  metavar = c("--digits" = "N"),
  description = "Looks into CSV files. Give the global options before the command.",
  version = "1.0.0"
)

fail <- function(...) {
  cat("csvtool: ", ..., "\n", sep = "", file = stderr())
  quit(save = "no", status = 1)
}

read_table <- function(path) {
  if (!file.exists(path)) fail("cannot read '", path, "': no such file")
  data <- tryCatch(utils::read.csv(path, check.names = FALSE),
                   error = function(e) fail("cannot read '", path, "': ", conditionMessage(e)))
  if (arg_flag("--verbose"))
    cat(sprintf("%s: %d rows, %d columns\n", path, nrow(data), ncol(data)), file = stderr())
  data
}

columns_of <- function(data, path, columns) {
  unknown <- setdiff(columns, names(data))
  if (length(unknown)) fail("'", path, "' has no column '", unknown[[1]], "'")
  if (length(columns)) columns else names(data)
}

# 'fast' sums values and squares in one pass; 'exact' centres first, which
# keeps its precision when the values are large and close together.
spread <- function(values, centre, method) {
  n <- length(values)
  if (n < 2) return(NA_real_)
  if (method == "fast") sqrt((sum(values^2) - n * centre^2) / (n - 1))
  else sqrt(sum((values - centre)^2) / (n - 1))
}

summarise <- function(x, method) {
  values <- x[!is.na(x)]
  n <- length(values)
  centre <- if (n) sum(values) / n else NA_real_
  c(n = n, missing = sum(is.na(x)), mean = centre, sd = spread(values, centre, method),
    min = if (n) min(values) else NA_real_, max = if (n) max(values) else NA_real_)
}

summary_command <- function() {
  for (path in arg_values("files")) {
    data <- read_table(path)
    chosen <- columns_of(data, path, arg_values("--column"))
    numeric <- chosen[vapply(data[chosen], is.numeric, logical(1))]
    if (!length(numeric)) fail("'", path, "' has no numeric column to summarise")
    stats <- t(vapply(data[numeric], summarise, numeric(6), method = arg_get("--method")))
    cat(path, "\n", sep = "")
    print(signif(stats, arg_int("--digits")))
    cat("\n")
  }
}

head_command <- function() {
  lines <- arg_int("--lines")
  if (lines < 0L) fail("--lines must be 0 or more, not ", lines)
  data <- read_table(arg_get("file"))
  shown <- data[seq_len(min(lines, nrow(data))), , drop = FALSE]
  numeric <- vapply(shown, is.numeric, logical(1))
  shown[numeric] <- lapply(shown[numeric], signif, digits = arg_int("--digits"))
  print(shown)
}

select_command <- function() {
  path <- arg_get("file")
  data <- read_table(path)
  chosen <- columns_of(data, path, arg_values("--column"))
  out <- arg_get("--out", default = "")
  utils::write.csv(data[chosen], if (nzchar(out)) out else stdout(), row.names = FALSE)
}

switch(cmd, summary = summary_command(), head = head_command(), select = select_command())

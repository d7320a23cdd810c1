#!/usr/bin/env Rscript
# csvtool: looks into CSV files, one command at a time.
#
#   Rscript examples/csvtool.R --help
#   Rscript examples/csvtool.R help summary
#   TOLVEXARG_COMPLETE=bash Rscript examples/csvtool.R > csvtool.R.bash

library(tolvexArg)

# Each command's entries declared once: arg_parse() checks the command
# word, parses the arguments after it with them, shows the command's help
# page from them and hands them to shell completion.
opt <- arg_parse(
  arg_option("-v|--verbose", "report the size of each file read (-vv: and the columns)",
             count = TRUE),
  arg_option("-d|--digits:1", "significant digits shown", default = 4L, metavar = "N"),
  commands = list(
    summary = list(
      description = "summarise the numeric columns of CSV files",
      arg_operand("files:+", "CSV files to summarise", metavar = "FILE"),
      arg_option("-c|--column", "only this column (repeat for more)", metavar = "NAME",
                 multiple = TRUE),
      arg_option("-m|--method:1", "'exact' takes two passes over the values, 'fast' one",
                 default = "exact", choices = c("fast", "exact"), metavar = "HOW")
    ),
    head = list(
      description = "show the first rows of a CSV file",
      arg_operand("file", "the CSV file"),
      arg_option("-n|--lines:1", "how many rows", default = 6L, metavar = "N"),
      arg_option("-s|--skip", "rows to skip first", type = "integer", metavar = "N")
    ),
    select = list(
      description = "write some columns of a CSV file as CSV",
      arg_operand("file", "the CSV file"),
      arg_option("-c|--column", "a column to keep (repeat for more)", metavar = "NAME",
                 multiple = TRUE,
                 required = TRUE),
      arg_option("-o|--out:1", "where to write (standard output when not given)",
                 metavar = "FILE")
    )
  ),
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
  if (opt$verbose > 0L)
    cat(sprintf("%s: %d rows, %d columns\n", path, nrow(data), ncol(data)), file = stderr())
  if (opt$verbose > 1L)
    cat(sprintf("%s: columns %s\n", path, paste(names(data), collapse = ", ")),
        file = stderr())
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
  for (path in opt$files) {
    data <- read_table(path)
    chosen <- columns_of(data, path, opt$column)
    numeric <- chosen[vapply(data[chosen], is.numeric, logical(1))]
    if (!length(numeric)) fail("'", path, "' has no numeric column to summarise")
    stats <- t(vapply(data[numeric], summarise, numeric(6), method = opt$method))
    cat(path, "\n", sep = "")
    print(signif(stats, opt$digits))
    cat("\n")
  }
}

head_command <- function() {
  if (opt$lines < 0L) fail("--lines must be 0 or more, not ", opt$lines)
  data <- read_table(opt$file)
  if (!is.null(opt$skip)) {
    if (opt$skip < 0L) fail("--skip must be 0 or more, not ", opt$skip)
    data <- data[-seq_len(min(opt$skip, nrow(data))), , drop = FALSE]
  }
  shown <- data[seq_len(min(opt$lines, nrow(data))), , drop = FALSE]
  numeric <- vapply(shown, is.numeric, logical(1))
  shown[numeric] <- lapply(shown[numeric], signif, digits = opt$digits)
  print(shown)
}

select_command <- function() {
  data <- read_table(opt$file)
  chosen <- columns_of(data, opt$file, opt$column)
  utils::write.csv(data[chosen], if (is.null(opt$out)) stdout() else opt$out, row.names = FALSE)
}

switch(opt$command, summary = summary_command(), head = head_command(),
       select = select_command())

#!/usr/bin/env Rscript
# colstats: summarises the numeric columns of CSV files.
#
#   Rscript examples/colstats.R --help

library(tolvexArg)

existing_file <- function(path) if (file.exists(path)) TRUE else "must name an existing file"

opt <- arg_parse(
  arg_operand("files:+", "CSV files to summarise", metavar = "FILE", section = "Input",
              check = existing_file),
  arg_option("-c|--column", "only this column (repeat for more)", metavar = "NAME",
             multiple = TRUE, section = "Input"),
  arg_option("-d|--digits:1", "significant digits shown", default = 4L, range = c(1L, 15L),
             metavar = "N", section = "Output"),
  arg_option("--table", "print each summary as a table (the default)", flag = TRUE,
             section = "Output"),
  arg_option("--csv", "print each summary as CSV", flag = TRUE, section = "Output"),
  arg_option("-v|--verbose", "also report the size of each file", flag = TRUE),
  # opt$format: "table", "csv", or NULL when neither is given.
  exclusive = list(format = c("--table", "--csv")),
  description = paste(
    "Summarises the numeric columns of each CSV FILE: count of values,",
    "missing values, mean, standard deviation, minimum and maximum."
  ),
  version = "1.2.0"
)

fail <- function(...) {
  cat("colstats: ", ..., "\n", sep = "", file = stderr())
  quit(save = "no", status = 1)
}

# Every --column given, in order (NULL when none).
columns <- opt$column

summarise <- function(x) {
  values <- x[!is.na(x)]
  n <- length(values)
  centre <- if (n) sum(values) / n else NA_real_
  spread <- if (n > 1) sqrt(sum((values - centre)^2) / (n - 1)) else NA_real_
  c(n = n, missing = sum(is.na(x)), mean = centre, sd = spread,
    min = if (n) min(values) else NA_real_, max = if (n) max(values) else NA_real_)
}

report <- function(path) {
  data <- tryCatch(utils::read.csv(path, check.names = FALSE),
                   error = function(e) fail("cannot read '", path, "': ", conditionMessage(e)))
  unknown <- setdiff(columns, names(data))
  if (length(unknown)) fail("'", path, "' has no column '", unknown[[1]], "'")
  chosen <- if (length(columns)) columns else names(data)
  numeric <- chosen[vapply(data[chosen], is.numeric, logical(1))]
  if (!length(numeric)) fail("'", path, "' has no numeric column to summarise")

  stats <- t(vapply(data[numeric], summarise, numeric(6)))
  cat(path, if (opt$verbose) sprintf(" (%d rows, %d columns)", nrow(data), ncol(data)), "\n", sep = "")
  if (identical(opt$format, "csv")) {
    utils::write.csv(signif(stats, opt$digits))
  } else {
    print(signif(stats, opt$digits))
  }
  cat("\n")
}

for (path in opt$files) report(path)

#!/usr/bin/env -S Rscript --default-packages=base
# csvsum: the sum of each numeric column of a CSV file. It needs nothing but
# base attached (the first line says so), so its launcher starts it with
# Rscript --default-packages=base.
library(tolvexArg)
opt <- arg_parse(
  arg_operand("file", "CSV file"),
  arg_option("-c|--column:1", "only this column (repeat for more)", metavar = "NAME"),
  arg_option("-d|--digits:1", "significant digits", default = 6L, range = c(1L, 15L),
             metavar = "N"),
  description = "Sums the numeric columns of a CSV file.", version = "0.1.0")
if (!file.exists(opt$file)) arg_stop(sprintf("no such file '%s'", opt$file))
data <- utils::read.csv(opt$file, check.names = FALSE)
numeric <- names(data)[vapply(data, is.numeric, NA)]
# The list holds the last --column given; every one of them is wanted.
columns <- if (is.null(opt$column)) numeric else arg_values("--column")
unknown <- setdiff(columns, numeric)
if (length(unknown)) arg_stop(sprintf("no numeric column '%s'", unknown[[1]]))
for (name in columns)
  cat(name, format(sum(data[[name]], na.rm = TRUE), digits = opt$digits), "\n")

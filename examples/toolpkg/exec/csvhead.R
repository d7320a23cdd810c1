#!/usr/bin/env Rscript
# csvhead: the first rows of a CSV file.
library(tolvexArg)
opt <- arg_parse(
  arg_operand("file", "CSV file"),
  arg_option("-n|--lines:1", "how many rows", default = 3L, range = c(0L, 1000000L),
             env = "CSVHEAD_LINES"),
  description = "Shows the first rows of a CSV file.", version = "0.1.0")
data <- utils::read.csv(opt$file, check.names = FALSE)
print(utils::head(data, opt$lines), row.names = FALSE)

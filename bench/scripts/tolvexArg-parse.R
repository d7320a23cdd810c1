# The tool README.md opens with ("A script"), run as
# `tool.R -c mpg --level 0.9 -v data.csv`.
library(tolvexArg)

opt <- arg_parse(
  arg_operand("file", "CSV file"),
  arg_option("-c|--column:1", "column to analyse", metavar = "COL", required = TRUE),
  arg_option("-m|--method:1", "how to compute", default = "fast", choices = c("fast", "exact")),
  arg_option("-l|--level:1", "confidence level", default = 0.95, range = c(0, 1)),
  arg_option("--token:1", "API token", env = "TOOL_TOKEN"),
  arg_option("--dry-run", "show what would be done", flag = TRUE),
  arg_option("-q|--quiet", "print less", flag = TRUE),
  arg_option("-v|--verbose", "print more", flag = TRUE),
  exclusive = list(c("--quiet", "--verbose")),
  description = "Analyses one column of a CSV file.", version = "1.0")

cat(sprintf("column=%s method=%s level=%s file=%s verbose=%s\n", opt$column, opt$method,
            opt$level, opt$file, opt$verbose))

# The tool README.md opens with, written for getopt as its users write
# one: help texts, defaults, the choice and range checks, the environment
# variable and the exclusive pair by hand.
library(getopt)

spec <- matrix(c(
  "column",  "c", 1, "character", "column to analyse",
  "method",  "m", 1, "character", "how to compute: fast (default) or exact",
  "level",   "l", 1, "double",    "confidence level (default 0.95)",
  "token",   "t", 1, "character", "API token (or TOOL_TOKEN)",
  "dry-run", "n", 0, "logical",   "show what would be done",
  "quiet",   "q", 0, "logical",   "print less",
  "verbose", "v", 0, "logical",   "print more",
  "help",    "h", 0, "logical",   "show this help"
), byrow = TRUE, ncol = 5)
usage_error <- function(message) {
  cat("Error: ", message, "\n", getopt(spec, usage = TRUE), file = stderr(), sep = "")
  quit(status = 2)
}

# getopt rejects operands, so they are taken off the command line first.
args <- commandArgs(trailingOnly = TRUE)
takes_value <- c("-c", "--column", "-m", "--method", "-l", "--level", "-t", "--token")
after_option <- c(FALSE, args[-length(args)] %in% takes_value)
operand <- !startsWith(args, "-") & !after_option
opt <- getopt(spec, opt = args[!operand])
if (!is.null(opt$help)) {
  cat(getopt(spec, usage = TRUE))
  quit(status = 0)
}
file <- args[operand]
if (length(file) != 1) usage_error("one CSV file is needed")
if (is.null(opt$column)) usage_error("missing required option '--column'")
if (is.null(opt$method)) opt$method <- "fast"
if (!opt$method %in% c("fast", "exact")) usage_error("'--method' must be fast or exact")
if (is.null(opt$level)) opt$level <- 0.95
if (is.na(opt$level) || opt$level < 0 || opt$level > 1)
  usage_error("'--level' must be between 0 and 1")
if (is.null(opt$token) && nzchar(Sys.getenv("TOOL_TOKEN"))) opt$token <- Sys.getenv("TOOL_TOKEN")
if (isTRUE(opt$quiet) && isTRUE(opt$verbose))
  usage_error("'--quiet' and '--verbose' cannot be used together")

cat(sprintf("column=%s method=%s level=%s file=%s verbose=%s\n", opt$column, opt$method,
            opt$level, file, isTRUE(opt$verbose)))

library(getopt)

spec <- matrix(c(
  "verbose", "v", 0, "logical",
  "out",     "o", 1, "character"
), byrow = TRUE, ncol = 4)

# getopt rejects operands, so they are taken off the command line first.
args <- commandArgs(trailingOnly = TRUE)
after_option <- c(FALSE, args[-length(args)] %in% c("--out", "-o"))
operand <- !startsWith(args, "-") & !after_option
opt <- getopt(spec, opt = args[!operand])
files <- args[operand]

cat(sprintf("verbose=%s out=%s files=%s\n", isTRUE(opt$verbose), opt$out,
            paste(files, collapse = ",")))

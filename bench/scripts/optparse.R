library(optparse)

parser <- OptionParser(
  usage = "%prog [-v] --out FILE FILE...",
  option_list = list(
    make_option(c("-v", "--verbose"), action = "store_true", default = FALSE),
    make_option(c("-o", "--out"), type = "character")
  )
)
arguments <- parse_args(parser, positional_arguments = c(1, Inf))
opt <- arguments$options

cat(sprintf("verbose=%s out=%s files=%s\n", opt$verbose, opt$out,
            paste(arguments$args, collapse = ",")))

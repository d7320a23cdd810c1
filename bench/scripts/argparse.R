library(argparse)

parser <- ArgumentParser()
parser$add_argument("-v", "--verbose", action = "store_true")
parser$add_argument("-o", "--out", required = TRUE)
parser$add_argument("files", nargs = "+")
args <- parser$parse_args()

cat(sprintf("verbose=%s out=%s files=%s\n", args$verbose, args$out,
            paste(args$files, collapse = ",")))

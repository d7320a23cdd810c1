library(docopt)

doc <- "Usage: tool [-v] --out=FILE <file>...

Options:
  -v --verbose        be chatty
  -o FILE --out=FILE  where to write"
opt <- docopt(doc)

cat(sprintf("verbose=%s out=%s files=%s\n", opt$verbose, opt$out,
            paste(opt$file, collapse = ",")))

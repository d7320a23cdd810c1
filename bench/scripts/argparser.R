library(argparser)

p <- arg_parser("tool")
p <- add_argument(p, "--verbose", help = "be chatty", flag = TRUE, short = "-v")
p <- add_argument(p, "--out", help = "where to write", short = "-o")
p <- add_argument(p, "first", help = "first input file")
p <- add_argument(p, "second", help = "second input file")
argv <- parse_args(p)

cat(sprintf("verbose=%s out=%s files=%s\n", argv$verbose, argv$out,
            paste(argv$first, argv$second, sep = ",")))

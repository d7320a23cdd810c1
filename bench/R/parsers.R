# One entry per package: how a script written for it declares the command
# line `-v --out x.csv a.csv b.csv` and reads it back. `parse()` includes
# declaring the options, because every script pays for that on each start.
# `query()` takes what `parse()` returned (and must use it, or lazy
# evaluation would skip the parse) and asks the five questions a script
# would: is -v set, the value of --out, the first and second file, and all
# files. Package functions are looked up when called, so this file can be
# sourced before any library().

bench_args <- c("-v", "--out", "x.csv", "a.csv", "b.csv")
bench_answer <- list(verbose = TRUE, out = "x.csv", first = "a.csv",
                     second = "b.csv", files = c("a.csv", "b.csv"))

parsers <- list(
  tolvexArg = list(
    parse = function(args) {
      arg_try(args, required = "files:+ --out|-o:1", optional = "-v|--verbose",
              usage = "Usage: tool [-v] --out FILE FILE...")
    },
    query = function(p) {
      if (p != 0L) stop("the command line did not parse")
      list(verbose = arg_present("-v"), out = arg_get("--out"),
           first = arg_getPos("files", 1), second = arg_getPos("files", 2),
           files = arg_values("files"))
    }
  ),

  # getopt has no operands: its users take them off the command line before
  # handing it over, which is what optparse does internally too.
  getopt = list(
    parse = function(args) {
      spec <- matrix(c(
        "verbose", "v", 0, "logical",
        "out",     "o", 1, "character"
      ), byrow = TRUE, ncol = 4)
      after_option <- c(FALSE, args[-length(args)] %in% c("--out", "-o"))
      operand <- !startsWith(args, "-") & !after_option
      opt <- getopt(spec, opt = args[!operand])
      opt$files <- args[operand]
      opt
    },
    query = function(p) {
      list(verbose = isTRUE(p$verbose), out = p$out, first = p$files[1],
           second = p$files[2], files = p$files)
    }
  ),

  optparse = list(
    parse = function(args) {
      parser <- OptionParser(
        usage = "%prog [-v] --out FILE FILE...",
        option_list = list(
          make_option(c("-v", "--verbose"), action = "store_true", default = FALSE),
          make_option(c("-o", "--out"), type = "character")
        )
      )
      parse_args(parser, args = args, positional_arguments = c(1, Inf))
    },
    query = function(p) {
      list(verbose = p$options$verbose, out = p$options$out,
           first = p$args[1], second = p$args[2], files = p$args)
    }
  ),

  argparse = list(
    parse = function(args) {
      parser <- ArgumentParser()
      parser$add_argument("-v", "--verbose", action = "store_true")
      parser$add_argument("-o", "--out", required = TRUE)
      parser$add_argument("files", nargs = "+")
      parser$parse_args(args)
    },
    query = function(p) {
      list(verbose = p$verbose, out = p$out, first = p$files[1],
           second = p$files[2], files = p$files)
    }
  ),

  docopt = list(
    parse = function(args) {
      doc <- "Usage: tool [-v] --out=FILE <file>...

Options:
  -v --verbose        be chatty
  -o FILE --out=FILE  where to write"
      docopt(doc, args = args)
    },
    query = function(p) {
      list(verbose = p$verbose, out = p$out, first = p$file[1],
           second = p$file[2], files = p$file)
    }
  ),

  argparser = list(
    parse = function(args) {
      p <- arg_parser("tool")
      p <- add_argument(p, "--verbose", help = "be chatty", flag = TRUE, short = "-v")
      p <- add_argument(p, "--out", help = "where to write", short = "-o")
      # Operands take one value each here; only options may take many.
      p <- add_argument(p, "first", help = "first input file")
      p <- add_argument(p, "second", help = "second input file")
      parse_args(p, argv = args)
    },
    query = function(p) {
      list(verbose = p$verbose, out = p$out, first = p$first,
           second = p$second, files = c(p$first, p$second))
    }
  )
)

peer_names <- setdiff(names(parsers), "tolvexArg")

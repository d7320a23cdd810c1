# One entry per script form: how a script written for it declares its
# command line and reads it back. `parse()` includes declaring the options,
# because every script pays for that on each start. `query()` takes what
# `parse()` returned (and must use it, or lazy evaluation would skip the
# parse) and asks five questions a script would. `package` is what the
# script attaches, `args` the command line it is given and `answer` what
# the five questions must return. Package functions are looked up when
# called, so this file can be sourced before any library().
#
# Two tools are measured. The plain tool, `-v --out x.csv a.csv b.csv`,
# is written for every parser. The tool README.md opens with ("A script":
# an operand, a required option, a default with choices, a range, an
# environment variable, three flags, an exclusive pair, a description and a
# version) is written for tolvexArg's entry form, its two-text form, and
# getopt with help texts and the checks done by hand.

bench_args <- c("-v", "--out", "x.csv", "a.csv", "b.csv")
bench_answer <- list(verbose = TRUE, out = "x.csv", first = "a.csv",
                     second = "b.csv", files = c("a.csv", "b.csv"))
readme_args <- c("-c", "mpg", "--level", "0.9", "-v", "data.csv")
readme_answer <- list(column = "mpg", method = "fast", level = 0.9, file = "data.csv",
                      verbose = TRUE)
commands_args <- c("-v", "summary", "--method", "exact", "a.csv", "b.csv")
commands_answer <- list(verbose = TRUE, command = "summary", method = "exact",
                        first = "a.csv", files = c("a.csv", "b.csv"))

plain_query <- function(p) {
  if (p != 0L) stop("the command line did not parse")
  list(verbose = arg_present("-v"), out = arg_get("--out"),
       first = arg_getPos("files", 1), second = arg_getPos("files", 2),
       files = arg_values("files"))
}

parsers <- list(
  "tolvexArg-try" = list(
    package = "tolvexArg", args = bench_args, answer = bench_answer,
    parse = function(args) {
      arg_try(args, required = "files:+ --out|-o:1", optional = "-v|--verbose",
              usage = "Usage: tool [-v] --out FILE FILE...")
    },
    query = plain_query
  ),

  "tolvexArg-init" = list(
    package = "tolvexArg", args = bench_args, answer = bench_answer,
    parse = function(args) {
      if (!arg_init(args, required = "files:+ --out|-o:1", optional = "-v|--verbose",
                    usage = "Usage: tool [-v] --out FILE FILE...")) 1L else 0L
    },
    query = plain_query
  ),

  "tolvexArg-parse" = list(
    package = "tolvexArg", args = readme_args, answer = readme_answer,
    parse = function(args) {
      arg_parse(
        arg_operand("file", "CSV file"),
        arg_option("-c|--column:1", "column to analyse", metavar = "COL", required = TRUE),
        arg_option("-m|--method:1", "how to compute", default = "fast",
                   choices = c("fast", "exact")),
        arg_option("-l|--level:1", "confidence level", default = 0.95, range = c(0, 1)),
        arg_option("--token:1", "API token", env = "TOOL_TOKEN"),
        arg_option("--dry-run", "show what would be done", flag = TRUE),
        arg_option("-q|--quiet", "print less", flag = TRUE),
        arg_option("-v|--verbose", "print more", flag = TRUE),
        exclusive = list(c("--quiet", "--verbose")),
        description = "Analyses one column of a CSV file.", version = "1.0", args = args)
    },
    query = function(opt) {
      list(column = opt$column, method = opt$method, level = opt$level, file = opt$file,
           verbose = opt$verbose)
    }
  ),

  # getopt has no operands: its users take them off the command line before
  # handing it over, which is what optparse does internally too.
  getopt = list(
    package = "getopt", args = bench_args, answer = bench_answer,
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

  # The README's tool for getopt, as bench/scripts/getopt-help.R writes it
  # (the usage text is made only when it is printed).
  "getopt-help" = list(
    package = "getopt", args = readme_args, answer = readme_answer,
    parse = function(args) {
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
      usage_error <- function(message) stop(message, "\n", getopt(spec, usage = TRUE))
      takes_value <- c("-c", "--column", "-m", "--method", "-l", "--level", "-t", "--token")
      after_option <- c(FALSE, args[-length(args)] %in% takes_value)
      operand <- !startsWith(args, "-") & !after_option
      opt <- getopt(spec, opt = args[!operand])
      if (!is.null(opt$help)) return(NULL)
      opt$file <- args[operand]
      if (length(opt$file) != 1) usage_error("one CSV file is needed")
      if (is.null(opt$column)) usage_error("missing required option '--column'")
      if (is.null(opt$method)) opt$method <- "fast"
      if (!opt$method %in% c("fast", "exact")) usage_error("'--method' must be fast or exact")
      if (is.null(opt$level)) opt$level <- 0.95
      if (is.na(opt$level) || opt$level < 0 || opt$level > 1)
        usage_error("'--level' must be between 0 and 1")
      if (is.null(opt$token) && nzchar(Sys.getenv("TOOL_TOKEN")))
        opt$token <- Sys.getenv("TOOL_TOKEN")
      if (isTRUE(opt$quiet) && isTRUE(opt$verbose))
        usage_error("'--quiet' and '--verbose' cannot be used together")
      opt
    },
    query = function(opt) {
      list(column = opt$column, method = opt$method, level = opt$level, file = opt$file,
           verbose = isTRUE(opt$verbose))
    }
  ),

  # Rapp reads its declarations from the app's own source: the app file is
  # bench/scripts/Rapp.R without its last line, which prints.
  Rapp = list(
    package = "Rapp", args = bench_args, answer = bench_answer,
    parse = function(args) Rapp::run(rapp_app(), args),
    query = function(env) {
      files <- env[["files..."]]
      list(verbose = env$verbose, out = env$out, first = files[1], second = files[2],
           files = files)
    }
  ),

  optparse = list(
    package = "optparse", args = bench_args, answer = bench_answer,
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
    package = "argparse", args = bench_args, answer = bench_answer,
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
    package = "docopt", args = bench_args, answer = bench_answer,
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
    package = "argparser", args = bench_args, answer = bench_answer,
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

# Forms measured only in one process, beside the scripts' forms: the
# README's tool in the two-text form, and the README's tool with two
# commands (section "Commands and shell completion").
cycle_forms <- list(
  "tolvexArg-init-readme" = list(
    package = "tolvexArg", args = readme_args, answer = readme_answer,
    parse = function(args) {
      arg_init(args, required = "file -c|--column:1",
               optional = "-m|--method:1 -l|--level:1 --token:1 --dry-run -q|--quiet -v|--verbose",
               help = c(file = "CSV file", "--column" = "column to analyse",
                        "--method" = "how to compute", "--level" = "confidence level",
                        "--token" = "API token", "--dry-run" = "show what would be done",
                        "--quiet" = "print less", "--verbose" = "print more"),
               metavar = c("--column" = "COL"),
               defaults = list("--method" = "fast", "--level" = 0.95),
               choices = list("--method" = c("fast", "exact")),
               range = list("--level" = c(0, 1)), env = c("--token" = "TOOL_TOKEN"),
               exclusive = list(c("--quiet", "--verbose")),
               description = "Analyses one column of a CSV file.", version = "1.0")
    },
    query = function(p) {
      if (!isTRUE(p)) stop("the command line did not parse")
      list(column = arg_get("--column"), method = arg_get("--method"),
           level = arg_get("--level"), file = arg_get("file"), verbose = arg_flag("--verbose"))
    }
  ),

  "tolvexArg-commands" = list(
    package = "tolvexArg", args = commands_args, answer = commands_answer,
    parse = function(args) {
      arg_parse(
        arg_option("-v|--verbose", "say more", flag = TRUE),
        commands = list(
          summary = list(description = "summarise numeric columns",
                         arg_operand("files:+", "CSV files"),
                         arg_option("-m|--method:1", "how to compute", default = "fast",
                                    choices = c("fast", "exact"))),
          head = list(description = "show the first rows",
                      arg_operand("file"), arg_option("-n|--lines:1", default = 10L))),
        version = "1.0", args = args)
    },
    query = function(opt) {
      list(verbose = opt$verbose, command = opt$command, method = opt$method,
           first = opt$files[1], files = opt$files)
    }
  )
)

all_forms <- c(parsers, cycle_forms)

# The Rapp app's declarations, written once per process to a file, since
# Rapp reads an app from a file.
rapp_app <- local({
  path <- NULL
  function() {
    if (is.null(path)) {
      lines <- readLines(file.path(bench_root(), "scripts", "Rapp.R"))
      path <<- tempfile(fileext = ".R")
      writeLines(lines[!startsWith(lines, "cat(")], path)
    }
    path
  }
})

# bench/ itself, found from this file's own location when sourced by a
# child, or from the working directory in the main run.
bench_root <- local({
  root <- NULL
  function() {
    if (is.null(root)) root <<- Sys.getenv("BENCH_DIR", normalizePath("bench"))
    root
  }
})

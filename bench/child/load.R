# Times, in a fresh R process, everything from library() to the parsed
# command line's answers, the first thing a script does. Prints
# "seconds <elapsed>" and "correct <0|1>".
args <- commandArgs(trailingOnly = TRUE)
pkg <- args[1]
source(file.path(args[2], "R", "parsers.R"))

if (pkg == "benchEmpty") {
  start <- Sys.time()
  library(benchEmpty)
  elapsed <- as.double(Sys.time()) - as.double(start)
  correct <- TRUE
} else if (pkg == "tolvexArg::") {
  # Calls through tolvexArg:: load the namespace without attaching it.
  p <- parsers$tolvexArg
  start <- Sys.time()
  ns <- loadNamespace("tolvexArg")
  environment(p$parse) <- ns
  environment(p$query) <- ns
  parsed <- p$parse(bench_args)
  answer <- p$query(parsed)
  elapsed <- as.double(Sys.time()) - as.double(start)
  correct <- identical(answer, bench_answer)
} else {
  p <- parsers[[pkg]]
  start <- Sys.time()
  library(pkg, character.only = TRUE)
  parsed <- p$parse(bench_args)
  answer <- p$query(parsed)
  elapsed <- as.double(Sys.time()) - as.double(start)
  correct <- identical(answer, bench_answer)
}
cat("seconds", format(elapsed, digits = 9), "\n")
cat("correct", as.integer(correct), "\n")

# Times, in a fresh R process, everything from library() to the parsed
# command line's answers, the first thing a script does. Prints
# "seconds <elapsed>" and "correct <0|1>".
args <- commandArgs(trailingOnly = TRUE)
form <- args[1]
source(file.path(args[2], "R", "parsers.R"))

if (form == "benchEmpty") {
  start <- Sys.time()
  library(benchEmpty)
  elapsed <- as.double(Sys.time()) - as.double(start)
  correct <- TRUE
} else if (form == "tolvexArg::") {
  # Calls through tolvexArg:: load the namespace without attaching it.
  p <- parsers[["tolvexArg-try"]]
  start <- Sys.time()
  ns <- loadNamespace("tolvexArg")
  environment(p$parse) <- ns
  environment(p$query) <- ns
  parsed <- p$parse(p$args)
  answer <- p$query(parsed)
  elapsed <- as.double(Sys.time()) - as.double(start)
  correct <- identical(answer, p$answer)
} else {
  p <- parsers[[form]]
  if (form == "Rapp") invisible(rapp_app())
  start <- Sys.time()
  library(p$package, character.only = TRUE)
  parsed <- p$parse(p$args)
  answer <- p$query(parsed)
  elapsed <- as.double(Sys.time()) - as.double(start)
  correct <- identical(answer, p$answer)
}
cat("seconds", format(elapsed, digits = 9), "\n")
cat("correct", as.integer(correct), "\n")

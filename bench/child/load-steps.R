# Splits tolvexArg's load and first parse, in a fresh R process, into the
# steps library() goes through: the namespace it imports, its own namespace
# (with its native library), attaching it, and the first parse and answers.
args <- commandArgs(trailingOnly = TRUE)
source(file.path(args[1], "R", "parsers.R"))
p <- parsers[["tolvexArg-parse"]]
clock <- function() as.double(Sys.time())
# The clock's own first calls are slower; keep them out of the steps.
invisible(clock())
invisible(clock())
t0 <- clock()
invisible(loadNamespace("tolvexUtils"))
t1 <- clock()
invisible(loadNamespace("tolvexArg"))
t2 <- clock()
library(tolvexArg)
t3 <- clock()
parsed <- p$parse(p$args)
answer <- p$query(parsed)
t4 <- clock()
cat("imported_namespace", t1 - t0, "\n")
cat("own_namespace", t2 - t1, "\n")
cat("attach", t3 - t2, "\n")
cat("first_answers", t4 - t3, "\n")
cat("correct", as.integer(identical(answer, p$answer)), "\n")

# Parse-and-five-queries cycles for a profiler to watch. With a second
# argument, profiles itself with Rprof and prints where R spends the time.
# Usage: Rscript --default-packages=base bench/child/cycles.R CYCLES [rprof-file]
library(tolvexArg)
argv <- commandArgs(trailingOnly = TRUE)
cycles <- as.integer(argv[1])

args <- c("-v", "--out", "x.csv", "a.csv", "b.csv")
cycle <- function() {
  if (arg_try(args, required = "files:+ --out|-o:1", optional = "-v|--verbose") != 0L)
    stop("the command line did not parse")
  arg_present("-v")
  arg_get("--out")
  arg_getPos("files", 1)
  arg_getPos("files", 2)
  arg_values("files")
}

profile <- length(argv) > 1
if (profile) utils::Rprof(argv[2], interval = 0.001)
for (i in seq_len(cycles)) cycle()
if (profile) {
  utils::Rprof(NULL)
  s <- utils::summaryRprof(argv[2])
  cat("Rprof, by self time (%):\n")
  print(s$by.self[, "self.pct", drop = FALSE])
}

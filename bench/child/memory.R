# Resident memory after 10^3, 10^5 and CYCLES parse-and-query cycles in one
# process. Started with only base attached so that nothing else in the
# process allocates between the two readings.
library(tolvexArg)

rss_bytes <- function() {
  line <- grep("^VmRSS:", readLines("/proc/self/status"), value = TRUE)
  as.numeric(sub("^VmRSS:[[:space:]]*([0-9]+).*", "\\1", line)) * 1024
}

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

# The R heap is collected before each reading so that garbage waiting for
# the next collection does not count as growth.
reading <- function(label) {
  gc(full = TRUE)
  cat(label, "_rss ", rss_bytes(), "\n", sep = "")
  cells <- gc(full = TRUE)[, 1]
  cat(label, "_heap ", cells[[1]] * 56 + cells[[2]] * 8, "\n", sep = "")
}

total <- as.numeric(commandArgs(trailingOnly = TRUE)[1])
# A reading at 10^5 as well: R may hand pages back to the system between
# readings, which could hide a slow leak behind a one-off shrink; three
# readings show a steady climb if there is one.
marks <- c(1e3, 1e5, total)
done <- 0
start <- Sys.time()
for (mark in marks) {
  for (i in seq_len(mark - done)) cycle()
  done <- mark
  reading(paste0("after_", format(mark, scientific = FALSE)))
}
cat("seconds_per_cycle", (as.double(Sys.time()) - as.double(start)) / total, "\n")

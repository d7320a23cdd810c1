# Soak: a million parse-and-query cycles in one R process, through the
# public functions, with command lines that succeed, fail, ask for help or
# come with malformed specification texts, and with refused calls mixed in.
# Resident memory is read before and after; a leak of a single byte per
# cycle would show as a megabyte. Exits non-zero when memory grew by 1 MB or
# more, or when any answer was wrong.
# Usage: Rscript tools/soak.R [cycles]
suppressPackageStartupMessages(library(tolvexArg))
args <- commandArgs(trailingOnly = TRUE)
cycles <- if (length(args)) as.integer(args[[1]]) else 1e6L
ns <- asNamespace("tolvexArg")

rss_kb <- function() {
  line <- grep("^VmRSS:", readLines("/proc/self/status"), value = TRUE)
  as.numeric(gsub("[^0-9]", "", line))
}

required <- "input --out|-o:1"
optional <- "-v|--verbose -n:+ --tag:* rest:*"
# Each case: arguments, the texts, the status, and a query whose answer
# must come back unchanged every time.
cases <- list(
  list(c("-v", "--out", "x.csv", "data.csv"), required, optional, 0L,
       function() identical(arg_get("-o"), "x.csv") && arg_present("--verbose")),
  list(c("-n", "1", "2", "3", "--out=y", "in", "-vn4", "--", "-z"), required, optional, 0L,
       function() identical(arg_values("-n"), c("1", "2", "3", "4")) &&
         identical(arg_getPos("rest", 1), "-z") && identical(arg_getPos("-n", 5), NA_character_)),
  list(c("--bogus", "in"), required, optional, 2L, function() !arg_isInit()),
  list("in", "-ab", optional, 3L, function() !arg_isInit()),
  list(c("--out", "x", "--help"), required, optional, 1L, function() !arg_isInit()),
  list(c("--tag", "--out", "o", "\u00e9t\u00e9"), required, optional, 0L,
       function() identical(arg_values("--tag"), character()) &&
         identical(charToRaw(arg_get("input")), charToRaw(enc2utf8("\u00e9t\u00e9"))))
)

cycle <- function(i) {
  case <- cases[[i %% length(cases) + 1L]]
  status <- arg_try(case[[1]], case[[2]], case[[3]], usage = "")
  if (!identical(status, case[[4]]) || !case[[5]]()) stop("wrong answer in cycle ", i)
  # A refused call: its error path must not keep memory either.
  tryCatch(.Call(ns$C_rarg_getPos, "--out", as.raw(1)), error = function(e) NULL)
}

# The error lines of failed parses would flood the terminal.
sink(file("/dev/null", "w"), type = "message")
tryCatch({
  # Let R's own heap reach its working size first.
  for (i in seq_len(20000L)) cycle(i)
  invisible(gc())
  start <- rss_kb()
  started <- proc.time()[["elapsed"]]
  for (i in seq_len(cycles)) cycle(i)
  invisible(gc())
  end <- rss_kb()
}, error = function(e) {
  sink(type = "message")
  message(conditionMessage(e))
  quit(save = "no", status = 1)
})
sink(type = "message")

growth <- end - start
cat(sprintf("cycles: %d in %.0f s\nVmRSS at start: %.0f kB\nVmRSS at end:   %.0f kB\ngrowth: %.0f kB\n",
            cycles, proc.time()[["elapsed"]] - started, start, end, growth))
if (growth >= 1024) {
  cat("memory grew by 1 MB or more\n")
  quit(save = "no", status = 1)
}

# Runs one form's parse and five answers once, then CYCLES more times, for
# valgrind to count the instructions and the calls from R into native
# code; run with CYCLES = 0 and CYCLES = n, the difference is n cycles.
# Prints the routines the packages register, so that those calls can be
# told from the callbacks and finalizers R also runs in their libraries.
# Usage: R -d valgrind ... -f bench/child/cycle-counts.R --args FORM CYCLES
argv <- commandArgs(trailingOnly = TRUE)
source(file.path(Sys.getenv("BENCH_DIR"), "R", "parsers.R"))
p <- all_forms[[argv[1]]]
cycles <- as.integer(argv[2])
ns <- loadNamespace(p$package)
environment(p$parse) <- ns
environment(p$query) <- ns
if (argv[1] == "Rapp") invisible(rapp_app())
args <- p$args
cycle <- function() p$query(p$parse(args))
if (!identical(cycle(), p$answer)) stop(argv[1], " answered wrongly")
for (i in seq_len(cycles)) cycle()
for (dll in intersect(c("tolvexUtils", "tolvexArg"), names(getLoadedDLLs()))) {
  routines <- getDLLRegisteredRoutines(dll)
  cat("routine", dll, c(names(routines$.Call), names(routines$.External)), "\n")
}

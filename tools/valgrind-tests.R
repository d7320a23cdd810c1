# Runs the test files of one package whose names match a pattern, against
# its installed copy, and ends with one line of totals. Meant to run inside
# `R -d valgrind`, where only this one process is watched: tests that work
# in child processes are better left out, and the hostile-input tables are
# told to stay in this process.
# Usage: R -f tools/valgrind-tests.R --args pkgdir pattern
suppressPackageStartupMessages(library(testthat))
args <- commandArgs(trailingOnly = TRUE)
Sys.setenv(TOLVEXARG_TESTS_IN_PROCESS = "true")
# skip_on_cran() would otherwise skip whole files here without a word.
Sys.setenv(NOT_CRAN = "true")
pkg <- read.dcf(file.path(args[[1]], "DESCRIPTION"), "Package")[[1]]
results <- as.data.frame(test_dir(
  file.path(args[[1]], "tests", "testthat"), filter = args[[2]], package = pkg,
  load_package = "installed", stop_on_failure = FALSE,
  reporter = SummaryReporter$new(show_praise = FALSE)
))
failed <- sum(results$failed) + sum(results$error)
cat(sprintf("%d passed, %d failed\n", sum(results$passed), failed))
quit(save = "no", status = if (failed > 0) 1 else 0)

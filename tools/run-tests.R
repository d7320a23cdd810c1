# Runs the testthat suites of the packages named on the command line against
# their installed copies and ends with one line of totals.
# Usage: Rscript tools/run-tests.R pkgdir...
suppressPackageStartupMessages(library(testthat))
options(testthat.progress.max_fails = Inf)
passed <- 0
failed <- 0
for (dir in commandArgs(trailingOnly = TRUE)) {
  pkg <- read.dcf(file.path(dir, "DESCRIPTION"), "Package")[[1]]
  cat("\n==>", pkg, "\n")
  results <- as.data.frame(test_dir(
    file.path(dir, "tests", "testthat"), package = pkg,
    load_package = "installed", stop_on_failure = FALSE,
    reporter = ProgressReporter$new(show_praise = FALSE)
  ))
  passed <- passed + sum(results$passed)
  failed <- failed + sum(results$failed) + sum(results$error)
}
cat(sprintf("%d passed, %d failed\n", passed, failed))
quit(save = "no", status = if (failed > 0) 1 else 0)

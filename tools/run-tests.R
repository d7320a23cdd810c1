# Runs testthat suites and ends with one line of totals. Each argument is a
# package folder (its tests run against the installed copy) or a plain
# folder of test files. TEST_FILTER, when set, is a regular expression that
# picks the test files to run.
# Usage: Rscript tools/run-tests.R dir...
suppressPackageStartupMessages(library(testthat))
options(testthat.progress.max_fails = Inf)
# skip_on_cran() would otherwise skip tests here without a word in the totals.
Sys.setenv(NOT_CRAN = "true")

filter <- Sys.getenv("TEST_FILTER")
if (!nzchar(filter)) filter <- NULL

run_suite <- function(dir) {
  reporter <- ProgressReporter$new(show_praise = FALSE)
  if (!file.exists(file.path(dir, "DESCRIPTION")))
    return(test_dir(dir, filter = filter, reporter = reporter, stop_on_failure = FALSE))
  pkg <- read.dcf(file.path(dir, "DESCRIPTION"), "Package")[[1]]
  test_dir(file.path(dir, "tests", "testthat"), filter = filter, package = pkg,
           load_package = "installed", stop_on_failure = FALSE, reporter = reporter)
}

passed <- 0
failed <- 0
for (dir in commandArgs(trailingOnly = TRUE)) {
  cat("\n==>", dir, "\n")
  results <- as.data.frame(run_suite(dir))
  passed <- passed + sum(results$passed)
  failed <- failed + sum(results$failed) + sum(results$error)
}
cat(sprintf("%d passed, %d failed\n", passed, failed))
quit(save = "no", status = if (failed > 0) 1 else 0)

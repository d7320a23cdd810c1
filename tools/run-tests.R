# Runs testthat suites and ends with one line of totals. Each argument is a
# package folder (its tests run against the installed copy) or a plain
# folder of test files. TEST_FILTER, when set, is a regular expression that
# picks the test files to run.
#
# Every test file runs in an R process of its own, TEST_JOBS of them at a
# time (by default one per core, at most 8; tools/jobs.sh): the files share
# nothing but the installed packages, so they need not wait for one another.
# Each file's output is printed whole when it ends, headed by its name, so
# that the output of files that ran side by side never interleaves.
# Usage: Rscript tools/run-tests.R dir...

`%||%` <- function(x, y) if (is.null(x)) y else x

# The name testthat's filter is matched against: "test-help.R" is "help".
test_name <- function(file) sub("\\.[rR]$", "", sub("^test[-_]?", "", basename(file)))

# The folder of test files of a suite, and its package (NULL for a plain folder).
suite_of <- function(dir) {
  if (!file.exists(file.path(dir, "DESCRIPTION")))
    return(list(tests = dir, package = NULL))
  list(tests = file.path(dir, "tests", "testthat"),
       package = read.dcf(file.path(dir, "DESCRIPTION"), "Package")[[1]])
}

# ---- One test file, in a process of its own ----------------------------------
# Runs as test_dir() ran the whole folder before (helpers, setup files, the
# package's namespace), restricted to the one file, and writes its counts
# to `result`.
run_file <- function(dir, file, result) {
  suppressPackageStartupMessages(library(testthat))
  options(testthat.progress.max_fails = Inf)
  # skip_on_cran() would otherwise skip tests here without a word in the totals.
  Sys.setenv(NOT_CRAN = "true")
  suite <- suite_of(dir)
  only <- paste0("^", gsub("([][{}()+*^$|\\\\?.])", "\\\\\\1", test_name(file)), "$")
  # A line per file, not one per spinner frame: the output goes to a file.
  reporter <- ProgressReporter$new(show_praise = FALSE, update_interval = Inf)
  results <- if (is.null(suite$package)) {
    test_dir(suite$tests, filter = only, reporter = reporter, stop_on_failure = FALSE)
  } else {
    test_dir(suite$tests, filter = only, package = suite$package,
             load_package = "installed", stop_on_failure = FALSE, reporter = reporter)
  }
  results <- as.data.frame(results)
  saveRDS(c(passed = sum(results$passed),
            failed = sum(results$failed) + sum(results$error)), result)
}

args <- commandArgs(trailingOnly = TRUE)
if (length(args) && args[[1]] == "--file") {
  run_file(args[[2]], args[[3]], args[[4]])
  quit(save = "no", status = 0)
}

# ---- The suites, file by file --------------------------------------------------
script <- normalizePath(sub("^--file=", "", grep("^--file=", commandArgs(), value = TRUE)[[1]]))
# The same count as the compilers' (the cores this process may use, not
# all the machine's), from the same place.
jobs <- suppressWarnings(as.integer(system2("sh", shQuote(file.path(dirname(script), "jobs.sh")),
                                            stdout = TRUE)))
if (length(jobs) != 1L || is.na(jobs)) stop("no count of jobs: see tools/jobs.sh", call. = FALSE)

filter <- Sys.getenv("TEST_FILTER")
rscript <- file.path(R.home("bin"), "Rscript")

files <- do.call(rbind, lapply(args, function(arg) {
  dir <- normalizePath(arg, mustWork = TRUE)
  found <- list.files(suite_of(dir)$tests, "^test.*\\.[rR]$")
  if (nzchar(filter)) found <- found[grepl(filter, test_name(found))]
  # As testthat itself says: a suite that runs nothing is a mistake.
  if (!length(found)) stop("No test files found in ", arg, call. = FALSE)
  data.frame(dir = rep(dir, length(found)), file = found,
             label = file.path(rep(arg, length(found)), found), stringsAsFactors = FALSE)
}))
if (is.null(files)) files <- data.frame(dir = character(), file = character(), label = character())
# The longest files first, so that none of them is left running alone at
# the end: those that compile whole packages or the parsing core, in this
# order, then the rest, the larger first. A slow file missing here only
# makes the run longer.
compiling <- c("test-toolchains.R", "test-fuzz-inputs.R", "test-core.R")
size <- file.size(file.path(vapply(files$dir, function(d) suite_of(d)$tests, ""), files$file))
files <- files[order(match(files$file, compiling), -size, na.last = TRUE), , drop = FALSE]
# Files whose shells give the tool two seconds to answer a completion run
# last and one at a time, on a machine no longer busy with the others: on
# a loaded one an R process may take longer than that to start.
alone <- files$file %in% c("test-completion-tools.R", "test-csvtool.R")
files <- rbind(files[!alone, , drop = FALSE], files[alone, , drop = FALSE])
first_alone <- sum(!alone) + 1L

work <- tempfile("run-tests")
dir.create(work)
cat(sprintf("%d test files from %s, %d at a time\n", nrow(files),
            paste(args, collapse = " "), jobs))

running <- list()
passed <- 0
failed <- 0
failing <- character()
nxt <- 1L

finish <- function(job) {
  status <- job$process$get_exit_status()
  counts <- if (file.exists(job$result)) readRDS(job$result) else NULL
  cat(sprintf("\n==> %s (%.0f s)\n", job$label,
              as.numeric(difftime(Sys.time(), job$started, units = "secs"))))
  writeLines(readLines(job$log, warn = FALSE), useBytes = TRUE)
  if (is.null(counts) || !identical(status, 0L)) {
    # The process died before it could count (a crash, a sanitizer report):
    # one failure, whatever it had passed.
    cat(sprintf("%s: the R process running it ended with status %s\n", job$label, status))
    counts <- c(passed = 0, failed = max(1, counts[["failed"]] %||% 0))
  }
  passed <<- passed + counts[["passed"]]
  failed <<- failed + counts[["failed"]]
  if (counts[["failed"]] > 0) failing <<- c(failing, job$label)
  flush(stdout())
}

# Stopped early (an interrupt, an error here), the files still running stop too.
tryCatch(while (nxt <= nrow(files) || length(running)) {
  # The files that run alone wait for every other to end.
  while (nxt <= nrow(files) && length(running) < (if (nxt >= first_alone) 1L else jobs)) {
    id <- sprintf("%03d", nxt)
    job <- list(label = files$label[[nxt]], started = Sys.time(),
                log = file.path(work, paste0(id, ".log")),
                result = file.path(work, paste0(id, ".rds")))
    job$process <- processx::process$new(
      rscript, c(script, "--file", files$dir[[nxt]], files$file[[nxt]], job$result),
      stdout = job$log, stderr = "2>&1", cleanup_tree = TRUE)
    running[[id]] <- job
    nxt <- nxt + 1L
  }
  done <- vapply(running, function(job) !job$process$is_alive(), TRUE)
  for (id in names(running)[done]) {
    finish(running[[id]])
    running[[id]] <- NULL
  }
  if (!any(done)) Sys.sleep(0.1)
}, finally = for (job in running) job$process$kill_tree())
unlink(work, recursive = TRUE)

if (length(failing)) cat("\nFiles with failures:", failing, sep = "\n  ")
cat(sprintf("\n%d passed, %d failed\n", passed, failed))
quit(save = "no", status = if (failed > 0) 1 else 0)

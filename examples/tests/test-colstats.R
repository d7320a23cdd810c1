# The example tool as its users meet it: a separate process, its exit
# status, its standard output and its error stream.
tool <- normalizePath(file.path("..", "colstats.R"))
sample <- normalizePath(file.path("..", "mtcars.csv"))

colstats <- function(...) {
  out <- tempfile()
  err <- tempfile()
  on.exit(unlink(c(out, err)))
  status <- system2(file.path(R.home("bin"), "Rscript"), shQuote(c(tool, ...)),
                    stdout = out, stderr = err, env = "COLUMNS=80")
  list(status = status, out = readLines(out), err = readLines(err))
}

# A printed row: its name and its numbers.
row <- function(line) {
  fields <- strsplit(trimws(line), "\\s+")[[1]]
  list(fields[[1]], as.numeric(fields[-1]))
}

usage_line <- c("Usage: colstats.R FILE... [-c|--column NAME] [-d|--digits N] [--table | --csv]",
                "                  [-v|--verbose]")
try_line <- "Try 'colstats.R --help' for more information."

test_that("a normal run summarises the chosen columns", {
  run <- colstats("-v", "-d", "3", "--column", "mpg", "-c", "hp", sample)
  expect_identical(run$status, 0L)
  expect_identical(run$err, character(0))
  expect_identical(run$out[[1]], paste(sample, "(32 rows, 6 columns)"))
  expect_match(run$out[[2]], "^\\s+n\\s+missing\\s+mean\\s+sd\\s+min\\s+max$")
  expect_identical(row(run$out[[3]]), list("mpg", c(32, 0, 20.1, 6.03, 10.4, 33.9)))
  expect_identical(row(run$out[[4]]), list("hp", c(32, 0, 147, 68.6, 52, 335)))
})

test_that("--help shows the page generated from the declarations and exits 0", {
  # Even without the required files.
  run <- colstats("--help")
  expect_identical(run$status, 0L)
  expect_identical(run$err, character(0))
  expect_identical(run$out[1:2], usage_line)
  expect_true("  -d, --digits N     significant digits shown (default: 4; between 1 and 15)" %in%
                run$out)
  expect_true("  -V, --version      show the version and exit" %in% run$out)
  # Each section under its heading, its entries in declared order.
  headings <- grep(":$", run$out, value = TRUE)
  expect_identical(headings, c("Options:", "Input:", "Output:"))
  output <- run$out[seq(which(run$out == "Output:") + 1L, length(run$out))]
  expect_identical(sub("^  (\\S+).*", "\\1", output), c("-d,", "--table", "--csv"))
})

test_that("--version prints the name and version and exits 0", {
  run <- colstats("--version")
  expect_identical(run[c("status", "out", "err")], list(status = 0L, out = "colstats.R 1.2.0",
                                                         err = character(0)))
})

test_that("a repeated --digits takes the last one", {
  run <- colstats("-d", "5", "--digits=2", "-c", "mpg", sample)
  expect_identical(run$status, 0L)
  expect_identical(row(run$out[[3]]), list("mpg", c(32, 0, 20, 6, 10, 34)))
})

test_that("command-line mistakes give the error line, the usage line and the Try line, exit 2", {
  cases <- list(
    list(c("--bogus", sample), "Error: unknown option '--bogus'"),
    list(c("--colum", "mpg", sample),
         c("Error: unknown option '--colum'", "Did you mean '--column'?")),
    list(c(sample, "--digits"), "Error: option '--digits' needs 1 value"),
    list(c("-v"), "Error: missing argument 'files'"),
    list(c("--digits", "x", "f.csv"), "Error: option '--digits' expects an integer, not 'x'"),
    list(c("-d", "16", "f.csv"), "Error: option '-d' must be between 1 and 15, not '16'"),
    # The files are checked as the command line is.
    list(c(sample, "nope.csv"), "Error: argument 'files' must name an existing file, not 'nope.csv'"),
    list(c("--table", "--csv", sample), "Error: options '--table' and '--csv' cannot be used together")
  )
  for (case in cases) {
    run <- colstats(case[[1]])
    label <- paste(case[[1]], collapse = " ")
    expect_identical(run$status, 2L, label = label)
    expect_identical(run$out, character(0), label = label)
    expect_identical(run$err, c(case[[2]], usage_line, try_line), label = label)
  }
})

test_that("--csv, one of the output group, prints each summary as CSV", {
  run <- colstats("--csv", "-c", "mpg", "-d", "3", sample)
  expect_identical(run$status, 0L)
  expect_identical(run$out[2:3], c('"","n","missing","mean","sd","min","max"',
                                   '"mpg",32,0,20.1,6.03,10.4,33.9'))
  # --table is the default's own name.
  expect_identical(colstats("--table", "-c", "mpg", sample)$out[1:3],
                   colstats("-c", "mpg", sample)$out[1:3])
})

test_that("no hand-written help text is left in the examples", {
  for (script in list.files("..", pattern = "[.]R$", full.names = TRUE))
    expect_false(any(grepl("usage\\s*=", readLines(script))), label = script)
})

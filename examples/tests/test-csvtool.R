# The example tool with commands as its users meet it: a separate process,
# its exit status, its standard output and its error stream, and the
# completion script it prints for itself, sourced into bash.
csvtool_path <- normalizePath(file.path("..", "csvtool.R"))
cars <- normalizePath(file.path("..", "mtcars.csv"))

csvtool <- function(..., env = character()) {
  out <- tempfile()
  err <- tempfile()
  on.exit(unlink(c(out, err)))
  status <- system2(file.path(R.home("bin"), "Rscript"), shQuote(c(csvtool_path, ...)),
                    stdout = out, stderr = err, env = c("COLUMNS=80", env))
  list(status = status, out = readLines(out), err = readLines(err))
}

global_usage <- "Usage: csvtool.R [-v|--verbose] [-d|--digits N] COMMAND [ARGS...]"
global_try <- "Try 'csvtool.R --help' for more information."
summary_usage <- "Usage: csvtool.R summary FILE... [-c|--column NAME] [-m|--method HOW]"
summary_try <- "Try 'csvtool.R summary --help' for more information."

test_that("each command runs, with global options before the command word", {
  run <- csvtool("-v", "--digits", "3", "summary", "-c", "mpg", "--method", "fast", cars)
  expect_identical(run$status, 0L)
  expect_identical(run$err, paste(cars, "32 rows, 6 columns", sep = ": "))
  expect_identical(strsplit(trimws(run$out[[3]]), " +")[[1]],
                   c("mpg", "32", "0", "20.1", "6.03", "10.4", "33.9"))

  run <- csvtool("head", "-n", "2", cars)
  expect_identical(run[c("status", "err")], list(status = 0L, err = character()))
  expect_length(run$out, 3L)
  expect_match(run$out[[2]], "^1 +Mazda RX4 +21 ")
  # An integer option without a default: absent is NULL, a word is refused.
  run <- csvtool("head", "--skip", "1", "-n", "1", cars)
  expect_identical(run$status, 0L)
  expect_match(run$out[[2]], "^2 +Mazda RX4 Wag +21 ")
  run <- csvtool("head", "-s", "x", cars)
  expect_identical(run$status, 2L)
  expect_identical(run$err[[1]], "Error: option '-s' expects an integer, not 'x'")

  out <- tempfile(fileext = ".csv")
  on.exit(unlink(out))
  run <- csvtool("select", "-c", "hp", "--column", "mpg", "-o", out, cars)
  expect_identical(run[c("status", "out", "err")],
                   list(status = 0L, out = character(), err = character()))
  expect_identical(readLines(out, 2L), c("\"hp\",\"mpg\"", "110,21"))
})

test_that("help at both levels, and 'help COMMAND' as 'COMMAND --help'", {
  page <- csvtool("--help")
  expect_identical(page[c("status", "err")], list(status = 0L, err = character()))
  expect_identical(page$out[[1]], global_usage)
  commands <- match("Commands:", page$out)
  expect_identical(page$out[commands + 1:4], c(
    "  summary         summarise the numeric columns of CSV files",
    "  head            show the first rows of a CSV file",
    "  select          write some columns of a CSV file as CSV",
    "  help COMMAND    show the help of a command"))
  expect_identical(csvtool("help")$out, page$out)

  own <- csvtool("summary", "--help")
  expect_identical(own[c("status", "err")], list(status = 0L, err = character()))
  expect_identical(own$out[[1]], summary_usage)
  expect_true("  -m, --method HOW   'exact' takes two passes over the values, 'fast' one" %in%
                own$out)
  for (args in list(c("help", "summary"), c("-v", "help", "summary"), c("summary", "x", "-h")))
    expect_identical(csvtool(args)[c("status", "out")], list(status = 0L, out = own$out),
                     label = paste(args, collapse = " "))

  expect_identical(csvtool("--version", "head")$out, "csvtool.R 1.0.0")
})

test_that("mistakes at either level: the error line, the usage and Try lines, exit 2", {
  cases <- list(
    list(character(), c("Error: missing command", global_usage, global_try)),
    list("-v", c("Error: missing command", global_usage, global_try)),
    list(c("sumary", cars),
         c("Error: unknown command 'sumary'", "Did you mean 'summary'?", global_usage, global_try)),
    list(c("help", "plot"), c("Error: unknown command 'plot'", global_usage, global_try)),
    list(c("--digits", "x", "head", cars),
         c("Error: option '--digits' expects an integer, not 'x'", global_usage, global_try)),
    # The global options go before the command word.
    list(c("summary", "-v", cars),
         c("Error: unknown option '-v'", "'-v' belongs before the command", summary_usage,
           summary_try)),
    list(c("summary", "--method", "slow", cars),
         c("Error: option '--method' must be one of 'fast', 'exact', not 'slow'",
           summary_usage, summary_try)),
    list("summary", c("Error: missing argument 'files'", summary_usage, summary_try))
  )
  for (case in cases) {
    run <- csvtool(case[[1]])
    label <- paste(case[[1]], collapse = " ")
    expect_identical(run[c("status", "out", "err")],
                     list(status = 2L, out = character(), err = case[[2]]), label = label)
  }
})

# ---- Completion ----------------------------------------------------------------

# Completes each partial line in bash with the script sourced, in `dir`,
# through the driver the completion generator's own tests use.
bash_offers <- function(script, lines, dir) {
  driver <- normalizePath(file.path("..", "..", "tolvexUtils", "tests", "testthat",
                                    "completion", "drive.bash"))
  file <- tempfile(fileext = ".bash")
  input <- tempfile()
  on.exit(unlink(c(file, input)))
  writeLines(script, file)
  writeLines(lines, input)
  old <- setwd(dir)
  on.exit(setwd(old), add = TRUE)
  out <- system2("bash", c("--norc", "--noprofile", shQuote(driver), shQuote(file)),
                 stdin = input, stdout = TRUE, stderr = TRUE)
  ends <- which(out == "--END--")
  stopifnot(length(ends) == length(lines))
  starts <- c(1L, utils::head(ends, -1L) + 1L)
  lapply(seq_along(lines), function(i) sort(out[seq_len(ends[i] - starts[i]) + starts[i] - 1L]))
}

test_that("the completion script it prints completes commands, their options and choices in bash", {
  skip_if_not(nzchar(Sys.which("bash")), "bash is missing")
  run <- csvtool(env = "TOLVEXARG_COMPLETE=bash")
  expect_identical(run[c("status", "err")], list(status = 0L, err = character()))
  expect_match(run$out[[1]], "^# bash completion for 'csvtool.R'")
  # Sourcing it alone registers the completion and says nothing.
  file <- tempfile(fileext = ".bash")
  on.exit(unlink(file))
  writeLines(run$out, file)
  sourced <- system2("bash", c("--norc", "--noprofile", "-c",
                               shQuote(paste("source", shQuote(file), "&& complete -p csvtool.R"))),
                     stdout = TRUE, stderr = TRUE)
  expect_length(sourced, 1L)
  expect_match(sourced, "^complete -o nospace -F .* csvtool.R$")

  dir <- tempfile("csvtool")
  dir.create(dir)
  file.create(file.path(dir, c("mtcars.csv", "notes.txt")))
  on.exit(unlink(dir, recursive = TRUE), add = TRUE)
  files <- c("mtcars.csv", "notes.txt")
  cases <- list(
    list("csvtool.R su", "summary"),
    list("csvtool.R summary --co", "--column"),
    list("csvtool.R summary --method ", c("exact", "fast")),
    list("csvtool.R -v summary -m e", "exact"),
    list("csvtool.R summary --method=", c("exact", "fast")),
    list("csvtool.R ", c("head", "help", "select", "summary")),
    list("csvtool.R -", c("--digits", "--help", "--verbose", "--version", "-V", "-d", "-h", "-v")),
    list("csvtool.R help s", c("select", "summary")),
    list("csvtool.R head -", c("--help", "--lines", "--skip", "-h", "-n", "-s")),
    list("csvtool.R select -c mpg ", files),
    list("csvtool.R summary m", "mtcars.csv"),
    list("csvtool.R --verbose=", character())
  )
  got <- bash_offers(run$out, vapply(cases, `[[`, "", 1L), dir)
  for (i in seq_along(cases))
    expect_identical(got[[i]], sort(cases[[i]][[2]]), label = paste0("'", cases[[i]][[1]], "'"))
})

# A tool runs the same under littler's `r` as under Rscript: littler gives R
# no trailing arguments and names R's program "littler", so the arguments
# come from its `argv` and the program's name from the script it sources.

littler <- function() {
  r <- Sys.which("r")
  if (!nzchar(r)) skip("littler's r is not installed")
  version <- suppressWarnings(system2(r, "--version", stdout = TRUE, stderr = TRUE))
  if (!any(grepl("littler", version))) skip("the r found is not littler")
  r
}

run_with <- function(program, script, args) {
  out <- tempfile()
  err <- tempfile()
  on.exit(unlink(c(out, err)))
  libs <- paste0("R_LIBS=", paste(.libPaths(), collapse = .Platform$path.sep))
  status <- system2(program, shQuote(c(script, args)), stdout = out, stderr = err,
                    env = c(libs, "COLUMNS=80"))
  list(status = status, out = readLines(out), err = readLines(err))
}

test_that("arguments, the program's name, help and mistakes are the same under r and Rscript", {
  r <- littler()
  dir <- tempfile("littler")
  dir.create(dir)
  script <- file.path(dir, "lit tool.R")
  writeLines(c(
    "library(tolvexArg)",
    "opt <- arg_parse(arg_operand('files:*', 'files'),",
    "  arg_option('-n|--lines:1', 'how many', default = 10L), version = '1.0')",
    "writeLines(c(sprintf('[%s]', c(arg_args(), opt$files)), opt$lines))"), script)
  rscript <- file.path(R.home("bin"), "Rscript")
  cases <- list(
    # arguments, status, standard output, error stream
    list(character(), 0L, "10", character()),
    list(c("-n", "3", "a b", "it's", "--", "-x"), 0L,
         c("[-n]", "[3]", "[a b]", "[it's]", "[--]", "[-x]", "[a b]", "[it's]", "[-x]", "3"),
         character()),
    list("--version", 0L, "lit tool.R 1.0", character()),
    list("--bogus", 2L, character(),
         c("Error: unknown option '--bogus'", "Usage: lit tool.R [FILES...] [-n|--lines LINES]",
           "Try 'lit tool.R --help' for more information."))
  )
  for (case in cases) {
    label <- paste(case[[1]], collapse = " ")
    under_r <- run_with(r, script, case[[1]])
    expect_identical(under_r, list(status = case[[2]], out = case[[3]], err = case[[4]]),
                     label = label)
    expect_identical(run_with(rscript, script, case[[1]]), under_r, label = label)
  }
  help <- run_with(r, script, "--help")
  expect_identical(help$out[[1]], "Usage: lit tool.R [FILES...] [-n|--lines LINES]")
  expect_identical(run_with(rscript, script, "--help"), help)
})

test_that("code given to r with -e is named r and parses the arguments after --", {
  r <- littler()
  libs <- paste0("R_LIBS=", paste(.libPaths(), collapse = .Platform$path.sep))
  out <- suppressWarnings(system2(r, c("-e", shQuote(paste(
    "library(tolvexArg); arg_init(optional = '-v'); cat(arg_flag('-v'), '\\n')")),
    "--", "-v", "--x"),
    stdout = TRUE, stderr = TRUE, env = libs))
  expect_identical(attr(out, "status"), 2L)
  expect_identical(as.vector(out), c("Error: unknown option '--x'", "Usage: r [-v]"))
})

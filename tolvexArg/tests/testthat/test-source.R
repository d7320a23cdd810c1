# Where each value came from: arg_source() and what TOLVEXARG_DEBUG shows.

with_vars <- function(vars, code) {
  old <- Sys.getenv(names(vars), unset = NA, names = TRUE)
  do.call(Sys.setenv, as.list(vars))
  on.exit(for (name in names(old))
    if (is.na(old[[name]])) Sys.unsetenv(name) else do.call(Sys.setenv, as.list(old[name])))
  code
}

entries <- list(
  arg_operand("file"), arg_operand("extra", required = FALSE),
  arg_option("-l|--level:1", default = 0.95, env = "T_SRC_LEVEL"),
  arg_option("-m|--method:1", env = "T_SRC_METHOD"),
  arg_option("--tag:*"), arg_option("-v|--verbose", flag = TRUE),
  arg_option("--[no-]grid", default = TRUE),
  arg_option("--color:?"), arg_option("--dry", env = "T_SRC_DRY", flag = TRUE))

test_that("arg_source() tells the command line, a variable, a default or no value apart", {
  cases <- list(
    # arguments, variables, name, source
    list("f", NULL, "file", "command line"),
    list("f", NULL, "extra", NA_character_),
    list(c("f", "g"), NULL, "extra", "command line"),
    list("f", NULL, "--level", "default"),
    list(c("-l", "0.5", "f"), c(T_SRC_LEVEL = "0.2"), "-l", "command line"),
    list("f", c(T_SRC_LEVEL = "0.2"), "--level", "environment"),
    list("f", NULL, "--method", NA_character_),
    list("f", c(T_SRC_METHOD = "exact"), "-m", "environment"),
    list("f", NULL, "--tag", NA_character_),
    list(c("f", "--tag", "a"), NULL, "--tag", "command line"),
    list("f", NULL, "-v", "default"),
    list(c("-v", "f"), NULL, "--verbose", "command line"),
    list("f", NULL, "--grid", "default"),
    list(c("--no-grid", "f"), NULL, "--grid", "command line"),
    list(c("--color", "f"), NULL, "--color", "command line"),
    list("f", c(T_SRC_DRY = "yes"), "--dry", "environment"),
    list("f", NULL, "--dry", "default")
  )
  for (case in cases) {
    label <- paste(c(case[[1]], names(case[[2]]), case[[3]]), collapse = " ")
    vars <- case[[2]]
    if (is.null(vars)) vars <- c(T_SRC_UNUSED = "1")
    with_vars(vars, do.call(arg_parse, c(entries, list(args = case[[1]]))))
    expect_identical(arg_source(case[[3]]), case[[4]], label = label)
  }
})

test_that("arg_source() answers after the two-text form, a plain parse and a command's parse", {
  arg_try(c("-n", "3"), optional = "-n:1 -q --x:1", defaults = list("--x" = 2L))
  expect_identical(vapply(c("-n", "-q", "--x"), arg_source, ""),
                   c("-n" = "command line", "-q" = "default", "--x" = "default"))
  arg_try("-v", optional = "-v -w --out:1", usage = "")
  expect_identical(vapply(c("-v", "-w", "--out"), arg_source, ""),
                   c("-v" = "command line", "-w" = "default", "--out" = NA))
  arg_command(list(run = list(optional = "--fast")), args = c("-g", "run"), optional = "-g")
  expect_identical(c(arg_source("--fast"), arg_source("-g")), c("default", "command line"))
  expect_error(arg_source("--nope"), "'--nope' is not declared", class = "tolvexArg_declaration_error")
  arg_try("--bogus", optional = "-v", usage = "")
  expect_error(arg_source("-v"), class = "tolvexArg_not_parsed")
})

debug_tool <- c(
  "library(tolvexArg)",
  "opt <- arg_parse(arg_operand('file'), arg_option('-l|--level:1', default = 0.95),",
  "  arg_option('--token:1', env = 'T_DBG_TOKEN'), arg_option('--password:1'),",
  "  arg_option('-m|--method:1', env = 'T_DBG_METHOD'), arg_option('--tag:*'),",
  "  arg_option('-v|--verbose', flag = TRUE))",
  "cat('working\\n')")

test_that("TOLVEXARG_DEBUG=1 lists every value with its source on the error stream", {
  tool <- tempfile(fileext = ".R")
  writeLines(debug_tool, tool)
  run <- arg_run(tool, c("f", "--password", "hunter2", "-l", "0.5", "--tag", "a", "--tag", "b c"),
                 env = c(TOLVEXARG_DEBUG = "1", T_DBG_TOKEN = "s3cret", T_DBG_METHOD = "exact"))
  expect_identical(run$status, 0L)
  expect_identical(run$stdout, "working")
  expect_identical(run$stderr, c(
    sprintf("tolvexArg: the values of %s", basename(tool)),
    "  file          \"f\"        command line",
    "  -l|--level    0.5        command line",
    "  --token       (hidden)   environment: T_DBG_TOKEN",
    "  --password    (hidden)   command line",
    "  -m|--method   \"exact\"    environment: T_DBG_METHOD",
    "  --tag         \"a\" \"b c\"  command line",
    "  -v|--verbose  FALSE      default"))
  expect_false(any(grepl("s3cret|hunter2", run$stderr)))
  # Off, or set to something else, it says nothing.
  for (value in c(NA, "0", "")) {
    quiet <- arg_run(tool, "f", env = c(TOLVEXARG_DEBUG = value))
    expect_identical(quiet$stderr, character(), label = value)
  }
  # A tool with commands shows its global level, then the command's.
  commands <- tempfile(fileext = ".R")
  writeLines(c("library(tolvexArg)",
               "opt <- arg_parse(arg_option('-g', flag = TRUE), commands = list(run = list(arg_option('-n:1'))))"),
             commands)
  shown <- arg_run(commands, c("-g", "run"), env = c(TOLVEXARG_DEBUG = "1"))
  expect_identical(shown$stderr, c(
    sprintf("tolvexArg: the values of %s", basename(commands)),
    "  -g       TRUE   command line",
    "  COMMAND  \"run\"  command line",
    sprintf("tolvexArg: the values of %s run", basename(commands)),
    "  -n  (none)  -"))
})

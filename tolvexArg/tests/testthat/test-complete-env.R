# A script run with TOLVEXARG_COMPLETE prints its own completion script
# instead of doing its work. What the scripts offer in the shells is tested
# with the generator (tolvexUtils) and with the example tool.

with_commands <- c(
  "library(tolvexArg)",
  "cmd <- arg_command(list(",
  "    run = list(description = 'run it', optional = '-m|--method:1',",
  "               choices = list('--method' = c('fast', 'exact'))),",
  "    list = 'list them'),",
  "  optional = '-v|--verbose', version = '1.0')",
  "cat('worked\\n')"
)
plain <- c(
  "library(tolvexArg)",
  "arg_init(required = 'files:+', optional = '-c|--colour:1', choices = list('-c' = 1:2))",
  "cat('worked\\n')"
)
tried <- c(
  "library(tolvexArg)",
  "cat('status', arg_try('x', required = 'file'), '\\n')"
)

run_with <- function(script, value, args = character()) {
  dir <- tempfile("complete")
  dir.create(dir)
  on.exit(unlink(dir, recursive = TRUE))
  path <- file.path(dir, "tool.R")
  writeLines(script, path)
  out <- file.path(dir, "out")
  err <- file.path(dir, "err")
  libs <- paste0("R_LIBS=", paste(.libPaths(), collapse = .Platform$path.sep))
  status <- system2(file.path(R.home("bin"), "Rscript"), c(shQuote(path), args),
                    stdout = out, stderr = err,
                    env = c(libs, paste0("TOLVEXARG_COMPLETE=", shQuote(value))))
  list(status = status, out = paste(readLines(out), collapse = "\n"), err = readLines(err))
}

expected <- function(shell, ...) {
  sub("\n$", "", tolvexUtils::completion_script(shell, "tool.R", ...))
}

test_that("each shell's script is printed instead of the work, from both entry points", {
  for (shell in c("bash", "zsh", "fish")) {
    run <- run_with(with_commands, shell)
    expect_identical(run$status, 0L, label = shell)
    expect_identical(run$err, character(), label = shell)
    # The built-in help command completes the command names; -V and
    # --version are offered since the parser answers them.
    expect_identical(run$out, expected(shell, optional = "-v|--verbose -V|--version", commands = list(
      run = list(description = "run it", optional = "-m|--method:1",
                 choices = list("--method" = c("fast", "exact"))),
      list = list(description = "list them"),
      help = list(description = "show the help of a command", optional = "command",
                  choices = list(command = c("run", "list"))))), label = shell)

    run <- run_with(plain, shell)
    expect_identical(run$status, 0L, label = shell)
    expect_identical(run$out, expected(shell, required = "files:+", optional = "-c|--colour:1",
                                       choices = list("-c" = c("1", "2"))), label = shell)
  }
})

test_that("an unknown shell is an error, an empty value and arg_try() leave the work alone", {
  run <- run_with(with_commands, "tcsh", "list")
  expect_identical(run$status, 1L)
  expect_identical(run$out, "")
  expect_true(any(grepl("TOLVEXARG_COMPLETE must be one of 'bash', 'zsh', 'fish', not 'tcsh'",
                        run$err, fixed = TRUE)))

  expect_identical(run_with(with_commands, "", "list")[c("status", "out")],
                   list(status = 0L, out = "worked"))
  expect_identical(run_with(tried, "bash")[c("status", "out")],
                   list(status = 0L, out = "status 0 "))
})

test_that("an interactive session parses as usual with the variable set", {
  out <- run_interactive(c(
    "Sys.setenv(TOLVEXARG_COMPLETE = 'bash')",
    "library(tolvexArg)",
    "print(arg_command(c(run = 'run it'), args = 'run'))",
    "print(arg_init('x', required = 'file'))"
  ))
  expect_identical(out[nzchar(out)], c("[1] \"run\"", "[1] TRUE"))
})

test_that("commands declared once in the command list complete from that declaration", {
  script <- c(
    "library(tolvexArg)",
    "cmd <- arg_command(list(",
    "    run = list(description = 'run it', optional = '-m|--method:1 -n:1',",
    "               help = c('-m' = 'how'), defaults = list('-n' = 2L, '-m' = 'fast'),",
    "               choices = list('--method' = c('fast', 'exact')), metavar = c('-n' = 'N')),",
    "    list = 'list them'),",
    "  optional = '-v|--verbose')",
    "cat('worked\\n')"
  )
  for (shell in c("bash", "fish")) {
    run <- run_with(script, shell)
    expect_identical(run$status, 0L, label = shell)
    expect_identical(run$err, character(), label = shell)
    expect_identical(run$out, expected(shell, optional = "-v|--verbose", commands = list(
      run = list(description = "run it", optional = "-m|--method:1 -n:1",
                 choices = list("--method" = c("fast", "exact"))),
      list = list(description = "list them"),
      help = list(description = "show the help of a command", optional = "command",
                  choices = list(command = c("run", "list"))))), label = shell)
  }
})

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

# The script of the same declarations given to tolvexUtils directly: the
# texts and choices of the top level and of each command.
expected <- function(shell, required = "", optional = "", choices = NULL, commands = list()) {
  model_of <- function(required, optional, choices) {
    tolvexUtils::declare_model(if (is.null(required)) "" else required,
                               if (is.null(optional)) "" else optional, choices = choices)
  }
  commands <- lapply(commands, function(command) {
    if (is.character(command)) return(command)
    list(description = command$description,
         model = model_of(command$required, command$optional, command$choices))
  })
  script <- tolvexUtils::model_completion_script(shell, "tool.R",
                                                 model_of(required, optional, choices), commands)
  sub("\n$", "", script)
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
    want <- expected(shell, optional = "-v|--verbose", commands = list(
      run = list(description = "run it", optional = "-m|--method:1 -n:1",
                 choices = list("--method" = c("fast", "exact"))),
      list = list(description = "list them"),
      help = list(description = "show the help of a command", optional = "command",
                  choices = list(command = c("run", "list")))))
    # But for one thing the texts alone cannot tell: -n, an integer by its
    # default, is offered no file names (its row, the seventh, completes
    # nothing).
    want <- sub("opt_comp=( 0 0 0 0 0 0 0 ", "opt_comp=( 0 0 0 0 0 0 3 ",
                sub("opt_comp 0 0 0 0 0 0 0 ", "opt_comp 0 0 0 0 0 0 3 ", want, fixed = TRUE),
                fixed = TRUE)
    expect_identical(run$out, want, label = shell)
  }
})

# Completion reads the model the parse reads: choices keyed by any name,
# typed and ranged entries, a declared -1, the version, and each command's
# own declarations. The generator is the same for every shell, so bash
# alone tells which declarations reached it.
test_that("the completion offers what the parse's declarations declare", {
  cases <- list(
    "typed choices keyed by any name, a version" = list(
      script = c(
        "library(tolvexArg)",
        "arg_init(required = 'n', optional = '-1 -k|--keep:1 --[no-]dry --no-limit|-l:1',",
        "  defaults = list('--keep' = 2L, '-l' = 5), range = list('-l' = c(0, 10)),",
        "  choices = list('-k' = 1:3, '--no-limit' = c(5, 10), n = c('a', 'b')),",
        "  help = c('-k' = 'how many'), version = '1.0')",
        "cat('worked\\n')"),
      expected = list(required = "n",
                      optional = "-1 -k|--keep:1 --[no-]dry --no-limit|-l:1 -V|--version",
                      choices = list("-k" = c("1", "2", "3"), "-l" = c("5", "10"),
                                     n = c("a", "b")))),
    "entries and commands declared with arg_parse()" = list(
      script = c(
        "library(tolvexArg)",
        "opt <- arg_parse(arg_option('-v|--verbose', flag = TRUE), version = '2.0',",
        "  commands = list(run = list(description = 'run it',",
        "      arg_operand('mode', choices = c('fast', 'exact')),",
        "      arg_option('-n|--times:1', default = 1L, choices = 1:2)),",
        "    list = 'list them'))",
        "cat('worked\\n')"),
      expected = list(optional = "-v|--verbose -V|--version", commands = list(
        run = list(description = "run it", required = "mode", optional = "-n|--times:1",
                   choices = list(mode = c("fast", "exact"), "-n" = c("1", "2"))),
        list = "list them",
        help = list(description = "show the help of a command", optional = "command",
                    choices = list(command = c("run", "list"))))))
  )
  for (what in names(cases)) {
    run <- run_with(cases[[what]]$script, "bash")
    expect_identical(run[c("status", "err")], list(status = 0L, err = character()),
                     label = what)
    expect_identical(run$out, do.call(expected, c("bash", cases[[what]]$expected)),
                     label = what)
  }
})

test_that("a mistake in the declarations is reported instead of a script", {
  cases <- list(
    list(c("library(tolvexArg)",
           "arg_init(optional = '--[no-]dry', choices = list('--no-dry' = 'x'))"),
         "`choices` names '--no-dry', which takes no value"),
    list(c("library(tolvexArg)",
           "arg_command(list(run = list(optional = '-m:1', choices = list('-x' = 'a'))))"),
         "command 'run': `choices` names '-x', which is not declared"),
    # Declarations beyond the choices are read as the parse reads them.
    list(c("library(tolvexArg)",
           "arg_init(optional = '-k:1', defaults = list('-k' = 'z'), choices = list('-k' = c('a', 'b')))"),
         "the default of '-k' is not one of its choices"),
    list(c("library(tolvexArg)", "arg_init(required = 'a', optional = '-v --')"),
         "invalid argument specification: --")
  )
  for (case in cases) {
    run <- run_with(case[[1]], "bash")
    expect_identical(run[c("status", "out")], list(status = 1L, out = ""), label = case[[2]])
    expect_true(any(grepl(case[[2]], run$err, fixed = TRUE)),
                label = paste(c(case[[2]], run$err), collapse = "\n"))
  }
})

# Tools with commands: the global options up to the command word, the
# command's own parse after it, and both levels answering afterwards.

commands <- list(
  summary = list(description = "summarise numeric columns", required = "files:+",
                 optional = "-c|--column:1"),
  head = "show the first rows"
)

dispatch <- function(args) {
  arg_command(commands, args = args, optional = "-v|--verbose -o|--out:1 -d|--digits:1",
              defaults = list("--digits" = 4L), help = c("--verbose" = "say more"),
              version = "2.0")
}

# The command's own parse, as a tool would write it.
command_parse <- function(cmd) {
  switch(cmd,
    summary = arg_init(required = "files:+", optional = "-c|--column:1"),
    head = arg_init(required = "file", optional = "-n|--lines:1 -v --out:1",
                    defaults = list("--lines" = 10L)))
}

# Everything a parse writes, and the condition it signals, if any; usage
# lines unwrapped, whatever the name of the program running the tests.
outcome <- function(code) {
  columns <- Sys.getenv("COLUMNS", unset = NA)
  Sys.setenv(COLUMNS = "200")
  on.exit(if (is.na(columns)) Sys.unsetenv("COLUMNS") else Sys.setenv(COLUMNS = columns))
  condition <- NULL
  err <- capture.output(type = "message", out <- capture.output(
    condition <- tryCatch({
      code
      NULL
    }, tolvexArg_usage_error = identity, tolvexArg_help = identity)))
  list(condition = condition, out = out, err = err)
}

prog <- tolvexArg:::script_name()
usage <- sprintf("Usage: %s [-v|--verbose] [-o|--out VALUE] [-d|--digits VALUE] COMMAND [ARGS...]",
                 prog)
try_line <- sprintf("Try '%s --help' for more information.", prog)

test_that("global options before the command word answer before and after its parse", {
  cases <- list(
    list(c("-v", "head", "-n", "3", "f.csv"), "head",
         list(verbose = TRUE, out = NA_character_, digits = 4L, file = "f.csv", lines = 3L)),
    list(c("head", "f.csv"), "head",
         list(verbose = FALSE, out = NA_character_, digits = 4L, file = "f.csv", lines = 10L)),
    list(c("--out=o.txt", "-d", "2", "summary", "a", "-c", "x", "b"), "summary",
         list(verbose = FALSE, out = "o.txt", digits = 2L, files = c("a", "b"), column = "x")),
    # Everything after the command word is the command's, '--' included.
    list(c("summary", "--", "-v"), "summary",
         list(verbose = FALSE, out = NA_character_, digits = 4L, files = "-v",
              column = character()))
  )
  for (case in cases) {
    label <- paste(case[[1]], collapse = " ")
    cmd <- dispatch(case[[1]])
    expect_identical(cmd, case[[2]], label = label)
    # Before the command's parse, the global level is the latest parse.
    expect_identical(arg_flag("--verbose"), case[[3]]$verbose, label = label)
    command_parse(cmd)
    expect_identical(arg_flag("--verbose"), case[[3]]$verbose, label = label)
    expect_identical(arg_get("--out"), case[[3]]$out, label = label)
    expect_identical(arg_int("-d"), case[[3]]$digits, label = label)
    own <- if (cmd == "head") list(file = arg_get("file"), lines = arg_int("--lines")) else
      list(files = arg_values("files"), column = arg_values("-c"))
    expect_identical(c(list(verbose = arg_flag("--verbose"), out = arg_get("-o"),
                            digits = arg_int("--digits")), own),
                     case[[3]], label = label)
  }
})

test_that("arg_list() holds both levels, the command's entry winning a shared name", {
  dispatch(c("-v", "-o", "x", "head", "-n", "2", "f.csv"))
  command_parse("head")
  # The command declares its own --out and -v: they answer for those names,
  # the global level for the others.
  expect_identical(arg_list(), list(verbose = TRUE, digits = 4L, file = "f.csv", lines = 2L,
                                    v = FALSE, out = character()))
  expect_false(arg_flag("-v"))
  expect_identical(arg_count("--verbose"), 1L)
  expect_identical(arg_values("--out"), character())
  expect_identical(arg_values("-o"), "x")
  expect_identical(arg_getPos("-o", 1), "x")
  expect_true(arg_present("-o"))
})

test_that("the command's parse takes given args instead of the rest, and later parses forget the globals", {
  dispatch(c("-v", "head", "ignored.csv"))
  arg_try("given.csv", required = "file")
  expect_identical(arg_get("file"), "given.csv")
  expect_true(arg_flag("--verbose"))

  arg_try("again.csv", required = "file")
  expect_error(arg_flag("--verbose"), class = "tolvexArg_declaration_error")
  expect_identical(names(arg_list()), "file")
  # ... and the script's own name again in generated usage lines.
  shown <- outcome(arg_init("--help", required = "file"))
  expect_identical(shown$out, sprintf("Usage: %s FILE", prog))
})

test_that("a failed command parse leaves no level to answer", {
  # summary's entries are in the command list: arg_command() parses them.
  wrong <- outcome(dispatch(c("summary", "--bogus")))
  expect_identical(conditionMessage(wrong$condition), "unknown option '--bogus'")
  expect_error(arg_flag("--verbose"), class = "tolvexArg_not_parsed")
  # head's are not: its own arg_init() parses them.
  dispatch(c("-v", "head", "--bogus"))
  wrong <- outcome(command_parse("head"))
  expect_identical(conditionMessage(wrong$condition), "unknown option '--bogus'")
  expect_error(arg_flag("--verbose"), class = "tolvexArg_not_parsed")
})

test_that("help at both levels, and 'help COMMAND' as 'COMMAND --help'", {
  page <- outcome(dispatch("--help"))
  expect_s3_class(page$condition, "tolvexArg_help")
  expect_identical(page$err, character())
  expect_identical(page$out[[1]], usage)
  commands_at <- match("Commands:", page$out)
  expect_identical(page$out[commands_at + 1:3], c(
    "  summary             summarise numeric columns",
    "  head                show the first rows",
    "  help COMMAND        show the help of a command"))
  expect_true("  -v, --verbose       say more" %in% page$out)
  expect_false("Arguments:" %in% page$out)
  expect_identical(outcome(dispatch("help"))$out, page$out)
  expect_identical(outcome(dispatch(c("-v", "help")))$out, page$out)
  expect_identical(outcome(dispatch(c("help", "--help")))$out, page$out)

  own <- function(args) outcome({
    cmd <- dispatch(args)
    command_parse(cmd)
  })
  direct <- own(c("summary", "--help"))
  expect_s3_class(direct$condition, "tolvexArg_help")
  expect_identical(direct$out[[1]], sprintf("Usage: %s summary FILES... [-c|--column VALUE]",
                                            prog))
  expect_identical(own(c("help", "summary"))$out, direct$out)
  expect_identical(own(c("-v", "help", "summary", "extra"))$out, direct$out)

  version <- outcome(dispatch(c("--version", "head")))
  expect_identical(version$out, paste(prog, "2.0"))
  expect_identical(version$condition$topic, "version")
})

# The tool above as a script, run by its user.
tool_script <- c(
  "library(tolvexArg)",
  paste("commands <-", paste(deparse(commands), collapse = "\n")),
  paste("dispatch <-", paste(deparse(dispatch), collapse = "\n")),
  paste("command_parse <-", paste(deparse(command_parse), collapse = "\n")),
  "command_parse(dispatch(commandArgs(trailingOnly = TRUE)))",
  "cat('done\\n')"
)

test_that("a missing or unknown command is the user's mistake, with usage and Try lines", {
  global <- c("Usage: tool.R [-v|--verbose] [-o|--out VALUE] [-d|--digits VALUE] COMMAND [ARGS...]",
              "Try 'tool.R --help' for more information.")
  summary <- c("Usage: tool.R summary FILES... [-c|--column VALUE]",
               "Try 'tool.R summary --help' for more information.")
  head <- "Usage: tool.R head FILE [-n|--lines VALUE] [-v] [--out VALUE]"
  cases <- list(
    # arguments, the condition's message, the error stream of the script
    list(character(), "missing command", c("Error: missing command", global)),
    list(c("-v", "-o", "x"), "missing command", c("Error: missing command", global)),
    list("sumary", "unknown command 'sumary'",
         c("Error: unknown command 'sumary'", "Did you mean 'summary'?", global)),
    list(c("-v", "hed", "f.csv"), "unknown command 'hed'",
         c("Error: unknown command 'hed'", "Did you mean 'head'?", global)),
    list("hel", "unknown command 'hel'",
         c("Error: unknown command 'hel'", "Did you mean 'help'?", global)),
    list("plot", "unknown command 'plot'", c("Error: unknown command 'plot'", global)),
    list(c("help", "plot"), "unknown command 'plot'", c("Error: unknown command 'plot'", global)),
    # The global level's own mistakes, as the parser reports them.
    list(c("--bogus", "head"), "unknown option '--bogus'",
         c("Error: unknown option '--bogus'", global)),
    list(c("--digits", "x", "head"), "option '--digits' expects an integer, not 'x'",
         c("Error: option '--digits' expects an integer, not 'x'", global)),
    # A global option after the command word is the command's to refuse,
    # and its user is told where it goes; the message keeps the parser's line.
    list(c("summary", "-o", "x", "a.csv"), "unknown option '-o'",
         c("Error: unknown option '-o'", "'-o' belongs before the command", summary)),
    list(c("summary", "--verbose=1", "a.csv"), "unknown option '--verbose'",
         c("Error: unknown option '--verbose'", "'--verbose' belongs before the command",
           summary)),
    list(c("-v", "summary", "-vc", "x", "a.csv"), "unknown option '-v'",
         c("Error: unknown option '-v'", "'-v' belongs before the command", summary)),
    # head declares -v and --out itself, not --verbose and -o.
    list(c("head", "--verbose", "f.csv"), "unknown option '--verbose'",
         c("Error: unknown option '--verbose'", "'--verbose' belongs before the command", head)),
    list(c("head", "-o", "x", "f.csv"), "unknown option '-o'",
         c("Error: unknown option '-o'", "'-o' belongs before the command", head)),
    # Not a global option, or one the command declares: no such line.
    list(c("summary", "--bogus", "a.csv"), "unknown option '--bogus'",
         c("Error: unknown option '--bogus'", summary)),
    list(c("head", "--verbos", "f.csv"), "unknown option '--verbos'",
         c("Error: unknown option '--verbos'", head)),
    list(c("head", "-v", "-n", "x", "f.csv"), "option '-n' expects an integer, not 'x'",
         c("Error: option '-n' expects an integer, not 'x'", head))
  )
  for (case in cases) {
    label <- paste(case[[1]], collapse = " ")
    got <- outcome(command_parse(dispatch(case[[1]])))
    expect_s3_class(got$condition, "tolvexArg_usage_error")
    expect_identical(conditionMessage(got$condition), case[[2]], label = label)
    expect_identical(got$condition$status, 2L, label = label)
    # Caught, the mistake is the handler's to report: nothing was printed.
    expect_identical(c(got$out, got$err), character(), label = label)
    expect_false(arg_isInit(), label = label)

    run <- run_rscript(tool_script, case[[1]], env = "COLUMNS=200")
    expect_identical(run$status, 2L, label = label)
    expect_identical(run$out, character(), label = label)
    expect_identical(run$err, case[[3]], label = label)
  }
})

test_that("a script's own command named help replaces the built-in one", {
  cmd <- arg_command(c(help = "explain things", run = "run"), args = c("help", "run"))
  expect_identical(cmd, "help")
  arg_try(required = "topic")
  expect_identical(arg_get("topic"), "run")
})

test_that("mistakes in what arg_command() is given are the script's", {
  refused <- list(
    list(list(commands = c("my cmd" = "x")), "command 'my cmd' must be one word"),
    list(list(commands = c("-x" = "x")), "command '-x' must be one word"),
    list(list(commands = c(a = "x", a = "y")), "`commands` names 'a' twice"),
    list(list(commands = list(a = list(descr = "x"))), "command 'a' has an unknown field 'descr'"),
    list(list(commands = list(a = list(required = 1))), "the required of command 'a' must be"),
    list(list(commands = list(a = 1)), "command 'a' must be a description or a list"),
    list(list(commands = c(a = "x"), required = "input"), "'input' belongs to a command"),
    list(list(commands = c(a = "x"), help = c("--nope" = "x")), "'--nope', which is not declared")
  )
  for (case in refused)
    expect_error(do.call(arg_command, c(case[[1]], list(args = "a"))), case[[2]], fixed = TRUE,
                 class = "tolvexArg_declaration_error")
  expect_error(arg_command(c(a = "x"), args = 1), class = "tolvexArg_arg_error")
})

test_that("declarations with nothing to check at parse time parse", {
  # As arg_command() declares when its options have no type or choices.
  expect_identical(arg_try("a", required = "x", help = c(x = "the x")), 0L)
  expect_identical(arg_try("a", required = "x", description = "A tool."), 0L)
  expect_identical(arg_get("x"), "a")
})

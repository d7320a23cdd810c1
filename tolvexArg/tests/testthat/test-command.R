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

# Everything a parse writes, and the condition it signals, if any (a help
# page as no handler would have taken it); usage lines unwrapped, whatever
# the name of the program running the tests.
outcome <- function(code) {
  columns <- Sys.getenv("COLUMNS", unset = NA)
  Sys.setenv(COLUMNS = "200")
  on.exit(if (is.na(columns)) Sys.unsetenv("COLUMNS") else Sys.setenv(COLUMNS = columns))
  condition <- NULL
  err <- capture.output(type = "message", out <- capture.output(
    condition <- tryCatch({
      code
      NULL
    }, tolvexArg_usage_error = identity, tolvexArg_help = function(h) {
      cat(h$text)
      h
    })))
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
  # arg_try() prints as it parses, the line on a misplaced global option included.
  dispatch(c("head", "-o", "x", "f.csv"))
  err <- capture.output(type = "message", status <- arg_try(required = "file"))
  expect_identical(list(status, err), list(2L, c(
    "Error: unknown option '-o'", "'-o' belongs before the command",
    sprintf("Usage: %s head FILE", prog))))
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
  # The help of the command that shows help is this page too.
  expect_identical(outcome(dispatch(c("help", "help")))$out, page$out)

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

# Every command declared once, in the command list.
declared <- list(
  summary = list(description = "summarise numeric columns", required = "files:+",
                 optional = "-c|--column:1 -m|--method:1 -n|--digits:1 --json --csv",
                 help = c(files = "CSV files", "--method" = "how to compute"),
                 defaults = list("--method" = "fast", "-n" = 3L),
                 choices = list("--method" = c("fast", "exact")),
                 exclusive = list(c("--json", "--csv")), metavar = c("--column" = "COL")),
  head = list(required = "file", optional = "--lines:1", defaults = list("--lines" = 10L)),
  version = "show the version"
)

dispatch_declared <- function(args) {
  arg_command(declared, args = args, optional = "-v|--verbose")
}

test_that("a command declared in the command list is parsed by arg_command() alone", {
  asked <- function(cmd) {
    if (cmd == "summary")
      list(cmd = cmd, verbose = arg_flag("--verbose"), files = arg_values("files"),
           column = arg_get("-c"), method = arg_get("--method"), digits = arg_int("--digits"))
    else if (cmd == "head")
      list(cmd = cmd, verbose = arg_flag("-v"), file = arg_get("file"), lines = arg_get("--lines"))
    else list(cmd = cmd, verbose = arg_flag("-v"))
  }
  cases <- list(
    list(c("-v", "summary", "-n", "2", "a", "b"),
         list(cmd = "summary", verbose = TRUE, files = c("a", "b"), column = NA_character_,
              method = "fast", digits = 2L)),
    list(c("summary", "--method", "exact", "-c", "x", "--json", "a"),
         list(cmd = "summary", verbose = FALSE, files = "a", column = "x", method = "exact",
              digits = 3L)),
    list(c("head", "f"), list(cmd = "head", verbose = FALSE, file = "f", lines = 10L)),
    list(c("-v", "head", "--lines", "5", "f"),
         list(cmd = "head", verbose = TRUE, file = "f", lines = 5L)),
    # No entries given: the command parses nothing until its own arg_init().
    list("version", list(cmd = "version", verbose = FALSE))
  )
  for (case in cases) {
    label <- paste(case[[1]], collapse = " ")
    expect_identical(asked(dispatch_declared(case[[1]])), case[[2]], label = label)
  }

  mistakes <- list(
    list(c("summary", "--method", "slow", "a"),
         "option '--method' must be one of 'fast', 'exact', not 'slow'"),
    list(c("summary", "-n", "x", "a"), "option '-n' expects an integer, not 'x'"),
    list(c("summary", "--json", "--csv", "a"),
         "options '--json' and '--csv' cannot be used together"),
    list("summary", "missing argument 'files'"),
    list(c("-v", "head", "--lines", "1.5", "f"), "option '--lines' expects an integer, not '1.5'")
  )
  for (case in mistakes) {
    label <- paste(case[[1]], collapse = " ")
    got <- outcome(dispatch_declared(case[[1]]))
    expect_s3_class(got$condition, "tolvexArg_usage_error")
    expect_identical(conditionMessage(got$condition), case[[2]], label = label)
    expect_false(arg_isInit(), label = label)
  }
})

test_that("a command's help page comes from its declaration in the command list", {
  page <- outcome(dispatch_declared(c("summary", "--help")))
  expect_s3_class(page$condition, "tolvexArg_help")
  expect_identical(page$out[1:3], c(
    sprintf(paste("Usage: %s summary FILES... [-c|--column COL] [-m|--method VALUE]",
                  "[-n|--digits VALUE] [--json | --csv]"), prog),
    "", "summarise numeric columns"))
  expect_true("  FILES...            CSV files" %in% page$out)
  expect_true(any(grepl("^  -m, --method VALUE +how to compute .*fast.*exact", page$out)))
  expect_identical(outcome(dispatch_declared(c("help", "summary")))$out, page$out)
  expect_identical(outcome(dispatch_declared(c("-v", "help", "summary")))$out, page$out)
})

test_that("a script that still parses the command itself gets its own parse", {
  summary <- declared$summary
  same <- function() arg_init(required = summary$required, optional = summary$optional,
                              help = summary$help, defaults = summary$defaults,
                              choices = summary$choices, exclusive = summary$exclusive,
                              metavar = summary$metavar, description = summary$description)
  # Declared again as in the list: the same answers, both levels kept.
  cmd <- dispatch_declared(c("-v", "summary", "-c", "x", "a"))
  expect_true(same())
  expect_identical(list(arg_flag("--verbose"), arg_get("-c"), arg_int("-n"), arg_values("files")),
                   list(TRUE, "x", 3L, "a"))
  # Declared otherwise: parsed as the script gives it, still as the command's parse.
  dispatch_declared(c("-v", "summary", "-c", "x", "a"))
  arg_init(required = "files:+", optional = "-c|--column:1 --extra")
  expect_identical(list(arg_flag("--verbose"), arg_get("-c"), arg_flag("--extra")),
                   list(TRUE, "x", FALSE))
  expect_error(arg_int("-n"), class = "tolvexArg_declaration_error")
  # The parse after the command's ends the dispatch, as without a list.
  arg_try("f", required = "file")
  expect_error(arg_flag("--verbose"), class = "tolvexArg_declaration_error")
  # Its refusal is the script's parse's, with the program still named by the command.
  dispatch_declared(c("summary", "-c", "x", "a"))
  wrong <- outcome(arg_init(required = "files:+"))
  expect_identical(conditionMessage(wrong$condition), "unknown option '-c'")
  expect_false(arg_isInit())
})

test_that("mistakes in a command's declarations are the script's, naming the command", {
  refused <- list(
    list(list(required = "x", help = c("--nope" = "x")),
         "command 'a': `help` names '--nope', which is not declared"),
    list(list(optional = "--m:1", defaults = list("--m" = list())),
         "command 'a': the default of '--m' must be one integer, double, character or logical"),
    list(list(optional = "-v", choices = list("-v" = "x")),
         "command 'a': `choices` names '-v', which takes no value"),
    list(list(optional = "-v -w", exclusive = list("-v")),
         "command 'a': each group of `exclusive` must name at least two entries"),
    list(list(optional = "-v", help = 1), "command 'a': `help` must be a named character vector"),
    list(list(optional = "-v", metavar = c("-w" = "W")), "command 'a': `metavar` names '-w'"),
    list(list(required = "x:*", optional = "y:+"), "command 'a': invalid argument specification"),
    list(list(required = "x", required = "y"), "command 'a' gives the field 'required' twice"),
    list(list(description = "x", help = c(x = "y")),
         "command 'a' gives `help` without its entries")
  )
  for (case in refused) {
    # Whichever command the user chose.
    for (args in list("a", "b")) {
      label <- paste(case[[2]], args)
      expect_error(arg_command(list(a = case[[1]], b = "other"), args = args), case[[2]],
                   fixed = TRUE, class = "tolvexArg_declaration_error", label = label)
    }
  }
})

test_that("a parse made by a handler while the global level answers a query stands", {
  cases <- list(
    # what the handler does, then what answers afterwards
    list(quote(arg_try("given.csv", required = "file")),
         function() list(arg_get("file"), arg_isInit())),
    list(quote(arg_try("--bogus", usage = "")), function() list(arg_isInit())),
    list(quote(dispatch(c("-v", "head", "h.csv"))),
         function() list(arg_flag("-v"), arg_get("command")))
  )
  expected <- list(list("given.csv", TRUE), list(FALSE), list(TRUE, "head"))
  for (k in seq_along(cases)) {
    label <- deparse(cases[[k]][[1]])
    command_parse(dispatch(c("-o", "abc", "head", "f.csv")))
    handler <- function(e) eval(cases[[k]][[1]])
    # -o is global and untyped (head declares --out alone): asking for a
    # number fails on the global level.
    capture.output(type = "message", invisible(tryCatch(
      withCallingHandlers(arg_int("-o"), tolvexArg_usage_error = handler),
      tolvexArg_usage_error = function(e) NULL)))
    expect_identical(cases[[k]][[2]](), expected[[k]], label = label)
  }
  # Without a parse in the handler, the command's parse is back.
  command_parse(dispatch(c("-o", "abc", "head", "f.csv")))
  tryCatch(arg_int("-o"), tolvexArg_usage_error = function(e) NULL)
  expect_identical(list(arg_get("file"), arg_get("-o")), list("f.csv", "abc"))
})

test_that("a call refused before it parses leaves a dispatch as it stood", {
  answers <- function() {
    ask <- function(code) tryCatch(code, error = function(e) class(e)[[1]])
    list(arg_isInit(), ask(arg_flag("--verbose")), ask(arg_get("file")), ask(arg_list()))
  }
  refusals <- list(
    quote(arg_init(required = "file", help = c("--nope" = "x"))),
    quote(arg_try(args = 1:3, required = "file")),
    quote(arg_try(required = "file", defaults = list(file = list()))),
    quote(arg_command(commands, args = "head", optional = "-v", help = c("--nope" = "x"))),
    quote(arg_command(c(a = "x"), args = "a", required = "input")),
    quote(arg_command(c(a = "x"), args = "a", optional = "--command"))
  )
  situations <- list(
    # before the command's own parse, after it, and a command parsed by
    # arg_command() from its declarations
    function() dispatch(c("-v", "head", "f.csv")),
    function() command_parse(dispatch(c("-v", "head", "f.csv"))),
    function() dispatch_declared(c("-v", "head", "f.csv"))
  )
  for (refusal in refusals) {
    for (k in seq_along(situations)) {
      label <- paste(deparse(refusal), k)
      situations[[k]]()
      before <- answers()
      expect_error(eval(refusal), class = "error", label = label)
      expect_identical(answers(), before, label = label)
    }
    # The corrected call is the command's own parse, of the words after
    # the command word.
    dispatch(c("-v", "head", "f.csv"))
    try(eval(refusal), silent = TRUE)
    expect_true(arg_init(required = "file"), label = deparse(refusal))
    expect_identical(list(arg_get("file"), arg_flag("--verbose")), list("f.csv", TRUE),
                     label = deparse(refusal))
  }
})

test_that("a handler run while the global level answers a query sees the command's level", {
  command_parse(dispatch(c("-o", "abc", "head", "f.csv")))
  seen <- NULL
  # -o is global and untyped: asking for a number fails on the global level.
  tryCatch(withCallingHandlers(arg_int("-o"), tolvexArg_usage_error = function(e) {
    seen <<- list(arg_get("file"), arg_int("--lines"), arg_get("-o"))
  }), tolvexArg_usage_error = function(e) NULL)
  expect_identical(seen, list("f.csv", 10L, "abc"))
  expect_identical(list(arg_get("file"), arg_get("-o")), list("f.csv", "abc"))
})

test_that("every level of a dispatch through commands within commands keeps answering", {
  nested <- list(remote = list(
    description = "manage remotes", optional = "-q|--quiet",
    commands = list(add = list(description = "add one", required = "name",
                               optional = "-f|--fetch"))))
  dispatch_nested <- function(args)
    arg_command(nested, args = args, optional = "-v|--verbose", prog = "tool")
  answers <- function() list(arg_flag("-v"), arg_flag("--quiet"), arg_flag("-f"), arg_get("name"))
  expect_identical(dispatch_nested(c("-v", "remote", "-q", "add", "-f", "origin")),
                   c("remote", "add"))
  # The middle level's options answered nothing once the command had parsed.
  expect_identical(answers(), list(TRUE, TRUE, TRUE, "origin"))
  expect_identical(arg_list(), list(verbose = TRUE, quiet = TRUE, name = "origin", fetch = TRUE))
  # The script's own parse of the command takes the command's place alone.
  arg_init(c("upstream"), required = "name", optional = "-f|--fetch")
  expect_identical(answers(), list(TRUE, TRUE, FALSE, "upstream"))
  # The parse after that one is the script's own: no level of the tool answers.
  arg_try("x", required = "name")
  expect_error(arg_flag("-v"), class = "tolvexArg_declaration_error")

  # An option of any level above, typed after a command word, is told so.
  for (case in list(c("remote", "add", "-q", "origin"), c("remote", "add", "origin", "-v"),
                    c("remote", "-v", "add", "origin"))) {
    typed <- grep("^-", case, value = TRUE)
    expect_error(dispatch_nested(case), class = "tolvexArg_usage_error")
    expect_identical(tolvexUtils::parsed_error(),
                     sprintf("Error: unknown option '%s'\n'%s' belongs before the command",
                             typed, typed),
                     label = paste(case, collapse = " "))
  }
})

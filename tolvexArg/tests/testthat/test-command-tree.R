# Tools whose commands are declared to arg_parse(): commands within
# commands, each level's values in one list, and the names that list keeps.

# Everything a call writes, and the condition it signals, if any (a help
# page as no handler would have taken it); pages unwrapped.
caught <- function(code) {
  columns <- Sys.getenv("COLUMNS", unset = NA)
  Sys.setenv(COLUMNS = "200")
  on.exit(if (is.na(columns)) Sys.unsetenv("COLUMNS") else Sys.setenv(COLUMNS = columns))
  condition <- NULL
  value <- NULL
  err <- capture.output(type = "message", out <- capture.output(
    condition <- tryCatch({
      value <- code
      NULL
    }, tolvexArg_usage_error = identity, tolvexArg_help = function(h) {
      cat(h$text)
      h
    }, tolvexArg_declaration_error = identity)))
  list(value = value, condition = condition, out = out, err = err)
}

tree <- list(
  remote = list(
    help = "manage remotes", description = "Add and remove the remotes a copy knows.",
    arg_option("-q|--quiet", "print less", flag = TRUE),
    commands = list(
      add = list(help = "add a remote", arg_operand("name"),
                 arg_option("-f|--fetch", "fetch it at once", flag = TRUE)),
      rm = list(description = "remove a remote", arg_operand("name")))),
  log = list(arg_option("-n|--count:1", default = 3L))
)

tree_tool <- function(args, ...) {
  arg_parse(arg_option("-v|--verbose", "say more", flag = TRUE), commands = tree, args = args,
            prog = "tool", version = "1.0", ...)
}

test_that("a command's commands give the path of words and every level's values", {
  cases <- list(
    list(c("-v", "remote", "-q", "add", "-f", "origin"),
         list(verbose = TRUE, command = c("remote", "add"), quiet = TRUE, name = "origin",
              fetch = TRUE)),
    list(c("remote", "rm", "origin"),
         list(verbose = FALSE, command = c("remote", "rm"), quiet = FALSE, name = "origin")),
    list(c("log", "-n", "5"), list(verbose = FALSE, command = "log", count = 5L)),
    # Everything after a command word is that command's, '--' included.
    list(c("remote", "add", "--", "-q"),
         list(verbose = FALSE, command = c("remote", "add"), quiet = FALSE, name = "-q",
              fetch = FALSE))
  )
  for (case in cases) {
    label <- paste(case[[1]], collapse = " ")
    expect_identical(tree_tool(case[[1]]), case[[2]], label = label)
  }
  # The last command and the tool's own options answer queries afterwards.
  tree_tool(c("-v", "remote", "add", "origin"))
  expect_identical(list(arg_get("name"), arg_flag("--fetch"), arg_flag("--verbose")),
                   list("origin", FALSE, TRUE))
})

test_that("every level of a tool is modelled once, from its entries, never from texts", {
  ns <- asNamespace("tolvexArg")
  counts <- new.env()
  counts$entries <- counts$texts <- 0L
  count <- function(field)
    bquote(assign(.(field), get(.(field), envir = .(counts)) + 1L, envir = .(counts)))
  suppressMessages({
    trace("declare_entries", count("entries"), where = ns, print = FALSE)
    trace("declare_model", count("texts"), where = ns, print = FALSE)
  })
  on.exit(suppressMessages({
    untrace("declare_entries", where = ns)
    untrace("declare_model", where = ns)
  }))
  # Read anew under a name of its own: the tool, remote, add, rm and log.
  expect_identical(tree_tool(c("remote", "add", "x"), epilog = "modelled once")$name, "x")
  expect_identical(list(counts$entries, counts$texts), list(5L, 0L))
})

test_that("one parse answers every level, through every query, until the next one", {
  tree_tool(c("-v", "remote", "-q", "add", "origin"))
  # Each level's names, asked through the module's routines and the typed
  # queries alike, with no level parsed again.
  expect_identical(
    list(arg_getPos("--verbose", 1), arg_present("-q"), arg_present("--fetch"),
         arg_getPos("name", 1), arg_count("--quiet"), arg_source("name"), arg_source("--fetch")),
    list(NA_character_, TRUE, FALSE, "origin", 1L, "command line", "default"))
  expect_identical(arg_list(), list(verbose = TRUE, command = c("remote", "add"), quiet = TRUE,
                                    name = "origin", fetch = FALSE))
  # A command not given has no names in it.
  expect_error(arg_get("--count"), "'--count' is not declared", class = "tolvexArg_declaration_error")
  # A call refused before it parses leaves that parse as it was.
  for (refused in list(function() tree_tool(1:3),
                       function() arg_parse(arg_option("-x"), commands = list(a = 1), args = "a"),
                       function() tree_tool("log", usage = NA)))
    expect_error(refused())
  expect_identical(list(arg_isInit(), arg_get("name"), arg_flag("-v")), list(TRUE, "origin", TRUE))
  # The next parse replaces it all.
  tree_tool(c("log", "-n", "4"))
  expect_identical(list(arg_get("--count"), arg_flag("-v")), list(4L, FALSE))
  expect_error(arg_get("name"), class = "tolvexArg_declaration_error")
})

test_that("each level has its help: a line in the list above it and a page of its own", {
  page <- function(args) caught(tree_tool(args))$out
  top <- page("--help")
  commands_at <- match("Commands:", top)
  expect_identical(top[commands_at + 1:4], c(
    "  remote         manage remotes",
    "  log",
    "  help COMMAND   show the help of a command",
    ""))
  expect_identical(page("help"), top)
  expect_identical(page(c("help", "--help")), top)
  # "help help" is about the tool's commands: its page.
  expect_identical(page(c("help", "help")), top)

  remote <- page(c("remote", "--help"))
  expect_identical(remote[1:3], c("Usage: tool remote [-q|--quiet] COMMAND [ARGS...]", "",
                                  "Add and remove the remotes a copy knows."))
  expect_identical(remote[match("Commands:", remote) + 1:3], c(
    "  add           add a remote",
    "  rm            remove a remote",
    "  help COMMAND  show the help of a command"))
  for (args in list(c("help", "remote"), c("remote", "help"), c("remote", "help", "help"),
                    c("-v", "help", "remote")))
    expect_identical(page(args), remote, label = paste(args, collapse = " "))

  # One text given serves both the list and the page.
  add <- page(c("remote", "add", "--help"))
  expect_identical(add[1:3], c("Usage: tool remote add NAME [-f|--fetch]", "", "add a remote"))
  for (args in list(c("help", "remote", "add"), c("remote", "help", "add")))
    expect_identical(page(args), add, label = paste(args, collapse = " "))
  # A line alone, with entries that have no help, still makes a page.
  lone <- caught(arg_parse(commands = list(go = list(help = "go somewhere", arg_operand("where"))),
                           args = c("go", "--help"), prog = "tool"))$out
  expect_identical(lone[1:3], c("Usage: tool go WHERE", "", "go somewhere"))
  expect_identical(page(c("remote", "rm", "--help"))[1:3],
                   c("Usage: tool remote rm NAME", "", "remove a remote"))
})

# The tool above as a script, run by its user.
tree_script <- c(
  "library(tolvexArg)",
  paste("tree <-", paste(deparse(tree), collapse = "\n")),
  paste("tree_tool <-", paste(deparse(tree_tool), collapse = "\n")),
  "opt <- tree_tool(commandArgs(trailingOnly = TRUE))",
  "cat('done\\n')"
)

test_that("mistakes at each level are its user's, told where an option belongs", {
  top <- c("Usage: tool [-v|--verbose] COMMAND [ARGS...]", "Try 'tool --help' for more information.")
  remote <- c("Usage: tool remote [-q|--quiet] COMMAND [ARGS...]",
              "Try 'tool remote --help' for more information.")
  add <- c("Usage: tool remote add NAME [-f|--fetch]",
           "Try 'tool remote add --help' for more information.")
  # log declares no help: its usage line alone.
  log <- "Usage: tool log [-n|--count COUNT]"
  cases <- list(
    list("remote", c("Error: missing command", remote)),
    list(c("remote", "ad"), c("Error: unknown command 'ad'", "Did you mean 'add'?", remote)),
    list(c("remote", "add"), c("Error: missing argument 'name'", add)),
    # Options of every level above belong before their command word.
    list(c("remote", "add", "x", "-q"),
         c("Error: unknown option '-q'", "'-q' belongs before the command", add)),
    list(c("remote", "add", "x", "--verbose"),
         c("Error: unknown option '--verbose'", "'--verbose' belongs before the command", add)),
    list(c("remote", "-v", "add", "x"),
         c("Error: unknown option '-v'", "'-v' belongs before the command", remote)),
    # So does the version the tool answers.
    list(c("log", "--version"),
         c("Error: unknown option '--version'", "'--version' belongs before the command", log)),
    list(c("remote", "add", "x", "-V"),
         c("Error: unknown option '-V'", "'-V' belongs before the command", add)),
    list(c("log", "--bogus"), c("Error: unknown option '--bogus'", log)),
    list("lg", c("Error: unknown command 'lg'", "Did you mean 'log'?", top))
  )
  for (case in cases) {
    label <- paste(case[[1]], collapse = " ")
    got <- caught(tree_tool(case[[1]]))
    expect_s3_class(got$condition, "tolvexArg_usage_error")
    expect_identical(conditionMessage(got$condition), sub("^Error: ", "", case[[2]][[1]]),
                     label = label)
    expect_false(arg_isInit(), label = label)
    run <- run_rscript(tree_script, case[[1]], env = "COLUMNS=200")
    expect_identical(list(run$status, run$out, run$err), list(2L, character(), case[[2]]),
                     label = label)
  }
})

test_that("a mistake anywhere in the tree is found whichever command is chosen, naming its path", {
  with_leaf <- function(leaf) list(a = list(commands = list(b = leaf)), c = list())
  refused <- list(
    list(with_leaf(list(arg_operand("x"), arg_option("--x", flag = TRUE))),
         "command 'a b': entries 'x' and '--x' both give the name 'x'"),
    list(with_leaf(list(arg_operand("x"), descr = "y")), "command 'a b' has an unknown field 'descr'"),
    list(with_leaf(list(arg_option("-z", flag = TRUE), exclusive = list("-z"))),
         "command 'a b': each group of `exclusive` must name at least two entries"),
    list(with_leaf(list(arg_option("-z", flag = TRUE), exclusive = list(c("-z", "-w")))),
         "command 'a b': `exclusive` names '-w', which is not declared"),
    list(with_leaf(list(arg_option("-v", flag = TRUE))),
         "command 'a b' gives the name 'v' in the result"),
    list(with_leaf(list(help = 1)), "the help of command 'a b' must be a single string"),
    list(with_leaf(1), "command 'a b' must be a description or a list"),
    list(list(a = list(commands = list(`b c` = list()))), "command 'a b c' must be one word"),
    list(list(a = list(commands = list())), "the commands of command 'a' must be a named list"),
    list(list(a = list(arg_operand("y"), commands = list(b = list()))),
         "command 'a' has commands of its own: its first operand is their command word, so 'y'"),
    list(list(a = list(arg_option("-w", flag = TRUE),
                       commands = list(b = list(arg_option("-w", flag = TRUE))))),
         "command 'a b' gives the name 'w' in the result, as the levels above it do")
  )
  for (case in refused) {
    for (args in list("c", c("a", "b"))) {
      label <- paste(case[[2]], paste(args, collapse = " "))
      expect_error(arg_parse(arg_option("-v", flag = TRUE), commands = case[[1]], args = args),
                   case[[2]], fixed = TRUE, class = "tolvexArg_declaration_error", label = label)
    }
  }
})

test_that("names the result keeps for the command cannot be an entry's", {
  run <- list(run = list(arg_operand("rest:...")))
  within <- function(entry) list(x = list(entry, commands = run))
  refused <- list(
    # the tool's entry, its commands, what the error says
    list(arg_option("--command", flag = TRUE), run,
         "entry '--command' gives the name 'command' in the result"),
    list(arg_option("-r|--rest:1"), run, "entry '-r|--rest:1' gives the name 'rest' in the result"),
    list(arg_option("--cmd", flag = TRUE, dest = "command"), run,
         "entry '--cmd' gives the name 'command'"),
    list(arg_option("--extra", flag = TRUE, dest = "rest"), run,
         "entry '--extra' gives the name 'rest'"),
    list(arg_option("-v", flag = TRUE), list(x = list(arg_option("--command", flag = TRUE))),
         "command 'x': entry '--command' gives the name 'command' in the result"),
    list(arg_option("-v", flag = TRUE), within(arg_option("--rest", flag = TRUE)),
         "command 'x': entry '--rest' gives the name 'rest' in the result"),
    list(arg_option("-v", flag = TRUE), within(arg_option("--command", flag = TRUE)),
         "command 'x': entry '--command' gives the name 'command' in the result")
  )
  for (case in refused)
    expect_error(arg_parse(case[[1]], commands = case[[2]], args = "run"), case[[3]],
                 fixed = TRUE, class = "tolvexArg_declaration_error", label = case[[3]])
  # In the two-text form, arg_list() lists the command word and its
  # arguments under those names.
  for (optional in c("--command", "-r|--rest:1"))
    expect_error(arg_command(c(run = "run"), args = "run", optional = optional),
                 "would be listed as", class = "tolvexArg_declaration_error", label = optional)
  # Renamed, such an option is listed by its `dest`, at any level, as the
  # refusals above advise.
  renamed <- arg_parse(arg_option("--command:1", dest = "cmd"),
                       commands = within(arg_option("--rest", flag = TRUE, dest = "all")),
                       args = c("--command", "a", "x", "--rest", "run", "r1"))
  expect_identical(renamed, list(cmd = "a", command = c("x", "run"), all = TRUE, rest = "r1"))
  expect_identical(arg_list(), renamed)
  # A command without commands of its own may have its `rest`.
  expect_identical(arg_parse(commands = run, args = c("run", "a", "-b")),
                   list(command = "run", rest = c("a", "-b")))
})

test_that("a parse after arg_parse(commands = ) is the script's own, not the command's again", {
  prog <- tolvexArg:::script_name()
  tree_tool(c("-v", "log", "-n", "2"))
  # A mistake in it is told with its own usage line, and no line about
  # where an option of the old tool goes.
  got <- caught(arg_try("-v", optional = "-x"))
  expect_identical(got$err, c("Error: unknown option '-v'", sprintf("Usage: %s [-x]", prog)))
  tree_tool(c("-v", "log", "-n", "2"))
  expect_identical(arg_parse(arg_operand("file"), args = "a.csv"), list(file = "a.csv"))
  expect_error(arg_flag("--verbose"), class = "tolvexArg_declaration_error")
  expect_identical(caught(arg_init("--help", required = "file"))$out,
                   sprintf("Usage: %s FILE", prog))
})

test_that("a usage text given with commands is what the tool shows", {
  shown <- "Usage: tool [-v] COMMAND ..."
  for (args in list("--help", "help", c("help", "help"))) {
    got <- caught(tree_tool(args, usage = shown))
    expect_s3_class(got$condition, "tolvexArg_help")
    expect_identical(got$out, shown, label = paste(args, collapse = " "))
  }
  # A command's page is its own.
  expect_identical(caught(tree_tool(c("log", "--help"), usage = shown))$out[[1]],
                   "Usage: tool log [-n|--count COUNT]")
  script <- c("library(tolvexArg)",
              sprintf("arg_parse(arg_option('-v'), commands = list(log = list()), usage = '%s')",
                      shown))
  for (args in list(character(), "lg", c("--bogus", "log"))) {
    run <- run_rscript(script, args)
    expect_identical(run$status, 2L)
    expect_identical(run$err[-1], c(if (identical(args, "lg")) "Did you mean 'log'?", shown),
                     label = paste(args, collapse = " "))
  }
})

test_that("a version option the script declares answers before the command word is asked", {
  got <- caught(arg_parse(arg_option("-v|--version", "show the version", flag = TRUE),
                          commands = tree, args = "-v", version = "2.0", prog = "tool"))
  expect_s3_class(got$condition, "tolvexArg_help")
  expect_identical(list(got$condition$topic, got$out), list("version", "tool 2.0"))
  # Without a version to show, it is the script's flag like any other.
  got <- caught(arg_parse(arg_option("-v|--version", flag = TRUE), commands = tree,
                          args = c("-v", "log")))
  expect_identical(got$value, list(version = TRUE, command = "log", count = 3L))
})

test_that("the completion script offers a command's own commands after its word", {
  run <- run_rscript(tree_script, env = "TOLVEXARG_COMPLETE=bash")
  expect_identical(run$status, 0L)
  script <- paste(run$out, collapse = "\n")
  for (word in c("'remote'", "'log'", "'add'", "'rm'", "'--quiet'"))
    expect_true(grepl(word, script, fixed = TRUE), label = word)
})

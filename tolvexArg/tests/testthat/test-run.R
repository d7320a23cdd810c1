# A tool run in-process as a test sees it: arg_run()'s status and streams,
# nothing printed and nothing signalled out of it; and help and mistakes
# signalled before anything is printed, so a handler sees them first.

tool_lines <- c(
  "library(tolvexArg)",
  "opt <- arg_parse(arg_operand('file', 'CSV file'),",
  "  arg_option('-n|--lines:1', 'how many', default = 10L, range = c(0L, 99L), env = 'T_LINES'),",
  "  arg_option('--fail', 'stop with an error', flag = TRUE),",
  "  arg_option('--exit:1', 'quit with this status'),",
  "  arg_option('--noisy', 'warn and tell', flag = TRUE),",
  "  description = 'Shows lines.', version = '1.0')",
  "if (opt$file == 'none') arg_stop(\"no file 'none'\")",
  "opt$lines",
  "cat('file', opt$file, 'lines', opt$lines, '\\n')",
  "fail <- function() stop('boom')",
  "if (opt$fail) fail()",
  "if (!is.null(opt$exit)) quit(status = as.integer(opt$exit))",
  "if (opt$noisy) { warning('careful'); message('told') }",
  "cat('done\\n')")

write_tool <- function(lines, name = "tool.R") {
  dir <- tempfile("tool")
  dir.create(dir)
  path <- file.path(dir, name)
  writeLines(lines, path)
  path
}

tool <- write_tool(tool_lines)
try_line <- "Try 'tool.R --help' for more information."
usage <- "Usage: tool.R FILE [-n|--lines LINES] [--fail] [--exit EXIT] [--noisy]"

test_that("arg_run() returns the status and both streams of each way a tool ends", {
  cases <- list(
    # arguments, variables, status, standard output, error stream
    list("a.csv", NULL, 0L, c("[1] 10", "file a.csv lines 10 ", "done"), character()),
    list(c("-n", "3", "a.csv"), NULL, 0L, c("[1] 3", "file a.csv lines 3 ", "done"), character()),
    list("a.csv", c(T_LINES = "7"), 0L, c("[1] 7", "file a.csv lines 7 ", "done"), character()),
    list("--version", NULL, 0L, "tool.R 1.0", character()),
    list("--bogus", NULL, 2L, character(), c("Error: unknown option '--bogus'", usage, try_line)),
    list(c("--lines", "100", "a"), NULL, 2L, character(),
         c("Error: option '--lines' must be between 0 and 99, not '100'", usage, try_line)),
    list("a", c(T_LINES = "x"), 2L, character(),
         c("Error: environment variable 'T_LINES' of option '-n' expects an integer, not 'x'",
           usage, try_line)),
    list("none", NULL, 2L, character(), c("Error: no file 'none'", usage, try_line)),
    list(c("--exit", "3", "a"), NULL, 3L, c("[1] 10", "file a lines 10 "), character()),
    list(c("--exit", "0", "a"), NULL, 0L, c("[1] 10", "file a lines 10 "), character()),
    list(c("--fail", "a"), NULL, 1L, c("[1] 10", "file a lines 10 "),
         c("Error in fail() : boom", "Execution halted")),
    list(c("--noisy", "a"), NULL, 0L, c("[1] 10", "file a lines 10 ", "done"),
         c("Warning message:", "careful", "told"))
  )
  for (case in cases) {
    label <- paste(case[[1]], collapse = " ")
    run <- NULL
    expect_silent(run <- arg_run(tool, case[[1]], env = case[[2]]))
    expect_identical(run, list(status = case[[3]], stdout = case[[4]], stderr = case[[5]]),
                     label = label)
  }
})

test_that("the help page is the one the tool shows as a script", {
  run <- arg_run(tool, "--help", env = c(COLUMNS = "80"))
  script <- run_rscript(tool_lines, "--help", env = "COLUMNS=80")
  expect_identical(run, list(status = 0L, stdout = script$out, stderr = character()))
  expect_identical(run$stdout[[1]], usage)
})

test_that("nothing a tool signals or prints reaches the caller, and the session goes on", {
  seen <- list()
  out <- utils::capture.output(type = "message", printed <- utils::capture.output(
    withCallingHandlers(
      for (args in list("--help", "--bogus", "none", c("--fail", "a"), c("--noisy", "a"),
                        c("--exit", "4", "a")))
        arg_run(tool, args),
      condition = function(c) seen[[length(seen) + 1L]] <<- class(c)[[1]])))
  expect_identical(seen, list())
  expect_identical(c(out, printed), character())
})

test_that("the tool's own handlers see help and mistakes before anything is printed", {
  cases <- list(
    # the tool's lines, arguments, status, standard output
    list(c("library(tolvexArg)",
           "r <- tryCatch(arg_init(optional = '-v', usage = 'Usage: t [-v]'),",
           "  tolvexArg_help = function(h) 'caught help', tolvexArg_usage_error = conditionMessage)",
           "cat(r, '\\n')"),
         "--help", 0L, "caught help "),
    list(c("library(tolvexArg)",
           "r <- tryCatch(arg_parse(arg_option('-v'), version = '2.0'),",
           "  tolvexArg_help = function(h) h$text)", "cat(r)"),
         "--version", 0L, "t.R 2.0"),
    list(c("library(tolvexArg)",
           "withCallingHandlers(arg_init(optional = '-v', usage = 'Usage: t [-v]'),",
           "  tolvexArg_help = function(h) cat('seen first\\n'))"),
         "-h", 0L, c("seen first", "Usage: t [-v]")),
    list(c("library(tolvexArg)",
           "r <- tryCatch(arg_init(optional = '-v'), tolvexArg_usage_error = conditionMessage)",
           "cat(r, '\\n')", "quit(status = 4)"),
         "--bogus", 4L, "unknown option '--bogus' ")
  )
  for (case in cases) {
    run <- arg_run(write_tool(case[[1]], "t.R"), case[[2]])
    label <- paste(case[[1]], collapse = " ")
    expect_identical(run$status, case[[3]], label = label)
    expect_identical(run$stdout, case[[4]], label = label)
    expect_identical(run$stderr, character(), label = label)
  }
})

test_that("arg_run() puts back the variables, the arguments and the program's name", {
  Sys.setenv(T_KEPT = "before")
  on.exit(Sys.unsetenv("T_KEPT"))
  Sys.unsetenv("T_UNSET")
  args <- arg_args()
  prog <- tolvexArg:::script_prog()
  probe <- write_tool(c("cat(Sys.getenv('T_KEPT'), Sys.getenv('T_UNSET'), '\\n')",
                        "cat(tolvexArg::arg_args(), commandArgs(TRUE), interactive(), '\\n')"),
                      "probe.R")
  run <- arg_run(probe, c("x", "y"), env = c(T_KEPT = NA, T_UNSET = "set"))
  expect_identical(run$stdout, c(" set ", "x y x y FALSE "))
  expect_identical(Sys.getenv(c("T_KEPT", "T_UNSET"), unset = NA),
                   c(T_KEPT = "before", T_UNSET = NA))
  expect_identical(arg_args(), args)
  expect_identical(tolvexArg:::script_prog(), prog)
  # A tool with commands leaves no dispatch behind it.
  commands <- write_tool(c("library(tolvexArg)",
                           "cmd <- arg_command(c(run = 'runs'), optional = '-v')"), "cmds.R")
  expect_identical(arg_run(commands, c("-v", "run"))$status, 0L)
  arg_try("f", required = "file")
  expect_error(arg_flag("-v"), class = "tolvexArg_declaration_error")
})

test_that("a tool that does not parse as R, and a completion script, end as under Rscript", {
  broken <- write_tool(c("library(tolvexArg)", "arg_init(optional = '-v'"), "broken.R")
  run <- arg_run(broken)
  expect_identical(run$status, 1L)
  expect_match(run$stderr[[1]], "^Error: ")
  expect_identical(run$stderr[[length(run$stderr)]], "Execution halted")
  completion <- arg_run(tool, env = c(TOLVEXARG_COMPLETE = "bash"))
  expect_identical(completion$status, 0L)
  expect_match(completion$stdout[[1]], "^# bash completion for 'tool.R'")
})

test_that("a run's result is stable enough for a snapshot", {
  plain <- write_tool(c("library(tolvexArg)",
                        "arg_init(required = 'file', optional = '-v', usage = 'Usage: t [-v] FILE')",
                        "cat('file:', arg_get('file'), '\\n')"), "t.R")
  expect_snapshot({
    arg_run(plain, "data.csv")
    arg_run(plain, c("-x", "data.csv"))
  })
})

test_that("help is signalled before it is printed, whatever declares it", {
  cases <- list(
    # the parse, what the condition carries
    list(quote(arg_init("--help", optional = "-v", usage = "Usage: t [-v]")), "^Usage: t \\[-v\\]\n$"),
    list(quote(arg_init("--version", optional = "-v", version = "3.1", prog = "t")), "^t 3.1\n$"),
    list(quote(arg_parse(arg_option("-v", "say more", flag = TRUE), args = "-h", prog = "t")),
         "^Usage: t \\[-v\\]\n\nOptions:\n"),
    list(quote(arg_command(c(run = "runs"), args = "--help", prog = "t")),
         "^Usage: t COMMAND \\[ARGS...\\]\n"),
    list(quote(arg_command(c(run = "runs"), args = "help", prog = "t")),
         "^Usage: t COMMAND \\[ARGS...\\]\n"),
    list(quote(arg_command(list(run = list(optional = "-q")), args = c("run", "--help"),
                           prog = "t")),
         "^Usage: t run \\[-q\\]\n")
  )
  for (case in cases) {
    label <- deparse(case[[1]])
    condition <- NULL
    err <- utils::capture.output(type = "message", out <- utils::capture.output(
      condition <- tryCatch(eval(case[[1]]), tolvexArg_help = identity)))
    expect_s3_class(condition, "tolvexArg_help")
    expect_identical(c(out, err), character(), label = label)
    expect_match(condition$text, case[[2]], label = label)
  }
})

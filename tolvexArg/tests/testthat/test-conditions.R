# arg_init() signals first, in every session, and quits a script only when
# no handler took the condition.

test_that("in a script, handlers see the conditions before anything quits or prints", {
  cases <- list(
    # script lines, arguments, status, standard output
    list(c("tryCatch(arg_init(optional = '-v'), tolvexArg_usage_error = function(e)",
           "  cat('caught:', conditionMessage(e), e$status, '\\n'))", "cat('goes on\\n')"),
         "--bogus", 0L, c("caught: unknown option '--bogus' 2 ", "goes on")),
    list(c("tryCatch(arg_init(optional = '-v'), error = function(e) cat('error:', class(e)[[1]], '\\n'))"),
         "--verb", 0L, "error: tolvexArg_usage_error "),
    list(c("withCallingHandlers(arg_init(optional = '-v'),",
           "  tolvexArg_usage_error = function(e) cat('seen:', conditionMessage(e), '\\n'))",
           "cat('not reached\\n')"),
         "--bogus", 2L, "seen: unknown option '--bogus' "),
    list(c("r <- tryCatch(arg_init(required = 'in', optional = '--digits:1', defaults = list('--digits' = 1L)),",
           "  tolvexArg_usage_error = conditionMessage)", "cat(r, '\\n')"),
         c("--digits", "x", "f"), 0L, "option '--digits' expects an integer, not 'x' "),
    list(c("tryCatch(arg_init(required = 'in', version = '1.0'),",
           "  tolvexArg_help = function(h) cat('help:', h$topic, h$status, '\\n'))",
           "cat('goes on\\n')"),
         "--version", 0L, c("help: version 1 ", "goes on")),
    list(c("withCallingHandlers(arg_init(required = 'in', usage = 'Usage: t'),",
           "  tolvexArg_help = function(h) cat('seen:', h$topic, '\\n'))", "cat('not reached\\n')"),
         "--help", 0L, c("seen: help ", "Usage: t")),
    list("r <- tryCatch(arg_int('--n'), tolvexArg_usage_error = conditionMessage)",
         character(0), 1L, character(0))
  )
  for (case in cases) {
    run <- run_rscript(c("library(tolvexArg)", case[[1]]), case[[2]])
    label <- paste(case[[1]], collapse = " ")
    expect_identical(run$status, case[[3]], label = label)
    expect_identical(run$out, case[[4]], label = label)
  }
})

test_that("the issue's one-liner prints the reason and exits 0", {
  out <- suppressWarnings(system2(
    file.path(R.home("bin"), "Rscript"),
    c("-e", shQuote(paste0(
      "tryCatch(tolvexArg::arg_init('--bogus', optional = '-v'), tolvexArg_usage_error = ",
      "function(e) cat('caught:', conditionMessage(e), '\\n'))"))),
    stdout = TRUE, stderr = FALSE,
    env = paste0("R_LIBS=", paste(.libPaths(), collapse = .Platform$path.sep))))
  expect_null(attr(out, "status"))
  expect_identical(out, "caught: unknown option '--bogus' ")
})

test_that("under callr and testthat the usage error arrives as an error", {
  skip_if_not_installed("callr")
  err <- tryCatch(callr::r(function() tolvexArg::arg_init("--bogus", optional = "-v")),
                  error = function(e) e)
  expect_s3_class(err$parent, "tolvexArg_usage_error")
  expect_identical(conditionMessage(err$parent), "unknown option '--bogus'")
  expect_error(utils::capture.output(arg_init(c("-n", "x"), optional = "-n:1", usage = "",
                                              defaults = list("-n" = 1L)), type = "message"),
               "option '-n' expects an integer, not 'x'", class = "tolvexArg_usage_error")
  # A help request quits a script unless a handler exits with it.
  topic <- tryCatch(utils::capture.output(arg_init("--help", usage = "")),
                    tolvexArg_help = function(h) h$topic)
  expect_identical(topic, "help")
})

test_that("the Error and usage lines are printed only when no handler takes the mistake", {
  usage <- "Usage: tool.R [-v]"
  page <- c("Usage: tool.R [-v] [-n VALUE]", "Try 'tool.R --help' for more information.")
  commanded <- c("Usage: tool.R [-v] COMMAND [ARGS...]",
                 "Try 'tool.R --help' for more information.")
  caught <- "tolvexArg_usage_error = function(e) cat('caught\\n'))"
  seen <- "tolvexArg_usage_error = function(e) cat('seen\\n'))"
  cases <- list(
    # script lines, arguments, status, standard output, error stream
    list("arg_init(optional = '-v')", "--bogus", 2L, character(),
         c("Error: unknown option '--bogus'", usage)),
    list(paste("tryCatch(arg_init(optional = '-v'),", caught), "--bogus", 0L, "caught",
         character()),
    list("try(arg_init(optional = '-v'), silent = TRUE)", "--verbos", 0L, character(),
         character()),
    list(paste("withCallingHandlers(arg_init(optional = '--verbose'),", seen), "--verbos", 2L,
         "seen", c("Error: unknown option '--verbos'", "Did you mean '--verbose'?",
                   "Usage: tool.R [--verbose]")),
    # Mistakes found by the checks, on a generated page, and by a query.
    list(paste("tryCatch(arg_init(optional = '-v -n:1', defaults = list('-n' = 1L),",
               "help = c('-v' = 'more')),", caught), c("-n", "x"), 0L, "caught", character()),
    list("arg_init(optional = '-v -n:1', defaults = list('-n' = 1L), help = c('-v' = 'more'))",
         c("-n", "x"), 2L, character(), c("Error: option '-n' expects an integer, not 'x'", page)),
    list(c("arg_init(optional = '-v -n:1')", paste("tryCatch(arg_int('-n'),", caught)),
         c("-n", "x"), 0L, "caught", character()),
    # Commands: the command word, and the command's parse from the list.
    list(paste("tryCatch(arg_command(c(run = 'run it'), optional = '-v'),", caught), "rnu", 0L,
         "caught", character()),
    list("arg_command(c(run = 'run it'), optional = '-v')", "rnu", 2L, character(),
         c("Error: unknown command 'rnu'", "Did you mean 'run'?", commanded)),
    list(paste("tryCatch(arg_command(list(run = list(optional = '-n:1')), optional = '-v'),",
               caught), c("run", "-v"), 0L, "caught", character()),
    # arg_try() never signals: it prints as it parses.
    list("cat(arg_try(optional = '-v'), '\\n')", "--bogus", 0L, "2 ",
         c("Error: unknown option '--bogus'", usage))
  )
  for (case in cases) {
    run <- run_rscript(c("library(tolvexArg)", case[[1]]), case[[2]], env = "COLUMNS=200")
    label <- paste(case[[1]], collapse = " ")
    expect_identical(run$status, case[[3]], label = label)
    expect_identical(run$out, case[[4]], label = label)
    expect_identical(run$err, case[[5]], label = label)
  }
})

test_that("after a mistake kept for its signal, arg_try() prints again", {
  expect_error(capture.output(type = "message", arg_init("--bogus", usage = "")),
               class = "tolvexArg_usage_error")
  err <- capture.output(type = "message", status <- arg_try("--bogus", usage = "Usage: t"))
  expect_identical(list(status, err), list(2L, c("Error: unknown option '--bogus'", "Usage: t")))
})

conversions <- list(
  # name, getter, argument, value
  list("whole number", arg_int, "42", 42L),
  list("negative", arg_int, "-3", -3L),
  list("explicit plus", arg_int, "+7", 7L),
  list("largest integer", arg_int, "2147483647", 2147483647L),
  list("decimal", arg_num, "2.5", 2.5),
  list("exponent", arg_num, "-1e3", -1000),
  list("infinity", arg_num, "Inf", Inf),
  list("not a number, spelled out", arg_num, "NaN", NaN),
  list("an integer is a number", arg_num, "12", 12)
)

test_that("values convert to the requested type", {
  for (case in conversions) {
    parse_line(c("--value", case[[3]]), "", "--value:1")
    expect_identical(case[[2]]("--value"), case[[4]], label = case[[1]])
  }
})

test_that("absent values give the default, and no parse is an error", {
  parse_line(character(0), "", "--n:1 -v")
  expect_identical(arg_int("--n"), NA_integer_)
  expect_identical(arg_int("--n", default = 5L), 5L)
  expect_identical(arg_num("--n", default = 0.5), 0.5)
  expect_identical(arg_get("--n", default = "x"), "x")
  expect_identical(arg_get("-v", default = "flag"), "flag")
  expect_false(arg_flag("-v"))
  expect_error(arg_int("--n", default = 1:2), class = "tolvexArg_arg_error")

  parse_line("--bogus")
  expect_error(arg_int("--n", default = 5L), class = "tolvexArg_not_parsed")
})

failing <- list(
  # getter, argument, error line
  list("arg_int", "abc", "Error: option '--value' expects an integer, not 'abc'"),
  list("arg_int", "2.5", "Error: option '--value' expects an integer, not '2.5'"),
  list("arg_int", "99999999999", "Error: option '--value' expects an integer, not '99999999999'"),
  list("arg_int", "", "Error: option '--value' expects an integer, not ''"),
  list("arg_num", "1,5", "Error: option '--value' expects a number, not '1,5'"),
  list("arg_num", "NA", "Error: option '--value' expects a number, not 'NA'")
)

test_that("a value that does not convert is the user's mistake: error line, usage, status 2", {
  for (case in failing) {
    run <- run_rscript(c(
      "library(tolvexArg)",
      "arg_init(optional = '--value:1')",
      sprintf("%s('--value')", case[[1]]),
      "cat('not reached\\n')"
    ), args = c("--value", case[[2]]))
    label <- paste(case[[1]], case[[2]])
    expect_identical(run$status, 2L, label = label)
    expect_identical(run$err, c(case[[3]], "Usage: tool.R [--value VALUE]"), label = label)
    expect_identical(run$out, character(0), label = label)
  }
  run <- run_rscript(c(
    "library(tolvexArg)",
    "arg_init(required = 'count')",
    "arg_int('count')"
  ), args = "many")
  expect_identical(run$err[[1]], "Error: argument 'count' expects an integer, not 'many'")
})

test_that("a getter given several names asks for and reports the first", {
  for (getter in c("arg_int", "arg_num")) {
    run <- run_rscript(c(
      "library(tolvexArg)",
      "arg_init(optional = '-n|--lines:1')",
      sprintf("%s(c('-n', '--lines'))", getter),
      "cat('not reached\\n')"
    ), args = c("--lines", "many"))
    expected <- if (getter == "arg_int") "an integer" else "a number"
    expect_identical(run$status, 2L, label = getter)
    expect_identical(run$err, c(sprintf("Error: option '-n' expects %s, not 'many'", expected),
                                "Usage: tool.R [-n|--lines VALUE]"), label = getter)
  }
})

test_that("interactively, help returns FALSE and mistakes signal a classed error", {
  out <- run_interactive(c(
    "library(tolvexArg)",
    "cat('help:', arg_init('--help', optional = '--value:1', usage = 'Usage: t'), '\\n')",
    "arg_init(c('--value', 'abc'), optional = '--value:1', usage = 'Usage: t')",
    "r <- tryCatch(arg_int('--value'), tolvexArg_usage_error = conditionMessage)",
    "cat('caught:', r, '\\n')",
    "r <- tryCatch(arg_init('--bogus', usage = ''), tolvexArg_usage_error = function(e) 'usage')",
    "cat('caught:', r, '\\n')",
    "cat('still running\\n')",
    # Left to the session, a mistake is shown once and ends what was running.
    "arg_init('--bogus', usage = 'Usage: t')",
    "cat('not reached\\n')"
  ))
  # A caught mistake is the handler's to report: nothing is printed for it.
  expect_identical(out, c(
    "Usage: t", "help: FALSE ",
    "caught: option '--value' expects an integer, not 'abc' ",
    "caught: usage ", "still running",
    "Error: unknown option '--bogus'", "Usage: t"
  ))
})

usage_lines <- list(
  # required, optional, generated line
  list("", "", "Usage: tool"),
  list("input", "", "Usage: tool INPUT"),
  list("--out|-o:1", "", "Usage: tool --out|-o VALUE"),
  list("", "-v|--verbose", "Usage: tool [-v|--verbose]"),
  list("", "--pair:2", "Usage: tool [--pair VALUE VALUE]"),
  list("-n:+", "", "Usage: tool -n VALUE..."),
  list("", "--tag:*", "Usage: tool [--tag [VALUE...]]"),
  list("files:+", "", "Usage: tool FILES..."),
  list("files:*", "", "Usage: tool [FILES...]"),
  list("", "rest:*", "Usage: tool [REST...]"),
  list("", "extra:+", "Usage: tool [EXTRA...]"),
  list("in|input pair:2", "second", "Usage: tool IN|INPUT PAIR PAIR [SECOND]"),
  list("input --out|-o:1", "-v|--verbose -n:+ rest:*",
       "Usage: tool INPUT --out|-o VALUE [-v|--verbose] [-n VALUE...] [REST...]"),
  list("src:+ dest", "--[no-]grid -c|--color:?",
       "Usage: tool SRC... DEST [--[no-]grid] [-c|--color[=VALUE]]"),
  list("cmd", "rest:...", "Usage: tool CMD [REST...]")
)

test_that("a usage line is generated from the declared entries", {
  for (case in usage_lines)
    expect_identical(tolvexUtils::usage_line(case[[1]], case[[2]], "tool"), case[[3]],
                     label = paste(case[[1]], "/", case[[2]]))
  expect_identical(tolvexUtils::usage_line("a:*", "b:+"), NA_character_)
})

test_that("without a usage message the generated line is shown, named after the script", {
  run <- run_rscript(c(
    "library(tolvexArg)",
    "arg_init(required = 'files:+', optional = '-d|--digits:1 -v')"
  ), args = "--help", name = "stats.R")
  expect_identical(run$status, 0L)
  expect_identical(run$out, "Usage: stats.R FILES... [-d|--digits VALUE] [-v]")

  # Outside a script there is no file name to show.
  out <- run_interactive(c("library(tolvexArg)", "invisible(arg_try('--bogus', 'input'))"))
  expect_identical(out, c("Error: unknown option '--bogus'", "Usage: R INPUT"))
  got <- parse_line("--help", "a:*", "b:*", usage = NULL)
  expect_identical(got$status, 3L)
})

test_that("each parse shows the usage line of its own texts", {
  # The line of the latest texts is kept for the next parse of the same ones;
  # "inp" + "ut" holds the same characters as "input" + "".
  texts <- list(c("input", ""), c("", "input"), c("input", ""), c("input", ""),
                c("inp", "ut"), c("input", ""))
  shown <- vapply(texts, function(t) {
    got <- parse_line("--bogus", t[[1]], t[[2]], usage = NULL)
    # Without the script's name, which depends on how the tests run.
    sub("^Usage: \\S+ ", "", paste(got$err[-1], collapse = "\n"))
  }, "")
  expect_identical(shown, c("INPUT", "[INPUT]", "INPUT", "INPUT", "INP [UT]", "INPUT"))
})

test_that("arg_list() gives every declared entry by its longest alias", {
  parse_line(c("a", "-v", "-o", "x.csv", "-n", "1", "2", "--", "b"),
             "in|input --out|-o:1", "-v -q --verbose-level|-l:1 -n:* files:*")
  expect_identical(arg_list(), list(
    input = "a", out = "x.csv", v = TRUE, q = FALSE, "verbose-level" = character(0),
    n = c("1", "2"), files = "b"
  ))
  parse_line(character(0))
  expect_identical(arg_list(), structure(list(), names = character(0)))

  parse_line(c("--no-grid", "--color=red"), "", "--[no-]grid -c|--color:?")
  expect_identical(arg_list(), list(grid = FALSE, color = "red"))

  parse_line("--bogus")
  expect_error(arg_list(), class = "tolvexArg_not_parsed")
})

# The R-level helpers over the latest parse: conversions, suggestions,
# counts, pairs and the checks of declared values.

test_that("texts convert as R reads them, NA where they do not", {
  cases <- list(
    # texts, type, values
    list(c("42", "-3", "+7", "2147483647", "2147483648", "2.5", "", " 1", "NA", "1e3"),
         "integer", c(42L, -3L, 7L, 2147483647L, NA, NA, NA, NA, NA, NA)),
    list(c("2.5", "-1e3", "Inf", "-Inf", "NaN", " 3 ", "0x10", "1,5", "NA", "", "abc"),
         "double", c(2.5, -1000, Inf, -Inf, NaN, 3, 16, NA, NA, NA, NA)),
    list(c("TRUE", "true", "T", "yes", "1", "FALSE", "false", "F", "no", "0", "maybe", "NA"),
         "logical", c(rep(TRUE, 5), rep(FALSE, 5), NA, NA))
  )
  for (case in cases) {
    expect_identical(convert_values(case[[1]], case[[2]]), case[[3]], label = case[[2]])
    # What R itself reads, where it reads anything.
    if (case[[2]] == "double")
      expect_identical(convert_values(case[[1]], "double"),
                       suppressWarnings(as.numeric(case[[1]])))
  }
  expect_error(convert_values("1", "complex"), "`type`")
})

test_that("the nearest declared names are suggested, or none", {
  spec <- "-c|--column:1 --colour --verbose --[no-]grid input"
  cases <- list(
    list("--colum", "--column"), list("--verb", "--verbose"), list("--vrebose", "--verbose"),
    list("--col", c("--column", "--colour")), list("--no-gird", "--no-grid"),
    list("inptu", "input"), list("-q", NA_character_), list("--xyz", NA_character_)
  )
  for (case in cases)
    expect_identical(suggest_name(case[[1]], "", spec), case[[2]], label = case[[1]])
  expect_identical(suggest_name("--x", "a:*", "b:+"), NA_character_)
})

test_that("the latest parse answers counts and pairs, and is checked against a model", {
  args <- c("-vvv", "--no-grid", "--grid", "-n", "x", "--json", "--csv", "-l", "09")
  spec <- "-v --[no-]grid -n:1 --json --csv -l:1"
  load_shim()
  parse <- function() shim("shim_parse", length(args), args, "", spec, "")
  expect_identical(parse(), 0L)
  expect_identical(lapply(c("-v", "--grid", "--undeclared"), parsed_count), list(3L, 2L, NULL))
  expect_identical(c(parsed_flag("--grid"), parsed_flag("--no-grid")), c(TRUE, FALSE))
  expect_null(parsed_get("--undeclared"))
  # Each value read as its type and among its choices, a number among
  # numbers by its value; then the exclusive groups.
  checks <- list(
    list(list(type = c("-n" = "integer")), "option '-n' expects an integer, not 'x'"),
    list(list(choices = list("-l" = c("1", "2"))), "option '-l' must be one of '1', '2', not '09'"),
    list(list(choices = list("-l" = c(9L, 2L))), NULL),
    list(list(exclusive = list(c("--csv", "-v", "--json"))),
         "options '--csv' and '-v' cannot be used together")
  )
  for (case in checks) {
    expect_identical(parse(), 0L)
    model <- do.call(declare_model, c(list("", spec), case[[1]]))
    expect_identical(model_check(model), case[[2]], label = deparse(case[[1]]))
  }
  parsed_drop()
  expect_null(parsed_get("-v"))
  expect_identical(parsed_error(), "")
})

test_that("a parse that goes on below another keeps its levels answering", {
  load_shim()
  parse <- function(args, optional, required = "")
    shim("shim_parse", length(args), args, required, optional, "")
  expect_identical(parse(c("-v", "-o", "x", "cmd"), "-v -o|--out:1 word"), 0L)
  parsed_continue(1)
  expect_identical(parse(c("-n", "3", "-o", "y"), "-n:1 -o:1"), 0L)
  # The deepest level that declares a name answers it; the one above the
  # rest, without being parsed again.
  expect_identical(list(parsed_get("-n"), parsed_get("-o"), parsed_get("--out"),
                        parsed_get("word"), parsed_count("-v")),
                   list("3", "y", "x", "cmd", 1L))
  # One level chosen answers everything, until taken back.
  parsed_level(1)
  expect_identical(list(parsed_get("-o"), parsed_get("-n")), list("x", NULL))
  parsed_level(NULL)
  expect_identical(parsed_get("-o"), "y")
  expect_error(parsed_level(3), "1 to 2")
  expect_error(parsed_continue(-1), "whole number")

  # An option of a level above, typed below, is told where it belongs.
  parsed_continue(1)
  expect_identical(parse(c("-v", "3"), "-n:1"), 2L)
  expect_identical(parsed_error(), "Error: unknown option '-v'\n'-v' belongs before the command")
  # The failed parse answers nothing, and the next one starts anew.
  expect_null(parsed_get("word"))
  parsed_continue(1)
  expect_identical(parse("-n", "-n"), 0L)
  expect_null(parsed_get("word"))
  expect_identical(parsed_count("-n"), 1L)

  # A request no parse consumed is taken back, or ignored when the parse
  # has fewer levels than it keeps.
  expect_identical(parse("cmd", "word"), 0L)
  parsed_continue(1)
  parsed_continue(0)
  expect_identical(parse("-n", "-n"), 0L)
  expect_null(parsed_get("word"))
  parsed_continue(5)
  expect_identical(parse("cmd", "word"), 0L)
  expect_identical(parsed_get("word"), "cmd")
})

test_that("a parse checked against its model answers variables and defaults from it", {
  load_shim()
  optional <- "-n|--count:1 --[no-]color --token:1 --json --csv"
  model <- declare_model("", optional, defaults = list("-n" = 3L, "--color" = TRUE),
                         exclusive = list(c("--json", "--csv")),
                         env = c("--token" = "TLVX_T_TOKEN", "--color" = "TLVX_T_COLOR",
                                 "-n" = "TLVX_T_COUNT"))
  parse <- function(args) shim("shim_parse", length(args), args, "", optional, "")
  old <- Sys.getenv(c("TLVX_T_TOKEN", "TLVX_T_COLOR", "TLVX_T_COUNT"), unset = NA)
  on.exit(for (name in names(old))
    if (is.na(old[[name]])) Sys.unsetenv(name) else do.call(Sys.setenv, as.list(old[name])))
  Sys.setenv(TLVX_T_TOKEN = "abc", TLVX_T_COLOR = "no", TLVX_T_COUNT = "")

  expect_identical(parse(character(0)), 0L)
  expect_null(model_check(model))
  Sys.setenv(TLVX_T_TOKEN = "changed")
  # The values as read at the check; the counts are the command line's.
  expect_identical(list(parsed_get("--token"), parsed_values("--token"),
                        parsed_flag("--color"), parsed_flag("--no-color"),
                        parsed_count("--token"), parsed_count("--color"),
                        parsed_get("-n"), ask_get("--token")),
                   list("abc", "abc", FALSE, TRUE, 0L, 0L, NA_character_, "abc"))
  expect_identical(parsed_declared("--count"),
                   list(type = "integer", flag = FALSE, default = 3L, count = FALSE,
                        multiple = FALSE))
  expect_identical(parsed_declared("--no-color"),
                   list(type = "logical", flag = TRUE, default = TRUE, count = FALSE,
                        multiple = FALSE))
  expect_identical(parsed_declared("--token"), list(type = NA_character_, flag = FALSE,
                                                    default = NULL, count = FALSE,
                                                    multiple = FALSE))
  expect_null(parsed_declared("--undeclared"))
  # The typed answers in one call: a default, a flag from its variable, a
  # text; declined for what is not declared.
  expect_identical(list(ask_declared("-n"), ask_declared("--color"), ask_declared("--no-color"),
                        ask_declared("--token"), ask_declared("--json", TRUE)),
                   list(3L, FALSE, TRUE, "abc", FALSE))
  expect_null(ask_declared("--undeclared"))

  # Parsed again, the level forgets its checks until they run again.
  expect_identical(parse(character(0)), 0L)
  expect_identical(list(parsed_get("--token"), parsed_declared("-n"), ask_declared("-n")),
                   list(NA_character_, NULL, NULL))
  expect_identical(parse(c("-n", "07")), 0L)
  expect_null(model_check(model))
  expect_identical(ask_declared("--count"), 7L)

  # A problem drops the parse and says what it is.
  cases <- list(
    list("--json --csv -n x", character(0), "option '-n' expects an integer, not 'x'"),
    list("--csv --json", character(0), "options '--json' and '--csv' cannot be used together"),
    list("", c(TLVX_T_COLOR = "maybe"),
         "environment variable 'TLVX_T_COLOR' of option '--color' expects true or false, not 'maybe'")
  )
  for (case in cases) {
    if (length(case[[2]])) do.call(Sys.setenv, as.list(case[[2]]))
    expect_identical(parse(strsplit(case[[1]], " ")[[1]]), 0L)
    expect_identical(model_check(model), case[[3]], label = case[[1]])
    expect_null(parsed_get("--token"))
    expect_null(parsed_declared("-n"))
  }

  # Bad input is an R error; a model of other texts drops the parse too.
  expect_error(model_check("model"), "not a declaration model")
  expect_error(model_check(model), "no parse is in effect")
  expect_identical(shim("shim_parse", 0L, character(0), "", "-v", ""), 0L)
  expect_error(model_check(model), "does not declare the texts")
  expect_null(parsed_get("-v"))
  for (name in list(NULL, 42, character(0), NA_character_, list("-n")))
    expect_null(c(parsed_declared(name), ask_declared(name), ask_declared(name, TRUE)))
})

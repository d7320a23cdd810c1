# Entries declared one call each and the values back as a list; ranges,
# groups of which one is required, values from environment variables and
# the script's own usage errors.

# arg_parse() as a user meets it in a session: the list (or the refusal's
# message and class), standard output and the error stream.
parse_entries <- function(...) {
  value <- NULL
  error <- NULL
  err <- utils::capture.output(type = "message", out <- utils::capture.output(
    value <- tryCatch(arg_parse(...), tolvexArg_help = function(h) {
      cat(h$text)
      "help shown"
    },
                      error = function(e) {
      error <<- e
      NULL
    })))
  list(value = value, out = out, err = err,
       message = if (!is.null(error)) conditionMessage(error),
       class = if (!is.null(error)) class(error)[[1]])
}

# arg_try(): its status, standard output and the error stream.
try_declared <- function(args, required = "", optional = "", ...) {
  status <- NULL
  err <- utils::capture.output(
    out <- utils::capture.output(status <- arg_try(args, required, optional, ...)),
    type = "message")
  list(status = status, out = out, err = err)
}

with_env <- function(vars, code) {
  old <- Sys.getenv(names(vars), unset = NA, names = TRUE)
  on.exit(for (name in names(old))
    if (is.na(old[[name]])) Sys.unsetenv(name) else do.call(Sys.setenv, as.list(old[name])))
  do.call(Sys.setenv, as.list(vars))
  code
}

tool_entries <- list(
  arg_operand("files:+"),
  arg_option("-c|--column:1"),
  arg_option("--dry-run", flag = TRUE),
  arg_option("-v", flag = TRUE),
  arg_option("--[no-]color", default = TRUE),
  arg_option("-d|--digits:1", default = 4L),
  arg_option("-n|--lines:1", dest = "count", default = 10L),
  arg_option("--pair:2", default = c(1, 2)),
  arg_option("--tag:*"),
  arg_option("--mode:?")
)

test_that("arg_parse() names values by their long name, dest, short name or operand name", {
  cases <- list(
    # arguments, the list
    list("a.csv", list(files = "a.csv", column = NULL, dry_run = FALSE, v = FALSE, color = TRUE,
                       digits = 4L, count = 10L, pair = c(1, 2), tag = NULL, mode = NULL)),
    list(c("-v", "--dry-run", "-c", "x", "-c", "y", "--no-color", "-d", "7", "-n3",
           "--pair", "3", "4", "--pair", "5", "6", "--tag", "p", "--tag", "q", "--mode=m",
           "a.csv", "b.csv"),
         list(files = c("a.csv", "b.csv"), column = "y", dry_run = TRUE, v = TRUE,
              color = FALSE, digits = 7L, count = 3L, pair = c(5, 6), tag = c("p", "q"),
              mode = "m")),
    # Given with no values is not absent.
    list(c("--tag", "--mode", "a.csv"),
         list(files = "a.csv", column = NULL, dry_run = FALSE, v = FALSE, color = TRUE,
              digits = 4L, count = 10L, pair = c(1, 2), tag = character(0),
              mode = NA_character_))
  )
  for (case in cases) {
    got <- do.call(parse_entries, c(tool_entries, list(args = case[[1]])))
    label <- paste(case[[1]], collapse = " ")
    expect_identical(got$value, case[[2]], label = label)
    expect_identical(got$err, character(0), label = label)
  }
  operands <- list(arg_operand("in-file"), arg_operand("more:*", dest = "others"),
                   arg_option("-x:1", default = 1))
  got <- do.call(parse_entries, c(operands, list(args = c("a", "b", "c"))))
  expect_identical(got$value, list(in_file = "a", others = c("b", "c"), x = 1))
  got <- do.call(parse_entries, c(operands, list(args = "a")))
  expect_identical(got$value, list(in_file = "a", others = NULL, x = 1))
  # arg_list() answers the same list, under the same names (not the
  # longest alias, as after the two-text form).
  opt <- arg_parse(arg_option("-o|--out|--output-file:1"), arg_option("--dry-run", flag = TRUE),
                   args = c("-o", "x.csv"))
  expect_identical(arg_list(), opt)
  expect_identical(names(opt), c("out", "dry_run"))
  arg_try(c("-o", "x.csv"), optional = "-o|--out|--output-file:1")
  expect_identical(arg_list(), list(`output-file` = "x.csv"))
})

test_that("both forms build the same declarations: the same page, values and mistakes", {
  entries <- list(
    arg_operand("file", "CSV file", metavar = "FILE"),
    arg_option("-m|--method:1", "how to compute", default = "fast", choices = c("fast", "exact")),
    arg_option("-l|--level:1", "confidence level", default = 0.95, range = c(0, 1)),
    arg_option("--token:1", "API token", env = "TOOL_TOKEN_T"),
    arg_option("--json", "write JSON", flag = TRUE),
    arg_option("--csv", "write CSV", flag = TRUE)
  )
  two_texts <- function(args) {
    parse_entries_two <- function() arg_init(args, "file", "-m|--method:1 -l|--level:1 --token:1 --json --csv",
      help = c(file = "CSV file", "-m" = "how to compute", "-l" = "confidence level",
               "--token" = "API token", "--json" = "write JSON", "--csv" = "write CSV"),
      defaults = list("-m" = "fast", "-l" = 0.95), choices = list("-m" = c("fast", "exact")),
      metavar = c(file = "FILE", "-m" = "METHOD", "-l" = "LEVEL", "--token" = "TOKEN"),
      range = list("-l" = c(0, 1)), env = c("--token" = "TOOL_TOKEN_T"),
      one_of = list(c("--json", "--csv")), description = "Reads a file.")
    err <- utils::capture.output(type = "message", out <- utils::capture.output(
      message <- tryCatch(parse_entries_two(), error = conditionMessage,
                          tolvexArg_help = function(h) cat(h$text))))
    list(out = out, err = err, message = if (is.character(message)) message)
  }
  for (args in list("--help", c("--json", "-l", "2", "f"), c("f"), c("--csv", "--json", "f"))) {
    one <- do.call(parse_entries, c(entries, list(args = args, one_of = list(c("--json", "--csv")),
                                                  description = "Reads a file.")))
    label <- paste(args, collapse = " ")
    expect_identical(one[c("out", "err", "message")], two_texts(args), label = label)
  }
})

test_that("mistakes in the entries are refused before anything is parsed", {
  tampered <- arg_option("--x:1")
  tampered$text <- "--x:1 --y"
  stripped <- arg_option("--x:1")
  stripped$operand <- NULL
  cases <- list(
    # the call, the message, the class
    list(quote(arg_parse(arg_option("--dry-run", flag = TRUE),
                         arg_option("--dry_run", flag = TRUE))),
         "entries '--dry-run' and '--dry_run' both give the name 'dry_run' in the result: give one a `dest`",
         "tolvexArg_declaration_error"),
    list(quote(arg_parse(arg_option("-a|--out:1"), arg_option("-o:1", dest = "out"))),
         "entries '-a|--out:1' and '-o:1' both give the name 'out' in the result",
         "tolvexArg_declaration_error"),
    list(quote(arg_parse(arg_option("-v", flag = TRUE), "--verbose")),
         "argument 2 of arg_parse() must be an entry made by arg_option() or arg_operand(), not a character vector",
         "tolvexArg_declaration_error"),
    list(quote(arg_parse(arg_option("-v", flag = TRUE), exlusive = list(c("-v", "-q")))),
         "argument 'exlusive' of arg_parse() must be an entry",
         "tolvexArg_declaration_error"),
    list(quote(arg_parse(tampered)), "`text` must be one entry, such as '-c|--column:1'",
         "tolvexArg_declaration_error"),
    list(quote(arg_parse(stripped)), "argument 1 of arg_parse() is a malformed entry",
         "tolvexArg_declaration_error"),
    list(quote(arg_parse(arg_option("files:+"))), "arg_option() declares an option",
         "tolvexArg_declaration_error"),
    list(quote(arg_parse(arg_operand("--out:1"))), "arg_operand() declares an operand",
         "tolvexArg_declaration_error"),
    list(quote(arg_parse(arg_option("-a -b"))), "`text` must be one entry", "tolvexArg_declaration_error"),
    list(quote(arg_parse(arg_option("-a=b"))), "`text` must be one entry", "tolvexArg_declaration_error"),
    list(quote(arg_option(c("-a", "-b"))), "`text` must be a single non-NA string, not a character vector of length 2",
         "tolvexArg_arg_error"),
    list(quote(arg_option("-a:1", help = 3)), "`help` must be NULL or a single non-NA string, not a double vector",
         "tolvexArg_arg_error"),
    list(quote(arg_option("-a:1", default = list(1))), "`default` must be NULL or a vector of values, not a list",
         "tolvexArg_arg_error"),
    list(quote(arg_option("-a:1", range = c(2, 1))), "`range` must be NULL or two numbers, the lower one first",
         "tolvexArg_arg_error"),
    list(quote(arg_option("-a:1", range = c(0, NaN))), "`range` must be NULL or two numbers",
         "tolvexArg_arg_error"),
    list(quote(arg_option("-a:1", env = "")), "`env` must be NULL or a single non-empty string",
         "tolvexArg_arg_error"),
    list(quote(arg_option("-a:1", dest = NA_character_)), "`dest` must be NULL or a single non-empty string",
         "tolvexArg_arg_error"),
    list(quote(arg_option("-a:1", required = NA)), "`required` must be TRUE or FALSE, not a logical vector",
         "tolvexArg_arg_error"),
    list(quote(arg_parse(arg_option("-v", flag = TRUE, range = c(0, 1)))), "`range` names '-v', which takes no value",
         "tolvexArg_declaration_error"),
    list(quote(arg_parse(arg_option("--n:1", default = "a", range = c(0, 1)))),
         "the range of '--n' needs a number, but its default is character",
         "tolvexArg_declaration_error"),
    list(quote(arg_parse(arg_option("--n:1", default = 2, range = c(0, 1)))),
         "the default of '--n' is not between 0 and 1", "tolvexArg_declaration_error"),
    list(quote(arg_parse(arg_option("--n:2", env = "N"))),
         "`env` names '--n', which does not take one value", "tolvexArg_declaration_error"),
    list(quote(arg_parse(arg_option("--n:1", env = "N", required = TRUE))),
         "`env` names '--n', which is required: declare it optional", "tolvexArg_declaration_error"),
    list(quote(arg_parse(arg_option("--n:1", env = "A=B"))),
         "the variable of '--n' must be a name without '=', not 'A=B'", "tolvexArg_declaration_error"),
    list(quote(arg_parse(arg_option("--json", flag = TRUE), one_of = list("--json"))),
         "each group of `one_of` must name at least two entries", "tolvexArg_declaration_error"),
    list(quote(arg_parse(arg_option("--json", flag = TRUE), one_of = list(c("--json", "--xml")))),
         "`one_of` names '--xml', which is not declared", "tolvexArg_declaration_error"),
    list(quote(arg_parse(arg_option("--json", flag = TRUE), one_of = c("--json", "--csv"))),
         "`one_of` must be a list of character vectors", "tolvexArg_arg_error"),
    list(quote(arg_try(character(0), optional = "--n:1", range = list("--n" = "a"))),
         "the range of '--n' must be two numbers, the lower one first", "tolvexArg_declaration_error"),
    list(quote(arg_option("-a:1", range = c(0, 1), closed = NA)),
         "`closed` must be TRUE or FALSE, or one of them for each bound", "tolvexArg_arg_error"),
    list(quote(arg_option("-a:1", range = c(0, 1), closed = c(TRUE, FALSE, TRUE))),
         "`closed` must be TRUE or FALSE, or one of them for each bound", "tolvexArg_arg_error"),
    list(quote(arg_option("-a:1", closed = FALSE)),
         "`closed` says which bounds of `range` are allowed: give a `range`",
         "tolvexArg_declaration_error"),
    list(quote(arg_parse(arg_option("--n:1", range = c(1, 1), closed = c(TRUE, FALSE)))),
         "the range of '--n' holds no number: its bounds are equal and not both included",
         "tolvexArg_declaration_error"),
    list(quote(arg_parse(arg_option("--n:1", default = 0, range = c(0, 1), closed = FALSE))),
         "the default of '--n' is not greater than 0 and less than 1",
         "tolvexArg_declaration_error"),
    list(quote(arg_try(character(0), optional = "--n:1",
                       range = list("--n" = list(c(0, 1), closed = "no")))),
         "`closed` of the range of '--n' must be TRUE or FALSE, or one for each bound",
         "tolvexArg_declaration_error"),
    list(quote(arg_try(character(0), optional = "--n:1",
                       range = list("--n" = list(c(0, 1), open = FALSE)))),
         "the range of '--n' must be two numbers, the lower one first",
         "tolvexArg_declaration_error"),
    list(quote(arg_try(character(0), optional = "--n:1", env = list("--n" = "A"))),
         "`env` must be a named character vector, not a list", "tolvexArg_arg_error")
  )
  arg_try(c("-o", "kept"), "", "-o:1", "")
  for (case in cases) {
    label <- deparse(case[[1]])[[1]]
    expect_error(eval(case[[1]]), case[[2]], fixed = TRUE, class = case[[3]], label = label)
    # A refused call leaves the previous parse as it was.
    expect_identical(arg_get("-o"), "kept", label = label)
  }
})

test_that("arg_operand() judges its arguments as arg_option() does, and makes the same fields", {
  # Each argument an operand shares with an option, wrong and right; the
  # refusal names it, with the same class and message from both.
  cases <- list(
    list(text = NA_character_), list(text = c("a", "b")), list(help = 3),
    list(help = NA_character_), list(default = list(1)), list(default = character(0)),
    list(default = factor("a")), list(choices = list("a")), list(metavar = 1L),
    list(range = c(1, 0)), list(range = 1:3), list(closed = NA), list(closed = 1),
    list(closed = structure(TRUE, class = "flagged")), list(closed = logical(0)),
    list(closed = c(TRUE, FALSE, TRUE)), list(closed = FALSE), list(env = ""),
    list(dest = NA_character_), list(required = NA), list(required = c(TRUE, TRUE)),
    list(type = ""), list(section = character(0)), list(check = "f"),
    list(deprecated = NA_character_), list(complete = 1), list(complete = character(0)),
    list(help = "h", closed = c(a = TRUE)), list(range = c(0, 1), closed = c(FALSE, TRUE)),
    list(required = FALSE, default = 2L, choices = 1:3, metavar = "N", env = "N",
         dest = "n", type = "integer", section = "Input", check = function(x) TRUE,
         deprecated = "", complete = "*.csv")
  )
  outcome <- function(f, args) {
    tryCatch({
      entry <- do.call(f, c(list(text = "x"), args))
      unclass(entry)[setdiff(names(entry), c("operand", "required", "flag", "count",
                                             "multiple"))]
    }, error = function(e) list(class = class(e)[[1]], message = conditionMessage(e)))
  }
  for (case in cases) {
    label <- paste(deparse(case), collapse = "")
    option <- outcome(arg_option, case)
    expect_identical(outcome(arg_operand, case), option, label = label)
  }
  expect_identical(outcome(arg_operand, list(help = 3))$class, "tolvexArg_arg_error")
  # An operand is required unless told, and never a flag, counted or repeated.
  entry <- arg_operand("files:+", "CSV files")
  expect_identical(unclass(entry), modifyList(unclass(arg_option("files:+", "CSV files",
                                                                  required = TRUE)),
                                              list(operand = TRUE)))
  expect_identical(names(entry), names(arg_option("-x")))
  expect_false(arg_operand("file", required = FALSE)$required)
})

range_entries <- list(
  arg_option("-l|--level:1", default = 0.95, range = c(0, 1)),
  arg_option("-k:*", range = c(1L, 5L)),
  arg_option("--low:1", range = c(-Inf, 0)),
  arg_operand("x", required = FALSE, range = c(10, 20))
)

test_that("a range is checked at parse time with the other checks", {
  cases <- list(
    # arguments, the error line (NULL: accepted) and the values
    list(c("--level", "0"), NULL, list(level = 0, k = NULL, low = NULL, x = NULL)),
    list(c("--level", "1", "-k", "1", "5", "--low", "-1e9", "10"), NULL,
         list(level = 1, k = c(1L, 5L), low = -1e9, x = 20 - 10)),
    list(c("--level=0.5", "20"), NULL, list(level = 0.5, k = NULL, low = NULL, x = 20)),
    list(c("--level", "1.5"), "Error: option '--level' must be between 0 and 1, not '1.5'"),
    list(c("-l", "-0.01"), "Error: option '-l' must be between 0 and 1, not '-0.01'"),
    list(c("--level", "NaN"), "Error: option '--level' must be between 0 and 1, not 'NaN'"),
    list(c("--level", "Inf"), "Error: option '--level' must be between 0 and 1, not 'Inf'"),
    list(c("--level", "x"), "Error: option '--level' expects a number, not 'x'"),
    list(c("-k", "2", "6"), "Error: option '-k' must be between 1 and 5, not '6'"),
    list(c("-k", "2.5"), "Error: option '-k' expects an integer, not '2.5'"),
    list(c("--low", "0.1"), "Error: option '--low' must be at most 0, not '0.1'"),
    list(c("9.99"), "Error: argument 'x' must be between 10 and 20, not '9.99'")
  )
  for (case in cases) {
    got <- do.call(parse_entries, c(range_entries, list(args = case[[1]], usage = "Usage: t")))
    label <- paste(case[[1]], collapse = " ")
    if (is.null(case[[2]])) {
      expect_identical(got$value, case[[3]], label = label)
    } else {
      # Caught by the handler: nothing printed.
      expect_identical(got$message, sub("^Error: ", "", case[[2]]), label = label)
      expect_identical(got$err, character(0), label = label)
      expect_identical(got$class, "tolvexArg_usage_error", label = label)
      expect_false(arg_isInit(), label = label)
    }
  }
  # The two-text form, and the page.
  got <- try_declared(c("--level", "2"), "", "--level:1", range = list("--level" = c(0, 1)))
  expect_identical(got$status, 2L)
  expect_identical(got$err[[1]], "Error: option '--level' must be between 0 and 1, not '2'")
  expect_identical(arg_try(c("--level", "1"), "", "--level:1", "", range = list("--level" = c(0, 1))), 0L)
  expect_identical(arg_get("--level"), 1)
  expect_identical(arg_try(c("--level", "3"), "", "--level:1", "", range = list("--level" = c(1L, 3L))), 0L)
  expect_identical(arg_get("--level"), 3L)
  page <- try_declared("--help", "", "-l|--level:1",
                              help = c("-l" = "confidence level"), defaults = list("-l" = 0.95),
                              range = list("--level" = c(0, 1)))
  expect_true("  -l, --level VALUE  confidence level (default: 0.95; between 0 and 1)" %in% page$out)
})

test_that("ranges may leave a bound out or be bounded on one side only", {
  entries <- list(
    arg_option("-p:1", range = c(0, 1), closed = c(FALSE, TRUE)),
    arg_option("-q:1", range = c(0, 1), closed = FALSE),
    arg_option("-n:1", range = c(1, Inf)),
    arg_option("-m:1", range = c(-Inf, 10)),
    arg_option("-g:1", range = c(0, Inf), closed = c(FALSE, TRUE)),
    arg_operand("x", required = FALSE, range = c(-1L, 1L), closed = c(TRUE, FALSE))
  )
  cases <- list(
    # arguments and the error (NULL: accepted)
    list(c("-p", "1", "-q", "0.5", "-n", "1", "-m", "10", "-g", "1e-300", "-1"), NULL),
    list(c("-n", "Inf", "-m", "-Inf", "-g", "Inf"), NULL),
    list(c("-p", "0"), "option '-p' must be greater than 0 and at most 1, not '0'"),
    list(c("-q", "1"), "option '-q' must be greater than 0 and less than 1, not '1'"),
    list(c("-n", "0.5"), "option '-n' must be at least 1, not '0.5'"),
    list(c("-m", "10.5"), "option '-m' must be at most 10, not '10.5'"),
    list(c("-g", "0"), "option '-g' must be greater than 0, not '0'"),
    list(c("-n", "NaN"), "option '-n' must be at least 1, not 'NaN'"),
    list("1", "argument 'x' must be at least -1 and less than 1, not '1'")
  )
  for (case in cases) {
    got <- do.call(parse_entries, c(entries, list(args = case[[1]], usage = "Usage: t")))
    label <- paste(case[[1]], collapse = " ")
    expect_identical(got$message, case[[2]], label = label)
  }
  # The two-text form says the same with a list in place of the pair.
  got <- try_declared(c("--level", "0"), "", "--level:1 --count:1",
                      range = list("--level" = list(c(0, 1), closed = c(FALSE, TRUE)),
                                   "--count" = c(1, Inf)))
  expect_identical(got$err[[1]], "Error: option '--level' must be greater than 0 and at most 1, not '0'")
  got <- try_declared(c("--count", "0"), "", "--level:1 --count:1",
                      range = list("--level" = list(c(0, 1), closed = FALSE), "--count" = c(1, Inf)))
  expect_identical(got$err[[1]], "Error: option '--count' must be at least 1, not '0'")
  page <- try_declared("--help", "", "-l|--level:1 -c:1", help = c("-l" = "level"),
                       range = list("-l" = list(c(0, 1), closed = c(FALSE, TRUE)), "-c" = c(1, Inf)))
  expect_true(any(grepl("level (greater than 0 and at most 1)", page$out, fixed = TRUE)))
  expect_true(any(grepl("(at least 1)", page$out, fixed = TRUE)))
})

test_that("bounds are shown exactly enough to tell them apart, and typed as shown pass", {
  cases <- list(
    # the range, a value typed as its upper bound is shown, one just outside
    list(c(0, 0.12345679), "0.12345679", "0.1234568"),
    list(c(0, 0.1234568), "0.1234568", "0.12345681"),
    list(c(0, 362.7621015), "362.7621015", "362.7621016"),
    list(c(0, 0.1 + 0.2), "0.30000000000000004", "0.3000000000000001"),
    list(c(0, 1e6), "1000000", "1000001"),
    list(c(0, 2.5e-8), "2.5e-08", "2.6e-08")
  )
  for (case in cases) {
    entry <- arg_option("-x:1", range = case[[1]])
    label <- case[[2]]
    got <- parse_entries(entry, args = c("-x", case[[2]]))
    expect_identical(got$value, list(x = case[[1]][[2]]), label = label)
    got <- parse_entries(entry, args = c("-x", case[[3]]))
    expect_identical(got$message, sprintf("option '-x' must be between 0 and %s, not '%s'",
                                          case[[2]], case[[3]]), label = label)
  }
})

test_that("the checks read numbers as as.numeric() does, and the answers agree", {
  texts <- c("1.5", "1e", "1e+", " 2", "3 ", "\t4\n", "\v5\f", "0x10", "0x1p3", "0x1.8",
             "0X1.8p1", "1e400", "1e-400", "+.5", "1.", "Inf", "inf", "-infinity", "NaN",
             "-nan", "362.7621015", "0.1", "NA", "na", ".", "0x", "1d5", "1_0", "- 1",
             "TRUE", "nan(1)", "1,5")
  for (text in texts) {
    expected <- suppressWarnings(as.numeric(text))
    got <- parse_entries(arg_option("-x:1", default = 0), args = c("-x", text))
    label <- encodeString(text, quote = "'")
    if (is.na(expected) && !is.nan(expected)) {
      expect_identical(got$message, sprintf("option '-x' expects a number, not '%s'", text),
                       label = label)
    } else {
      expect_identical(got$value, list(x = expected), label = label)
    }
  }
})

test_that("a choice mistyped gets a suggestion, printed under the error line", {
  entries <- list(arg_option("-m|--method:1", choices = c("fast", "exact")))
  got <- do.call(parse_entries, c(entries, list(args = c("-m", "fsat"))))
  expect_identical(got$message, "option '-m' must be one of 'fast', 'exact', not 'fsat'")
  got <- try_declared(c("--method", "fsat"), "", "-m|--method:1",
                      choices = list("-m" = c("fast", "exact")), usage = "Usage: t")
  expect_identical(got$err, c("Error: option '--method' must be one of 'fast', 'exact', not 'fsat'",
                              "Did you mean 'fast'?", "Usage: t"))
  got <- try_declared(c("--method", "slow"), "", "-m|--method:1",
                      choices = list("-m" = c("fast", "exact")), usage = "Usage: t")
  expect_identical(got$err, c("Error: option '--method' must be one of 'fast', 'exact', not 'slow'",
                              "Usage: t"))
})

test_that("groups name their options as typed, missing options by all their names", {
  entries <- list(arg_option("-q|--quiet", flag = TRUE), arg_option("-v|--verbose", flag = TRUE),
                  arg_option("-c|--column:1", required = TRUE))
  cases <- list(
    list(c("-c", "mpg", "-q", "-v"), "options '-q' and '-v' cannot be used together"),
    list(c("-c", "mpg", "--verbose", "-q"), "options '-q' and '--verbose' cannot be used together"),
    list(c("-qv", "-c", "mpg"), "options '-q' and '-v' cannot be used together"),
    list(c("-q"), "missing required option '-c/--column'")
  )
  for (case in cases) {
    got <- do.call(parse_entries, c(entries, list(args = case[[1]],
                                                  exclusive = list(c("--quiet", "--verbose")))))
    expect_identical(got$message, case[[2]], label = paste(case[[1]], collapse = " "))
  }
  got <- do.call(parse_entries, c(entries[1:2], list(args = c("--verbose", "-q"),
                                                     one_of = list(c("--quiet", "--verbose")))))
  expect_identical(got$message, "options '-q' and '--verbose' cannot be used together")
})

test_that("one of a group must be given: none, one and two", {
  entries <- list(arg_option("--json", flag = TRUE), arg_option("--csv", flag = TRUE),
                  arg_option("--[no-]color"),
                  arg_option("-o:1"))
  cases <- list(
    # arguments, groups, the error line (NULL: accepted)
    list(character(0), list(c("--json", "--csv")), "Error: one of '--json', '--csv' is required"),
    list("--csv", list(c("--json", "--csv")), NULL),
    list(c("--json", "--csv"), list(c("--json", "--csv")),
         "Error: options '--json' and '--csv' cannot be used together"),
    list(c("--no-color"), list(c("--color", "-o")), NULL),
    list(c("-o", "x"), list(c("--json", "--csv", "-o")), NULL),
    list(c("-o", "x"), list(c("-o", "--json"), c("--color", "--csv")),
         "Error: one of '--color', '--csv' is required"),
    list(c("--no-color", "-o", "x"), list(c("--color", "-o")),
         "Error: options '--no-color' and '-o' cannot be used together")
  )
  for (case in cases) {
    got <- do.call(parse_entries, c(entries, list(args = case[[1]], one_of = case[[2]],
                                                  usage = "")))
    label <- paste(c(case[[1]], "|", unlist(case[[2]])), collapse = " ")
    if (is.null(case[[3]])) {
      expect_true(is.list(got$value), label = label)
    } else {
      expect_identical(got$err, character(0), label = label)
      expect_identical(got$message, sub("^Error: ", "", case[[3]]), label = label)
    }
  }
  # Help answers before the group is judged.
  got <- try_declared("--help", "", "--json --csv", one_of = list(c("--json", "--csv")))
  expect_identical(got$status, 1L)
  expect_identical(got$err, character(0))
})

test_that("an environment variable gives the value the command line does not", {
  entries <- list(
    arg_option("--token:1", env = "TLVX_TOKEN"),
    arg_option("-n|--count:1", default = 1L, env = "TLVX_COUNT"),
    arg_option("-m|--method:1", choices = c("fast", "exact"), env = "TLVX_METHOD"),
    arg_option("-l|--level:1", range = c(0, 1), env = "TLVX_LEVEL"),
    arg_option("--[no-]color", env = "TLVX_COLOR"),
    arg_option("--tag:*", env = "TLVX_TAG")
  )
  absent <- list(token = NULL, count = 1L, method = NULL, level = NULL, color = FALSE, tag = NULL)
  cases <- list(
    # variables, arguments, the values or the error line
    list(c(TLVX_TOKEN = "abc", TLVX_COUNT = "7", TLVX_METHOD = "exact", TLVX_LEVEL = "0.5",
           TLVX_COLOR = "yes", TLVX_TAG = "t"), character(0),
         list(token = "abc", count = 7L, method = "exact", level = 0.5, color = TRUE, tag = "t")),
    list(c(TLVX_TOKEN = "abc", TLVX_COUNT = "7", TLVX_COLOR = "true"),
         c("--token", "cli", "-n", "2", "--no-color"),
         list(token = "cli", count = 2L, method = NULL, level = NULL, color = FALSE, tag = NULL)),
    # Set but empty is not set.
    list(c(TLVX_TOKEN = "", TLVX_COUNT = ""), character(0), absent),
    # A bad variable the command line overrides is never read.
    list(c(TLVX_COUNT = "abc"), c("-n", "3"), modifyList(absent, list(count = 3L))),
    list(c(TLVX_COUNT = "abc"), character(0),
         "Error: environment variable 'TLVX_COUNT' of option '-n' expects an integer, not 'abc'"),
    list(c(TLVX_METHOD = "slow"), character(0),
         "Error: environment variable 'TLVX_METHOD' of option '-m' must be one of 'fast', 'exact', not 'slow'"),
    list(c(TLVX_LEVEL = "NaN"), character(0),
         "Error: environment variable 'TLVX_LEVEL' of option '-l' must be between 0 and 1, not 'NaN'"),
    list(c(TLVX_COLOR = "maybe"), character(0),
         "Error: environment variable 'TLVX_COLOR' of option '--color' expects true or false, not 'maybe'"),
    # The command line's own mistakes come first.
    list(c(TLVX_COUNT = "abc"), c("-l", "2"), "Error: option '-l' must be between 0 and 1, not '2'")
  )
  variables <- c("TLVX_TOKEN", "TLVX_COUNT", "TLVX_METHOD", "TLVX_LEVEL", "TLVX_COLOR", "TLVX_TAG")
  for (case in cases) {
    label <- paste(c(names(case[[1]]), "=", case[[1]], "|", case[[2]]), collapse = " ")
    unset <- setdiff(variables, names(case[[1]]))
    got <- with_env(case[[1]], {
      Sys.unsetenv(unset)
      do.call(parse_entries, c(entries, list(args = case[[2]], usage = "")))
    })
    if (is.character(case[[3]])) {
      expect_identical(got$message, sub("^Error: ", "", case[[3]]), label = label)
      expect_identical(got$err, character(0), label = label)
      expect_identical(got$class, "tolvexArg_usage_error", label = label)
      expect_false(arg_isInit(), label = label)
    } else {
      expect_identical(got$value, case[[3]], label = label)
    }
  }

  # Every query answers the variable's value; presence is the command line's.
  with_env(c(TLVX_COUNT = "7", TLVX_COLOR = "no", TLVX_TOKEN = "abc"), {
    Sys.unsetenv(c("TLVX_METHOD", "TLVX_LEVEL", "TLVX_TAG"))
    do.call(parse_entries, c(entries, list(args = character(0))))
    # Read at parse time: a change afterwards answers nothing new.
    Sys.setenv(TLVX_COUNT = "8")
    expect_identical(
      list(arg_get("-n"), arg_get("--count", default = 0L), arg_int("-n"), arg_num("--count"),
           arg_values("-n"), arg_list()$count, arg_present("-n"), arg_count("-n"),
           arg_flag("--color"), arg_flag("--no-color"), arg_present("--color"),
           arg_get("--token"), arg_values("--token")),
      list(7L, 7L, 7L, 7, 7L, 7L, FALSE, 0L, FALSE, TRUE, FALSE, "abc", "abc"))
    # A parse without the variables' declarations answers without them.
    arg_try(character(0), "", "-n|--count:1", "")
    expect_identical(arg_get("-n"), NA_character_)
  })

  # The two-text form, and the page.
  with_env(c(TLVX_TOKEN = "12"), {
    expect_identical(arg_try(character(0), "", "--token:1", "", defaults = list("--token" = 0L),
                             env = c("--token" = "TLVX_TOKEN")), 0L)
    expect_identical(arg_get("--token"), 12L)
    page <- try_declared("--help", "", "--token:1", help = c("--token" = "API token"),
                         env = c("--token" = "TLVX_TOKEN"))
    expect_true("  --token VALUE  API token [env: TLVX_TOKEN]" %in% page$out)
  })
})

test_that("arg_stop() reports the script's own check as a usage error", {
  arg_try(c("-n", "0"), "", "-n:1", "Usage: tool [-n N]")
  err <- utils::capture.output(type = "message",
    caught <- tryCatch(arg_stop("option '-n' must be positive"), error = identity))
  expect_s3_class(caught, "tolvexArg_usage_error")
  expect_identical(conditionMessage(caught), "option '-n' must be positive")
  expect_identical(caught$status, 2L)
  # Taken by the handler: nothing printed.
  expect_identical(err, character(0))
  expect_error(arg_stop(c("a", "b")), "`message` must be a single non-NA string",
               class = "tolvexArg_arg_error")
  expect_error(arg_stop(NA_character_), class = "tolvexArg_arg_error")

  script <- c(
    "library(tolvexArg)",
    "opt <- arg_parse(arg_operand('file', 'input file'), arg_option('-n:1', 'rows', default = 1L))",
    "if (!file.exists(opt$file)) arg_stop(sprintf(\"cannot read '%s'\", opt$file))",
    "cat('read', opt$file, '\\n')"
  )
  run <- run_rscript(script, "nope.csv", env = "COLUMNS=80")
  expect_identical(run[c("status", "out", "err")], list(status = 2L, out = character(0), err = c(
    "Error: cannot read 'nope.csv'",
    "Usage: tool.R FILE [-n N]",
    "Try 'tool.R --help' for more information.")))
  # A handler in the script sees the condition first and may go on.
  handled <- c(script[1:2],
               "r <- tryCatch(arg_stop('no'), tolvexArg_usage_error = function(e) 'handled')",
               "cat(r, '\\n')")
  run <- run_rscript(handled, "x")
  expect_identical(run[c("status", "out")], list(status = 0L, out = "handled "))
})

test_that("a command's values from the environment outlive a query of the global level", {
  with_env(c(TLVX_ROWS = "5"), {
    utils::capture.output(arg_command(c(head = "first rows"), args = c("-v", "head"),
                                      optional = "-v|--verbose"))
    opt <- arg_parse(arg_option("-n|--rows:1", default = 10L, env = "TLVX_ROWS"))
    expect_identical(opt, list(rows = 5L))
    expect_true(arg_flag("--verbose"))
    expect_identical(arg_get("--rows"), 5L)
  })
  # The global level's own variables and typed defaults answer from the
  # command's parse too, as read when the global level was parsed.
  with_env(c(TLVX_DIGITS = "3", TLVX_ROWS = "6"), {
    arg_command(c(head = "first rows"), args = c("head", "-n", "2"),
                optional = "-d|--digits:1 --scale:1", defaults = list("--scale" = 1.5),
                env = c("--digits" = "TLVX_DIGITS"))
    Sys.setenv(TLVX_DIGITS = "4")
    arg_init(optional = "-n|--rows:1 --tag:1", defaults = list("--rows" = 10L),
             env = c("--tag" = "TLVX_TAG_UNSET"))
    expect_identical(list(arg_get("--digits"), arg_num("--scale"), arg_get("--scale"),
                          arg_present("--digits"), arg_get("-n"), arg_get("--tag")),
                     list("3", 1.5, 1.5, FALSE, 2L, NA_character_))
  })
})

test_that("operands fill in declared order, an optional one before a required one last", {
  entries <- list(arg_operand("src", "from", required = FALSE), arg_operand("dest", "to"),
                  arg_option("-v", flag = TRUE))
  cases <- list(
    # arguments, the values or the error line
    list("d", list(src = NULL, dest = "d", v = FALSE)),
    list(c("s", "d"), list(src = "s", dest = "d", v = FALSE)),
    list(c("s", "-v", "d"), list(src = "s", dest = "d", v = TRUE)),
    list(c("s", "d", "x"), "unexpected argument 'x'"),
    list(character(0), "missing argument 'dest'")
  )
  for (case in cases) {
    got <- do.call(parse_entries, c(entries, list(args = case[[1]], usage = "")))
    label <- paste(case[[1]], collapse = " ")
    if (is.list(case[[2]])) expect_identical(got$value, case[[2]], label = label)
    else expect_identical(got$message, case[[2]], label = label)
  }
  page <- do.call(parse_entries, c(entries, list(args = "--help", prog = "mv")))
  expect_identical(page$out[[1]], "Usage: mv [SRC] DEST [-v]")
  # Optional operands after the required ones stay as they were.
  got <- parse_entries(arg_operand("in"), arg_operand("out", required = FALSE), args = "a")
  expect_identical(got$value, list(`in` = "a", out = NULL))
})

test_that("a tool with commands declares each command's entries once", {
  commands <- list(
    summary = list(description = "summarise numeric columns",
                   arg_operand("files:+", "CSV files"),
                   arg_option("-d|--digits:1", "significant digits", default = 4L,
                              range = c(1L, 15L))),
    head = "show the first rows")
  global <- list(arg_option("-v|--verbose", "print more", flag = TRUE))
  cases <- list(
    # arguments, the values or the error line
    list(c("-v", "summary", "-d", "3", "a.csv"),
         list(verbose = TRUE, command = "summary", files = "a.csv", digits = 3L)),
    list(c("summary", "a.csv", "b.csv"),
         list(verbose = FALSE, command = "summary", files = c("a.csv", "b.csv"), digits = 4L)),
    list("head", list(verbose = FALSE, command = "head")),
    list(c("summary", "-d", "20", "a.csv"), "option '-d' must be between 1 and 15, not '20'"),
    list(c("head", "extra"), "unexpected argument 'extra'"),
    list(c("summary", "-v", "a.csv"), "unknown option '-v'"),
    list("sumary", "unknown command 'sumary'"),
    list(character(0), "missing command")
  )
  for (case in cases) {
    got <- do.call(parse_entries, c(global, list(commands = commands, args = case[[1]])))
    label <- paste(case[[1]], collapse = " ")
    if (is.list(case[[2]])) expect_identical(got$value, case[[2]], label = label)
    else expect_identical(got$message, case[[2]], label = label)
  }
  # The command's own page comes from its entries.
  page <- do.call(parse_entries, c(global, list(commands = commands,
                                                args = c("summary", "--help"), prog = "tool")))
  expect_identical(page$out[[1]], "Usage: tool summary FILES... [-d|--digits DIGITS]")
  expect_true("  -d, --digits DIGITS  significant digits (default: 4; between 1 and 15)" %in%
                page$out)
  # The script's own mistakes, before anything is parsed.
  arg_try(c("-o", "kept"), "", "-o:1", "")
  mistakes <- list(
    list(list(head = list(arg_option("--verbose", flag = TRUE))),
         "command 'head' gives the name 'verbose' in the result"),
    list(list(head = list(arg_operand("command"))), "gives the name 'command' in the result"),
    list(list(head = list("-v")), "argument 1 of command 'head' must be an entry"),
    list(list(head = list(descripton = "x")), "command 'head' has an unknown field 'descripton'"),
    list(list(head = list(arg_option("--x:1", range = c(0, 1), default = "a"))), "command 'head'")
  )
  for (case in mistakes) {
    expect_error(do.call(arg_parse, c(global, list(commands = case[[1]], args = "head"))),
                 case[[2]], fixed = TRUE, class = "tolvexArg_declaration_error",
                 label = case[[2]])
    expect_identical(arg_get("-o"), "kept", label = case[[2]])
  }
  expect_error(arg_parse(commands = "x", args = "x"), "`commands` must be a named list",
               class = "tolvexArg_arg_error")
})

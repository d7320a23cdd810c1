# What a script declares beyond values and their types: the usage line and
# page it gets (required entries kept when the line folds, groups of which
# one is required, declared order, sections, deprecation notes), its own
# checks of values, groups read back as one value, deprecated options.

# arg_parse() in a session at a width: the list (or the refusal's message
# and class), standard output and the error stream.
parsed_at_width <- function(..., width = 80) {
  old <- Sys.getenv("COLUMNS", unset = NA)
  Sys.setenv(COLUMNS = as.character(width))
  on.exit(if (is.na(old)) Sys.unsetenv("COLUMNS") else Sys.setenv(COLUMNS = old))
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
       class = if (!is.null(error)) class(error))
}

# arg_try() as its user sees it, named "tool".
shown_two_text <- function(args, required, optional, ...) {
  status <- NULL
  err <- utils::capture.output(type = "message", out <- utils::capture.output(
    status <- arg_try(args, required, optional, prog = "tool", ...)))
  list(status = status, out = out, err = err)
}

# Sets environment variables for the time of `code`.
with_env <- function(vars, code) {
  old <- Sys.getenv(names(vars), unset = NA, names = TRUE)
  on.exit(for (name in names(old))
    if (is.na(old[[name]])) Sys.unsetenv(name) else do.call(Sys.setenv, as.list(old[name])))
  do.call(Sys.setenv, as.list(vars))
  code
}

parse_entries <- function(...) {
  got <- parsed_at_width(...)
  got$class <- got$class[[1]]
  got
}

many_options <- lapply(sprintf("--option-%02d:1", 1:12), arg_option)

test_that("the usage line keeps what is required and shows a one_of group as one", {
  column <- arg_option("-c:1", "column to use", metavar = "COLUMN", required = TRUE)
  file <- arg_operand("file")
  cases <- list(
    # entries, groups, the usage lines at 80 columns
    list(c(many_options, list(column, file)), NULL,
         "Usage: tool -c COLUMN [OPTIONS] FILE"),
    list(c(many_options, list(arg_option("--json", flag = TRUE), arg_option("--csv", flag = TRUE),
                              file)),
         list(c("--json", "--csv")), "Usage: tool (--json | --csv) [OPTIONS] FILE"),
    list(list(arg_option("-v", flag = TRUE), arg_option("--json", flag = TRUE),
              arg_option("--csv", flag = TRUE), file),
         list(c("--csv", "--json")), "Usage: tool FILE [-v] (--json | --csv)"),
    list(list(arg_option("-q", flag = TRUE), arg_option("--json", flag = TRUE),
              arg_option("--csv", flag = TRUE), file),
         list(c("--json", "--csv")), "Usage: tool FILE [-q] (--json | --csv)")
  )
  for (case in cases) {
    label <- case[[3]]
    help <- do.call(parsed_at_width, c(case[[1]], list(args = "--help", prog = "tool",
                                                       one_of = case[[2]],
                                                       description = "A tool.")))
    expect_identical(help$out[[1]], case[[3]], label = label)
  }
  # Also under the error for a missing one.
  script <- c("library(tolvexArg)",
              "opts <- lapply(sprintf('--option-%02d:1', 1:12), arg_option)",
              "do.call(arg_parse, c(opts, list(arg_option('-c:1', metavar = 'COLUMN',",
              "  required = TRUE), arg_operand('file'), description = 'A tool.')))")
  run <- run_rscript(script, "data.csv", env = "COLUMNS=80")
  expect_identical(run$status, 2L)
  expect_identical(run$err[-1], c("Usage: tool.R -c COLUMN [OPTIONS] FILE",
                                  "Try 'tool.R --help' for more information."))
  expect_match(run$err[[1]], "^Error: missing required option '-c")
})

test_that("the page lists entries in declared order under their sections", {
  got <- parsed_at_width(
    arg_option("-v|--verbose", "say more", flag = TRUE),
    arg_operand("file", "CSV file", section = "Input"),
    arg_option("-s|--sep:1", "field separator", section = "Input"),
    arg_option("-o|--out:1", "where to write", required = TRUE, section = "Output"),
    arg_option("--output:1", "where to write", deprecated = "use --out instead",
               section = "Output"),
    arg_option("-n:1", "rows", default = 5L),
    arg_option("--json", "write JSON", section = "Output", flag = TRUE),
    args = "--help", prog = "tool")
  expect_identical(got$out, c(
    "Usage: tool FILE -o|--out OUT [-v|--verbose] [-s|--sep SEP] [--output OUTPUT]",
    "            [-n N] [--json]",
    "",
    "Options:",
    "  -v, --verbose    say more",
    "  -n N             rows (default: 5)",
    "  -h, --help       show this help and exit",
    "",
    "Input:",
    "  FILE             CSV file",
    "  -s, --sep SEP    field separator",
    "",
    "Output:",
    "  -o, --out OUT    where to write (required)",
    "  --output OUTPUT  where to write (deprecated: use --out instead)",
    "  --json           write JSON"))
  # Without sections the page keeps declared order too, not required first.
  got <- parsed_at_width(arg_option("-v", "say more", flag = TRUE),
                         arg_option("-c:1", "column", required = TRUE),
                         arg_operand("file", "input"), args = "--help", prog = "tool")
  expect_identical(got$out[grep("^Options:", got$out) + 1:2],
                   c("  -v          say more", "  -c C        column (required)"))
  # The two-text form: sections by name, entries not named in the texts' order.
  got <- shown_two_text("--help", "", "-a -b --c", help = c("-a" = "A", "-b" = "B", "--c" = "C"),
                        section = c("--c" = "Last", "-a" = "Options", "-b" = NA))
  expect_identical(got$out, c("Usage: tool [-a] [-b] [--c]", "", "Options:",
                              "  -a          A", "  -b          B",
                              "  -h, --help  show this help and exit", "", "Last:",
                              "  --c         C"))
})

test_that("a check of each value runs after the parser's checks, its message a usage error", {
  positive <- function(value) if (value > 0) TRUE else "must be positive"
  existing <- function(value) if (value %in% c("a.csv", "b.csv")) TRUE else "must name an existing file"
  seen <- new.env()
  entries <- list(
    arg_operand("files:+", check = existing),
    arg_option("-n|--count:1", default = 1L, range = c(-5L, 5L), check = positive,
               env = "TLVX_CHECKED"),
    arg_option("-k:*", range = c(0L, 9L), check = function(value) {
      seen$types <- c(seen$types, typeof(value))
      if (value != 3) TRUE else "must not be 3"
    })
  )
  cases <- list(
    # arguments, variables, the values or the error line
    list(c("a.csv", "-n", "2", "-k", "1", "2"), character(),
         list(files = "a.csv", count = 2L, k = c(1L, 2L))),
    # The default is the script's own: never checked.
    list("b.csv", character(), list(files = "b.csv", count = 1L, k = NULL)),
    list(c("a.csv", "nope.csv"), character(),
         "Error: argument 'files' must name an existing file, not 'nope.csv'"),
    list(c("--count=0", "a.csv"), character(),
         "Error: option '--count' must be positive, not '0'"),
    list(c("-n", "-2", "a.csv"), character(), "Error: option '-n' must be positive, not '-2'"),
    list(c("a.csv", "-k", "1", "3"), character(), "Error: option '-k' must not be 3, not '3'"),
    list("a.csv", c(TLVX_CHECKED = "0"),
         "Error: environment variable 'TLVX_CHECKED' of option '-n' must be positive, not '0'"),
    # The parser's own checks come first.
    list(c("-n", "9", "nope.csv"), character(),
         "Error: option '-n' must be between -5 and 5, not '9'"),
    list(c("-n", "x", "a.csv"), character(), "Error: option '-n' expects an integer, not 'x'")
  )
  for (case in cases) {
    label <- paste(c(case[[1]], case[[2]]), collapse = " ")
    got <- with_env(c(TLVX_CHECKED = "", case[[2]]),
                    do.call(parse_entries, c(entries, list(args = case[[1]], usage = "Usage: t"))))
    if (is.list(case[[3]])) {
      expect_identical(got$value, case[[3]], label = label)
      expect_true(arg_isInit(), label = label)
    } else {
      expect_identical(got$message, sub("^Error: ", "", case[[3]]), label = label)
      expect_identical(got$class, "tolvexArg_usage_error", label = label)
      expect_identical(got$err, character(0), label = label)
      expect_false(arg_isInit(), label = label)
    }
  }
  # Each value reaches the check converted to its type.
  seen$types <- NULL
  do.call(parse_entries, c(entries, list(args = c("a.csv", "-k", "1", "2"))))
  expect_identical(seen$types, c("integer", "integer"))

  # A tool with commands checks both levels' values.
  tool <- function(args) {
    parse_entries(arg_option("-n|--num:1", default = 1L, check = positive),
                  commands = list(sum = list(arg_operand("x:+", check = positive, range = c(-9, 9)))),
                  args = args)
  }
  expect_identical(tool(c("-n", "2", "sum", "1", "2"))$value,
                   list(num = 2L, command = "sum", x = c(1, 2)))
  expect_identical(tool(c("-n", "0", "sum", "1"))$message, "option '-n' must be positive, not '0'")
  expect_identical(tool(c("sum", "1", "-2"))$message, "argument 'x' must be positive, not '-2'")
  expect_false(arg_isInit())

  # Uncaught in a script: the error line, the usage, status 2.
  script <- c("library(tolvexArg)",
              "opt <- arg_parse(arg_option('-n:1', 'rows', default = 1L,",
              "  check = function(v) if (v > 0) TRUE else 'must be positive'),",
              "  arg_operand('file'), description = 'Reads rows.')",
              "cat('rows', opt$n, '\\n')")
  run <- run_rscript(script, c("-n", "0", "x"), env = "COLUMNS=80")
  expect_identical(run[c("status", "out", "err")], list(status = 2L, out = character(0), err = c(
    "Error: option '-n' must be positive, not '0'", "Usage: tool.R FILE [-n N]",
    "Try 'tool.R --help' for more information.")))
})

test_that("a check that fails is the script's own mistake, never its user's", {
  cases <- list(
    # the check, the message
    list(function(value) stop("cannot open"), "the check of option '-x' failed: cannot open"),
    list(function(value) FALSE, "the check of option '-x' must return TRUE or a single string, not a logical vector"),
    list(function(value) c("a", "b"), "must return TRUE or a single string, not a character vector of length 2"),
    list(function(value) NA_character_, "must return TRUE or a single string, not a character vector"),
    list(function() TRUE, "the check of option '-x' failed: unused argument")
  )
  for (case in cases) {
    got <- parse_entries(arg_option("-x:1", check = case[[1]]), args = c("-x", "1"))
    expect_match(got$message, case[[2]], fixed = TRUE, label = case[[2]])
    expect_identical(got$class, "tolvexArg_check_error", label = case[[2]])
    expect_false(arg_isInit(), label = case[[2]])
  }
  caught <- tryCatch(arg_parse(arg_option("-x:1", check = function(v) stop("inner")),
                               args = c("-x", "1")), error = identity)
  expect_s3_class(caught, "tolvexArg_declaration_error")
  expect_identical(conditionMessage(caught$parent), "inner")
  # A check may report its own way: arg_stop() is its user's mistake.
  got <- parse_entries(arg_option("-x:1", check = function(v) arg_stop("no x here")),
                       args = c("-x", "1"), usage = "")
  expect_identical(got[c("message", "class")],
                   list(message = "no x here", class = "tolvexArg_usage_error"))
  # Refused when declared.
  expect_error(arg_option("-x:1", check = "positive"), "`check` must be NULL or a function",
               class = "tolvexArg_arg_error")
  expect_error(arg_parse(arg_option("-v", flag = TRUE, check = isTRUE), args = character()),
               "`check` needs an entry that takes values",
               class = "tolvexArg_declaration_error")
})

test_that("a named group gives the option chosen", {
  entries <- list(arg_option("--json", flag = TRUE), arg_option("-c|--csv", flag = TRUE),
                  arg_option("-q", flag = TRUE), arg_option("--verbose", flag = TRUE))
  groups <- list(one_of = list(format = c("--json", "-c")),
                 exclusive = list(c("-q", "--verbose"), talk = c("--verbose", "-q")))
  cases <- list(
    # arguments, the groups' values
    list("--json", list(format = "json", talk = NULL)),
    list(c("--csv", "-q"), list(format = "c", talk = "q")),
    list(c("-c", "--verbose"), list(format = "c", talk = "verbose"))
  )
  for (case in cases) {
    got <- do.call(parse_entries, c(entries, groups, list(args = case[[1]])))
    label <- paste(case[[1]], collapse = " ")
    expect_identical(got$value[c("format", "talk")], case[[2]], label = label)
    expect_identical(names(got$value), c("json", "csv", "q", "verbose", "talk", "format"),
                     label = label)
  }
  mistakes <- list(
    list(list(one_of = list(json = c("--json", "--csv"))),
         "the group 'json' takes a name an entry gives in the result"),
    list(list(one_of = list(f = c("--json", "--csv")), exclusive = list(f = c("-q", "--verbose"))),
         "two groups are named 'f'"),
    list(list(exclusive = list(command = c("-q", "--verbose")),
              commands = list(run = list(arg_option("-x")))),
         "the group 'command' takes a name")
  )
  for (case in mistakes) {
    expect_error(do.call(arg_parse, c(entries, case[[1]], list(args = "--json"))), case[[2]],
                 fixed = TRUE, class = "tolvexArg_declaration_error", label = case[[2]])
  }
  # A command's own group.
  got <- parse_entries(arg_option("-v", flag = TRUE),
                       commands = list(out = list(arg_option("--json", flag = TRUE),
                                                  arg_option("--csv", flag = TRUE),
                                                  one_of = list(format = c("--json", "--csv")))),
                       args = c("out", "--csv"))
  expect_identical(got$value, list(v = FALSE, command = "out", json = FALSE, csv = TRUE,
                                   format = "csv"))
})

test_that("a deprecated option works and warns once on the error stream", {
  entries <- c(
    "entries <- list(arg_option('-o|--output:1', 'where', deprecated = 'use --out instead'),",
    "  arg_option('--out:1', 'where'), arg_option('--[no-]old', deprecated = ''),",
    "  arg_operand('file', required = FALSE, deprecated = 'name it with --in'))")
  cases <- list(
    # arguments, the warning lines
    list(c("--output", "a", "-o", "b"), "Warning: option '--output' is deprecated: use --out instead"),
    list("-ob", "Warning: option '-o' is deprecated: use --out instead"),
    list(c("--no-old", "--out", "x"), "Warning: option '--no-old' is deprecated"),
    list(c("f", "--old"), c("Warning: option '--old' is deprecated",
                            "Warning: argument 'file' is deprecated: name it with --in")),
    list(c("--out", "x"), character(0))
  )
  # One script parses each case in turn, a line "--" after each.
  script <- c("library(tolvexArg)", entries,
              sprintf("opt <- do.call(arg_parse, c(entries, list(args = %s))); cat('--\\n', file = stderr())",
                      vapply(cases, function(case) deparse(case[[1]]), "")),
              "cat(opt$out, '\\n')")
  run <- run_rscript(script)
  expect_identical(run[c("status", "out")], list(status = 0L, out = "x "))
  ends <- which(run$err == "--")
  expect_length(ends, length(cases))
  starts <- c(1L, head(ends, -1L) + 1L)
  for (k in seq_along(cases))
    expect_identical(run$err[seq_len(ends[[k]] - starts[[k]]) + starts[[k]] - 1L], cases[[k]][[2]],
                     label = paste(cases[[k]][[1]], collapse = " "))

  # The value is the option's; a handler may silence the warning, or take it
  # as the warning it is.
  eval(parse(text = entries))
  expect_identical(suppressWarnings(do.call(arg_parse, c(entries, list(args = c("-o", "a")))))$output,
                   "a")
  expect_warning(do.call(arg_parse, c(entries, list(args = c("-o", "a")))),
                 "option '-o' is deprecated: use --out instead", class = "tolvexArg_deprecated")
  # The two-text form.
  expect_warning(status <- arg_try(c("--output", "a"), "", "--output:1", prog = "tool",
                                   deprecated = c("--output" = "use --out instead")),
                 "option '--output' is deprecated: use --out instead", class = "tolvexArg_deprecated")
  expect_identical(status, 0L)
  expect_error(arg_option("-o:1", deprecated = NA_character_),
               "`deprecated` must be NULL or a single non-NA string", class = "tolvexArg_arg_error")
  expect_error(arg_option("-o:1", section = ""),
               "`section` must be NULL or a single non-empty string", class = "tolvexArg_arg_error")
})

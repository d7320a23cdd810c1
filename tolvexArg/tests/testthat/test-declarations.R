# What a script declares beyond the two texts: typed defaults, choices and
# exclusive groups checked at parse time, mistakes in the declarations
# themselves, and the generated help page.

parse_declared <- function(args, required = "", optional = "", ...) {
  status <- NULL
  err <- utils::capture.output(
    out <- utils::capture.output(status <- arg_try(args, required, optional, ...)),
    type = "message")
  list(status = status, out = out, err = err)
}

declared <- list(
  optional = "-d|--digits:1 --scale:1 --strict --method:1 --level:1 --json --csv -v",
  defaults = list("--digits" = 4L, "--scale" = NA_real_, "--strict" = NA, "--level" = 2L),
  choices = list("--method" = c("fast", "exact"), "--level" = 1:3),
  exclusive = list(c("--json", "--csv", "-v"))
)

parse_time_errors <- list(
  # arguments, error line
  list(c("--digits", "abc"), "Error: option '--digits' expects an integer, not 'abc'"),
  list(c("-d", "2.5"), "Error: option '-d' expects an integer, not '2.5'"),
  list(c("--scale", "1,5"), "Error: option '--scale' expects a number, not '1,5'"),
  list(c("--strict=maybe"), "Error: option '--strict' takes no value"),
  list(c("--method", "slow"), "Error: option '--method' must be one of 'fast', 'exact', not 'slow'"),
  list(c("--level", "4"), "Error: option '--level' must be one of '1', '2', '3', not '4'"),
  list(c("--level", "x"), "Error: option '--level' expects an integer, not 'x'"),
  list(c("--json", "--csv"), "Error: options '--json' and '--csv' cannot be used together"),
  list(c("-v", "--json"), "Error: options '--json' and '-v' cannot be used together"),
  list(c("--method", "exact", "--digits", "3", "--method", "slow"),
       "Error: option '--method' must be one of 'fast', 'exact', not 'slow'")
)

test_that("typed values, choices and exclusive groups are checked at parse time", {
  for (case in parse_time_errors) {
    got <- parse_declared(case[[1]], "", declared$optional, usage = "Usage: t",
                          defaults = declared$defaults, choices = declared$choices,
                          exclusive = declared$exclusive)
    label <- paste(case[[1]], collapse = " ")
    expect_identical(got$status, 2L, label = label)
    expect_identical(got$err, c(case[[2]], "Usage: t"), label = label)
    expect_identical(got$out, character(0), label = label)
    expect_false(arg_isInit(), label = label)
  }
  got <- parse_declared("many", "count", defaults = list(count = NA_integer_), usage = "")
  expect_identical(got$err, "Error: argument 'count' expects an integer, not 'many'")
})

test_that("queries return the declared type and default", {
  defaults <- list("--digits" = 4L, "--scale" = 0.5, "--name" = "x", "--strict" = NA,
                   "--grid" = TRUE, "--tags" = c("a", "b"), "--n" = NA_integer_)
  optional <- "--digits:1 --scale:1 --name:1 --strict:1 --[no-]grid --tags:* --n:1"
  expect_identical(arg_try(character(0), "", optional, "", defaults = defaults), 0L)
  expect_identical(
    list(arg_get("--digits"), arg_get("--scale"), arg_get("--name"), arg_get("--strict"),
         arg_flag("--grid"), arg_values("--tags"), arg_get("--n"), arg_int("--digits"),
         arg_num("--digits"), arg_get("--digits", default = 9L)),
    list(4L, 0.5, "x", NA, TRUE, c("a", "b"), NA_integer_, 4L, 4, 9L))

  args <- c("--digits", "7", "--scale=-1e3", "--strict", "yes", "--no-grid", "--tags", "c",
            "--n", "+3", "--digits", "8")
  expect_identical(arg_try(args, "", optional, "", defaults = defaults), 0L)
  expect_identical(
    list(arg_get("--digits"), arg_values("--digits"), arg_get("--scale"), arg_get("--strict"),
         arg_flag("--grid"), arg_values("--tags"), arg_int("--n"), arg_list()$digits),
    list(8L, c(7L, 8L), -1000, TRUE, FALSE, "c", 3L, 8L))
})

test_that("declarations changed between parses are read again", {
  # Each parse answers by its own declarations, the same ones again by the
  # read kept from last time: a type or default that differs only in kind
  # (4L and 4, "4") is a change.
  steps <- list(
    list(defaults = list("--n" = 4L), answer = 4L),
    list(defaults = list("--n" = 4), answer = 4),
    list(defaults = list("--n" = 4), answer = 4),
    list(defaults = list("--n" = "4"), answer = "4"),
    list(defaults = list("--n" = 4L), choices = list("--n" = 4:5), answer = 4L),
    list(defaults = list("--n" = 5L), choices = list("--n" = 4:5), answer = 5L),
    list(defaults = list("--n" = 5L), answer = 5L)
  )
  answers <- lapply(steps, function(step) {
    status <- do.call(arg_try, c(list(character(0), "", "--n:1", ""), step[names(step) != "answer"]))
    list(status, arg_get("--n"))
  })
  expect_identical(answers, lapply(steps, function(step) list(0L, step$answer)))
  # A choice taken away makes the same command line a mistake.
  expect_identical(parse_declared(c("--n", "5"), "", "--n:1", usage = "",
                                  choices = list("--n" = 4:5))$status, 0L)
  expect_identical(parse_declared(c("--n", "5"), "", "--n:1", usage = "",
                                  choices = list("--n" = 4L))$status, 2L)
})

declaration_errors <- list(
  # arguments to arg_try(), message
  list(list(help = c("--colum" = "x")),
       "`help` names '--colum', which is not declared. Did you mean '--column'?"),
  list(list(defaults = list("--vebrose" = TRUE)),
       "`defaults` names '--vebrose', which is not declared. Did you mean '--verbose'?"),
  list(list(choices = list(nope = "a")), "`choices` names 'nope', which is not declared"),
  list(list(exclusive = list(c("--column", "--csv"))),
       "`exclusive` names '--csv', which is not declared"),
  list(list(metavar = c("--out" = "FILE")), "`metavar` names '--out', which is not declared"),
  list(list(defaults = list("--column" = list(1))),
       "the default of '--column' must be one integer, double, character or logical value, not a list"),
  list(list(defaults = list("--column" = 1:2)),
       "the default of '--column' must be one integer, double, character or logical value"),
  list(list(defaults = list("--verbose" = 1L)),
       "the default of '--verbose' must be TRUE or FALSE: it takes no value"),
  list(list(choices = list("--verbose" = "a")), "`choices` names '--verbose', which takes no value"),
  list(list(defaults = list("--column" = "z"), choices = list("--column" = c("a", "b"))),
       "the default of '--column' is not one of its choices"),
  list(list(exclusive = list("--column")), "each group of `exclusive` must name at least two"),
  list(list(range = list("--colum" = c(0, 1))),
       "`range` names '--colum', which is not declared. Did you mean '--column'?"),
  list(list(env = c("--verbse" = "V")),
       "`env` names '--verbse', which is not declared. Did you mean '--verbose'?"),
  list(list(one_of = list(c("--column", "--csv"))), "`one_of` names '--csv', which is not declared"),
  list(list(defaults = list("--column" = 5L), choices = list("--column" = 1:9),
            range = list("--column" = c(1, 3))),
       "the default of '--column' is not between 1 and 3")
)

test_that("mistakes in the declarations are errors of their own class", {
  for (case in declaration_errors) {
    call <- c(list(character(0), "", "-c|--column:1 -v|--verbose", ""), case[[1]])
    expect_error(do.call(arg_try, call), case[[2]], fixed = TRUE,
                 class = "tolvexArg_declaration_error", label = case[[2]])
  }
  expect_error(arg_try(character(0), help = "no names"), "`help` must be a named character")
  # A malformed text is the parser's to report, whatever the keys name.
  got <- parse_declared(character(0), "-a=b", help = c("-a=b" = "x"), defaults = list("-a=b" = 1L))
  expect_identical(got$status, 3L)
  expect_identical(got$err, "Error: invalid argument specification: -a=b")
})

test_that("queries of undeclared names and before any parse are errors of their own class", {
  arg_try(character(0), "", "-c|--column:1 -v", "")
  expect_error(arg_get("--colunm"), "'--colunm' is not declared. Did you mean '--column'?",
               fixed = TRUE, class = "tolvexArg_declaration_error")
  arg_try(character(0), "", "--omega-a --omega-c", "")
  expect_error(arg_get("--omega"), "'--omega' is not declared. Did you mean '--omega-a' or '--omega-c'?",
               fixed = TRUE, class = "tolvexArg_declaration_error")
  expect_error(arg_flag("--verbose"), "'--verbose' is not declared", fixed = TRUE,
               class = "tolvexArg_declaration_error")
  parse_declared("--bogus", usage = "")
  for (query in list(quote(arg_get("-v")), quote(arg_flag("-v")), quote(arg_count("-v")),
                     quote(arg_list())))
    expect_error(eval(query), class = "tolvexArg_not_parsed", label = deparse(query))
})

# ---- Help ----------------------------------------------------------------------

help_declarations <- list(
  colstats = c(
    "arg_init(required = 'files:+', optional = '-c|--column:1 -d|--digits:1 -v|--verbose',",
    "  help = c(files = 'CSV files to summarise', '--column' = 'only this column (repeat for more)',",
    "           '--digits' = 'significant digits shown', '--verbose' = 'also report the size of each file'),",
    "  defaults = list('--digits' = 4L), metavar = c(files = 'FILE', '--column' = 'NAME', '--digits' = 'N'),",
    "  description = 'Summarises the numeric columns of each CSV FILE: count of values, missing values, mean, standard deviation, minimum and maximum.')"
  ),
  copy = c(
    "arg_init(required = 'src:+ dest --mode|-m:1', optional = '--[no-]clobber --color:? --backup-directory-for-replaced-files:1 -n:2',",
    "  help = c(src = 'files to copy', dest = 'where to', '--mode' = 'how to copy: a reflink where the file system allows it, else bytes',",
    "           '--clobber' = 'replace existing files', '--color' = 'colour the report', '-n' = 'a pair of limits'),",
    "  choices = list('--mode' = c('auto', 'reflink', 'bytes'), '--color' = c('always', 'never')),",
    "  metavar = c('--color' = 'WHEN'), version = '2.0')"
  ),
  bare = c("arg_init(required = 'input', optional = '-h|--host:1 rest:...', version = '0.1')")
)

test_that("the help page is generated at widths 40, 80 and 120", {
  update <- identical(Sys.getenv("TOLVEXARG_UPDATE_FIXTURES"), "true")
  for (name in names(help_declarations)) {
    script <- c("library(tolvexArg)", help_declarations[[name]])
    for (width in c(40, 80, 120)) {
      run <- run_rscript(script, "--help", env = paste0("COLUMNS=", width))
      fixture <- test_path("fixtures", "help", sprintf("%s-%d.txt", name, width))
      if (update) writeLines(run$out, fixture)
      label <- sprintf("%s at %d columns", name, width)
      expect_identical(run$status, 0L, label = label)
      expect_identical(run$err, character(0), label = label)
      expect_identical(run$out, readLines(fixture), label = label)
    }
  }
})

test_that("with a generated page, a mistake shows the error, usage and Try lines", {
  script <- c("library(tolvexArg)", help_declarations$copy)
  run <- run_rscript(script, c("a", "b", "--mode", "fast"), env = "COLUMNS=80")
  expect_identical(run$status, 2L)
  expect_identical(run$out, character(0))
  expect_identical(run$err, c(
    "Error: option '--mode' must be one of 'auto', 'reflink', 'bytes', not 'fast'",
    "Usage: tool.R SRC... DEST --mode|-m VALUE [--[no-]clobber] [--color[=WHEN]]",
    "              [--backup-directory-for-replaced-files VALUE] [-n VALUE VALUE]",
    "Try 'tool.R --help' for more information."))
  # --version and --help answer before the required entries are checked.
  run <- run_rscript(script, "--version")
  expect_identical(run[c("status", "out", "err")],
                   list(status = 0L, out = "tool.R 2.0", err = character(0)))
})

test_that("a script's own usage text is shown as before, also with a version", {
  script <- c("library(tolvexArg)",
              "arg_init(required = 'input', usage = 'Usage: tool INPUT', version = '3')")
  cases <- list(list("--help", 0L, "Usage: tool INPUT", character(0)),
                list("--version", 0L, "tool.R 3", character(0)),
                list("--bogus", 2L, character(0),
                     c("Error: unknown option '--bogus'", "Usage: tool INPUT")))
  for (case in cases) {
    run <- run_rscript(script, case[[1]])
    expect_identical(run[c("status", "out", "err")],
                     list(status = case[[2]], out = case[[3]], err = case[[4]]),
                     label = case[[1]])
  }
})

# ---- Declarations that must agree with the parse -----------------------------------

test_that("a key naming one entry twice, through aliases or in a group, is a declaration error", {
  cases <- list(
    list(list(defaults = list("-m" = "a", "--method" = "b")),
         "`defaults` names one entry twice: '-m' and '--method'"),
    list(list(choices = list("--method" = "a", "-m" = c("a", "b"))),
         "`choices` names one entry twice: '--method' and '-m'"),
    list(list(help = c("-m" = "how", "--method" = "how")),
         "`help` names one entry twice: '-m' and '--method'"),
    list(list(metavar = c("--method" = "HOW", "-m" = "M")),
         "`metavar` names one entry twice: '--method' and '-m'"),
    list(list(defaults = list("--color" = TRUE, "--no-color" = FALSE)),
         "`defaults` names one entry twice: '--color' and '--no-color'"),
    list(list(exclusive = list(c("-v", "--verbose"))),
         "`exclusive` names one entry twice: '-v' and '--verbose'"),
    list(list(range = list("-m" = c(0, 1), "--method" = c(0, 2))),
         "`range` names one entry twice: '-m' and '--method'"),
    list(list(env = c("--color" = "A", "--no-color" = "B")),
         "`env` names one entry twice: '--color' and '--no-color'"),
    list(list(one_of = list(c("-v", "--verbose"))),
         "`one_of` names one entry twice: '-v' and '--verbose'")
  )
  for (case in cases) {
    call <- c(list(character(0), "", "-m|--method:1 -v|--verbose --[no-]color", ""), case[[1]])
    expect_error(do.call(arg_try, call), case[[2]], fixed = TRUE,
                 class = "tolvexArg_declaration_error", label = case[[2]])
  }
})

test_that("a default keyed by a pair's --no- name is the default of that name", {
  declared <- function(args) {
    arg_try(args, "", "--[no-]color -v", "", defaults = list("--no-color" = TRUE))
    c(color = arg_flag("--color"), no_color = arg_flag("--no-color"))
  }
  expect_identical(declared(character(0)), c(color = FALSE, no_color = TRUE))
  expect_identical(declared("--color"), c(color = TRUE, no_color = FALSE))
  got <- parse_declared("--help", "", "--[no-]color", help = c("--color" = "colour it"),
                        defaults = list("--no-color" = TRUE))
  expect_true(any(grepl("colour it (default: FALSE)", got$out, fixed = TRUE)))
})

test_that("a parse whose checks fail to finish is dropped", {
  odd <- "fa\xe7on"
  Encoding(odd) <- "bytes"
  got <- tryCatch(parse_declared(c("-m", "slow"), "", "-m:1", choices = list("-m" = c("fast", odd))),
                  error = function(e) "refused")
  # However the complaint comes out, the refused value never answers.
  if (identical(got, "refused") || !identical(got$status, 0L)) expect_false(arg_isInit())
  expect_error(arg_get("-m"), class = "tolvexArg_not_parsed")
})

test_that("an option given with no values answers none, not its default", {
  cases <- list(
    # arguments, values, arg_get(), arg_list()$y
    list("-y", character(0), NA_character_, character(0)),
    list(character(0), "spam", "spam", "spam"),
    list(c("-y", "a", "b"), c("a", "b"), "a", c("a", "b"))
  )
  for (case in cases) {
    label <- paste(c("args:", case[[1]]), collapse = " ")
    arg_try(case[[1]], "", "-y:*", "", defaults = list("-y" = "spam"))
    expect_identical(arg_values("-y"), case[[2]], label = label)
    expect_identical(arg_get("-y"), case[[3]], label = label)
    expect_identical(arg_list()$y, case[[4]], label = label)
  }
  arg_try("--level", "", "--level:?", "", defaults = list("--level" = 3L))
  expect_identical(arg_int("--level"), NA_integer_)
  expect_true(arg_present("--level"))
})

test_that("arg_list() answers a repeated option as the getters do", {
  args <- c("-c", "a", "--column", "b", "--pair", "1", "2", "--pair=3", "4",
            "--color=x", "--color=y", "f1", "-n", "5", "-n", "6", "--", "f2")
  arg_try(args, "", "-c|--column:1 --pair:2 --color:? -n:+ files:*", "")
  listed <- arg_list()
  expect_identical(listed$column, arg_get("--column"))
  expect_identical(listed$column, "b")
  expect_identical(listed$pair, c("3", "4"))
  expect_identical(listed$color, "y")
  expect_identical(listed$n, c("5", "6"))
  expect_identical(listed$files, c("f1", "f2"))
  arg_try(c("-d", "2", "-d", "7"), "", "-d|--digits:1", "", defaults = list("-d" = 4L))
  expect_identical(arg_list()$digits, 7L)
  expect_identical(arg_list()$digits, arg_get("-d"))
})

test_that("help shows defaults as R prints them, texts quoted, at any width", {
  defaults <- list("--tiny" = 1e-120, "--empty" = "", "--tab" = "\t", "--space" = " ",
                   "--strict" = TRUE, "--count" = 3L, "--level" = 0.95)
  shown <- c("--tiny" = "(default: 1e-120)", "--empty" = '(default: "")',
             "--tab" = '(default: "\\t")', "--space" = '(default: " ")',
             "--strict" = "(default: TRUE)", "--count" = "(default: 3)",
             "--level" = "(default: 0.95)")
  optional <- "--tiny:1 --empty:1 --tab:1 --space:1 --strict --count:1 --level:1"
  help <- stats::setNames(rep("x", length(defaults)), names(defaults))
  got <- parse_declared("--help", "", optional, help = help, defaults = defaults)
  for (name in names(shown)) {
    row <- grep(paste0("^  ", name, " "), got$out, value = TRUE)
    expect_true(endsWith(row, paste("x", shown[[name]])), label = row)
  }
  old <- Sys.getenv("COLUMNS", unset = NA)
  on.exit(if (is.na(old)) Sys.unsetenv("COLUMNS") else Sys.setenv(COLUMNS = old))
  Sys.setenv(COLUMNS = "2147483647")
  wide <- parse_declared("--help", "", optional, help = help, defaults = defaults)
  expect_identical(wide$status, 1L)
  expect_true(all(nchar(wide$out) <= 1000L))
})

test_that("help shows choices as typed, quoted where bare text would vanish or blur", {
  choices <- c("fast", "a b", "\t", "", "x,y", "it's", "caf\u00e9")
  got <- parse_declared("--help", "", "--mode:1", help = c("--mode" = "how"),
                        choices = list("--mode" = choices))
  row <- gsub(" +", " ", paste(trimws(got$out[grep("^  --mode ", got$out):(length(got$out) - 1L)]),
                               collapse = " "))
  expect_identical(row, paste('--mode VALUE how (one of: fast, "a b", "\\t", "", "x,y",',
                              '"it\'s", caf\u00e9)'))
})

test_that("with TOLVEXARG_COMPLETE set, a mistake in the declarations gets its usual error", {
  script <- c("library(tolvexArg)",
              "r <- tryCatch(arg_init(optional = '-v', choices = list('-v' = 'a')),",
              "  tolvexArg_declaration_error = function(e) conditionMessage(e))",
              "cat(r, '\\n')")
  run <- run_rscript(script, env = "TOLVEXARG_COMPLETE=bash")
  expect_identical(run$out, "`choices` names '-v', which takes no value ")
})

test_that("a version request travels with its parse, even one refused before it starts", {
  ns <- asNamespace("tolvexArg")
  decl <- ns$declaration(list("", "-v", NULL, NULL, NULL, NULL, NULL, NULL, "1.0"))
  # The module refuses this parse after the version was asked for.
  expect_error(ns$declared_parse(1L, "", "-v", NULL, decl), class = "tolvexArg_arg_error")
  got <- parse_line("--version", "", "-v")
  expect_identical(got$status, 2L)
  expect_identical(got$err[[1]], "Error: unknown option '--version'")
})

test_that("names that are not valid text in the session are handled as bytes throughout", {
  # Unmarked, as a command line gives them; "\xe9" in a test file would be
  # marked by the file's encoding.
  text <- function(...) rawToChar(as.raw(c(...)))
  name <- text(0x2d, 0x2d, 0x63, 0x61, 0x66, 0xe9)
  operand <- text(0x6f, 0x70, 0xe9)
  bad <- text(0x2d, 0x2d, 0x62, 0x61, 0x64, 0xff)
  expect_identical(arg_try(name, "", paste(name, "-v"), ""), 0L)
  expect_identical(unname(unlist(arg_list())), c(TRUE, FALSE))
  got <- parse_declared(c(name, "7"), "", paste0(name, ":1 -v"), help = c("-v" = "say more"),
                        defaults = stats::setNames(list(2L), name))
  expect_identical(got$status, 0L)
  expect_identical(arg_get(name), 7L)
  page <- parse_declared("--help", "", paste(paste0(name, ":1"), "-v", operand),
                         help = c("-v" = "say more"))
  expect_identical(page$status, 1L)
  # Captured output may come back marked UTF-8: compared as bytes.
  expect_true(any(grepl(paste0("  ", name, " VALUE"), page$out, fixed = TRUE, useBytes = TRUE)))
  mistake <- tryCatch(arg_init(bad, optional = "-v", usage = ""),
                      tolvexArg_usage_error = conditionMessage)
  expect_identical(mistake, paste0("unknown option '", bad, "'"))
})

test_that("a pair in an exclusive group counts in either form and is named as given", {
  cases <- list(
    # arguments, the group, the error line
    list(c("--no-color", "--json"), c("--color", "--json"),
         "Error: options '--no-color' and '--json' cannot be used together"),
    list(c("--json", "--color"), c("--no-color", "--json"),
         "Error: options '--color' and '--json' cannot be used together"),
    list(c("--color", "--no-color", "--json"), c("--json", "--color"),
         "Error: options '--json' and '--no-color' cannot be used together")
  )
  for (case in cases) {
    got <- parse_declared(case[[1]], "", "--[no-]color --json", exclusive = list(case[[2]]))
    expect_identical(got$err[[1]], case[[3]], label = paste(case[[1]], collapse = " "))
  }
})

test_that("parse-time checks name an entry as the parser does: as typed, else by its first name", {
  cases <- list(
    # arguments, error line
    list(c("-i", "x"), "Error: option '-i' expects an integer, not 'x'"),
    list(c("--count_file=x"), "Error: option '--count_file' expects an integer, not 'x'"),
    list(c("-vix"), "Error: option '-i' expects an integer, not 'x'"),
    list(c("--count_file", "1", "-i", "y"), "Error: option '-i' expects an integer, not 'y'"),
    list(c("-m", "slow"), "Error: option '-m' must be one of 'fast', 'exact', not 'slow'"),
    list(c("zz"), "Error: argument 'in' must be one of 'a', 'b', not 'zz'")
  )
  for (case in cases) {
    got <- parse_declared(case[[1]], "", "-v -i|--count_file:1 -m|--method:1 in|input",
                          defaults = list("--count_file" = 1L),
                          choices = list("--method" = c("fast", "exact"), input = c("a", "b")))
    expect_identical(got$err[[1]], case[[2]], label = paste(case[[1]], collapse = " "))
  }
})

# The generated help page and usage line: the program's name, text after
# the options, paragraphs, the page on demand, -V, exclusive groups and long
# lines in the usage line, defaults with choices, and the page's width.

# Sets COLUMNS until the calling function returns.
columns_for_now <- function(width, frame = parent.frame()) {
  old <- Sys.getenv("COLUMNS", unset = NA)
  Sys.setenv(COLUMNS = as.character(width))
  restore <- if (is.na(old)) quote(Sys.unsetenv("COLUMNS")) else
    bquote(Sys.setenv(COLUMNS = .(old)))
  do.call(on.exit, list(restore, add = TRUE), envir = frame)
}

# A parse as its user sees it, at a given width (COLUMNS: captured output is
# no terminal).
shown <- function(args, ..., width = 80) {
  columns_for_now(width)
  status <- NULL
  err <- utils::capture.output(
    out <- utils::capture.output(status <- arg_try(args, ...)), type = "message")
  list(status = status, out = out, err = err)
}

test_that("prog names the program and epilog follows the options, paragraphs kept", {
  got <- shown("--help", required = "file", optional = "-v|--verbose",
               help = c(file = "input", "-v" = "say more"), prog = "mytool",
               description = "First paragraph, long enough to be wrapped.\n\nSecond one.",
               epilog = "Exit status is 0 on success.\n  \nReport bugs to the author.",
               width = 40)
  expect_identical(got$out, c(
    "Usage: mytool FILE [-v|--verbose]",
    "",
    "First paragraph, long enough to be",
    "wrapped.",
    "",
    "Second one.",
    "",
    "Arguments:",
    "  FILE           input",
    "",
    "Options:",
    "  -v, --verbose  say more",
    "  -h, --help     show this help and exit",
    "",
    "Exit status is 0 on success.",
    "",
    "Report bugs to the author."))

  # Every line that names the program names it by `prog`.
  cases <- list(
    # arguments, declarations, status, standard output, error stream
    list("--version", list(optional = "-v", version = "1.2", prog = "mytool"), 1L,
         "mytool 1.2", character()),
    list("--bogus", list(optional = "-v", help = c("-v" = "x"), prog = "mytool"), 2L,
         character(), c("Error: unknown option '--bogus'", "Usage: mytool [-v]",
                        "Try 'mytool --help' for more information.")),
    # prog alone: the usage line the module shows is generated with it.
    list("--bogus", list(optional = "-v", prog = "my tool"), 2L, character(),
         c("Error: unknown option '--bogus'", "Usage: my tool [-v]")),
    list("--help", list(optional = "-v", prog = "mytool"), 1L, "Usage: mytool [-v]",
         character()),
    # The script's own usage text stays as it is.
    list("--help", list(optional = "-v", prog = "mytool", usage = "Usage: own"), 1L,
         "Usage: own", character())
  )
  for (case in cases) {
    got <- do.call(shown, c(list(case[[1]]), case[[2]]))
    expect_identical(got, list(status = case[[3]], out = case[[4]], err = case[[5]]),
                     label = paste(case[[1]], deparse(case[[2]])))
  }
})

test_that("prog and epilog of the wrong kind are refused and leave the parse", {
  bad <- list(
    list(prog = ""), list(prog = NA_character_), list(prog = 1), list(prog = c("a", "b")),
    list(epilog = NA_character_), list(epilog = 2), list(epilog = c("a", "b"))
  )
  for (args in bad) {
    arg_try(c("-o", "x"), optional = "-o:1")
    label <- deparse(args)
    expect_error(do.call(arg_try, c(list("-v", optional = "-v"), args)),
                 sprintf("`%s` must be a single non", names(args)), class = "tolvexArg_arg_error",
                 label = label)
    expect_error(do.call(arg_init, c(list("-v", optional = "-v"), args)),
                 class = "tolvexArg_arg_error", label = label)
    expect_identical(arg_get("-o"), "x", label = label)
  }
})

test_that("a command's usage line and help page name the program by prog", {
  script <- c("library(tolvexArg)",
              "cmd <- arg_command(c(sum = 'add them'), optional = '-v', prog = 'calc',",
              "                   epilog = 'See the manual.')",
              "arg_init(required = 'x:+', help = c(x = 'numbers'))")
  run <- run_rscript(script, "--help", env = "COLUMNS=80")
  expect_identical(run$out[[1]], "Usage: calc [-v] COMMAND [ARGS...]")
  expect_identical(run$out[[length(run$out)]], "See the manual.")
  run <- run_rscript(script, c("sum", "--bogus"), env = "COLUMNS=80")
  expect_identical(run$err, c("Error: unknown option '--bogus'", "Usage: calc sum X...",
                              "Try 'calc sum --help' for more information."))
})

test_that("arg_help() prints the page of the latest parse on standard output", {
  declared <- list(optional = "-d|--digits:1 -q -v", help = c("-d" = "digits"),
                   defaults = list("-d" = 4L), exclusive = list(c("-q", "-v")),
                   prog = "tool", epilog = "The end.")
  page <- do.call(shown, c(list("--help"), declared))$out
  cases <- list(
    # the parse before, what arg_help() prints
    list(quote(arg_try(c("-d", "3"), optional = declared$optional, help = declared$help,
                       defaults = declared$defaults, exclusive = declared$exclusive,
                       prog = "tool", epilog = "The end.")), page),
    # A parse that failed still has its page.
    list(quote(arg_try(c("-q", "-v"), optional = declared$optional, help = declared$help,
                       defaults = declared$defaults, exclusive = declared$exclusive,
                       prog = "tool", epilog = "The end.")), page),
    list(quote(arg_try("-v", optional = "-v", usage = "Usage: own text\nsecond line")),
         c("Usage: own text", "second line")),
    list(quote(arg_try("-v", optional = "-v", usage = "")), character()),
    list(quote(arg_try("-v", optional = "-v", prog = "tool")), "Usage: tool [-v]")
  )
  columns_for_now(80)
  for (case in cases) {
    utils::capture.output(type = "message", invisible(utils::capture.output(eval(case[[1]]))))
    err <- utils::capture.output(type = "message", out <- utils::capture.output(
      value <- withVisible(arg_help())))
    label <- deparse(case[[1]])[[1]]
    expect_identical(out, case[[2]], label = label)
    expect_identical(err, character(), label = label)
    expect_false(value$visible, label = label)
  }

  # Before any parse, in a session of its own.
  run <- run_rscript(c("library(tolvexArg)",
                       "tryCatch(arg_help(), tolvexArg_not_parsed = function(e) cat('not parsed\\n'))"))
  expect_identical(run$out, "not parsed")
})

test_that("-V answers the version unless the script declares -V or --version", {
  cases <- list(
    # arguments, optional, status, standard output, the built-in help row
    list("-V", "-q", 1L, "tool 1.0", "-V, --version show the version and exit"),
    list("-qV", "-q", 1L, "tool 1.0", "-V, --version show the version and exit"),
    list("-V", "-V|--verbose", 0L, character(), "--version show the version and exit"),
    list("-V", "--version", 2L, character(), NA_character_),
    list("-V", "-q --version", 2L, character(), NA_character_)
  )
  for (case in cases) {
    got <- shown(case[[1]], optional = case[[2]], version = "1.0", prog = "tool")
    label <- paste(case[[1]], "with", case[[2]])
    expect_identical(got$status, case[[3]], label = label)
    expect_identical(got$out, case[[4]], label = label)
    rows <- grep("show the version", shown("--help", optional = case[[2]], version = "1.0")$out,
                 value = TRUE)
    expect_identical(gsub(" +", " ", trimws(rows))[1], case[[5]], label = label)
  }
  # Without a version, -V is unknown as before.
  got <- shown("-V", optional = "-q", help = c("-q" = "x"), prog = "tool")
  expect_identical(got$err[[1]], "Error: unknown option '-V'")
})

test_that("an exclusive group shares one place in the usage line", {
  cases <- list(
    # optional, groups, usage line
    list("-q -v --out:1", list(c("-v", "-q")), "Usage: tool [-q | -v] [--out VALUE]"),
    list("-q|--quiet --out:1 -v|--verbose", list(c("--verbose", "--quiet")),
         "Usage: tool [-q|--quiet | -v|--verbose] [--out VALUE]"),
    list("--json --csv --tsv -n:1", list(c("--csv", "--json", "--tsv")),
         "Usage: tool [--json | --csv | --tsv] [-n VALUE]"),
    # A member of two groups is shown once, in the first.
    list("-a -b -c", list(c("-a", "-b"), c("-b", "-c")), "Usage: tool [-a | -b] [-c]"),
    list("--[no-]color -m:1 --plain", list(c("--no-color", "--plain")),
         "Usage: tool [--[no-]color | --plain] [-m VALUE]")
  )
  for (case in cases) {
    got <- shown("--help", required = "file", optional = case[[1]], exclusive = case[[2]],
                 prog = "tool")
    expect_identical(got$out[[1]], sub("tool", "tool FILE", case[[3]]), label = case[[1]])
  }
  # The complaint after a mistake shows the same line.
  got <- shown(c("-q", "-v", "x"), required = "file", optional = "-q -v",
               exclusive = list(c("-q", "-v")), prog = "tool")
  expect_identical(got$err, c("Error: options '-q' and '-v' cannot be used together",
                              "Usage: tool FILE [-q | -v]"))
})

test_that("a usage line of more than three lines shows [OPTIONS] and the operands", {
  many <- paste(sprintf("--option-%02d:1", 1:12), collapse = " ")
  cases <- list(
    # required, optional, width, usage lines
    list("src:+ dest", many, 80, "Usage: tool [OPTIONS] SRC... DEST"),
    list("input", paste(many, "output"), 40, "Usage: tool [OPTIONS] INPUT [OUTPUT]"),
    list("input", paste(many, "rest:..."), 80, "Usage: tool [OPTIONS] INPUT [REST...]"),
    list("", many, 80, "Usage: tool [OPTIONS]"),
    list("file", "--alpha:1 --beta:1 --gamma:1", 30, "Usage: tool [OPTIONS] FILE"),
    # Three lines are still shown whole.
    list("file", "--alpha:1 --beta:1", 30,
         c("Usage: tool FILE", "            [--alpha VALUE]", "            [--beta VALUE]"))
  )
  for (case in cases) {
    got <- shown("--help", required = case[[1]], optional = case[[2]], prog = "tool",
                 description = "d", width = case[[3]])
    label <- paste(case[[1]], case[[2]], case[[3]])
    expect_identical(got$out[seq_along(case[[4]])], case[[4]], label = label)
    expect_identical(got$out[[length(case[[4]]) + 1L]], "", label = label)
  }
})

test_that("a default and choices are shown in one group", {
  cases <- list(
    # optional, defaults, choices, help text, the row's description
    list("-m|--method:1", list("-m" = "fast"), list("-m" = c("fast", "exact")), "how",
         'how (default: "fast"; one of: fast, exact)'),
    list("-m|--method:1", NULL, list("-m" = c("fast", "exact")), "how",
         "how (one of: fast, exact)"),
    list("-n:1", list("-n" = 2L), NULL, "", "(default: 2)"),
    list("-n:1", list("-n" = 2L), list("-n" = 1:3), NA, "(default: 2; one of: 1, 2, 3)"),
    list("-l:+", list("-l" = c(0.5, 1/3)), NULL, "levels", "levels (default: 0.5, 0.3333333)")
  )
  for (case in cases) {
    help <- if (!is.na(case[[4]])) stats::setNames(case[[4]], sub("[:|].*", "", case[[1]]))
    got <- shown("--help", optional = case[[1]], defaults = case[[2]], choices = case[[3]],
                 help = help, description = "d", width = 200)
    row <- grep(paste0("^  ", sub("[:|].*", "", case[[1]])), got$out, value = TRUE)
    expect_identical(sub("^  \\S+( \\S+)*\\s{2,}", "", row), case[[5]], label = case[[1]])
  }
  got <- shown("--help", required = "-m:1", choices = list("-m" = c("a", "b")),
               help = c("-m" = "mode"))
  expect_true("-m VALUE mode (required) (one of: a, b)" %in% gsub(" +", " ", trimws(got$out)))
})

test_that("the page wraps at the terminal's width, else COLUMNS, else 80", {
  script <- c("library(tolvexArg)",
              "arg_init(optional = '-v', help = c('-v' = strrep('word ', 30)))")
  width_of <- function(out) max(nchar(sub("\r$", "", out)))
  for (columns in c("50", "")) {
    env <- if (nzchar(columns)) paste0("COLUMNS=", columns) else character()
    run <- run_rscript(script, "--help", env = env)
    width <- if (nzchar(columns)) 50L else 80L
    expect_true(width_of(run$out) %in% (width - 5L):width, label = columns)
  }

  skip_on_os("windows")
  skip_if(!nzchar(Sys.which("script")) || !nzchar(Sys.which("stty")), "no script(1) or stty")
  path <- tempfile(fileext = ".R")
  on.exit(unlink(path))
  writeLines(script, path)
  libs <- paste0("R_LIBS=", paste(.libPaths(), collapse = .Platform$path.sep))
  # script(1) gives the script a terminal of 57 columns, while COLUMNS
  # says otherwise.
  command <- sprintf("stty cols 57 rows 20; COLUMNS=100 %s %s %s --help", libs,
                     shQuote(file.path(R.home("bin"), "Rscript")), shQuote(path))
  out <- suppressWarnings(system2("script", c("-qec", shQuote(command), "/dev/null"),
                                  stdout = TRUE, stderr = TRUE))
  skip_if(!any(grepl("^Usage:", out)), "script(1) did not run the script")
  expect_true(width_of(out) %in% 52:57, label = width_of(out))
})

test_that("descriptions are wrapped as strwrap() wraps them, short ones too", {
  texts <- c("fits", "two  spaces", "tab\there", " lead", "trail ", "End.  Next one.",
             "line\nbreak", strrep("long word ", 8), "\u00e9t\u00e9 \u00e9t\u00e9")
  for (text in texts) {
    got <- shown("--help", optional = "-v", prog = "t", description = text, width = 20)$out
    # The description's lines stand between the usage line and the options.
    got <- got[seq_len(match("Options:", got) - 1L)][-1L]
    expect_identical(got, c("", strwrap(text, width = 21L), ""),
                     label = encodeString(text, quote = '"'))
  }
  # A description or epilog of nothing but blanks adds no lines at all:
  # the page is the one a bare `help` makes.
  bare <- shown("--help", optional = "-v", prog = "t", help = c("-v" = ""), width = 20)$out
  expect_identical(bare[1:3], c("Usage: t [-v]", "", "Options:"))
  for (text in c("", " ", "\n\n", " \t ")) {
    got <- shown("--help", optional = "-v", prog = "t", description = text, epilog = text,
                 width = 20)$out
    expect_identical(got, bare, label = encodeString(text, quote = '"'))
  }
})

# What an entry declared with arg_option() or arg_operand() is: a value
# unless declared a flag, counted flags, declared types, repeats kept,
# placeholders made from names, and the declarations that cannot work.

# arg_parse() as a user meets it in a session: the list, or the refusal's
# message and class; standard output for a help page.
entry_kinds <- function(...) {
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
  list(value = value, out = out,
       message = if (!is.null(error)) conditionMessage(error),
       class = if (!is.null(error)) class(error)[[1]])
}

# The help page of the entries.
page_of <- function(...) entry_kinds(..., args = "--help")$out

test_that("an option takes one value unless it is declared a flag", {
  cases <- list(
    # entries, arguments, the list
    list(list(arg_option("-c|--column"), arg_operand("file")), c("-c", "mpg", "data.csv"),
         list(column = "mpg", file = "data.csv")),
    list(list(arg_option("-c|--column"), arg_operand("file")), "data.csv",
         list(column = NULL, file = "data.csv")),
    list(list(arg_option("-q|--quiet", flag = TRUE), arg_operand("file")), c("-q", "f"),
         list(quiet = TRUE, file = "f")),
    list(list(arg_option("-q|--quiet", flag = TRUE)), character(0), list(quiet = FALSE)),
    # A default of TRUE or FALSE declares a flag.
    list(list(arg_option("--dry-run", default = FALSE), arg_operand("file")),
         c("--dry-run", "f"), list(dry_run = TRUE, file = "f")),
    list(list(arg_option("--color", default = TRUE)), character(0), list(color = TRUE)),
    # A logical type or NA default is a value.
    list(list(arg_option("--strict", type = "logical")), c("--strict", "yes"),
         list(strict = TRUE)),
    list(list(arg_option("--strict", default = NA)), c("--strict", "no"),
         list(strict = FALSE)),
    # Counted flags.
    list(list(arg_option("-v|--verbose", count = TRUE)), "-vvv", list(verbose = 3L)),
    list(list(arg_option("-v|--verbose", count = TRUE)), c("-v", "--verbose"),
         list(verbose = 2L)),
    list(list(arg_option("-v|--verbose", count = TRUE)), character(0), list(verbose = 0L)),
    list(list(arg_option("-v", count = TRUE, default = 1L)), character(0), list(v = 1L)),
    list(list(arg_option("-v", count = TRUE, default = 1)), "-vv", list(v = 2L)),
    # Arities written out keep their meaning.
    list(list(arg_option("-p:2")), c("-p", "1", "2"), list(p = c("1", "2"))),
    list(list(arg_option("-n:+"), arg_option("-x")), c("-n", "1", "2", "-x", "y"),
         list(n = c("1", "2"), x = "y")),
    list(list(arg_option("--tag:*")), "--tag", list(tag = character(0))),
    list(list(arg_option("--mode:?"), arg_operand("file")), c("--mode", "f"),
         list(mode = NA_character_, file = "f")),
    list(list(arg_option("--[no-]grid")), "--no-grid", list(grid = FALSE))
  )
  for (case in cases) {
    got <- do.call(entry_kinds, c(case[[1]], list(args = case[[2]])))
    label <- paste(case[[2]], collapse = " ")
    expect_identical(got$message, NULL, label = label)
    expect_identical(got$value, case[[3]], label = label)
  }
  # The value is taken as the next word: the operand is no longer refused.
  got <- entry_kinds(arg_option("-c|--column"), arg_operand("file"), args = c("-c", "data.csv"))
  expect_identical(got$message, "missing argument 'file'")
  expect_match(tryCatch(arg_parse(arg_option("-c|--column"), args = "-c", usage = NULL),
                        tolvexArg_usage_error = conditionMessage),
               "option '-c' needs 1 value", fixed = TRUE)
  # In the two texts a name alone stays a flag.
  arg_try(c("-q", "f"), "file", "-q")
  expect_identical(list(arg_flag("-q"), arg_get("file")), list(TRUE, "f"))
})

test_that("a counted flag counts in both forms; the queries agree", {
  arg_try(c("-vvv", "-q"), "", "-v|--verbose -q", count = "-v", usage = "")
  expect_identical(list(arg_get("-v"), arg_get("--verbose"), arg_flag("-v"), arg_count("-v"),
                        arg_list()$verbose, arg_list()$q),
                   list(3L, 3L, TRUE, 3L, 3L, TRUE))
  arg_try(character(0), "", "-v", count = "-v", defaults = list("-v" = 2L), usage = "")
  expect_identical(list(arg_get("-v"), arg_flag("-v"), arg_list()$v), list(2L, FALSE, 2L))
})

test_that("a declared type, or choices of a type, give values of that type", {
  cases <- list(
    # entry, arguments, the value (NULL: absent) or the error message
    list(arg_option("-n|--rows", type = "integer"), c("-n", "40"), 40L),
    list(arg_option("-n|--rows", type = "integer"), character(0), NULL),
    list(arg_option("-n|--rows", type = "integer"), c("-n", "4.5"),
         "option '-n' expects an integer, not '4.5'"),
    list(arg_option("-x", type = "double"), c("-x", "-2.5e3"), -2500),
    list(arg_option("-x", type = "double"), c("-x", "NaN"), NaN),
    list(arg_option("-b", type = "logical"), c("-b", "no"), FALSE),
    list(arg_option("-b", type = "logical"), c("-b", "maybe"),
         "option '-b' expects true or false, not 'maybe'"),
    list(arg_option("-s", type = "character", default = 7L), character(0), "7"),
    list(arg_option("-n", type = "integer", default = 2), character(0), 2L),
    list(arg_option("-k", choices = 1:3), c("-k", "2"), 2L),
    list(arg_option("-k", choices = 1:3), c("-k", "02"), 2L),
    list(arg_option("-k", choices = 1:3), c("-k", "4"),
         "option '-k' must be one of '1', '2', '3', not '4'"),
    list(arg_option("-l", choices = c(0.5, 1)), c("-l", "0.5"), 0.5),
    list(arg_option("-b", choices = c(TRUE, FALSE)), c("-b", "true"), TRUE),
    list(arg_option("-m", choices = c("a", "b")), c("-m", "b"), "b"),
    # A default's type wins over that of the choices.
    list(arg_option("-k", choices = 1:3, default = "1"), c("-k", "3"), "3"),
    list(arg_operand("n", type = "integer"), "5", 5L),
    list(arg_operand("n:+", type = "double"), c("1", "2.5"), c(1, 2.5))
  )
  for (case in cases) {
    got <- entry_kinds(case[[1]], args = case[[2]])
    label <- paste(c(case[[1]]$text, case[[2]]), collapse = " ")
    if (is.character(case[[3]]) && grepl("'", case[[3]])) {
      expect_identical(got$message, case[[3]], label = label)
      expect_identical(got$class, "tolvexArg_usage_error", label = label)
    } else {
      expect_identical(got$message, NULL, label = label)
      expect_identical(got$value[[1]], case[[3]], label = label)
    }
  }
  # The two texts: choices of a type, and a type declared by name.
  arg_try(c("-k", "2", "-n", "7"), "", "-k:1 -n:1", choices = list("-k" = 1:3), usage = "")
  expect_identical(list(arg_get("-k"), arg_values("-k"), arg_get("-n")), list(2L, 2L, "7"))
  arg_try(c("-n", "7"), "", "-n|--rows:1", type = c("--rows" = "double"), usage = "")
  expect_identical(list(arg_get("-n"), arg_list()$rows), list(7, 7))
})

test_that("multiple = TRUE keeps every value of a repeated option, in order", {
  cases <- list(
    # entry, arguments, the value
    list(arg_option("-t|--tag", multiple = TRUE), c("-t", "a", "--tag", "b", "-tc"),
         c("a", "b", "c")),
    list(arg_option("-t|--tag", multiple = TRUE), character(0), NULL),
    list(arg_option("-t|--tag", multiple = TRUE, type = "integer"), c("-t", "3", "-t", "1"),
         c(3L, 1L)),
    list(arg_option("-t|--tag", multiple = TRUE, default = c("x", "y")), character(0),
         c("x", "y")),
    list(arg_option("-t|--tag:1", multiple = TRUE, choices = c(2.5, 5)),
         c("-t", "5", "-t", "2.5"), c(5, 2.5)),
    # Without it, the last one given.
    list(arg_option("-t|--tag"), c("-t", "a", "-t", "b"), "b")
  )
  for (case in cases) {
    got <- entry_kinds(case[[1]], args = case[[2]])
    label <- paste(case[[2]], collapse = " ")
    expect_identical(got$message, NULL, label = label)
    expect_identical(got$value[[1]], case[[3]], label = label)
  }
  arg_try(c("--tag", "a", "--tag", "b"), "", "--tag:1", multiple = "--tag", usage = "")
  expect_identical(list(arg_list()$tag, arg_get("--tag")), list(c("a", "b"), "b"))
})

test_that("placeholders are made from the names unless metavar is given", {
  cases <- list(
    # entries, what the usage line shows for them, a row of the page
    list(list(arg_option("--count-file")), "[--count-file COUNT_FILE]",
         "  --count-file COUNT_FILE"),
    list(list(arg_option("-n")), "[-n N]", "  -n N"),
    list(list(arg_option("-o|--out|--output")), "[-o|--out|--output OUT]",
         "  -o, --out, --output OUT"),
    list(list(arg_option("-o|--out", metavar = "FILE")), "[-o|--out FILE]",
         "  -o, --out FILE"),
    list(list(arg_option("--tag:+")), "[--tag TAG...]", "  --tag TAG..."),
    list(list(arg_option("--color:?")), "[--color[=COLOR]]", "  --color[=COLOR]"),
    list(list(arg_option("--pair:2")), "[--pair PAIR PAIR]", "  --pair PAIR PAIR"),
    list(list(arg_option("-v", count = TRUE)), "[-v]", "  -v"),
    list(list(arg_operand("in-file")), "IN-FILE", "  IN-FILE"),
    list(list(arg_operand("src", required = FALSE), arg_operand("dest")), "[SRC] DEST",
         "  SRC")
  )
  for (case in cases) {
    page <- do.call(page_of, c(case[[1]], list(prog = "tool", description = "d.")))
    expect_identical(page[[1]], paste("Usage: tool", case[[2]]), label = case[[2]])
    expect_true(any(startsWith(page, case[[3]])), label = case[[3]])
  }
  # The two texts keep VALUE.
  out <- utils::capture.output(arg_try("--help", "", "--count-file:1", prog = "tool",
                                       help = c("--count-file" = "x")))
  expect_identical(out[[1]], "Usage: tool [--count-file VALUE]")
})

test_that("declarations that can never work are refused; an optional operand takes a variable", {
  cases <- list(
    # the call, the message
    list(quote(arg_parse(arg_option("-o|--out", required = TRUE, default = "x.csv"))),
         "the default of '-o' is never used: '-o' is required; declare it optional"),
    list(quote(arg_parse(arg_operand("file", default = "data.csv"))),
         "the default of 'file' is never used: 'file' is required; declare it optional"),
    list(quote(arg_init(character(0), "--out:1", defaults = list("--out" = "x"))),
         "the default of '--out' is never used: '--out' is required; declare it optional"),
    list(quote(arg_parse(arg_option("-o", metavar = ""))),
         "the placeholder (`metavar`) of '-o' must not be empty"),
    list(quote(arg_parse(arg_operand("file", metavar = ""))),
         "the placeholder (`metavar`) of 'file' must not be empty"),
    list(quote(arg_init(character(0), "", "-o:1", metavar = c("-o" = ""))),
         "the placeholder (`metavar`) of '-o' must not be empty"),
    list(quote(arg_parse(arg_option("-o:1", flag = TRUE))),
         "'-o:1' takes a value, so it cannot be `flag = TRUE`: drop its ':' arity"),
    list(quote(arg_parse(arg_option("-o", type = "numeric"))),
         "the type of '-o' must be \"character\", \"integer\", \"double\" or \"logical\", not 'numeric'"),
    list(quote(arg_parse(arg_option("-o", type = "integer", default = "many"))),
         "the default of '-o' must be integer, as its type"),
    list(quote(arg_parse(arg_option("-q", flag = TRUE, type = "integer"))),
         "the type of '-q' must be \"logical\": it takes no value"),
    list(quote(arg_parse(arg_option("-v", count = TRUE, default = TRUE))),
         "the default of '-v' must be one whole number: it counts how often it is given"),
    list(quote(arg_parse(arg_option("-v", count = TRUE, env = "V"))),
         "`env` names '-v', which counts how often it is given"),
    list(quote(arg_parse(arg_option("-p:2", multiple = TRUE))),
         "`multiple` names '-p', which does not take exactly one value each time it is given"),
    list(quote(arg_parse(arg_option("-v", multiple = TRUE, flag = TRUE))),
         "`multiple` names '-v', which does not take exactly one value each time it is given"),
    list(quote(arg_parse(arg_option("-t", default = c("a", "b")))),
         "the default of '-t' must be one integer, double, character or logical value, not a character vector of length 2")
  )
  for (case in cases) {
    expect_error(eval(case[[1]]), case[[2]], fixed = TRUE,
                 class = "tolvexArg_declaration_error", label = case[[2]])
  }
  for (bad in list(list(flag = NA), list(count = "yes"), list(multiple = c(TRUE, TRUE)),
                   list(type = 1L)))
    expect_error(do.call(arg_option, c(list("-x"), bad)), class = "tolvexArg_arg_error",
                 label = names(bad))

  # A variable for an optional operand before a required one.
  old <- Sys.getenv("TLVX_KINDS_SRC", unset = NA)
  on.exit(if (is.na(old)) Sys.unsetenv("TLVX_KINDS_SRC") else
    Sys.setenv(TLVX_KINDS_SRC = old))
  Sys.setenv(TLVX_KINDS_SRC = "from-env")
  entries <- list(arg_operand("src", required = FALSE, env = "TLVX_KINDS_SRC"),
                  arg_operand("dest"))
  cases <- list(list("d", list(src = "from-env", dest = "d")),
                list(c("s", "d"), list(src = "s", dest = "d")))
  for (case in cases) {
    got <- do.call(entry_kinds, c(entries, list(args = case[[1]])))
    expect_identical(got$value, case[[2]], label = paste(case[[1]], collapse = " "))
  }
  got <- entry_kinds(arg_operand("src", required = FALSE, default = "here"),
                     arg_operand("dest"), args = "d")
  expect_identical(got$value, list(src = "here", dest = "d"))
})

test_that("NaN defaults, a variable's position and Latin-1 declarations", {
  got <- entry_kinds(arg_option("-x", default = NaN), arg_option("-y", default = NA_real_),
                     args = character(0))
  expect_identical(got$value, list(x = NaN, y = NULL))
  expect_identical(arg_get("-x"), NaN)

  old <- Sys.getenv("TLVX_KINDS_TOKEN", unset = NA)
  on.exit(if (is.na(old)) Sys.unsetenv("TLVX_KINDS_TOKEN") else
    Sys.setenv(TLVX_KINDS_TOKEN = old))
  Sys.setenv(TLVX_KINDS_TOKEN = "abc")
  arg_parse(arg_option("--token", env = "TLVX_KINDS_TOKEN"), args = character(0))
  expect_identical(list(arg_get("--token"), arg_getPos("--token", 1), arg_getPos("--token", 2),
                        arg_values("--token"), arg_present("--token")),
                   list("abc", "abc", NA_character_, "abc", FALSE))

  skip_if_not(l10n_info()[["UTF-8"]], "a UTF-8 session")
  latin1 <- function(x) iconv(x, "UTF-8", "latin1")
  choices <- latin1(c("caf\u00e9", "th\u00e9"))
  expect_identical(Encoding(choices), c("latin1", "latin1"))
  got <- entry_kinds(arg_option("-d|--drink", latin1("une boisson \u00e0 choisir"),
                                choices = choices, default = latin1("th\u00e9")),
                     args = c("-d", "caf\u00e9"))
  expect_identical(got$message, NULL)
  expect_identical(got$value, list(drink = "caf\u00e9"))
  drink <- arg_option("-d|--drink", latin1("une boisson \u00e0 choisir"), choices = choices,
                      default = latin1("th\u00e9"))
  got <- entry_kinds(drink, args = character(0))
  expect_identical(got$value, list(drink = "th\u00e9"))
  page <- page_of(drink)
  expect_true(any(grepl("une boisson \u00e0 choisir", page, fixed = TRUE)))
  expect_true(any(grepl("one of: caf\u00e9, th\u00e9", page, fixed = TRUE)))
  # The two texts too.
  arg_try(c("-d", "th\u00e9"), "", "-d:1", choices = list("-d" = choices), usage = "")
  expect_identical(arg_get("-d"), "th\u00e9")
})

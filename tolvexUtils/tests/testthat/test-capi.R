# The C routines as another package's native code sees them: what each
# status prints where, the usage printer, the query edge cases and the two
# utilities. The parsing rules themselves are covered by tests/core.

skip_on_cran()
load_shim()

test_that("each status prints on its own stream", {
  cases <- list(
    list(args = "-v", status = 0L, out = character(0), err = character(0)),
    list(args = "--help", status = 1L, out = "Usage: shim", err = character(0)),
    list(args = "--bogus", status = 2L, out = character(0),
         err = c("Error: unknown option '--bogus'", "Usage: shim")),
    list(args = "-v", optional = "-a=b", status = 3L, out = character(0),
         err = "Error: invalid argument specification: -a=b")
  )
  for (case in cases) {
    got <- shim_parse(case$args, optional = if (is.null(case$optional)) "-v" else case$optional)
    label <- paste("status", case$status)
    expect_identical(got$value, case$status, label = label)
    expect_identical(got$out, case$out, label = label)
    expect_identical(got$err, case$err, label = label)
    expect_identical(shim("shim_isInit"), case$status == 0L, label = label)
  }
})

test_that("a parse asked to keep quiet prints no mistake, and only that parse", {
  cases <- list(
    # what comes before the parse, its arguments, the error stream
    list(quote(quiet_mistakes()), "--bogus", character(0)),
    # Taken back, or taken by the parse before: the next one prints.
    list(quote({ quiet_mistakes(); quiet_mistakes(FALSE) }), "--bogus",
         c("Error: unknown option '--bogus'", "Usage: shim")),
    list(quote({ quiet_mistakes(); shim_parse("-v", optional = "-v") }), "--bogus",
         c("Error: unknown option '--bogus'", "Usage: shim")),
    list(quote({ quiet_mistakes(); shim_parse("--bogus", optional = "-v") }), "--bogus",
         c("Error: unknown option '--bogus'", "Usage: shim")),
    # Help and malformed specifications print as always.
    list(quote(quiet_mistakes()), "--help", character(0)),
    list(quote(quiet_mistakes()), "-a=b", "Error: invalid argument specification: -a=b"),
    # Asked for with the parse's arguments passed, unless a variable is set,
    # even empty, or the names are declined.
    list(quote(expect_true(quiet_plain_parse("x", "", "-v", NULL, c("TOLVEXUTILS_UNSET", NA)))),
         "--bogus", character(0)),
    list(quote(expect_false(quiet_plain_parse("x", "", "-v", NULL,
                                              c("TOLVEXUTILS_UNSET", "TOLVEXUTILS_EMPTY")))),
         "--bogus", c("Error: unknown option '--bogus'", "Usage: shim")),
    list(quote(expect_false(quiet_plain_parse("x", "", "-v", NULL, list("TOLVEXUTILS_UNSET")))),
         "--bogus", c("Error: unknown option '--bogus'", "Usage: shim")),
    list(quote(expect_false(quiet_plain_parse(1, "", "-v", NULL, "TOLVEXUTILS_UNSET"))),
         "--bogus", c("Error: unknown option '--bogus'", "Usage: shim")),
    list(quote(expect_false(quiet_plain_parse("x", "", "-v", 2, "TOLVEXUTILS_UNSET"))),
         "--bogus", c("Error: unknown option '--bogus'", "Usage: shim"))
  )
  Sys.unsetenv("TOLVEXUTILS_UNSET")
  Sys.setenv(TOLVEXUTILS_EMPTY = "")
  on.exit(Sys.unsetenv("TOLVEXUTILS_EMPTY"))
  for (case in cases) {
    eval(case[[1]])
    optional <- if (case[[2]] == "-a=b") "-a=b" else "-v"
    got <- shim_parse(case[[2]], optional = optional)
    label <- paste(deparse(case[[1]]), case[[2]])
    expect_identical(got$err, case[[3]], label = label)
    # The mistake is still there to be asked for.
    if (got$value == 2L)
      expect_identical(parsed_error(), "Error: unknown option '--bogus'", label = label)
  }
  expect_identical(shim_parse("--help", optional = "-v")$out, "Usage: shim")
})

test_that("usage writes the message with one line feed, to the error stream outside help", {
  shim_parse("--help")  # help must not leave standard output selected
  cases <- list(list("one", "one"), list("two\n", "two"), list("a\nb", c("a", "b")),
                list("", character(0)), list(NULL, character(0)))
  for (case in cases) {
    got <- streams(shim("shim_usage", case[[1]]))
    expect_identical(got$err, case[[2]])
    expect_identical(got$out, character(0))
  }
  expect_identical(shim_parse("--help", usage = "lines\nof help\n")$out, c("lines", "of help"))
})

test_that("a null usage callback is skipped", {
  got <- shim_parse("--bogus", usage = NULL)
  expect_identical(got$value, 2L)
  expect_identical(got$err, "Error: unknown option '--bogus'")
  expect_identical(shim_parse("--help", usage = NULL)$value, 1L)
})

test_that("argc <= 0 reads no argv, and null texts read as empty", {
  for (count in c(0L, -1L)) {
    got <- shim_parse(NULL, optional = "-v", count = count)
    expect_identical(got$value, 0L)
    expect_false(shim("shim_present", "-v"))
  }
  expect_identical(shim_parse(NULL, required = NULL, optional = NULL)$value, 0L)
})

test_that("queries answer from the parser's own copies", {
  # The stand-in releases its argument and text copies right after arg_init.
  shim_parse(c("-c", "a", "--column", "b", "-v"), optional = "-c|--column:1 -v")
  expect_identical(shim("shim_value", "--column", 2L), "b")
  expect_identical(shim("shim_value", "-c", 1L), "a")
  nothing <- list(list("-c", 0L), list("-c", 3L), list("-c", NA_integer_),
                  list("-v", 1L), list("--undeclared", 1L), list(NULL, 1L))
  for (query in nothing)
    expect_identical(shim("shim_value", query[[1]], query[[2]]), NA_character_)
  expect_true(shim("shim_present", "--column"))
  expect_false(shim("shim_present", "--undeclared"))
  expect_false(shim("shim_present", NULL))
})

test_that("a failed parse answers no query", {
  shim_parse(c("--out", "x"), required = "--out:1")
  shim_parse("--bogus", required = "--out:1")
  expect_false(shim("shim_isInit"))
  expect_identical(shim("shim_value", "--out", 1L), NA_character_)
  expect_false(shim("shim_present", "--out"))
})

test_that("vop_callocs gives zeroed blocks and null when the size overflows", {
  expect_true(shim("shim_callocs", 100, 8))
  expect_true(is.na(shim("shim_callocs", 2^62, 8)))  # count * size wraps around
  expect_true(is.na(shim("shim_callocs", 2^40, 2^20)))  # fits, but no such memory
})

test_that("strReplace keeps the latest text in the slot", {
  expect_identical(shim("shim_strReplace", c("first", "second", "third")), "third")
})

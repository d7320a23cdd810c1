# A parse of the two texts alone takes a shorter way through arg_try() and
# arg_init() than one with declarations; an explicit `help = NULL` sends
# the same parse the general way. Both must be seen alike by the script
# and its user.

# Everything a parse shows and leaves: the status (or the condition
# arg_init() signals), both streams, and the answers of the queries.
plain_outcome <- function(call, queries, env = parent.frame()) {
  result <- NULL
  out <- NULL
  err <- utils::capture.output(
    out <- utils::capture.output(
      result <- tryCatch(eval(call, env),
                         tolvexArg_usage_error = function(e) c("mistake", conditionMessage(e)),
                         tolvexArg_help = function(h) c(h$topic, h$text))),
    type = "message")
  answers <- NULL
  if (arg_isInit()) out <- c(out, utils::capture.output(answers <- lapply(queries, eval)))
  list(result = result, out = out, err = err, answers = answers)
}

test_that("the short way and the general one parse, print and answer alike", {
  req <- "files:+ --out|-o:1"
  opt <- "-v|--verbose -n:1"
  usage <- "Usage: tool [-v] --out FILE FILE..."
  queries <- list(quote(arg_get("--out")), quote(arg_get("-n", "none")), quote(arg_present("-v")),
                  quote(arg_count("-v")), quote(arg_values("files")), quote(arg_getPos("files", 2)),
                  quote(arg_flag("-v")), quote(arg_help()))
  lines <- list(c("-v", "--out", "x.csv", "a.csv", "b.csv"), c("-o", "y", "a"), "--help",
                c("--bogus", "a"), c("--out", "x"), character(0))
  forms <- list(
    # the short way, the general one
    list(quote(arg_try(args, req, opt, usage)), quote(arg_try(args, req, opt, usage, help = NULL))),
    list(quote(arg_try(args, req, opt)), quote(arg_try(args, req, opt, NULL, NULL))),
    list(quote(wrapper(args, optional = opt, req)), quote(arg_try(args, req, opt, help = NULL))),
    list(quote(arg_init(args, req, opt, usage)), quote(arg_init(args, req, opt, usage, help = NULL))),
    list(quote(arg_init(args, req, opt)), quote(arg_init(args, required = req, optional = opt,
                                                          multiple = NULL)))
  )
  wrapper <- function(...) arg_try(...)
  for (form in forms) {
    for (args in lines) {
      label <- paste(deparse(form[[1]]), "with", paste(args, collapse = " "))
      arg_try("--stale", optional = "--stale")
      short <- plain_outcome(form[[1]], queries)
      arg_try("--stale", optional = "--stale")
      general <- plain_outcome(form[[2]], queries)
      expect_identical(short, general, label = label)
    }
  }
  # A blank among the first four is the general way's to judge.
  expect_identical(arg_try("x", , "x"), 0L)
  expect_identical(arg_get("x"), "x")
})

test_that("a plain parse after a declared one answers texts, and its own mistakes", {
  arg_try(c("-n", "3"), optional = "-n:1", defaults = list("-n" = 1L))
  expect_identical(arg_get("-n"), 3L)
  arg_try(c("-n", "3"), optional = "-n:1", usage = "Usage: plain")
  expect_identical(arg_get("-n"), "3")
  expect_identical(arg_values("-n"), "3")
  # Nor is the page of the declared parse its help.
  arg_try(character(), optional = "-n:1", description = "With a page.", usage = NULL)
  arg_try(character(), optional = "-n:1", usage = "Usage: plain")
  expect_identical(utils::capture.output(arg_help()), "Usage: plain")

  # The checks of a declared parse fail; the next mistake is the plain parse's own.
  failed <- tryCatch(utils::capture.output(
    arg_init(c("-n", "5"), optional = "-n:1", range = list("-n" = c(0, 1)), usage = ""),
    type = "message"), tolvexArg_usage_error = conditionMessage)
  expect_match(failed, "must be between 0 and 1")
  mistake <- tryCatch(arg_init("--bogus", optional = "-n:1", usage = ""),
                      tolvexArg_usage_error = conditionMessage)
  expect_identical(mistake, "unknown option '--bogus'")
  expect_false(arg_isInit())
})

test_that("a variable set empty sends arg_init() the general way, to the same result", {
  old <- Sys.getenv(c("TOLVEXARG_DEBUG", "TOLVEXARG_DOC", "TOLVEXARG_COMPLETE"), unset = NA,
                    names = TRUE)
  on.exit({
    Sys.unsetenv(names(old))
    for (n in names(old)[!is.na(old)]) do.call(Sys.setenv, as.list(old[n]))
  })
  for (variable in names(old)) {
    Sys.unsetenv(names(old))
    do.call(Sys.setenv, stats::setNames(list(""), variable))
    expect_true(arg_init(c("-v", "a"), "in", "-v", usage = ""), label = variable)
    expect_identical(arg_get("in"), "a", label = variable)
    mistake <- tryCatch(arg_init("--bogus", "in", "-v", usage = ""),
                        tolvexArg_usage_error = conditionMessage)
    expect_identical(mistake, "unknown option '--bogus'", label = variable)
  }
})

test_that("an arg_init() refused before it parses leaves the next parse printing its mistakes", {
  refusals <- list(quote(arg_init(1, "in")), quote(arg_init("a", c("in", "out"))),
                   quote(arg_init("a", "in", NA_character_)), quote(arg_init("a", "in", usage = 1)))
  for (call in refusals) {
    expect_error(eval(call), class = "tolvexArg_arg_error", label = deparse(call))
    expect_identical(parse_line("--bogus", optional = "-v")$err,
                     c("Error: unknown option '--bogus'", "Usage: tool"), label = deparse(call))
  }
})

test_that("in a script, arg_init() exits 0 after help and 2 after a mistake", {
  script <- c(
    "library(tolvexArg)",
    "arg_init(required = 'input', optional = '-v', usage = 'Usage: tool [-v] INPUT')",
    "cat('input:', arg_get('input'), '\\n')"
  )
  cases <- list(
    # args, status, standard output, error stream
    list("data.csv", 0L, "input: data.csv ", character(0)),
    list("--help", 0L, "Usage: tool [-v] INPUT", character(0)),
    list(c("-v", "--bogus"), 2L, character(0),
         c("Error: unknown option '--bogus'", "Usage: tool [-v] INPUT")),
    list(character(0), 2L, character(0),
         c("Error: missing argument 'input'", "Usage: tool [-v] INPUT"))
  )
  for (case in cases) {
    run <- run_rscript(script, case[[1]])
    label <- paste(case[[1]], collapse = " ")
    expect_identical(run$status, case[[2]], label = label)
    expect_identical(run$out, case[[3]], label = label)
    expect_identical(run$err, case[[4]], label = label)
  }
})

test_that("a malformed declaration is the script's fault: always an R error", {
  expect_error(
    utils::capture.output(arg_init(character(0), required = "-a=b"), type = "message"),
    "invalid argument specification"
  )
  expect_false(arg_isInit())
})

test_that("a namespace loaded again starts with nothing parsed, whatever it asks", {
  skip_if_not_installed("callr")
  got <- callr::r(function() {
    suppressPackageStartupMessages(library(tolvexArg))
    arg_try(c("-v", "x"), "in", "-v", "")
    unloadNamespace("tolvexArg")
    suppressPackageStartupMessages(library(tolvexArg))
    classes <- vapply(list(quote(arg_get("-v")), quote(arg_list()), quote(arg_flag("-v"))),
                      function(call) tryCatch({ eval(call); "answered" },
                                              error = function(e) class(e)[[1L]]), "")
    list(ready = arg_isInit(), classes = classes,
         again = arg_try(c("-v", "y"), "in", "-v", ""), value = arg_get("in"))
  }, libpath = .libPaths())
  expect_false(got$ready)
  expect_identical(got$classes, rep("tolvexArg_not_parsed", 3))
  expect_identical(got[c("again", "value")], list(again = 0L, value = "y"))
})

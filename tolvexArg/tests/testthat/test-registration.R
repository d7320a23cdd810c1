routines <- c(rarg_parse = 5L, rarg_isInit = 0L, rarg_get = 1L, rarg_getPos = 2L,
              rarg_present = 1L)

test_that("no routine can be reached by its name as a string", {
  for (name in names(routines)) {
    args <- c(list(name), as.list(seq_len(routines[[name]])), PACKAGE = "tolvexArg")
    expect_error(do.call(.Call, args), "not available", label = name)
  }
})

test_that("a call with the wrong number of arguments is refused before the routine runs", {
  skip_if_not_installed("callr")
  # A fresh process, so that a routine that did run would meet an
  # uninitialised parser and print the guard line.
  got <- callr::r(function() {
    ns <- asNamespace("tolvexArg")
    cases <- list(list("rarg_get", 0L), list("rarg_get", 2L), list("rarg_getPos", 1L),
                  list("rarg_present", 0L), list("rarg_isInit", 1L),
                  list("rarg_parse", 4L))
    rows <- lapply(cases, function(case) {
      args <- c(list(ns[[paste0("C_", case[[1]])]]), as.list(rep("x", case[[2]])))
      error <- NA_character_
      lines <- utils::capture.output(
        error <- tryCatch({ do.call(.Call, args); NA_character_ },
                          error = conditionMessage),
        type = "message")
      list(name = case[[1]], given = case[[2]], error = error, lines = lines)
    })
    list(rows = rows, ready = .Call(ns$C_rarg_isInit))
  }, libpath = .libPaths())
  # Without this the absence of the guard line would prove nothing.
  expect_false(got$ready, label = "parser initialised in a fresh process")
  for (row in got$rows) {
    label <- sprintf("%s with %d arguments", row$name, row$given)
    expect_match(row$error,
                 sprintf("Incorrect number of arguments (%d), expecting %d",
                         row$given, routines[[row$name]]),
                 fixed = TRUE, label = label)
    expect_identical(row$lines, character(), label = label)
  }
})

test_that("the shared library exports its init routine and keeps the parse state private", {
  file <- paste0("tolvexArg", .Platform$dynlib.ext)
  so <- system.file("libs", file, package = "tolvexArg")
  if (!nzchar(so)) so <- system.file("libs", .Platform$r_arch, file, package = "tolvexArg")
  if (!nzchar(so)) skip("the shared library of tolvexArg is not where R installs it")
  if (!nzchar(Sys.which("nm"))) skip("nm is not available")
  out <- suppressWarnings(system2("nm", c("-D", "-C", "--defined-only", shQuote(so)),
                                  stdout = TRUE, stderr = TRUE))
  if (!is.null(attr(out, "status"))) skip("nm does not list dynamic symbols here")
  symbols <- sub("^\\S*\\s+\\S\\s+", "", out)
  expect_true("R_init_tolvexArg" %in% symbols)
  for (private in c("argTable", "firstSpec", "secondSpec", "callMethods"))
    expect_false(any(grepl(paste0("(^|::)", private, "$"), symbols)), label = private)
})

test_that("against a provider of the seven routines only, the module registers its five and exports its own names", {
  got <- in_module(function() {
    dll <- getLoadedDLLs()[["tolvexArg"]]
    registered <- getDLLRegisteredRoutines(dll)
    list(calls = vapply(registered$.Call, function(r) r$numParameters, 1L),
         others = lengths(registered[c(".C", ".Fortran", ".External")]),
         path = dll[["path"]])
  })
  expect_identical(got$calls, routines)
  expect_identical(unname(got$others), c(0L, 0L, 0L))

  skip_on_os(c("windows", "mac"))
  if (!nzchar(Sys.which("nm"))) skip("nm is not available")
  out <- suppressWarnings(system2("nm", c("-D", "--defined-only", shQuote(got$path)),
                                  stdout = TRUE, stderr = TRUE))
  if (!is.null(attr(out, "status"))) skip("nm does not list dynamic symbols here")
  fields <- strsplit(trimws(out), "\\s+")
  exported <- vapply(Filter(function(f) length(f) == 3L && f[[2]] != "A", fields), `[[`, "", 3L)
  module <- c("R_init_tolvexArg", "usage", "strReplace", "arg_init", "arg_isInit",
              "arg_getPos", "arg_present", "vop_callocs", "usagef", "msg", "vop_allocCnt")
  expect_setequal(exported[!startsWith(exported, "__")], module)
})

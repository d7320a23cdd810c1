# R code can run while the module is in the middle of a parse: R services
# interrupts and event loops (tcltk, later) every so many writes, and help
# is written while the parse call is still running. Each test runs in a
# child process of its own, so a crash fails the test instead of the run.

test_that("a parse started from an event loop while help prints is refused, and the help is intact", {
  skip_if_not_installed("callr")
  skip_if_not(capabilities("tcltk"), "R was built without tcltk: no event loop to run a callback from")
  got <- callr::r(function() {
    # A timer needs no display; the missing one only makes tcltk warn.
    suppressWarnings(suppressPackageStartupMessages(library(tcltk)))
    suppressPackageStartupMessages(library(tolvexArg))
    parse <- asNamespace("tolvexArg")$C_rarg_parse
    message <- strrep("m", 64)
    nested <- character()
    nested_parse <- function() {
      nested[[length(nested) + 1L]] <<- tryCatch({
        .Call(parse, 1L, "-v", "", "-v", "other")
        "parsed"
      }, error = function(e) "refused")
    }
    lines <- character()
    statuses <- integer()
    sink(out <- textConnection("lines", "w", local = TRUE))
    # The timer fires at R's next look at its event loop, which is as often
    # in the loop's own code as in a write; go on until some fired in a write.
    for (round in 1:200) {
      tcl("after", 1, nested_parse)
      for (i in 1:300) {
        statuses[[length(statuses) + 1L]] <- .Call(parse, 1L, "--help", "", "", message)
      }
      if (sum(nested == "refused") >= 3) break
    }
    sink()
    close(out)
    after <- .Call(parse, 1L, "-v", "", "-v", "")
    list(message = message, lines = lines, statuses = statuses,
         nested = nested, after = after, after_ready = .Call(asNamespace("tolvexArg")$C_rarg_isInit))
  }, libpath = .libPaths())
  expect_true(sum(got$nested == "refused") >= 3, label = "parses refused while help printed")
  expect_identical(unique(got$lines), got$message)
  expect_identical(length(got$lines), length(got$statuses))
  expect_identical(unique(got$statuses), 1L)
  # Refused is not broken: the guard lets the next parse in.
  expect_identical(got$after, 0L)
  expect_true(got$after_ready)
})

test_that("an interrupt from another process during a long help print leaves parsing as it was", {
  skip_if_not_installed("callr")
  skip_on_os("windows")
  skip_if_not(nzchar(Sys.which("kill")) && nzchar(Sys.which("sleep")), "no kill or sleep command")
  got <- callr::r(function() {
    suppressPackageStartupMessages(library(tolvexArg))
    parse <- asNamespace("tolvexArg")$C_rarg_parse
    streams <- function(expr) {
      out <- NULL
      err <- utils::capture.output(type = "message", out <- utils::capture.output(value <- expr))
      list(value = value, out = out, err = err)
    }
    # R looks for an interrupt in a write and in the loop's own code alike.
    # Only a parse call running at that moment refuses a parse started from
    # the handler, which tells the attempts that hit a help print apart.
    in_parse <- function() {
      tryCatch({ .Call(parse, 0L, character(), "", "", ""); FALSE }, error = function(e) TRUE)
    }
    attempts <- lapply(1:20, function(attempt) {
      landed <- NA
      sink(nullfile())
      tryCatch(withCallingHandlers({
        # A child process sends the interrupt while the loop prints help.
        system(sprintf("(sleep 0.05; kill -INT %d)", Sys.getpid()), wait = FALSE)
        for (i in 1:1e6) .Call(parse, 1L, "--help", "", "", "Usage: tool [-v]")
      }, interrupt = function(condition) landed <<- in_parse()),
      interrupt = function(condition) NULL)
      sink()
      list(landed = landed,
           mistake = streams(.Call(parse, 1L, "--bogus", "", "-v", "Usage: tool [-v]")),
           help = streams(.Call(parse, 1L, "--help", "", "-v", "Usage: tool [-v]")),
           parsed = streams(.Call(parse, 1L, "-v", "", "-v", "Usage: tool [-v]")),
           ready = .Call(asNamespace("tolvexArg")$C_rarg_isInit))
    })
  }, libpath = .libPaths())
  landed <- vapply(got, function(attempt) attempt$landed, NA)
  expect_false(anyNA(landed), label = "every attempt was interrupted")
  expect_true(any(landed, na.rm = TRUE), label = "some interrupt arrived while help printed")
  for (i in seq_along(got)) {
    label <- sprintf("after attempt %d (in a help print: %s)", i, landed[[i]])
    # A complaint goes to the error stream, help to standard output, and the
    # guard against nested parses lets the next one in.
    expect_identical(got[[i]]$mistake, list(value = 2L, out = character(),
      err = c("Error: unknown option '--bogus'", "Usage: tool [-v]")), label = label)
    expect_identical(got[[i]]$help, list(value = 1L, out = "Usage: tool [-v]", err = character()),
                     label = label)
    expect_identical(got[[i]]$parsed, list(value = 0L, out = character(), err = character()),
                     label = label)
    expect_true(got[[i]]$ready, label = label)
  }
})

# Help is written to standard output through R, and R looks for interrupts
# every so many writes: an interrupt can unwind out of arg_init in the
# middle of the usage callback. The parser must come out of it as it went
# in, whichever routine is called next.

test_that("an interrupt from another process during a help print leaves usage on the error stream", {
  skip_on_cran()
  skip_on_os("windows")
  skip_if_not(nzchar(Sys.which("kill")) && nzchar(Sys.which("sleep")), "no kill or sleep command")
  shim_library <- load_shim()
  script <- tempfile(fileext = ".R")
  result <- tempfile(fileext = ".rds")
  on.exit(unlink(c(script, result)))
  child <- function(shim_library, result) {
    suppressPackageStartupMessages(library(tolvexUtils))
    dyn.load(shim_library)
    shim <- function(routine, ...) .Call(routine, ..., PACKAGE = "capi_shim")
    streams <- function(expr) {
      out <- NULL
      err <- utils::capture.output(type = "message", out <- utils::capture.output(value <- expr))
      list(out = out, err = err)
    }
    # R looks for an interrupt in a write and in the loop's own code alike;
    # usage writes to standard output only while a help print is under way,
    # which tells the attempts that hit one apart.
    in_help <- function() identical(streams(shim("shim_usage", "probe"))$out, "probe")
    lapply(1:20, function(attempt) {
      landed <- NA
      sink(nullfile())
      tryCatch(withCallingHandlers({
        system(sprintf("(sleep 0.05; kill -INT %d)", Sys.getpid()), wait = FALSE)
        for (i in 1:1e6) shim("shim_parse", 1L, "--help", "", "", "Usage: shim")
      }, interrupt = function(condition) landed <<- in_help()),
      interrupt = function(condition) NULL)
      sink()
      list(landed = landed, usage = streams(shim("shim_usage", "after")),
           mistake = streams(shim("shim_parse", 1L, "--bogus", "", "", "Usage: shim")),
           help = streams(shim("shim_parse", 1L, "--help", "", "", "Usage: shim")))
    })
  }
  writeLines(c(sprintf("child <- %s", paste(deparse(child), collapse = "\n")),
               sprintf("saveRDS(child(%s, %s), %s)", deparse(shim_library), deparse(result),
                       deparse(result))), script)
  log <- suppressWarnings(system2(file.path(R.home("bin"), "Rscript"), shQuote(script),
                                  stdout = TRUE, stderr = TRUE))
  expect_true(file.exists(result), label = paste(log, collapse = "\n"))
  got <- readRDS(result)
  landed <- vapply(got, function(attempt) attempt$landed, NA)
  expect_false(anyNA(landed), label = "every attempt was interrupted")
  expect_true(any(landed, na.rm = TRUE), label = "some interrupt arrived while help printed")
  for (i in seq_along(got)) {
    label <- sprintf("after attempt %d (in a help print: %s)", i, landed[[i]])
    expect_identical(got[[i]]$usage, list(out = character(), err = "after"), label = label)
    expect_identical(got[[i]]$mistake,
                     list(out = character(), err = c("Error: unknown option '--bogus'", "Usage: shim")),
                     label = label)
    expect_identical(got[[i]]$help, list(out = "Usage: shim", err = character()), label = label)
  }
})

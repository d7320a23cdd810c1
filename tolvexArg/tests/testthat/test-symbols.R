# The module's global names are generic (`msg`, `usage`, `arg_init`), and R
# may load libraries with global symbols. The module keeps them in its
# dynamic symbol table, yet its own references must reach its own
# definitions; tolvexUtils exports nothing but its init routine.

shared_library <- function(package) {
  file <- paste0(package, .Platform$dynlib.ext)
  so <- system.file("libs", file, package = package)
  if (!nzchar(so)) so <- system.file("libs", .Platform$r_arch, file, package = package)
  if (!nzchar(so)) skip(paste("the shared library of", package, "is not where R installs it"))
  so
}

exported_symbols <- function(so) {
  if (!nzchar(Sys.which("nm"))) skip("nm is not available")
  out <- suppressWarnings(system2("nm", c("-D", "--defined-only", shQuote(so)),
                                  stdout = TRUE, stderr = TRUE))
  if (!is.null(attr(out, "status"))) skip("nm does not list dynamic symbols here")
  # Lines are "address type name"; a version node has type A, and names
  # with two leading underscores are the compiler's own (a sanitizer's).
  fields <- strsplit(trimws(out), "\\s+")
  names <- vapply(Filter(function(f) length(f) == 3L && f[[2]] != "A", fields), `[[`, "", 3L)
  sort(names[!startsWith(names, "__")])
}

# Whether the ELF library was linked with -Bsymbolic, which configure leaves
# out when the linker refuses it. Such a library is as exposed to other
# libraries' names as any other, which is no fault of the module.
binds_symbolically <- function(so) {
  if (!nzchar(Sys.which("readelf"))) skip("readelf is not available")
  out <- suppressWarnings(system2("readelf", c("-d", shQuote(so)), stdout = TRUE, stderr = TRUE))
  if (!is.null(attr(out, "status"))) skip("readelf cannot read the shared library")
  any(grepl("SYMBOLIC", out, fixed = TRUE))
}

test_that("each library exports exactly the names it is meant to", {
  skip_on_os(c("windows", "mac"))
  module <- c("R_init_tolvexArg", "usage", "strReplace", "arg_init", "arg_isInit",
              "arg_getPos", "arg_present", "vop_callocs", "usagef", "msg", "vop_allocCnt")
  expect_identical(exported_symbols(shared_library("tolvexArg")), sort(module))
  expect_identical(exported_symbols(shared_library("tolvexUtils")), "R_init_tolvexUtils")
})

test_that("libraries loaded with global symbols beside one that defines `msg` change nothing", {
  skip_on_os(c("windows", "mac"))
  skip_if_not_installed("callr")
  if (!binds_symbolically(shared_library("tolvexArg")))
    skip("tolvexArg was linked without -Bsymbolic, which its linker refused")
  dir <- tempfile("decoy")
  dir.create(dir)
  on.exit(unlink(dir, recursive = TRUE))
  file.copy(test_path("fixtures", "decoy", "decoy.c"), dir)
  decoy <- file.path(dir, paste0("decoy", .Platform$dynlib.ext))
  old <- setwd(dir)
  log <- suppressWarnings(system2(file.path(R.home("bin"), "R"), c("CMD", "SHLIB", "decoy.c"),
                                  stdout = TRUE, stderr = TRUE))
  setwd(old)
  if (!file.exists(decoy)) stop("building the decoy failed:\n", paste(log, collapse = "\n"))

  got <- callr::r(function(decoy, libraries) {
    # The decoy first, then both packages' libraries with global symbols.
    dyn.load(decoy, local = FALSE)
    dyn.load(libraries[["tolvexUtils"]], local = FALSE)
    suppressPackageStartupMessages(library(tolvexArg))
    dyn.load(libraries[["tolvexArg"]], local = FALSE)
    ns <- asNamespace("tolvexArg")
    decoy_state <- function() .Call("decoy_state", PACKAGE = "decoy")
    before <- decoy_state()
    err <- utils::capture.output(type = "message",
      failed <- .Call(ns$C_rarg_parse, 1L, "--bogus", "", "", "Usage: tool"))
    parsed <- .Call(ns$C_rarg_parse, 2L, c("-v", "x"), "in", "-v", "Usage: tool")
    list(before = before, failed = failed, err = err, parsed = parsed,
         value = .Call(ns$C_rarg_get, "in"), present = .Call(ns$C_rarg_present, "-v"),
         after = decoy_state())
  }, args = list(decoy = decoy, libraries = c(tolvexUtils = shared_library("tolvexUtils"),
                                              tolvexArg = shared_library("tolvexArg"))),
  libpath = .libPaths())
  decoy_state <- list("the decoy's own message", 12345L)
  expect_identical(got$before, decoy_state)
  expect_identical(got$failed, 2L)
  expect_identical(got$err, c("Error: unknown option '--bogus'", "Usage: tool"))
  expect_identical(got[c("parsed", "value", "present")], list(parsed = 0L, value = "x", present = TRUE))
  expect_identical(got$after, decoy_state)
})

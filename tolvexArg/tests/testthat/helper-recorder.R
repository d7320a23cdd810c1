# tolvexArg parses nothing itself: what it owes the parser is only visible
# from the parser's side. These helpers put a recording stand-in in place of
# tolvexUtils and run code against tolvexArg bound to it, each time in a fresh
# R process, because the module's table and texts live as long as the process.

recorder_lib <- local({
  lib <- NULL
  function() {
    if (!is.null(lib)) return(lib)
    skip_if_not_installed("callr")
    # The stand-in reads the module's counter and message with dlopen.
    skip_on_os("windows")
    root <- tempfile("recorder")
    dir.create(file.path(root, "lib"), recursive = TRUE)
    # Building a copy keeps objects out of the source tree.
    file.copy(test_path("fixtures", "recorder"), root, recursive = TRUE)
    out <- suppressWarnings(system2(
      file.path(R.home("bin"), "R"),
      c("CMD", "INSTALL", "--no-test-load", "-l", shQuote(file.path(root, "lib")),
        shQuote(file.path(root, "recorder"))),
      stdout = TRUE, stderr = TRUE, env = "R_TESTS="
    ))
    if (!is.null(attr(out, "status")))
      stop("installing the recording stand-in failed:\n", paste(out, collapse = "\n"))
    lib <<- file.path(root, "lib")
    lib
  }
})

# Evaluated in the child before the test body, which sees these names.
module_kit <- quote({
  loadNamespace("tolvexArg")
  rec <- asNamespace("tolvexUtils")
  if (!exists("rec_log", envir = rec, inherits = FALSE))
    stop("tolvexArg is bound to the real tolvexUtils, not the recording stand-in")
  ns <- asNamespace("tolvexArg")

  rarg_parse <- function(args = character(), spec1 = "required",
                         spec2 = "optional", message = "usage text",
                         count = length(args)) {
    .Call(ns$C_rarg_parse, count, args, spec1, spec2, message)
  }
  rarg_isInit <- function() .Call(ns$C_rarg_isInit)
  rarg_get <- function(name) .Call(ns$C_rarg_get, name)
  rarg_getPos <- function(name, position) .Call(ns$C_rarg_getPos, name, position)
  rarg_present <- function(name) .Call(ns$C_rarg_present, name)

  configure <- rec$rec_configure
  # Only the calls since the last look, so each step is judged on its own.
  calls <- function() {
    log <- rec$rec_log()
    rec$rec_reset()
    log
  }
  module <- function() rec$rec_module()[c("allocCnt", "msg")]
  # The error message, or NA when the expression succeeded.
  failure <- function(expr) tryCatch({ expr; NA_character_ }, error = conditionMessage)
  # The value and whatever went to the error stream meanwhile.
  with_stderr <- function(expr) {
    lines <- utils::capture.output(value <- expr, type = "message")
    list(value = value, lines = lines)
  }
})

# `body` runs in the child with the named values in `...` as its arguments;
# it can see nothing else of the test.
in_module <- function(body, ...) {
  lib <- recorder_lib()
  environment(body) <- globalenv()
  callr::r(
    function(body, kit, data) {
      env <- new.env(parent = globalenv())
      eval(kit, env)
      environment(body) <- env
      do.call(body, data)
    },
    args = list(body = body, kit = module_kit, data = list(...)),
    libpath = c(lib, dirname(find.package("tolvexArg")))
  )
}

call_names <- function(log) vapply(log, function(entry) entry$fn, "")

one_call <- function(log, fn) {
  hits <- Filter(function(entry) entry$fn == fn, log)
  if (length(hits) != 1L)
    stop(sprintf("expected one call of %s, got %d", fn, length(hits)), call. = FALSE)
  hits[[1]]
}

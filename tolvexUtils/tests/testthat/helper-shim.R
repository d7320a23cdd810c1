# Builds the consumer stand-in once per test run and loads it; returns the
# path of its library, for child processes to load.
load_shim <- local({
  loaded <- NULL
  function() {
    if (!is.null(loaded)) return(invisible(loaded))
    dir <- tempfile("capi_shim")
    dir.create(dir)
    file.copy(test_path("capi_shim.c"), dir)
    include <- system.file("include", package = "tolvexUtils")
    old <- setwd(dir)
    on.exit(setwd(old))
    log <- suppressWarnings(system2(
      file.path(R.home("bin"), "R"), c("CMD", "SHLIB", "capi_shim.c"),
      stdout = TRUE, stderr = TRUE,
      env = paste0("PKG_CPPFLAGS=-I", shQuote(include))
    ))
    library <- file.path(dir, paste0("capi_shim", .Platform$dynlib.ext))
    if (!file.exists(library))
      stop("building the shim failed:\n", paste(log, collapse = "\n"))
    dyn.load(library)
    loaded <<- library
    invisible(library)
  }
})

shim <- function(routine, ...) .Call(routine, ..., PACKAGE = "capi_shim")

# Runs `expr` and records its value and what it wrote to each stream.
streams <- function(expr) {
  value <- NULL
  out <- NULL
  err <- utils::capture.output(
    out <- utils::capture.output(value <- expr),
    type = "message"
  )
  list(value = value, out = out, err = err)
}

shim_parse <- function(args, required = "", optional = "", usage = "Usage: shim",
                       count = length(args)) {
  streams(shim("shim_parse", as.integer(count), args, required, optional, usage))
}

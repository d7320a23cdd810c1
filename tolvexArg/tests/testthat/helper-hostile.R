# Runs tables of hostile calls in a child R process, so that a crash fails
# the test that met it, naming the row, instead of ending the whole run.
# With TOLVEXARG_TESTS_IN_PROCESS=true they run in this process instead:
# memory checkers that watch one process (valgrind) then see them too.

# Everything the child needs, in one self-contained function: callr sends it
# without its environment. `rows` are lists with `label` and `call`, and
# optionally `check` (evaluated after the call, with the call's value bound
# to `result`) and `unparsed` (run while no parse is in effect instead of
# after the reference parse).
hostile_child <- function(rows, progress, reference) {
  suppressPackageStartupMessages(library(tolvexArg))
  ns <- asNamespace("tolvexArg")

  establish <- function() {
    status <- .Call(ns$C_rarg_parse, length(reference$args), reference$args,
                    reference$required, reference$optional, "")
    if (!identical(status, 0L)) stop("the reference command line did not parse")
  }
  # What the reference parse answers, asked through the routines themselves
  # so that no R-level wrapper can hide a change.
  snapshot <- function() {
    lines <- utils::capture.output(type = "message", answers <- list(
      ready = .Call(ns$C_rarg_isInit),
      out = .Call(ns$C_rarg_get, "-o"),
      n = c(.Call(ns$C_rarg_getPos, "-n", 1L), .Call(ns$C_rarg_getPos, "--n", 1L),
            .Call(ns$C_rarg_getPos, "-n", 2L), .Call(ns$C_rarg_getPos, "-n", 3L)),
      files = c(.Call(ns$C_rarg_getPos, "files", 1L), .Call(ns$C_rarg_getPos, "files", 2L)),
      verbose = .Call(ns$C_rarg_present, "--verbose"),
      ratio = .Call(ns$C_rarg_present, "--ratio")
    ))
    c(answers, list(guard = lines))
  }

  # Values that rows refer to by name, made here rather than shipped.
  env <- new.env(parent = globalenv())
  env$big <- strrep("x", 2^20)
  env$many <- as.character(seq_len(1e5))
  # latin1("2d e9") is "-\xe9" marked as Latin-1.
  env$latin1 <- function(hex) {
    text <- rawToChar(as.raw(strtoi(strsplit(hex, " ")[[1]], 16L)))
    Encoding(text) <- "latin1"
    text
  }
  env$bytes <- function(text) if (is.null(text)) NULL else lapply(text, charToRaw)
  env$C <- list(parse = ns$C_rarg_parse, isInit = ns$C_rarg_isInit, get = ns$C_rarg_get,
                getPos = ns$C_rarg_getPos, present = ns$C_rarg_present)
  # The R functions' native shortcuts, which tolvexUtils holds: each called
  # straight through its dispatcher, past any check in R.
  utils_ns <- asNamespace("tolvexUtils")
  shortcuts <- c("texts", "get", "values", "count", "flag", "at")
  env$A <- lapply(stats::setNames(paste0("ask_", shortcuts), shortcuts), function(routine) {
    function(...) .Call(utils_ns[[paste0("C_call", ...length())]], routine, ...)
  })
  # The lines an expression writes on the error stream.
  env$stderr_of <- function(expr) utils::capture.output(invisible(expr), type = "message")
  # Every value of a name, asked through the routine itself.
  env$values_of <- function(name) {
    values <- character()
    repeat {
      value <- .Call(ns$C_rarg_getPos, name, length(values) + 1L)
      if (is.na(value)) return(values)
      values <- c(values, value)
    }
  }

  run <- function(row) {
    warnings <- character()
    error <- NA_character_
    error_class <- character()
    value <- NULL
    err <- utils::capture.output(type = "message", out <- utils::capture.output(
      withCallingHandlers(
        value <- tryCatch(eval(row$call, env), error = function(e) {
          error <<- conditionMessage(e)
          error_class <<- class(e)
          NULL
        }),
        warning = function(w) {
          warnings <<- c(warnings, conditionMessage(w))
          invokeRestart("muffleWarning")
        }
      )
    ))
    got <- list(error = error, error_class = error_class, warnings = warnings, out = out,
                err = err)
    if (!is.null(row$check)) {
      env$result <- value
      got$checked <- eval(row$check, env)
    }
    got
  }

  # A failed parse leaves the module as if it had never parsed.
  drop <- function() {
    utils::capture.output(type = "message", .Call(ns$C_rarg_parse, 1L, "--bogus", "", "", ""))
    if (.Call(ns$C_rarg_isInit)) stop("the parse could not be dropped")
  }

  unparsed <- vapply(rows, function(row) isTRUE(row$unparsed), NA)
  results <- vector("list", length(rows))
  for (i in seq_along(rows)) {
    cat(rows[[i]]$label, file = progress)
    ready <- isTRUE(.Call(ns$C_rarg_isInit))
    if (unparsed[[i]] && ready) drop()
    if (!unparsed[[i]] && !ready) establish()
    before <- snapshot()
    results[[i]] <- run(rows[[i]])
    results[[i]]$before <- before
    results[[i]]$after <- snapshot()
    # An accepted parse replaced the reference; the next row needs it back.
    if (!unparsed[[i]] && !identical(results[[i]]$after, before)) establish()
  }
  cat("", file = progress)
  results
}

run_hostile <- function(rows, reference) {
  progress <- tempfile("hostile-progress")
  on.exit(unlink(progress))
  if (identical(Sys.getenv("TOLVEXARG_TESTS_IN_PROCESS"), "true"))
    return(hostile_child(rows, progress, reference))
  skip_if_not_installed("callr")
  tryCatch(
    callr::r(hostile_child, args = list(rows, progress, reference), libpath = .libPaths()),
    error = function(e) {
      at <- if (file.exists(progress)) readLines(progress, warn = FALSE) else character()
      stop(sprintf("the child R process failed during row '%s': %s",
                   paste(at, collapse = ""), conditionMessage(e)), call. = FALSE)
    }
  )
}

# One row: a label, the call, and what it must give (see the test file).
row <- function(label, call, ..., check = NULL) {
  list(label = label, call = call, check = check, ...)
}

# f(..., arg = value) as a call with the value inlined, whatever it is.
call_with <- function(fn, args, arg, value) {
  args[arg] <- list(value)
  as.call(c(list(fn), args))
}

# Judges each row's result. A row with `error` must be refused with a
# message containing that text (and of class `class`, when the row gives
# one), print nothing, warn nothing unless the row gives `warning`, and leave
# the parse as it was. Any other row is a documented result: `checked` (what
# its check gives), `warning` (a pattern every warning matches; none
# otherwise), `err` (the error stream's lines; none otherwise) and `state`:
# "kept" (the parse answers as before), "dropped" (no parse is left) or
# "replaced" (the row parsed a command line of its own).
expect_hostile <- function(rows, results) {
  for (i in seq_along(rows)) {
    row <- rows[[i]]
    got <- results[[i]]
    label <- row$label
    if (!is.null(row$error)) {
      expect_match(got$error, row$error, fixed = TRUE, label = label)
      if (!is.null(row$class))
        expect_true(row$class %in% got$error_class, label = paste(label, "is of class", row$class))
      if (is.null(row$warning))
        expect_identical(got$warnings, character(), label = label)
      else
        for (warning in got$warnings) expect_match(warning, row$warning, label = label)
      expect_identical(c(got$out, got$err), character(), label = label)
      expect_identical(got$after, got$before, label = label)
      next
    }
    if (is.null(row$raises))
      expect_identical(got$error, NA_character_, label = label)
    else
      expect_match(got$error, row$raises, fixed = TRUE, label = label)
    if (!is.null(row$check) || !is.null(row$checked))
      expect_identical(got$checked, row$checked, label = label)
    if (is.null(row$warning)) {
      expect_identical(got$warnings, character(), label = label)
    } else {
      expect_true(length(got$warnings) > 0, label = paste(label, "warns"))
      for (warning in got$warnings) expect_match(warning, row$warning, label = label)
    }
    expect_identical(got$err, if (is.null(row$err)) character() else row$err, label = label)
    expect_identical(got$out, character(), label = label)
    state <- if (is.null(row$state)) "kept" else row$state
    switch(state,
      kept = expect_identical(got$after, got$before, label = label),
      dropped = expect_false(got$after$ready, label = label),
      replaced = NULL,
      stop("unknown state ", state)
    )
  }
}

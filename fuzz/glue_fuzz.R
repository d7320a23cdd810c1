# Fuzz target for the layer between R and the parser: random R objects
# through every .Call routine of tolvexArg and tolvexUtils, and random
# calls nested inside running ones. R code runs in the middle of a native
# call from a warning handler (a coercion that warns), from an event loop
# (a tcltk timer, when R has tcltk) and from an option that turns the
# warning into an error, so the routines meet re-entry and unwinding as
# well as odd objects. Meant to run against a sanitized build (make
# sanitize): the sanitizers judge memory; this script judges answers.
#
# Every call must either raise an R error or answer with a value of the
# documented shape, and once the calls are over the module must still parse
# and answer correctly.
#
# Usage: Rscript fuzz/glue_fuzz.R [iterations] [seed]
args <- commandArgs(trailingOnly = TRUE)
iterations <- if (length(args) >= 1) as.integer(args[[1]]) else 20000L
seed <- if (length(args) >= 2) as.integer(args[[2]]) else 1L
set.seed(seed)

suppressPackageStartupMessages(library(tolvexArg))
arg_ns <- asNamespace("tolvexArg")
utils_ns <- asNamespace("tolvexUtils")
routines <- list(
  parse = arg_ns$C_rarg_parse, isInit = arg_ns$C_rarg_isInit, get = arg_ns$C_rarg_get,
  getPos = arg_ns$C_rarg_getPos, present = arg_ns$C_rarg_present,
  usage_line = utils_ns$C_usage_line, declared_entries = utils_ns$C_declared_entries
)
# Every other routine of tolvexUtils' own, by its registered arity: their
# answers are not judged here, only that they raise an R error or answer,
# with memory left sound.
registered <- function(pkg) getDLLRegisteredRoutines(getLoadedDLLs()[[pkg]])$.Call
others <- Filter(function(r) !r$name %in% c("usage_line", "declared_entries"),
                 registered("tolvexUtils"))
for (r in others) routines[[r$name]] <- r
arity <- vapply(others, function(r) r$numParameters, 1L)
names(arity) <- vapply(others, function(r) r$name, "")
has_timer <- capabilities("tcltk") &&
  suppressWarnings(requireNamespace("tcltk", quietly = TRUE))

violated <- function(what, detail) {
  sink(type = "message")
  sink()
  message("invariant violated: ", what, ": ", detail)
  quit(save = "no", status = 1)
}

# ---- Random objects -----------------------------------------------------------

pick <- function(x) x[[sample.int(length(x), 1L)]]
latin1 <- function(text) {
  Encoding(text) <- "latin1"
  text
}
words <- c("-v", "--out", "-o", "x.csv", "--", "-", "in", "rest", "-n", "--help", "-h",
           "-3", "--out=y", "-vo", "NA", "", "\u00e9", "-\u00e9", "\u65e5\u672c",
           latin1("-\xe9"), rawToChar(as.raw(c(0x2d, 0x80))), strrep("x", 300))
entries <- c("-v", "--out|-o:1", "in", "rest:*", "-n:+", "--pair:2", "files:+", "-h",
             "--x:q", "a||b", "-ab", ":1", "--", "-\u00e9:1", "--n:2147483647", "in|--in")

random_text <- function() {
  switch(sample.int(4L, 1L),
         pick(words),
         paste(sample(words, sample.int(3L, 1L)), collapse = ""),
         paste(sample(entries, sample.int(4L, 1L), replace = TRUE), collapse = pick(c(" ", "\t", "  "))),
         intToUtf8(sample(c(32:126, 233, 0x65e5), sample.int(12L, 1L), replace = TRUE)))
}

random_texts <- function(n = sample(0:8, 1L)) {
  x <- vapply(seq_len(n), function(i) random_text(), "")
  if (n && runif(1) < 0.1) x[sample.int(n, 1L)] <- NA
  x
}

random_spec <- function() {
  if (runif(1) < 0.8) paste(sample(entries, sample(0:4, 1L)), collapse = " ") else random_text()
}

random_object <- function(depth = 0L) {
  switch(sample.int(16L, 1L),
         NULL, NA, NA_integer_, NaN, Inf, -1L, 0L,
         sample(c(1L, 2L, 3L, 8L, .Machine$integer.max), 1L),
         runif(1) * 10, "abc", as.character(sample(0:9, 1L)),
         random_texts(),
         as.character(seq_len(sample(0:50, 1L))),  # ALTREP: strings made on demand
         if (depth < 2) list(random_object(depth + 1L)) else list(),
         pick(list(factor("z"), as.raw(1), 2 + 1i, identity, quote(x), c(2, 3), character(0),
                   structure("-v", class = "tagged"), environment(), 1e10)),
         tagged(if (depth < 2) random_object(depth + 1L) else "-v"))
}

tagged <- function(x) if (is.atomic(x) && length(x)) structure(x, class = "tagged") else x

# Mostly plausible calls, so that the parse state is exercised, mixed with
# objects of every kind in every place.
plausible <- function() runif(1) < 0.6
random_plausible_or_not <- function() {
  if (plausible()) pick(list(random_spec(), pick(c(words, entries)), random_texts(), 1L)) else random_object()
}
random_call <- function() {
  routine <- pick(names(routines))
  if (routine %in% names(arity))
    return(c(list(routine), lapply(seq_len(arity[[routine]]), function(i) random_plausible_or_not())))
  switch(routine,
    parse = {
      args <- if (plausible()) random_texts() else random_object()
      count <- if (plausible() && is.character(args)) length(args) else random_object()
      list(routine, count, args,
           if (plausible()) random_spec() else random_object(),
           if (plausible()) random_spec() else random_object(),
           if (plausible()) pick(c("", "Usage: fuzz", strrep("u", 64))) else random_object())
    },
    isInit = list(routine),
    get = , present = list(routine, if (plausible()) pick(c(words, entries)) else random_object()),
    getPos = list(routine, if (plausible()) pick(c(words, entries)) else random_object(),
                  if (plausible()) sample(-1:4, 1L) else random_object()),
    usage_line = list(routine, if (plausible()) random_spec() else random_object(),
                      if (plausible()) random_spec() else random_object(),
                      if (plausible()) "fuzz" else random_object(),
                      if (plausible()) c("--out" = "FILE")[seq_len(sample(0:1, 1L))] else random_object()),
    declared_entries = list(routine, if (plausible()) random_spec() else random_object(),
                            if (plausible()) random_spec() else random_object()))
}

# ---- Calls and their answers ---------------------------------------------------------

check_answer <- function(routine, value) {
  ok <- switch(routine,
    parse = is.integer(value) && length(value) == 1L && value %in% 0:4,
    isInit = is.logical(value) && length(value) == 1L && !is.na(value),
    get = , getPos = is.null(value) || (is.character(value) && length(value) == 1L),
    present = is.null(value) || (is.logical(value) && length(value) == 1L && !is.na(value)),
    usage_line = is.character(value) && length(value) == 1L,
    declared_entries = is.list(value) && identical(names(value)[1:5],
      c("names", "operand", "required", "least", "unbounded")) &&
      length(unique(lengths(value))) == 1L,
    TRUE)
  if (!ok) violated(paste("the answer of", routine), paste(deparse(value), collapse = " "))
}

depth <- 0L
calls <- 0L
nested_calls <- 0L
refused_in_print <- 0L

run_call <- function(call) {
  calls <<- calls + 1L
  routine <- call[[1]]
  value <- tryCatch(
    withCallingHandlers(
      do.call(.Call, c(list(routines[[routine]]), call[-1])),
      warning = function(w) {
        # R code in the middle of the call: a nested call, or an error.
        if (depth < 3L && runif(1) < 0.5) nested()
        if (runif(1) < 0.1) stop("an error raised while the routine runs")
        invokeRestart("muffleWarning")
      }),
    error = function(e) e)
  if (!inherits(value, "error")) check_answer(routine, value)
  invisible(value)
}

nested <- function() {
  nested_calls <<- nested_calls + 1L
  depth <<- depth + 1L
  on.exit(depth <<- depth - 1L)
  run_call(random_call())
}

# ---- The run -----------------------------------------------------------------------

sink(nullfile())
sink(file(nullfile(), open = "w"), type = "message")
tryCatch({
  for (i in seq_len(iterations)) {
    if (has_timer && runif(1) < 0.02)
      tcltk::tcl("after", sample(0:2, 1L), function() if (depth < 3L) nested())
    if (runif(1) < 0.05) {
      # The coercion's warning becomes an error inside the routine.
      old <- options(warn = 2)
      run_call(random_call())
      options(old)
    } else {
      run_call(random_call())
    }
  }
  # Timers that start a parse, fired while help prints: the parse under way
  # must not lose the message it is printing.
  if (has_timer) {
    nested_parse <- function() {
      nested_calls <<- nested_calls + 1L
      answer <- run_call(list("parse", 2L, c("-v", random_text()), "", random_spec(), "Usage: nested"))
      # Refused: it met a help print under way.
      if (inherits(answer, "error")) refused_in_print <<- refused_in_print + 1L
    }
    help <- strrep("h", 64)
    lines <- character()
    sink(out <- textConnection("lines", "w", local = TRUE))
    for (i in 1:50) {
      tcltk::tcl("after", 1, nested_parse)
      for (j in 1:500) .Call(routines$parse, 1L, "--help", "", "", help)
    }
    sink()
    close(out)
    if (!identical(unique(lines), help))
      violated("the help printed while timers parsed", paste(setdiff(lines, help)[1:3], collapse = " | "))
  }
  # An R error in the middle of the argument copy: an ALTREP vector whose
  # strings R cannot make under a lowered memory limit.
  numbers <- as.character(seq_len(2e7))
  used <- sum(gc()[, 2])
  mem.maxVSize(used + 60)
  for (i in 1:3) {
    refused <- tryCatch({ .Call(routines$parse, length(numbers), numbers, "", "rest:*", ""); FALSE },
                        error = function(e) TRUE)
    if (!refused) violated("a copy beyond the memory limit", "the parse was not refused")
  }
  mem.maxVSize(Inf)
  rm(numbers)
}, error = function(e) violated("the run itself", conditionMessage(e)))
sink(type = "message")
sink()

# Whatever happened, the module must still parse and answer.
status <- .Call(routines$parse, 4L, c("-v", "--out", "o.csv", "in.csv"), "--out|-o:1 in", "-v", "")
if (!identical(status, 0L)) violated("a parse after the run", paste("status", status))
answers <- list(.Call(routines$isInit), .Call(routines$get, "-o"), .Call(routines$present, "-v"),
                .Call(routines$getPos, "in", 1L))
if (!identical(answers, list(TRUE, "o.csv", TRUE, "in.csv")))
  violated("the answers after the run", paste(deparse(answers), collapse = " "))
cat(sprintf("glue fuzz: %d calls, %d of them nested (%d refused during a help print), seed %d, timers %s\n",
            calls, nested_calls, refused_in_print, seed, if (has_timer) "on" else "off (no tcltk)"))

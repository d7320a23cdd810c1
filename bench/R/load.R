# Load and first parse: each package timed in fresh R processes, from
# library() to the answers, next to the load of a package with nothing in
# it, which is the least any package costs to load.

make_empty_package <- function() {
  src <- file.path(work_dir, "benchEmpty")
  lib <- file.path(work_dir, "empty-lib")
  unlink(c(src, lib), recursive = TRUE)
  dir.create(src)
  dir.create(lib)
  writeLines(c("Package: benchEmpty", "Version: 0.0.1", "Title: Nothing",
               "Description: Nothing at all; its load is the floor.",
               "License: MIT", "Author: bench", "Maintainer: bench <bench@invalid.invalid>"),
             file.path(src, "DESCRIPTION"))
  writeLines(character(), file.path(src, "NAMESPACE"))
  status <- system2(file.path(R.home("bin"), "R"),
                    c("CMD", "INSTALL", "--no-test-load", "-l", shQuote(lib), shQuote(src)),
                    stdout = FALSE, stderr = FALSE)
  if (status != 0) stop("could not build the empty package", call. = FALSE)
  lib
}

section_load <- function(reps = by_mode(12, 5), slow_reps = by_mode(3, 1)) {
  say("load and first parse: building the empty package")
  lib <- make_empty_package()
  # The JIT is off in these children: it would compile the harness's own
  # closures from parsers.R inside the timed span, and the first compilation
  # in a process costs tens of milliseconds (the compiler's code is loaded
  # then), charged to whichever package happened to need it. The packages'
  # own code is byte-compiled when installed, so it runs the same either way.
  env <- c(paste0("R_LIBS=", paste(c(lib, Sys.getenv("R_LIBS")), collapse = .Platform$path.sep)),
           "R_ENABLE_JIT=0", paste0("BENCH_DIR=", bench_dir))
  forms <- c("benchEmpty", names(parsers), "tolvexArg::")
  keys <- c(outer(c(forms, "steps"), names(starts), paste))
  times <- stats::setNames(vector("list", length(keys)), keys)
  steps <- list()
  broken <- character()
  for (rep in seq_len(reps)) {
    if (rep %% 4 == 1) say(sprintf("load and first parse: round %d of %d", rep, reps))
    # Python's start dwarfs everything else argparse does; fewer runs of it.
    todo <- if (rep <= slow_reps) keys else grep("^argparse ", keys, value = TRUE, invert = TRUE)
    for (key in sample(todo)) {
      form <- sub(" [a-z]+$", "", key)
      start <- starts[[sub("^.* ", "", key)]]
      if (form == "steps") {
        got <- read_pairs(run_child(c(start, file.path(child_dir, "load-steps.R"), bench_dir), env))
        if (got[["correct"]] != 1) stop("tolvexArg answered wrongly", call. = FALSE)
        steps[[key]] <- rbind(steps[[key]], got[names(got) != "correct"])
        next
      }
      # A script that cannot start with base alone (docopt calls utils'
      # head()) has no base-only row; under the default start it must work.
      if (key %in% broken) next
      got <- tryCatch(
        read_pairs(run_child(c(start, file.path(child_dir, "load.R"), form, bench_dir), env)),
        error = function(e) if (length(start)) NULL else stop(e))
      if (is.null(got)) {
        broken <- c(broken, key)
        next
      }
      if (got[["correct"]] != 1) stop(form, " answered wrongly", call. = FALSE)
      times[[key]] <- c(times[[key]], got[["seconds"]])
    }
  }
  times <- times[lengths(times) > 0]
  list(times = times, medians = vapply(times, stats::median, numeric(1)),
       steps = lapply(steps, function(s) apply(s, 2, stats::median)))
}

# Instruction counts under valgrind, which a busy machine does not change:
# the same start-up rows as the timings, and the per-call cycles with the
# number of calls from R into the packages' native code. Runs in parallel,
# since counts do not depend on what else runs.

valgrind_jobs <- function() max(1L, min(6L, parallel::detectCores() - 1L))

# Instructions of a whole command, its child processes included (Rscript
# starts R, and argparse starts Python). argparse first looks for Python
# with `which` dozens of times; under valgrind each probe costs a second
# of start-up, so those probes run uncounted.
count_command <- function(cmd, dir) {
  dir.create(dir, recursive = TRUE, showWarnings = FALSE)
  on.exit(unlink(dir, recursive = TRUE))
  status <- system2("valgrind", c("--tool=cachegrind", "--cache-sim=no", "--trace-children=yes",
                                  "--trace-children-skip-by-arg=*which*",
                                  paste0("--log-file=", file.path(dir, "log.%p")),
                                  paste0("--cachegrind-out-file=", file.path(dir, "cg.%p")),
                                  shQuote(cmd)), stdout = FALSE, stderr = FALSE)
  if (status != 0) return(NA_real_)
  total <- 0
  for (f in list.files(dir, pattern = "^cg[.]", full.names = TRUE)) {
    line <- grep("^summary:", readLines(f), value = TRUE)
    if (length(line)) total <- total + as.numeric(sub("^summary: *([0-9]+).*", "\\1", line[1]))
  }
  total
}

# Loads alone, each `Rscript -e EXPR` beside `Rscript -e "NULL"`: what a
# namespace costs before any parse, down to one with nothing in it.
load_probes <- c(nothing = "NULL", "empty package" = "library(benchEmpty)",
                 "tolvexUtils namespace" = "loadNamespace('tolvexUtils')",
                 "library(tolvexArg)" = "library(tolvexArg)", "library(getopt)" = "library(getopt)")

section_instructions <- function(reps = by_mode(2, 1)) {
  say("instructions: whole processes under cachegrind")
  empty_lib <- file.path(work_dir, "empty-lib")
  if (!dir.exists(file.path(empty_lib, "benchEmpty"))) empty_lib <- make_empty_package()
  jobs <- list()
  for (start in names(starts)) {
    for (name in whole_scripts) {
      # Python under valgrind takes minutes; one count of argparse is plenty.
      for (rep in seq_len(if (name == "argparse") 1 else reps))
        jobs[[length(jobs) + 1]] <- list(name = name, start = start, rep = rep,
                                         cmd = script_command(name, start))
    }
    for (probe in names(load_probes)) for (rep in seq_len(reps))
      jobs[[length(jobs) + 1]] <- list(
        name = paste0("load:", probe), start = start, rep = rep,
        cmd = c("env", paste0("R_LIBS=", paste(c(empty_lib, Sys.getenv("R_LIBS")),
                                               collapse = .Platform$path.sep)),
                rscript, starts[[start]], "-e", load_probes[[probe]]))
  }
  dir <- file.path(work_dir, "cachegrind")
  unlink(dir, recursive = TRUE)
  got <- parallel::mclapply(seq_along(jobs), function(i) {
    count_command(jobs[[i]]$cmd, file.path(dir, i))
  }, mc.cores = valgrind_jobs(), mc.preschedule = FALSE)
  keys <- vapply(jobs, function(j) paste(j$name, j$start), character(1))
  counts <- split(unlist(got), keys)
  whole <- vapply(counts, function(x) stats::median(x, na.rm = TRUE), numeric(1))

  say("instructions: per-call cycles under callgrind")
  cycles <- section_cycle_counts()
  list(whole = whole, spread = vapply(counts, function(x) diff(range(x)), numeric(1)),
       cycles = cycles)
}

# ---- Per-call cycles ------------------------------------------------------------

cycle_count_forms <- c("tolvexArg-try", "tolvexArg-init", "tolvexArg-init-readme",
                       "tolvexArg-parse", "tolvexArg-commands", "getopt", "getopt-help")

section_cycle_counts <- function(n = by_mode(400, 150)) {
  dir <- file.path(work_dir, "callgrind")
  unlink(dir, recursive = TRUE)
  dir.create(dir, recursive = TRUE)
  # Counted between a process running n cycles and one running 2n, so that
  # what the first cycles of a process pay once (its heap growing, a first
  # call of each function) is not charged to every cycle.
  jobs <- expand.grid(form = cycle_count_forms, cycles = c(1, 2) * n, stringsAsFactors = FALSE)
  # getopt's cycles are ten times dearer; fewer of them give as firm a count.
  getopt <- startsWith(jobs$form, "getopt")
  jobs$cycles[getopt] <- jobs$cycles[getopt] / n * max(20, n %/% 8)
  r <- file.path(R.home("bin"), "R")
  got <- parallel::mclapply(seq_len(nrow(jobs)), function(i) {
    out <- file.path(dir, sprintf("%s-%d.out", jobs$form[i], jobs$cycles[i]))
    text <- suppressWarnings(system2(r, c("-d", shQuote(paste0(
      "valgrind --tool=callgrind --callgrind-out-file=", out)),
      "--vanilla", "--no-echo", "-f", file.path(child_dir, "cycle-counts.R"),
      "--args", jobs$form[i], jobs$cycles[i]), stdout = TRUE, stderr = FALSE,
      env = c("R_DEFAULT_PACKAGES=base", paste0("BENCH_DIR=", bench_dir))))
    if (!file.exists(out)) return(NULL)
    routines <- unlist(lapply(grep("^routine ", text, value = TRUE), function(l)
      strsplit(trimws(l), " +")[[1]][-(1:2)]))
    calls <- callgrind_native_calls(out)
    base <- routine_name(names(calls))
    base <- sub("^.*::", "", base)
    registered <- base %in% c(routines, sub("^C_", "", routines))
    list(total = callgrind_total(out), registered = sum(calls[registered]),
         other = sum(calls[!registered]), by_routine = calls[registered])
  }, mc.cores = valgrind_jobs(), mc.preschedule = FALSE)
  per <- lapply(stats::setNames(cycle_count_forms, cycle_count_forms), function(form) {
    i <- which(jobs$form == form)
    i0 <- i[which.min(jobs$cycles[i])]
    i1 <- i[which.max(jobs$cycles[i])]
    a <- got[[i0]]
    b <- got[[i1]]
    if (is.null(a) || is.null(b))
      return(list(instructions = NA_real_, native = NA_real_, other = NA_real_, routines = ""))
    k <- jobs$cycles[i1] - jobs$cycles[i0]
    by <- b$by_routine
    by[names(a$by_routine)] <- by[names(a$by_routine)] - a$by_routine
    by <- by[by > 0] / k
    list(instructions = (b$total - a$total) / k, native = (b$registered - a$registered) / k,
         other = (b$other - a$other) / k,
         routines = paste(sprintf("%s %g", routine_name(names(by)), by), collapse = ", "))
  })
  per
}

# A callee as callgrind names it, without its arguments or the anonymous
# namespace the dispatchers live in: "(anonymous namespace)::call1(SEXPREC*)"
# is "call1".
routine_name <- function(callee) {
  sub("\\(.*$", "", sub("^\\(anonymous namespace\\)::", "", callee))
}

callgrind_total <- function(file) {
  line <- grep("^(summary|totals):", readLines(file), value = TRUE)
  as.numeric(sub("^[a-z]+: *([0-9]+).*", "\\1", line[1]))
}

# Calls made from R's own library into the packages' libraries, by callee:
# the .Call routines, and callbacks R runs there (unwind-protect bodies,
# finalizers). Reads callgrind's name compression: "(id) name" the first
# time, "(id)" after.
callgrind_native_calls <- function(file, into = "tolvex(Utils|Arg)\\.so$") {
  lines <- readLines(file)
  lines <- lines[grepl("^(ob|cob|fn|cfn|calls)=", lines)]
  objects <- character()
  functions <- character()
  resolve <- function(value, table) {
    id <- sub("^\\(([0-9]+)\\).*", "\\1", value)
    name <- sub("^\\([0-9]+\\) ?", "", value)
    if (nzchar(name)) table[[id]] <- name else name <- table[[id]]
    list(name = name, table = table)
  }
  current <- ""
  callee_object <- NULL
  callee <- ""
  counts <- numeric()
  for (line in lines) {
    key <- sub("=.*", "", line)
    value <- sub("^[a-z]+=", "", line)
    if (key %in% c("ob", "cob")) {
      r <- resolve(value, objects)
      objects <- r$table
      if (key == "ob") {
        current <- r$name
        callee_object <- NULL
      } else callee_object <- r$name
    } else if (key %in% c("fn", "cfn")) {
      r <- resolve(value, functions)
      functions <- r$table
      if (key == "cfn") callee <- r$name else callee_object <- NULL
    } else {
      target <- if (is.null(callee_object)) current else callee_object
      if (grepl("libR\\.so$", current) && grepl(into, target)) {
        n <- as.numeric(sub(" .*", "", value))
        counts[callee] <- (if (is.na(counts[callee])) 0 else counts[callee]) + n
      }
      callee_object <- NULL
    }
  }
  counts
}

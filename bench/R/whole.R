# Whole-process start of each script, under R's default start and under
# `--default-packages=base`, timed side by side by hyperfine. The rounds run
# the commands in a new random order each time so that a drift of the
# machine's speed spreads over all of them instead of favouring one.

# Each script is bench/scripts/<name>.R; the README's tool and getopt's
# version of it take that tool's command line, the others the plain one.
whole_scripts <- c("floor", names(parsers), "tolvexArg-colons")
readme_scripts <- c("tolvexArg-parse", "getopt-help")
starts <- list(default = character(), base = "--default-packages=base")

script_args <- function(name) if (name %in% readme_scripts) readme_args else bench_args
script_expected <- function(name) {
  if (name %in% readme_scripts)
    "column=mpg method=fast level=0.9 file=data.csv verbose=TRUE"
  else "verbose=TRUE out=x.csv files=a.csv,b.csv"
}

# Rapp's apps start as its launcher starts them, `Rscript -e 'Rapp::run()'
# APP ARGS`.
script_command <- function(name, start) {
  file <- file.path(script_dir, paste0(name, ".R"))
  if (name == "Rapp") file <- c("-e", "Rapp::run()", file)
  c(rscript, starts[[start]], file, script_args(name))
}

# Runs a script once, outside the timing, to learn whether it works under
# that start and what it loads.
probe_script <- function(name, start) {
  ns_file <- tempfile(tmpdir = work_dir)
  err_file <- tempfile(tmpdir = work_dir)
  on.exit(unlink(c(ns_file, err_file)))
  cmd <- script_command(name, start)
  out <- suppressWarnings(system2(cmd[1], shQuote(cmd[-1]), stdout = TRUE, stderr = err_file,
    env = c(paste0("R_PROFILE_USER=", file.path(child_dir, "record-namespaces.R")),
            paste0("BENCH_NAMESPACES_FILE=", ns_file))))
  status <- attr(out, "status")
  if (is.null(status)) status <- 0L
  err <- readLines(err_file)
  recorded <- if (file.exists(ns_file)) readLines(ns_file) else character()
  field <- function(key) {
    line <- grep(paste0("^", key, ":"), recorded, value = TRUE)
    if (!length(line)) return(character())
    strsplit(trimws(sub("^[^:]+:", "", line)), " +")[[1]]
  }
  works <- status == 0 && (name == "floor" || identical(out, script_expected(name)))
  list(works = works, status = status,
       error = if (works) "" else paste(grep("Error|error", err, value = TRUE)[1]),
       messages = err, namespaces = field("namespaces"), attached = field("attached"))
}

run_hyperfine <- function(commands, runs, warmup, log) {
  if (!length(commands)) return(list())
  json <- tempfile(tmpdir = work_dir, fileext = ".json")
  on.exit(unlink(json))
  args <- c("-N", "--style", "basic", "--warmup", warmup, "--runs", runs,
            "--export-json", json)
  for (name in names(commands))
    args <- c(args, "-n", shQuote(name), shQuote(paste(shQuote(commands[[name]]), collapse = " ")))
  status <- system2("hyperfine", args, stdout = log, stderr = log)
  if (status != 0) stop("hyperfine failed; see ", log, call. = FALSE)
  results <- jsonlite::fromJSON(json, simplifyVector = FALSE)$results
  stats::setNames(lapply(results, function(r) unlist(r$times)), names(commands))
}

# A 95% bootstrap interval for the ratio of two medians, so that a ratio
# read against a large difference comes with the noise it carries.
ratio_interval <- function(x, y, draws = 2000) {
  r <- replicate(draws, stats::median(sample(x, replace = TRUE)) /
                          stats::median(sample(y, replace = TRUE)))
  stats::quantile(r, c(0.025, 0.975), names = FALSE)
}

# The same for runs taken in pairs: the interval of the median paired
# difference, expressed against the floor's median. Pairing cancels the
# machine's drift, which otherwise swamps a few percent.
paired_interval <- function(x, floor, draws = 2000) {
  d <- x - floor
  m <- replicate(draws, stats::median(sample(d, replace = TRUE)))
  1 + stats::quantile(m, c(0.025, 0.975), names = FALSE) / stats::median(floor)
}

section_whole <- function(rounds = by_mode(8, 3), runs = by_mode(3, 2), key_runs = by_mode(6, 4),
                          slow_rounds = by_mode(3, 1)) {
  say("whole process: probing scripts")
  probes <- list()
  for (start in names(starts)) for (name in whole_scripts)
    probes[[paste(name, start)]] <- probe_script(name, start)

  broken_default <- names(Filter(function(p) !p$works, probes[paste(whole_scripts, "default")]))
  if (length(broken_default))
    stop("scripts fail under R's default start: ", paste(broken_default, collapse = ", "),
         call. = FALSE)

  timed <- names(Filter(function(p) p$works, probes))
  commands <- lapply(stats::setNames(timed, timed), function(key) {
    name_start <- strsplit(key, " ")[[1]]
    script_command(name_start[1], name_start[2])
  })
  # The targets hinge on a few percent between the README's tool and the floor, so
  # those get more runs, and each hyperfine call runs each of them once:
  # the i-th runs of the floor and of tolvexArg are then seconds apart and
  # can be compared in pairs. argparse starts Python on every run, and a few
  # runs are plenty for a ratio that large.
  key <- intersect(c("floor default", "tolvexArg-parse default", "floor base",
                     "tolvexArg-parse base"), timed)
  slow <- grep("^argparse ", timed, value = TRUE)
  rest <- setdiff(timed, c(key, slow))
  logs <- file.path(work_dir, "hyperfine")
  unlink(logs, recursive = TRUE)
  dir.create(logs)
  times <- stats::setNames(vector("list", length(timed)), timed)
  for (round in seq_len(rounds)) {
    say(sprintf("whole process: hyperfine round %d of %d", round, rounds))
    # After the first round the files are in the page cache and the
    # libraries mapped once already; more warm-up would buy nothing.
    warmup <- if (round == 1) 1 else 0
    log <- file.path(logs, sprintf("round%d-%s.log", round, c("key", "rest", "slow")))
    groups <- sample(1:2)
    got <- list()
    for (g in groups) {
      if (g == 1) {
        for (pair in seq_len(key_runs)) {
          pair_got <- run_hyperfine(commands[sample(key)], 1, if (pair == 1) warmup else 0, log[1])
          for (k in names(pair_got)) got[[k]] <- c(got[[k]], pair_got[[k]])
        }
      } else {
        got <- c(got, run_hyperfine(commands[sample(rest)], runs, warmup, log[2]))
      }
    }
    if (round <= slow_rounds) got <- c(got, run_hyperfine(commands[slow], 1, warmup, log[3]))
    for (k in names(got)) times[[k]] <- c(times[[k]], got[[k]])
  }
  medians <- vapply(times, stats::median, numeric(1))
  list(probes = probes, times = times, medians = medians)
}

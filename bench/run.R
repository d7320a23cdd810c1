# Runs every benchmark section in one go and writes bench/RESULTS.md and
# bench/scaling.png. Every comparison is a ratio of figures taken in this
# same run, so results from different machines or days are never mixed.
# Usage (from the repository root, packages installed): Rscript bench/run.R
# `Rscript bench/run.R --report` rewrites the report from the figures the
# last run kept in bench/work/results.rds, without measuring again;
# `--resume` measures only the sections the last run did not finish.
# BENCH_QUICK=1 runs fewer rounds (a few minutes in all).

suppressPackageStartupMessages({
  library(bench)
  library(jsonlite)
})
for (f in c("common.R", "parsers.R", "whole.R", "load.R", "queries.R", "scaling.R", "memory.R",
            "instructions.R"))
  source(file.path("bench", "R", f))
set.seed(20240611)
began <- Sys.time()
kept_sections <- character()
# Other work on the machine shows up as noise in every timing; the report
# says how busy the machine was.
loadavg <- function() strsplit(readLines("/proc/loadavg"), " ")[[1]][1]
load_before <- loadavg()
packages <- unique(c(vapply(parsers, `[[`, character(1), "package"), "tolvexUtils", "bench"))
versions <- vapply(packages, function(p) format(packageVersion(p)), character(1))

if ("--report" %in% commandArgs(trailingOnly = TRUE)) {
  kept <- readRDS(file.path(work_dir, "results.rds"))
  list2env(kept, environment())
} else {
  # Each section's figures are kept as it ends; `--resume` takes those of
  # the last run instead of measuring them again, for a run that stopped.
  resume <- "--resume" %in% commandArgs(trailingOnly = TRUE)
  kept_sections <- character()
  section <- function(name, measure) {
    file <- file.path(work_dir, paste0("section-", name, ".rds"))
    if (resume && file.exists(file)) {
      kept_sections <<- c(kept_sections, name)
      return(readRDS(file))
    }
    unlink(file)
    figures <- measure()
    saveRDS(figures, file)
    figures
  }
  whole <- section("whole", section_whole)
  load <- section("load", section_load)
  queries <- section("queries", section_queries)
  scaling <- section("scaling", section_scaling)
  memory <- section("memory", function() section_memory(total = by_mode(1e6, 2e5)))
  # Last: valgrind runs several processes at once, which would disturb the
  # timings above but leaves instruction counts alone.
  instructions <- section("instructions", section_instructions)
  finished <- Sys.time()
  load_after <- loadavg()
  # Kept so that the report can be examined or redrawn without rerunning.
  saveRDS(list(whole = whole, load = load, queries = queries, scaling = scaling,
               memory = memory, instructions = instructions, began = began,
               finished = finished, load_before = load_before, load_after = load_after,
               quick = quick, kept_sections = kept_sections), file.path(work_dir, "results.rds"))
}
plot_file <- file.path(bench_dir, "scaling.png")
plot_scaling(scaling, plot_file)

# ---- Figures ------------------------------------------------------------------

peers <- c("getopt", "getopt-help", "Rapp", "argparser", "optparse", "argparse", "docopt")
tolvex_scripts <- c("tolvexArg-try", "tolvexArg-init", "tolvexArg-parse")
script_forms <- c(tolvex_scripts, peers)
form_labels <- c(
  "tolvexArg-try" = "tolvexArg, arg_try()",
  "tolvexArg-init" = "tolvexArg, arg_init()",
  "tolvexArg-parse" = "tolvexArg, arg_parse() of the README's tool",
  "tolvexArg-init-readme" = "tolvexArg, arg_init() of the README's tool (two-text form)",
  "tolvexArg-commands" = "tolvexArg, arg_parse() of a tool with two commands",
  "tolvexArg-colons" = "tolvexArg without library() (tolvexArg:: calls)",
  getopt = "getopt", "getopt-help" = "getopt with help texts, defaults, choice and range checks (the README's tool)",
  Rapp = "Rapp", argparser = "argparser", optparse = "optparse", argparse = "argparse",
  docopt = "docopt", floor = "floor (reads commandArgs() only)")

wm <- whole$medians
whole_of <- function(name, start = "default") {
  key <- paste(name, start)
  if (key %in% names(wm)) wm[[key]] else NA_real_
}
readme_interval <- paired_interval(whole$times[["tolvexArg-parse default"]],
                                   whole$times[["floor default"]])
# The target is stated on medians, but when the interval of their ratio
# straddles the limit this run could not tell either way, and says so
# rather than report the side the noise fell on.
ranged_verdict <- function(interval, limit, median_ratio) {
  if (interval[2] <= limit) "PASS" else if (interval[1] > limit) "FAIL" else
    sprintf("UNRESOLVED (median: %s)", verdict(median_ratio <= limit))
}
whole_verdict <- ranged_verdict(readme_interval, 1.04,
                                whole_of("tolvexArg-parse") / whole_of("floor"))

# Load + first parse + five answers in instructions: the whole process
# less the floor script's, under the same start.
iw <- instructions$whole
above_floor <- function(name, start) {
  key <- paste(name, start)
  if (!key %in% names(iw)) return(NA_real_)
  iw[[key]] - iw[[paste("floor", start)]]
}
ir_ratio <- function(name, to, start) above_floor(name, start) / above_floor(to, start)
both_starts <- function(name, to) c(default = ir_ratio(name, to, "default"),
                                    base = ir_ratio(name, to, "base"))
fmt_both <- function(r) sprintf("%s default, %s base-only", fmt_ratio(r[["default"]]),
                                fmt_ratio(r[["base"]]))

lm_ <- load$medians
load_of <- function(name, start = "default") {
  key <- paste(name, start)
  if (key %in% names(lm_)) lm_[[key]] else NA_real_
}
steps <- load$steps[["steps default"]]
steps_total <- sum(steps)

qr <- queries$rows
qm <- vapply(qr, `[[`, numeric(1), "median")
qa <- vapply(qr, `[[`, numeric(1), "mem")
q_interval <- function(a, b) ratio_interval(qr[[a]]$times, qr[[b]]$times)
ic <- instructions$cycles
ic_of <- function(form, field = "instructions") {
  if (is.null(ic[[form]])) NA_real_ else ic[[form]][[field]]
}
cycle_ratio_row <- function(a, b, limit) {
  r <- qm[[a]] / qm[[b]]
  ci <- q_interval(a, b)
  list(measured = sprintf("%s vs %s: %s (95%% interval %.2f-%.2f); instructions %s",
                          fmt_time(qm[[a]]), fmt_time(qm[[b]]), fmt_ratio(r), ci[1], ci[2],
                          fmt_ratio(ic_of(a) / ic_of(b))),
       result = ranged_verdict(ci, limit, r))
}
readme_vs_plain <- cycle_ratio_row("tolvexArg-parse", "tolvexArg-try", 3)
readme_vs_two_text <- cycle_ratio_row("tolvexArg-parse", "tolvexArg-init-readme", 2)
commands_vs_plain <- cycle_ratio_row("tolvexArg-commands", "tolvexArg-try", 3)
getopt_ci <- q_interval("getopt", "tolvexArg-try")

sa <- scaling$args
growth <- sa$median[-1] / sa$median[-nrow(sa)]
so <- scaling$options
at100 <- match(100, so$k)
declared_growth <- c(
  parse = (so$declared[nrow(so)] / so$k[nrow(so)]) / (so$declared[at100] / 100),
  help = (so$help[nrow(so)] / so$k[nrow(so)]) / (so$help[at100] / 100))
query_growth <- c(first = so$query_first[nrow(so)] / so$query_first[1],
                  middle = so$query_middle[nrow(so)] / so$query_middle[1],
                  last = so$query_last[nrow(so)] / so$query_last[1])
se <- scaling$entries
entry_growth <- function(column) {
  last <- nrow(se)
  (se[[column]][last] / se$k[last]) / (se[[column]][1] / se$k[1])
}

rss_growth <- memory$after_total_rss - memory$after_1e3_rss
heap_growth <- memory$after_total_heap - memory$after_1e3_heap

probe_base <- whole$probes[["tolvexArg-parse base"]]
probe_floor_base <- whole$probes[["floor base"]]
added_ns <- setdiff(probe_base$namespaces, probe_floor_base$namespaces)
base_clean <- probe_base$works &&
  all(added_ns %in% c("tolvexUtils", "tolvexArg")) &&
  all(setdiff(probe_floor_base$namespaces, "base") %in% "compiler")
peer_default <- vapply(setdiff(peers, "getopt-help"), whole_of, numeric(1))
fastest_peer <- names(which.min(peer_default))

# The module's shape as the bench can see it: the routines tolvexArg
# registers, and every .Call in tolvexArg's R code naming a routine of
# tolvexArg's own library.
module <- local({
  ns <- asNamespace("tolvexArg")
  routines <- names(getDLLRegisteredRoutines("tolvexArg")$.Call)
  foreign <- character()
  walk <- function(e, where) {
    if (is.call(e)) {
      f <- e[[1]]
      if (is.symbol(f) && as.character(f) %in% c(".Call", ".External") && length(e) > 1) {
        target <- e[[2]]
        info <- if (is.symbol(target)) tryCatch(get(as.character(target), ns),
                                               error = function(err) NULL)
        dll <- if (inherits(info, "NativeSymbolInfo")) info$dll[["name"]] else
          if (is.character(target)) "by name" else "unknown"
        if (!identical(dll, "tolvexArg")) foreign <<- c(foreign, sprintf("%s (%s)", where, dll))
      }
      parts <- as.list(e)[-1]
      for (i in seq_along(parts))
        if (!identical(parts[[i]], quote(expr = ))) walk(parts[[i]], where)
    }
  }
  for (name in ls(ns, all.names = TRUE)) {
    f <- get(name, ns)
    if (is.function(f) && !is.primitive(f)) walk(body(f), name)
  }
  list(routines = routines, foreign = unique(foreign))
})

# ---- Targets ------------------------------------------------------------------

start_rows <- list(
  parse_help = both_starts("tolvexArg-parse", "getopt-help"),
  parse_rapp = both_starts("tolvexArg-parse", "Rapp"),
  parse_argparser = both_starts("tolvexArg-parse", "argparser"),
  parse_optparse = both_starts("tolvexArg-parse", "optparse"),
  try = both_starts("tolvexArg-try", "getopt"),
  init = both_starts("tolvexArg-init", "getopt")
)
ahead <- c(start_rows$parse_rapp, start_rows$parse_argparser, start_rows$parse_optparse)

targets <- data.frame(
  issue = c(rep("26", 9), rep("25", 5)),
  target = c(
    "arg_parse() script, load + first parse + five answers: at most 1.2x getopt with help texts and a choice check (instructions above the floor script)",
    "arg_parse() script ahead of Rapp, argparser and optparse in the same run (instructions above the floor script)",
    "arg_try() script: at most 1.15x getopt (instructions above the floor script)",
    "arg_init() script: at most 1.2x getopt (instructions above the floor script)",
    "whole process of the README's tool, default start: within 4% of the floor script",
    "plain cycle (parse + five queries): at most 12 us",
    "plain cycle at least 7x faster than getopt",
    "arg_parse() of the README's tool, called again in one process: at most 3x the plain cycle",
    "the module as specified: five routines registered by tolvexArg, no .Call into another package's library (seven slots and R CMD check: make test)",
    "arg_parse() of the README's tool: at most 2x the same declarations in the two-text form (arg_init())",
    "a tool with two commands (arg_parse()) parsed: at most 3x the two-text plain cycle",
    "one arg_parse() with a command: at most 10 native calls",
    "declaring and parsing 10^4 options (arg_parse()): per entry at most 1.5x that at 100",
    "declaring and parsing 10^4 commands (arg_parse()): per entry at most 1.5x that at 100"
  ),
  measured = c(
    sprintf("%s (getopt with help %s, arg_parse() %s above the floor, default start)",
            fmt_both(start_rows$parse_help), fmt_count(above_floor("getopt-help", "default")),
            fmt_count(above_floor("tolvexArg-parse", "default"))),
    sprintf("vs Rapp %s; vs argparser %s; vs optparse %s", fmt_both(start_rows$parse_rapp),
            fmt_both(start_rows$parse_argparser), fmt_both(start_rows$parse_optparse)),
    sprintf("%s (getopt %s above the floor, default start)", fmt_both(start_rows$try),
            fmt_count(above_floor("getopt", "default"))),
    fmt_both(start_rows$init),
    sprintf(paste("%s of the floor (%s vs %s; 95%% interval from paired runs %.2f-%.2f);",
                  "instructions %s of the floor's"),
            fmt_ratio(whole_of("tolvexArg-parse") / whole_of("floor")),
            fmt_time(whole_of("tolvexArg-parse")), fmt_time(whole_of("floor")),
            readme_interval[1], readme_interval[2],
            fmt_ratio(iw[["tolvexArg-parse default"]] / iw[["floor default"]])),
    sprintf("%s (%s instructions)", fmt_time(qm[["tolvexArg-try"]]),
            fmt_count(ic_of("tolvexArg-try"))),
    sprintf("%s faster (95%% interval %.2f-%.2f); instructions %s fewer",
            fmt_ratio(qm[["getopt"]] / qm[["tolvexArg-try"]]), getopt_ci[1], getopt_ci[2],
            fmt_ratio(ic_of("getopt") / ic_of("tolvexArg-try"))),
    readme_vs_plain$measured,
    sprintf("routines: %d (%s); .Call elsewhere: %s", length(module$routines),
            paste(module$routines, collapse = ", "),
            if (length(module$foreign)) paste(module$foreign, collapse = ", ") else "none"),
    readme_vs_two_text$measured,
    commands_vs_plain$measured,
    sprintf("%s calls into registered routines (%s); %s more calls from R into the libraries (unwind callbacks, finalizers)",
            format(ic_of("tolvexArg-commands", "native")),
            ic_of("tolvexArg-commands", "routines"), format(ic_of("tolvexArg-commands", "other"))),
    sprintf("%s per entry at %s vs %s at 100: %s", fmt_time(se$options[nrow(se)] / se$k[nrow(se)]),
            format(se$k[nrow(se)], big.mark = ","), fmt_time(se$options[1] / se$k[1]),
            fmt_ratio(entry_growth("options"))),
    sprintf("%s per entry at %s vs %s at 100: %s", fmt_time(se$commands[nrow(se)] / se$k[nrow(se)]),
            format(se$k[nrow(se)], big.mark = ","), fmt_time(se$commands[1] / se$k[1]),
            fmt_ratio(entry_growth("commands")))
  ),
  result = c(
    verdict(all(start_rows$parse_help <= 1.2)),
    verdict(all(ahead < 1)),
    verdict(all(start_rows$try <= 1.15)),
    verdict(all(start_rows$init <= 1.2)),
    whole_verdict,
    verdict(qm[["tolvexArg-try"]] <= 12e-6),
    ranged_verdict(1 / rev(getopt_ci), 1 / 7, qm[["tolvexArg-try"]] / qm[["getopt"]]),
    readme_vs_plain$result,
    verdict(length(module$routines) == 5 && !length(module$foreign)),
    readme_vs_two_text$result,
    commands_vs_plain$result,
    verdict(ic_of("tolvexArg-commands", "native") <= 10),
    verdict(entry_growth("options") <= 1.5),
    verdict(entry_growth("commands") <= 1.5)
  ),
  stringsAsFactors = FALSE
)

other_targets <- data.frame(
  target = c(
    "10x more arguments cost at most 12x the time",
    sprintf("queries flat in the number of options (%g vs %g options: <= 1.25x)",
            max(so$k), min(so$k)),
    "first declared parse of 100 options <= 1 ms, its help page <= 2 ms",
    sprintf("both linear to %s options (per option <= 1.5x that at 100)",
            format(max(so$k), big.mark = ",", scientific = FALSE)),
    sprintf("RSS growth < 1 MB over %s cycles", format(memory$total, big.mark = ",", scientific = FALSE)),
    "base-only start of the README's tool works, loads only base, tolvexUtils, tolvexArg (and R's own compiler)",
    "base-only start of the README's tool >= 2x faster than the fastest peer's default start"
  ),
  measured = c(
    sprintf("worst step %s (from %s to %s arguments)", fmt_ratio(max(growth)),
            format(sa$n[which.max(growth)], big.mark = ",", scientific = FALSE),
            format(sa$n[which.max(growth) + 1], big.mark = ",", scientific = FALSE)),
    sprintf("worst %s (%s query); first %s, middle %s, last %s",
            fmt_ratio(max(query_growth)), names(which.max(query_growth)),
            fmt_ratio(query_growth[["first"]]), fmt_ratio(query_growth[["middle"]]),
            fmt_ratio(query_growth[["last"]])),
    sprintf("parse %s, help page %s", fmt_time(so$declared[at100]), fmt_time(so$help[at100])),
    sprintf("per option: parse %s, help page %s of that at 100",
            fmt_ratio(declared_growth[["parse"]]), fmt_ratio(declared_growth[["help"]])),
    sprintf("%s (R heap %s)", fmt_bytes(rss_growth), fmt_bytes(heap_growth)),
    sprintf("%s; added namespaces: %s", if (probe_base$works) "works" else "fails",
            paste(added_ns, collapse = ", ")),
    sprintf("%s vs %s %s: %s faster", fmt_time(whole_of("tolvexArg-parse", "base")), fastest_peer,
            fmt_time(min(peer_default)),
            fmt_ratio(min(peer_default) / whole_of("tolvexArg-parse", "base")))
  ),
  result = c(
    verdict(max(growth) <= 12),
    verdict(max(query_growth) <= 1.25),
    verdict(so$declared[at100] <= 1e-3 && so$help[at100] <= 2e-3),
    verdict(max(declared_growth) <= 1.5),
    verdict(rss_growth < 2^20),
    verdict(base_clean),
    verdict(min(peer_default) / whole_of("tolvexArg-parse", "base") >= 2)
  ),
  stringsAsFactors = FALSE
)

# ---- Tables -------------------------------------------------------------------

cpu <- grep("^model name", readLines("/proc/cpuinfo"), value = TRUE)[1]
cpu <- if (is.na(cpu)) "unknown" else trimws(sub("^[^:]*:", "", cpu))
hf_version <- system2("hyperfine", "--version", stdout = TRUE)
vg_version <- system2("valgrind", "--version", stdout = TRUE)

# Load + first parse + five answers, as issue 26 lays it out: instructions
# above the floor script, as ratios to getopt, under both starts.
instructions_table <- data.frame(
  script = form_labels[script_forms],
  "default: above the floor" = fmt_count(vapply(script_forms, above_floor, numeric(1), "default")),
  "default: vs getopt" = fmt_ratio(vapply(script_forms, ir_ratio, numeric(1), "getopt", "default")),
  "base-only: above the floor" = fmt_count(vapply(script_forms, above_floor, numeric(1), "base")),
  "base-only: vs getopt" = fmt_ratio(vapply(script_forms, ir_ratio, numeric(1), "getopt", "base")),
  "spread of the counts (default)" = fmt_count(vapply(script_forms, function(n) {
    k <- paste(n, "default")
    if (k %in% names(instructions$spread)) instructions$spread[[k]] else NA_real_
  }, numeric(1))),
  check.names = FALSE
)
load_key <- function(probe, start) paste0("load:", probe, " ", start)
load_above <- function(probe, start) {
  k <- load_key(probe, start)
  if (k %in% names(iw)) iw[[k]] - iw[[load_key("nothing", start)]] else NA_real_
}
namespace_probes <- setdiff(names(load_probes), "nothing")
namespace_table <- data.frame(
  "Rscript -e" = sprintf("`%s`", load_probes[namespace_probes]),
  "default: above `Rscript -e NULL`" = fmt_count(vapply(namespace_probes, load_above, numeric(1),
                                                        "default")),
  "base-only: above `Rscript -e NULL`" = fmt_count(vapply(namespace_probes, load_above, numeric(1),
                                                          "base")),
  check.names = FALSE
)
floor_counts <- sprintf("floor script: %s instructions (default start), %s (base-only)",
                        fmt_count(iw[["floor default"]]), fmt_count(iw[["floor base"]]))

load_forms <- c("benchEmpty", script_forms, "tolvexArg::")
load_label <- c(benchEmpty = "empty package (floor)", form_labels,
                "tolvexArg::" = "tolvexArg without library() (loadNamespace, as tolvexArg:: does)")
load_cell <- function(name, start) {
  key <- paste(name, start)
  if (!key %in% names(lm_)) return(c("n/a", "n/a"))
  g <- paste("getopt", start)
  ci <- ratio_interval(load$times[[key]], load$times[[g]])
  c(sprintf("%s (%s-%s)", fmt_time(lm_[[key]]),
            fmt_time(stats::quantile(load$times[[key]], 0.25, names = FALSE)),
            fmt_time(stats::quantile(load$times[[key]], 0.75, names = FALSE))),
    sprintf("%s (%.2f-%.2f)", fmt_ratio(lm_[[key]] / lm_[[g]]), ci[1], ci[2]))
}
load_rows <- lapply(load_forms, function(n) c(load_cell(n, "default"), load_cell(n, "base")))
load_table <- data.frame(
  package = load_label[load_forms],
  "default: median (quartiles)" = vapply(load_rows, `[`, "", 1),
  "default: vs getopt (95% interval)" = vapply(load_rows, `[`, "", 2),
  "base-only: median (quartiles)" = vapply(load_rows, `[`, "", 3),
  "base-only: vs getopt (95% interval)" = vapply(load_rows, `[`, "", 4),
  runs = vapply(load_forms, function(n) length(load$times[[paste(n, "default")]]), integer(1)),
  check.names = FALSE
)

steps_table <- data.frame(
  step = c("loadNamespace(\"tolvexUtils\") (imported, loaded first)",
           "loadNamespace(\"tolvexArg\") (with its native library)",
           "attaching (the rest of library())",
           "arg_parse() of the README's tool and five answers", "total"),
  median = fmt_time(c(steps[["imported_namespace"]], steps[["own_namespace"]],
                      steps[["attach"]], steps[["first_answers"]], steps_total)),
  "share of the floor's whole process" =
    sprintf("%.1f%%", 100 * c(steps, steps_total) / whole_of("floor")),
  check.names = FALSE
)

whole_names <- c("floor", tolvex_scripts, "tolvexArg-colons", peers)
whole_table <- data.frame(
  script = form_labels[whole_names],
  "default: median" = fmt_time(vapply(whole_names, whole_of, numeric(1))),
  "default: vs floor (95% interval)" = vapply(whole_names, function(name) {
    if (name == "floor") return("")
    r <- fmt_ratio(whole_of(name) / whole_of("floor"))
    if (name == "tolvexArg-parse")
      return(sprintf("%s (%.2f-%.2f, paired)", r, readme_interval[1], readme_interval[2]))
    ci <- ratio_interval(whole$times[[paste(name, "default")]], whole$times[["floor default"]])
    sprintf("%s (%.2f-%.2f)", r, ci[1], ci[2])
  }, character(1)),
  "base-only: median" = fmt_time(vapply(whole_names, whole_of, numeric(1), "base")),
  "base-only: vs floor" = fmt_ratio(vapply(whole_names, whole_of, numeric(1), "base") /
                                      whole_of("floor", "base")),
  "instructions, default" = fmt_count(vapply(whole_names, function(n) {
    k <- paste(n, "default")
    if (k %in% names(iw)) iw[[k]] else NA_real_
  }, numeric(1))),
  runs = vapply(paste(whole_names, "default"), function(k) length(whole$times[[k]]), integer(1)),
  check.names = FALSE
)

cycle_names <- c("tolvexArg-try", "tolvexArg-init", "tolvexArg-init-readme", "tolvexArg-parse",
                 "tolvexArg-commands", peers)
queries_table <- data.frame(
  form = form_labels[cycle_names],
  "command line" = vapply(cycle_names, function(n) paste(all_forms[[n]]$args, collapse = " "),
                          character(1)),
  median = fmt_time(qm[cycle_names]),
  "vs plain cycle (arg_try())" = fmt_ratio(qm[cycle_names] / qm[["tolvexArg-try"]]),
  instructions = fmt_count(vapply(cycle_names, ic_of, numeric(1))),
  "native calls" = vapply(cycle_names, function(n) {
    v <- ic_of(n, "native")
    if (is.na(v)) "" else format(v)
  }, character(1)),
  allocated = fmt_bytes(qa[cycle_names]),
  iterations = vapply(qr[cycle_names], `[[`, numeric(1), "n"),
  check.names = FALSE
)
routines_table <- data.frame(
  form = form_labels[names(ic)],
  "native calls per cycle, by routine" = vapply(ic, `[[`, character(1), "routines"),
  check.names = FALSE
)

breakdown_table <- data.frame(
  call = names(queries$breakdown),
  median = vapply(queries$breakdown, function(b)
    if (is.na(b$median)) paste("n/a:", gsub("\\|", "/", b$error)) else fmt_time(b$median),
    character(1)),
  allocated = fmt_bytes(vapply(queries$breakdown, `[[`, numeric(1), "mem"))
)

args_table <- data.frame(
  arguments = format(sa$n, big.mark = ",", scientific = FALSE),
  parse = fmt_time(sa$median),
  "per argument" = fmt_time(sa$per_arg),
  "vs 10x fewer" = c("", fmt_ratio(growth)),
  check.names = FALSE
)

options_table <- data.frame(
  "declared options" = format(so$k, big.mark = ",", scientific = FALSE),
  parse = fmt_time(so$parse),
  "per option" = fmt_time(so$per_option),
  "arg_get first" = fmt_time(so$query_first),
  "arg_get middle" = fmt_time(so$query_middle),
  "arg_get last" = fmt_time(so$query_last),
  "first declared parse" = fmt_time(so$declared),
  "help page" = fmt_time(so$help),
  check.names = FALSE
)

entries_table <- data.frame(
  entries = format(se$k, big.mark = ",", scientific = FALSE),
  "options: arg_parse()" = fmt_time(se$options),
  "per option" = fmt_time(se$options / se$k),
  "vs per option at 100" = fmt_ratio((se$options / se$k) / (se$options[1] / se$k[1])),
  "commands: arg_parse()" = fmt_time(se$commands),
  "per command" = fmt_time(se$commands / se$k),
  "vs per command at 100" = fmt_ratio((se$commands / se$k) / (se$commands[1] / se$k[1])),
  check.names = FALSE
)

memory_table <- data.frame(
  reading = c("after 10^3 cycles", "after 10^5 cycles",
              sprintf("after %s cycles", format(memory$total, big.mark = ",", scientific = FALSE)),
              "growth from 10^3 to the end", "growth from 10^5 to the end"),
  "VmRSS" = fmt_bytes(c(memory$after_1e3_rss, memory$after_1e5_rss, memory$after_total_rss,
                        rss_growth, memory$after_total_rss - memory$after_1e5_rss)),
  "R heap in use" = fmt_bytes(c(memory$after_1e3_heap, memory$after_1e5_heap,
                                memory$after_total_heap, heap_growth,
                                memory$after_total_heap - memory$after_1e5_heap)),
  check.names = FALSE
)

base_rows <- lapply(whole_names, function(name) {
  pb <- whole$probes[[paste(name, "base")]]
  extra <- setdiff(pb$namespaces, "base")
  attached <- setdiff(pb$attached, "base")
  data.frame(
    script = name,
    "base-only start" = if (pb$works) "works" else paste("fails:", gsub("\\|", "/", pb$error)),
    "namespaces beyond base" = if (length(extra)) paste(extra, collapse = ", ") else "none",
    "attached at exit" = if (length(attached)) paste(attached, collapse = ", ") else "",
    check.names = FALSE
  )
})
base_table <- do.call(rbind, base_rows)

# ---- RESULTS.md -----------------------------------------------------------------

minutes <- as.numeric(difftime(finished, began, units = "mins"))
lines <- c(
  "# Benchmark results",
  "",
  "Written by `make bench` (bench/run.R); every ratio below compares figures",
  "taken side by side in this one run.",
  "",
  sprintf("- Run: %s, %.1f minutes%s%s", format(began, "%Y-%m-%d %H:%M %Z"), minutes,
          if (isTRUE(quick)) " (BENCH_QUICK=1: fewer rounds, wider intervals)" else "",
          if (length(kept_sections)) sprintf("; resumed, with the sections %s kept from the run before",
                                             paste(kept_sections, collapse = ", ")) else ""),
  sprintf("- Machine: %s, %d cores, load average %s at the start and %s at the end; %s; %s; %s",
          cpu, parallel::detectCores(), load_before, load_after, R.version.string, hf_version,
          vg_version),
  sprintf("- Packages: %s", paste(names(versions), versions, collapse = ", ")),
  "- Command lines: the plain tool `-v --out x.csv a.csv b.csv`; the README's tool",
  "  (README.md, \"A script\") `-c mpg --level 0.9 -v data.csv`; the tool with two",
  "  commands (README.md, \"Commands and shell completion\") `-v summary --method exact a.csv b.csv`.",
  "- Instructions are counted by valgrind (cachegrind for whole processes, callgrind",
  "  for the cycles), so a busy machine changes them little; times are wall clock.",
  "",
  "## Targets",
  "",
  md_table(targets),
  "",
  "Earlier targets still held:",
  "",
  md_table(other_targets),
  "",
  "## 1. Load + first parse + five answers, in instructions",
  "",
  "Each script's whole process (`Rscript bench/scripts/<name>.R ARGS`, Rapp's as",
  "`Rscript -e 'Rapp::run()' bench/scripts/Rapp.R ARGS`) counted by cachegrind with",
  "its child processes, less the floor script's count under the same start; the",
  sprintf("median of %d counts (argparse: one). %s.", by_mode(2, 1), floor_counts),
  "",
  md_table(instructions_table),
  "",
  "What loading costs before any parse, each `Rscript -e EXPR` counted the same way",
  "less `Rscript -e NULL` (the empty package is built during the run):",
  "",
  md_table(namespace_table),
  "",
  "## 2. Load + first parse + five answers, timed in process",
  "",
  "Fresh `Rscript` child per run (`R_ENABLE_JIT=0` so that compiling the",
  "harness's own functions is not charged to a package), default and",
  "base-only start, timed inside the child from `library()` to the parsed",
  "answers, forms in a new random order each round; the floor is `library()`",
  "of an empty package built during this run. Intervals: 95% bootstrap of",
  "the ratio of medians.",
  "",
  md_table(load_table),
  "",
  "The README's tool's load split into the steps `library()` takes (default start;",
  "the first namespace loaded in a process also pays R's own first-use costs):",
  "",
  md_table(steps_table),
  "",
  "## 3. Whole process",
  "",
  "Median wall time from hyperfine (`-N`, warm-up, rounds in shuffled order).",
  "The floor and the README's tool alternate, one run of each per hyperfine",
  "call, so that their runs pair up; the other intervals compare unpaired runs.",
  "Each script's answer is checked once before timing.",
  "",
  md_table(whole_table),
  "",
  "## 4. Per-call cycles, in one process",
  "",
  "Parse and five answers per cycle. Times: `bench::mark` in rounds, forms",
  "shuffled in each, iterations pooled; median over all iterations",
  "(collections included); intervals in the targets are 95% bootstrap",
  "intervals of the ratio. Instructions and native calls: callgrind over",
  "a base-only process running the cycle 2n times, less one running it n",
  "times, so that what a process pays once in its first cycles is left out.",
  "Native calls are calls from R into the routines tolvexUtils and tolvexArg",
  "register. getopt has no operands, so its code takes them off the command",
  "line first, as its users must.",
  "",
  md_table(queries_table),
  "",
  md_table(routines_table),
  "",
  "Where the plain cycle's time goes, call by call:",
  "",
  md_table(breakdown_table),
  "",
  sprintf("With help lines, typed defaults, choices and an exclusive group in the two-text form: %s vs %s plain, timed side by side (%s).",
          fmt_time(queries$declared$declared), fmt_time(queries$declared$plain),
          fmt_ratio(queries$declared$declared / queries$declared$plain)),
  "",
  "## 5. Scaling",
  "",
  "![parse and query scaling](scaling.png)",
  "",
  "Sizes timed interleaved in a new random order on each pass; each figure is",
  "the median over the passes. Command lines mix `-v`, `--out V`, `--out=V`,",
  "`-oV` and operands; declared `files:* --out|-o:1`, optional `-v|--verbose`.",
  "",
  md_table(args_table),
  "",
  "Declared options `--opt1:1 ... --optK:1` in the two-text form; the command",
  "line sets the first and the last.",
  "",
  md_table(options_table),
  "",
  "`arg_parse()` of K option entries (`--optI:1` with a help line), and of K",
  "commands (each with a description and one option), the command line naming",
  "the last; the entries are made before the clock starts.",
  "",
  md_table(entries_table),
  "",
  "## 6. Memory",
  "",
  sprintf("One `Rscript --default-packages=base` process, parse and five queries per cycle (%s per cycle).",
          fmt_time(memory$seconds_per_cycle)),
  "",
  md_table(memory_table),
  "",
  "## 7. Base-only start",
  "",
  "Each script started as `Rscript --default-packages=base <script>`. Namespaces",
  "are those loaded when the script ends. `compiler` is loaded by R itself at",
  "start-up for its JIT, as the floor's row shows.",
  "",
  md_table(base_table),
  ""
)
writeLines(lines, file.path(bench_dir, "RESULTS.md"))
say("wrote bench/RESULTS.md and bench/scaling.png")
cat(md_table(targets), sep = "\n")
cat("\n")
cat(md_table(other_targets), sep = "\n")

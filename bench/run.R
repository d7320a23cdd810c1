# Runs every benchmark section in one go and writes bench/RESULTS.md and
# bench/scaling.png. Every comparison is a ratio of figures taken in this
# same run, so results from different machines or days are never mixed.
# Usage (from the repository root, packages installed): Rscript bench/run.R
# `Rscript bench/run.R --report` rewrites the report from the figures the
# last run kept in bench/work/results.rds, without measuring again.

suppressPackageStartupMessages({
  library(bench)
  library(jsonlite)
})
for (f in c("common.R", "parsers.R", "whole.R", "load.R", "queries.R", "scaling.R", "memory.R"))
  source(file.path("bench", "R", f))
set.seed(20240611)
began <- Sys.time()
# Other work on the machine shows up as noise in every timing; the report
# says how busy the machine was.
loadavg <- function() strsplit(readLines("/proc/loadavg"), " ")[[1]][1]
load_before <- loadavg()
versions <- vapply(c(all_packages, "tolvexUtils", "bench"),
                   function(p) format(packageVersion(p)), character(1))

if ("--report" %in% commandArgs(trailingOnly = TRUE)) {
  kept <- readRDS(file.path(work_dir, "results.rds"))
  list2env(kept, environment())
} else {
  whole <- section_whole()
  load <- section_load()
  queries <- section_queries()
  scaling <- section_scaling()
  memory <- section_memory()
  finished <- Sys.time()
  load_after <- loadavg()
  # Kept so that the report can be examined or redrawn without rerunning.
  saveRDS(list(whole = whole, load = load, queries = queries, scaling = scaling,
               memory = memory, began = began, finished = finished,
               load_before = load_before, load_after = load_after), file.path(work_dir, "results.rds"))
}
plot_file <- file.path(bench_dir, "scaling.png")
plot_scaling(scaling, plot_file)

# ---- Figures ------------------------------------------------------------------

wm <- whole$medians
default_of <- function(name) wm[[paste(name, "default")]]
base_of <- function(name) {
  key <- paste(name, "base")
  if (key %in% names(wm)) wm[[key]] else NA_real_
}
peer_default <- vapply(all_packages[-1], default_of, numeric(1))
fastest_peer <- names(which.min(peer_default))
tolvexArg_interval <- paired_interval(whole$times[["tolvexArg default"]],
                                      whole$times[["floor default"]])
# The target is stated on medians, but when the interval of their ratio
# straddles the limit this run could not tell either way, and says so
# rather than report the side the noise fell on.
whole_verdict <- if (tolvexArg_interval[2] <= 1.03) "PASS" else
  if (tolvexArg_interval[1] > 1.03) "FAIL" else
  sprintf("UNRESOLVED (median: %s)",
          verdict(default_of("tolvexArg") / default_of("floor") <= 1.03))
lower_quartile <- function(key) stats::quantile(whole$times[[key]], 0.25, names = FALSE)
steps <- load$steps
steps_total <- sum(steps)

lm_ <- load$medians
qm <- vapply(queries$rows, `[[`, numeric(1), "median")
qa <- vapply(queries$rows, `[[`, numeric(1), "mem")

sa <- scaling$args
growth <- sa$median[-1] / sa$median[-nrow(sa)]
so <- scaling$options
# The first declared parse and its help page at 100 options, and how they
# grow per option to the most options timed.
at100 <- match(100, so$k)
declared_growth <- c(
  parse = (so$declared[nrow(so)] / so$k[nrow(so)]) / (so$declared[at100] / 100),
  help = (so$help[nrow(so)] / so$k[nrow(so)]) / (so$help[at100] / 100))
query_growth <- c(first = so$query_first[nrow(so)] / so$query_first[1],
                  middle = so$query_middle[nrow(so)] / so$query_middle[1],
                  last = so$query_last[nrow(so)] / so$query_last[1])

rss_growth <- memory$after_total_rss - memory$after_1e3_rss
heap_growth <- memory$after_total_heap - memory$after_1e3_heap

probe_base <- whole$probes[["tolvexArg base"]]
probe_floor_base <- whole$probes[["floor base"]]
added_ns <- setdiff(probe_base$namespaces, probe_floor_base$namespaces)
base_clean <- probe_base$works &&
  all(added_ns %in% c("tolvexUtils", "tolvexArg")) &&
  all(setdiff(probe_floor_base$namespaces, "base") %in% "compiler")

# ---- Targets ------------------------------------------------------------------

targets <- data.frame(
  target = c(
    "load and first parse no slower than getopt's",
    "parse + five queries <= 10 us",
    "parse + five queries >= 7x faster than getopt",
    "parse + five queries with help, typed defaults, choices and an exclusive group <= 2x the plain cycle",
    "whole process within 3% of the floor",
    "10x more arguments cost at most 12x the time",
    sprintf("queries flat in the number of options (%g vs %g options: <= 1.25x)",
            max(so$k), min(so$k)),
    "first declared parse of 100 options <= 1 ms, its help page <= 2 ms",
    sprintf("both linear to %s options (per option <= 1.5x that at 100)",
            format(max(so$k), big.mark = ",", scientific = FALSE)),
    "RSS growth < 1 MB over 10^6 cycles",
    "base-only start works, loads only base, tolvexUtils, tolvexArg (and R's own compiler)",
    "base-only tolvexArg start >= 2x faster than the fastest peer's default start"
  ),
  measured = c(
    sprintf("%s vs getopt %s (%s)", fmt_time(lm_[["tolvexArg"]]), fmt_time(lm_[["getopt"]]),
            fmt_ratio(lm_[["tolvexArg"]] / lm_[["getopt"]])),
    fmt_time(qm[["tolvexArg"]]),
    sprintf("%s faster", fmt_ratio(qm[["getopt"]] / qm[["tolvexArg"]])),
    sprintf("%s vs %s plain, timed side by side (%s)", fmt_time(queries$declared$declared),
            fmt_time(queries$declared$plain),
            fmt_ratio(queries$declared$declared / queries$declared$plain)),
    sprintf(paste("%s of the floor (%s vs %s; 95%% interval from paired runs %s; lower quartiles %s);",
                  "load and first parse measured in process add %s, %s of the floor"),
            fmt_ratio(default_of("tolvexArg") / default_of("floor")),
            fmt_time(default_of("tolvexArg")), fmt_time(default_of("floor")),
            sprintf("%.2f-%.2f", tolvexArg_interval[1], tolvexArg_interval[2]),
            fmt_ratio(lower_quartile("tolvexArg default") / lower_quartile("floor default")),
            fmt_time(steps_total), sprintf("%.1f%%", 100 * steps_total / default_of("floor"))),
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
    sprintf("%s vs %s %s: %s faster", fmt_time(base_of("tolvexArg")), fastest_peer,
            fmt_time(min(peer_default)), fmt_ratio(min(peer_default) / base_of("tolvexArg")))
  ),
  result = vapply(list(
    lm_[["tolvexArg"]] <= lm_[["getopt"]],
    qm[["tolvexArg"]] <= 10e-6,
    qm[["getopt"]] / qm[["tolvexArg"]] >= 7,
    queries$declared$declared <= 2 * queries$declared$plain,
    whole_verdict,
    max(growth) <= 12,
    max(query_growth) <= 1.25,
    so$declared[at100] <= 1e-3 && so$help[at100] <= 2e-3,
    max(declared_growth) <= 1.5,
    rss_growth < 2^20,
    base_clean,
    isTRUE(min(peer_default) / base_of("tolvexArg") >= 2)
  ), function(v) if (is.character(v)) v else verdict(v), character(1)),
  stringsAsFactors = FALSE
)

# ---- Tables -------------------------------------------------------------------

cpu <- grep("^model name", readLines("/proc/cpuinfo"), value = TRUE)[1]
cpu <- if (is.na(cpu)) "unknown" else trimws(sub("^[^:]*:", "", cpu))
hf_version <- system2("hyperfine", "--version", stdout = TRUE)

# Rows beyond the compared packages: the floor, and tolvexArg called through
# `tolvexArg::` without library(), to show what attaching costs.
script_names <- c("floor", all_packages, "tolvexArg-colons")
script_labels <- c("floor (reads commandArgs() only)", all_packages,
                   "tolvexArg without library() (tolvexArg:: calls)")
default_all <- vapply(script_names, default_of, numeric(1))
whole_table <- data.frame(
  script = script_labels,
  median = fmt_time(default_all),
  "vs floor" = fmt_ratio(default_all / default_of("floor")),
  "vs floor, 95% interval" = vapply(script_names, function(name) {
    if (name == "floor") return("")
    if (name == "tolvexArg")
      return(sprintf("%.2f-%.2f (paired)", tolvexArg_interval[1], tolvexArg_interval[2]))
    ci <- ratio_interval(whole$times[[paste(name, "default")]], whole$times[["floor default"]])
    sprintf("%.2f-%.2f", ci[1], ci[2])
  }, character(1)),
  "vs tolvexArg" = fmt_ratio(default_all / default_of("tolvexArg")),
  runs = vapply(paste(script_names, "default"), function(k) length(whole$times[[k]]), integer(1)),
  check.names = FALSE
)

load_names <- c("benchEmpty", all_packages, "tolvexArg::")
load_table <- data.frame(
  package = c("empty package (floor)", all_packages,
              "tolvexArg without library() (loadNamespace, as tolvexArg:: does)"),
  median = fmt_time(lm_[load_names]),
  "above the empty package" = c("", fmt_time(lm_[load_names[-1]] - lm_[["benchEmpty"]])),
  "vs tolvexArg" = fmt_ratio(lm_[load_names] / lm_[["tolvexArg"]]),
  runs = lengths(load$times[load_names]),
  check.names = FALSE
)

steps_table <- data.frame(
  step = c("loadNamespace(\"tolvexUtils\") (imported, loaded first)",
           "loadNamespace(\"tolvexArg\") (with its native library)",
           "attaching (the rest of library())",
           "first parse and five answers", "total"),
  median = fmt_time(c(steps[["imported_namespace"]], steps[["own_namespace"]],
                      steps[["attach"]], steps[["first_answers"]], steps_total)),
  "share of the floor's whole process" =
    sprintf("%.1f%%", 100 * c(steps, steps_total) / default_of("floor")),
  check.names = FALSE
)

queries_table <- data.frame(
  package = all_packages,
  median = fmt_time(qm[all_packages]),
  allocated = fmt_bytes(qa[all_packages]),
  "vs tolvexArg" = fmt_ratio(qm[all_packages] / qm[["tolvexArg"]]),
  iterations = vapply(queries$rows[all_packages], `[[`, numeric(1), "n"),
  check.names = FALSE
)

breakdown_table <- data.frame(
  call = names(queries$breakdown),
  median = fmt_time(vapply(queries$breakdown, `[[`, numeric(1), "median")),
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

memory_table <- data.frame(
  reading = c("after 10^3 cycles", "after 10^5 cycles", "after 10^6 cycles",
              "growth from 10^3 to 10^6", "growth from 10^5 to 10^6"),
  "VmRSS" = fmt_bytes(c(memory$after_1e3_rss, memory$after_1e5_rss, memory$after_total_rss,
                        rss_growth, memory$after_total_rss - memory$after_1e5_rss)),
  "R heap in use" = fmt_bytes(c(memory$after_1e3_heap, memory$after_1e5_heap,
                                memory$after_total_heap, heap_growth,
                                memory$after_total_heap - memory$after_1e5_heap)),
  check.names = FALSE
)

base_rows <- lapply(script_names, function(name) {
  pb <- whole$probes[[paste(name, "base")]]
  extra <- setdiff(pb$namespaces, "base")
  attached <- setdiff(pb$attached, "base")
  data.frame(
    script = name,
    "base-only start" = if (pb$works) "works" else paste("fails:", gsub("\\|", "/", pb$error)),
    "namespaces beyond base" = if (length(extra)) paste(extra, collapse = ", ") else "none",
    "attached at exit" = if (length(attached)) paste(attached, collapse = ", ") else "",
    "median, base-only" = fmt_time(base_of(name)),
    "median, default start" = fmt_time(default_of(name)),
    "default start vs base-only tolvexArg" = fmt_ratio(default_of(name) / base_of("tolvexArg")),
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
  sprintf("- Run: %s, %.1f minutes", format(began, "%Y-%m-%d %H:%M %Z"), minutes),
  sprintf("- Machine: %s, %d cores, load average %s at the start and %s at the end; %s; %s",
          cpu, parallel::detectCores(), load_before, load_after, R.version.string, hf_version),
  sprintf("- Packages: %s", paste(names(versions), versions, collapse = ", ")),
  "- Command line everywhere unless stated: `-v --out x.csv a.csv b.csv`",
  "",
  "## Targets",
  "",
  md_table(targets),
  "",
  "## 1. Whole process",
  "",
  "`Rscript bench/scripts/<name>.R -v --out x.csv a.csv b.csv` under R's default",
  "start; median wall time from hyperfine (`-N`, warm-up, rounds in shuffled",
  "order). The floor and tolvexArg alternate, one run of each per hyperfine",
  "call, so that their runs pair up; the other intervals compare unpaired",
  "runs. Each script's answer is checked once before timing; the floor only",
  "reads `commandArgs()`.",
  "",
  md_table(whole_table),
  "",
  "## 2. Load and first parse",
  "",
  "Fresh `Rscript` child per run (default start, `R_ENABLE_JIT=0` so that",
  "compiling the harness's own functions is not charged to a package), timed",
  "inside the child from `library()` to the parsed answers, packages in a new",
  "random order each round; the floor is `library()` of an empty package",
  "built during this run.",
  "",
  md_table(load_table),
  "",
  "tolvexArg's load split into the steps `library()` takes (medians of the",
  "same number of fresh children; the first namespace loaded in a process",
  "also pays R's own first-use costs):",
  "",
  md_table(steps_table),
  "",
  "## 3. Parse and five queries, in one process",
  "",
  "`bench::mark` in three rounds, packages shuffled in each, iterations pooled;",
  "median over all iterations (collections included). Each iteration declares",
  "the options, parses and asks: is -v set, --out, first file, second file,",
  "all files (bench/R/parsers.R). getopt has no operands, so its code takes",
  "them off the command line first, as its users must. Allocation is what",
  "`bench::mark` counts on R's heap (native memory is not included).",
  "",
  md_table(queries_table),
  "",
  "Where tolvexArg's time goes, call by call:",
  "",
  md_table(breakdown_table),
  "",
  "## 4. Scaling",
  "",
  "![parse and query scaling](scaling.png)",
  "",
  "Sizes timed interleaved in a new random order on each of 15 passes; each",
  "figure is the median over the passes. Command lines mix `-v`, `--out V`,",
  "`--out=V`, `-oV` and operands; declared `files:* --out|-o:1`, optional",
  "`-v|--verbose`.",
  "",
  md_table(args_table),
  "",
  "Declared options `--opt1:1 ... --optK:1`; the command line sets the first",
  "and the last.",
  "",
  md_table(options_table),
  "",
  "## 5. Memory",
  "",
  sprintf("One `Rscript --default-packages=base` process, parse and five queries per cycle (%s per cycle).",
          fmt_time(memory$seconds_per_cycle)),
  "",
  md_table(memory_table),
  "",
  "## 6. Base-only start",
  "",
  "Each script started as `Rscript --default-packages=base <script>` and as",
  "plain `Rscript <script>`, timed in the same hyperfine rounds as section 1.",
  "Namespaces are those loaded when the script ends. `compiler` is loaded by",
  "R itself at start-up for its JIT (it is absent with `R_ENABLE_JIT=0`), as",
  "the floor's row shows.",
  "",
  md_table(base_table),
  ""
)
writeLines(lines, file.path(bench_dir, "RESULTS.md"))
say("wrote bench/RESULTS.md and bench/scaling.png")
cat(md_table(targets), sep = "\n")

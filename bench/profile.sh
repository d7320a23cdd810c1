#!/usr/bin/env bash
# Where tolvexArg's parse-and-query time goes, for when a target is missed:
# R's own view (Rprof, by function), then instruction counts under callgrind
# split between R's interpreter and the native routines. Not run by
# `make bench`: it takes a minute or two.
# Usage (packages installed, R_LIBS pointing at them): bash bench/profile.sh
set -euo pipefail
cd "$(dirname "$0")/.."
out=bench/work/profile
mkdir -p "$out"
cycles=20000

echo "== Rprof over 200000 parse-and-five-query cycles"
Rscript --default-packages=base bench/child/cycles.R 200000 "$out/rprof.out"

# Two runs, with no cycles and with many, so that R's start-up and the
# package load cancel out of the per-cycle figures.
for n in 0 "$cycles"; do
  R_DEFAULT_PACKAGES=base R -d "valgrind --tool=callgrind --callgrind-out-file=$out/callgrind-$n.out" \
    --vanilla --no-echo -f bench/child/cycles.R --args "$n" 2> "$out/valgrind-$n.log"
  callgrind_annotate --inclusive=yes --threshold=100 "$out/callgrind-$n.out" > "$out/callgrind-$n.txt"
done

echo
echo "== callgrind: instructions per cycle (inclusive)"
Rscript --default-packages=base - "$out" "$cycles" <<'R'
argv <- commandArgs(trailingOnly = TRUE)
cycles <- as.numeric(argv[2])
count <- function(n, pattern) {
  lines <- readLines(file.path(argv[1], sprintf("callgrind-%s.txt", n)))
  hit <- grep(pattern, lines, value = TRUE)
  if (!length(hit)) return(0)
  as.numeric(gsub(",", "", sub("^ *([0-9,]+).*", "\\1", hit[1])))
}
total <- (count(cycles, "PROGRAM TOTALS") - count(0, "PROGRAM TOTALS")) / cycles
routines <- c("rarg_parse", "rarg_get", "rarg_getPos", "rarg_present")
native <- vapply(routines, function(r) count(cycles, sprintf("rarg\\.cpp:%s \\[", r)) / cycles,
                 numeric(1))
inner <- c(arg_init = count(cycles, "capi\\.cpp:arg_init \\[") / cycles)
cat(sprintf("%-40s %10.0f\n", "whole cycle", total))
for (r in routines) cat(sprintf("%-40s %10.0f\n", paste0("  ", r, " (native, inclusive)"), native[[r]]))
cat(sprintf("%-40s %10.0f\n", "    of which the parser's arg_init", inner[["arg_init"]]))
cat(sprintf("%-40s %10.0f (%.0f%%)\n", "  R interpreter and the R wrappers", total - sum(native),
            100 * (total - sum(native)) / total))
R
echo "(full listings: $out/callgrind-*.txt)"

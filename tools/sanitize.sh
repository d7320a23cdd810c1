#!/usr/bin/env bash
# Builds both packages with the sanitizers into a library of their own and
# runs the test suites against it, the runtime preloaded into every R
# process (R itself is not built with it). Fails on a failing test and on
# any sanitizer report, including one from a child R process, which is why
# the reports go to files rather than only to a stream someone may capture.
# Installing loads the packages, so the runtime is preloaded from the start.
# Usage: tools/sanitize.sh workdir testdir...
set -euo pipefail
work=$1
shift
root=$(pwd)
rm -rf "$work"
mkdir -p "$work/lib" "$work/src" "$work/reports"

asan=$(gcc -print-file-name=libasan.so)
# Where R finds itself, for the leak pass below, which starts R's binary
# without its front-end script; asked before the runtime is preloaded.
rhome=$(R RHOME)
r_env=$(Rscript -e 'for (v in c("R_SHARE_DIR", "R_INCLUDE_DIR", "R_DOC_DIR", "LD_LIBRARY_PATH")) cat(v, "=", Sys.getenv(v), "\n", sep = "")')
export LD_PRELOAD=$asan
# A request for more memory than exists must fail as it does without the
# sanitizer, by returning null (the tests ask for one on purpose). Leaks are
# judged in a pass of their own: here the runtime is in every process,
# compilers and the shell tools of R's front-end included, and those keep
# memory to the end on purpose.
common="allocator_may_return_null=1:abort_on_error=1"
export ASAN_OPTIONS="detect_leaks=0:$common:log_path=$work/reports/asan"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$work/reports/ubsan"
# Test fixtures that compile code get the sanitizers too.
export R_MAKEVARS_USER="$root/tools/sanitize.mk"
export R_LIBS="$work/lib"
# File and line in the reports.
export TOLVEXUTILS_DEBUG_INFO=keep
export NOT_CRAN=true
# The compilers of each installation, side by side.
MAKEFLAGS=-j$(sh "$root/tools/jobs.sh")
export MAKEFLAGS

# Built from copies, so that no sanitized object lands in the source tree
# where a plain build could pick it up.
for pkg in tolvexUtils tolvexArg; do
  cp -r "$root/$pkg" "$work/src/"
  find "$work/src/$pkg/src" \( -name "*.o" -o -name "*.so" \) -delete
  R CMD INSTALL --no-multiarch -l "$work/lib" "$work/src/$pkg" >"$work/install-$pkg.log" 2>&1 ||
    { cat "$work/install-$pkg.log"; exit 1; }
  # A Makevars that did not take would make a clean run prove nothing.
  if ! nm -D "$work/lib/$pkg/libs/$pkg.so" | grep -q __asan_; then
    echo "$pkg was built without the address sanitizer" >&2
    exit 1
  fi
done

status=0
Rscript tools/run-tests.R "$@" 2>&1 | tee "$work/tests.log" || status=$?

# ---- Leaks -------------------------------------------------------------------
# One R process at a time, started as R's own binary so that nothing but R
# runs under the leak checker; its children get the options above. What
# R itself never frees is suppressed (tools/sanitize.supp); anything lost
# from our code is a report. The in-process test files, then the fuzz
# target over the glue: random objects and nested calls.
leak_pass() {
  # shellcheck disable=SC2046  # one assignment per line of r_env
  env $(echo "$r_env" | tr '\n' ' ') R_HOME="$rhome" LD_PRELOAD="$asan" \
    ASAN_OPTIONS="detect_leaks=1:$common:log_path=$work/reports/leaks" \
    LSAN_OPTIONS="suppressions=$root/tools/sanitize.supp:print_suppressions=0" \
    TOLVEXARG_TESTS_IN_PROCESS=true CHILD_ASAN_OPTIONS="$ASAN_OPTIONS" \
    "$rhome/bin/exec/R" --vanilla --slave \
    -e 'Sys.setenv(ASAN_OPTIONS = Sys.getenv("CHILD_ASAN_OPTIONS"))' -e "$1" --args "${@:2}"
}
# The four passes share nothing (each report file is named by its process),
# so they run side by side, and each one's output is printed whole, in
# this order, when all are done.
passes=(
  "in-process test files of tolvexUtils"
  "in-process test files of tolvexArg"
  "fuzz target over the glue (${GLUE_FUZZ_CALLS:-20000} calls)"
  "fuzz target over the declarations (${DECLARATION_FUZZ_TOOLS:-1000} tools)")
run_pass() {
  case $1 in
    0) leak_pass 'source("tools/valgrind-tests.R")' tolvexUtils 'hostile' ;;
    1) leak_pass 'source("tools/valgrind-tests.R")' tolvexArg 'hostile|parser-rules' ;;
    2) leak_pass 'source("fuzz/glue_fuzz.R")' "${GLUE_FUZZ_CALLS:-20000}" 1 ;;
    3) leak_pass 'source("fuzz/declaration_fuzz.R")' "${DECLARATION_FUZZ_TOOLS:-1000}" 1 ;;
  esac
}
pids=()
for i in "${!passes[@]}"; do
  run_pass "$i" >"$work/leak-pass-$i.log" 2>&1 &
  pids+=($!)
done
for i in "${!passes[@]}"; do
  pass_status=0
  wait "${pids[$i]}" || pass_status=$?
  { echo "== leak pass: ${passes[$i]}"; cat "$work/leak-pass-$i.log"; } | tee -a "$work/tests.log"
  [ "$pass_status" -eq 0 ] || status=1
done

# The runtime also logs warnings (a refused huge allocation); only errors
# count as reports.
reports=0
for log in $(find "$work/reports" -type f | sort); do
  echo "== $log"
  cat "$log"
  if grep -q -E 'ERROR: AddressSanitizer|runtime error:|SUMMARY: ' "$log"; then
    reports=$((reports + 1))
  fi
done
echo "sanitizer reports: $reports"
[ "$reports" -eq 0 ] || exit 1
exit $status

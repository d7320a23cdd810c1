#!/bin/sh
# Prints how many compilers, package checks or test processes the scripts
# run at once: TEST_JOBS when set, else one per core, at most 8 (beyond
# that the runs wait on one another more than on the processor).
# Usage: tools/jobs.sh
set -eu
if [ -n "${TEST_JOBS:-}" ]; then
  case $TEST_JOBS in
    *[!0-9]* | 0*) echo "TEST_JOBS must be a whole number of at least 1" >&2; exit 2 ;;
  esac
  echo "$TEST_JOBS"
  exit 0
fi
cores=$(nproc 2>/dev/null || getconf _NPROCESSORS_ONLN 2>/dev/null || echo 1)
[ "$cores" -le 8 ] || cores=8
echo "$cores"

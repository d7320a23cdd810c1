#!/usr/bin/env bash
# `R CMD check` of both packages (tools/check-packages.sh) alongside the
# test suites (tools/run-tests.R): the checks use the packages installed in
# R_LIBS and write only under checkdir, the suites write only to their own
# temporary folders. The checks' account is printed first, as soon as it is
# complete, then the suites' output, whose last line is the totals. Fails
# when either fails.
# Usage: tools/check-and-test.sh checkdir suite...
set -uo pipefail
out=$1
shift
mkdir -p "$out"
logs=$(mktemp -d "${TMPDIR:-/tmp}/check-and-test.XXXXXX")
trap 'rm -rf "$logs"' EXIT
trap 'kill "$checks" "$tests" 2>/dev/null; exit 130' INT TERM

bash tools/check-packages.sh "$out" tolvexUtils tolvexArg >"$logs/checks.log" 2>&1 &
checks=$!
${RSCRIPT:-Rscript} tools/run-tests.R "$@" >"$logs/tests.log" 2>&1 &
tests=$!
echo "R CMD check of both packages and the test suites ($*) are running side by side"

status=0
wait "$checks" || status=1
cat "$logs/checks.log"
wait "$tests" || status=1
cat "$logs/tests.log"
exit $status

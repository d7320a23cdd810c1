#!/usr/bin/env bash
# Builds both packages into a library of their own and runs the in-process
# test files under valgrind's memcheck. Fails on a failing test, on any
# memcheck error, and on a block definitely lost from our code; R's own
# memory kept to the end is no leak of ours and is not judged.
# Usage: tools/valgrind.sh workdir pattern (tolvexArg's test files to run)
set -euo pipefail
work=$1
pattern=$2
root=$(pwd)
bash "$root/tools/install-system.sh" valgrind=valgrind
rm -rf "$work"
mkdir -p "$work/lib" "$work/src" "$work/logs"
export R_LIBS="$work/lib"
# File and line in the reports.
export TOLVEXUTILS_DEBUG_INFO=keep
export R_MAKEVARS_USER="$root/tools/empty.mk"

# Built from copies, so that a build elsewhere in the tree cannot race it.
for pkg in tolvexUtils tolvexArg; do
  cp -r "$root/$pkg" "$work/src/"
  find "$work/src/$pkg/src" \( -name "*.o" -o -name "*.so" \) -delete
  R CMD INSTALL --no-multiarch -l "$work/lib" "$work/src/$pkg" >"$work/install-$pkg.log" 2>&1 ||
    { cat "$work/install-$pkg.log"; exit 1; }
done

status=0
# Runs one package's matching test files under memcheck and judges the log.
# Leaks are judged by whose code lost them: the exit code counts only memory
# errors (invalid reads and writes, uninitialised values, bad frees). Full
# source paths in the stacks name the package a frame belongs to.
memcheck() {
  local pkg=$1 pattern=$2 logs="$work/logs/$1"
  mkdir -p "$logs"
  echo "== $pkg: test files matching '$pattern'"
  R -d "valgrind --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=none --fullpath-after= --log-file=$logs/memcheck.%p.log" \
    --vanilla --slave -f tools/valgrind-tests.R --args "$pkg" "$pattern" || status=1

  # Processes that R forks for system() leave logs too; the one that ran the
  # tests is the one with a heap summary.
  local log
  log=$(grep -l "HEAP SUMMARY" "$logs"/memcheck.*.log | head -n 1)
  echo "== memcheck summary ($log)"
  sed -e 's/^==[0-9]*== //' "$log" |
    awk '/in use at exit|total heap usage|ERROR SUMMARY/ { print } /LEAK SUMMARY/,/suppressed:/ { print }'

  local ours
  ours=$(awk '
    /are definitely lost in loss record/ { record = $0; inrecord = 1; next }
    inrecord && /^==[0-9]+== *$/ { if (record ~ /tolvexArg|tolvexUtils/) print record; inrecord = 0; next }
    inrecord { record = record "\n" $0 }
  ' "$log")
  if [ -n "$ours" ]; then
    echo "== blocks definitely lost from our code"
    echo "$ours"
    status=1
    return
  fi
  echo "definitely lost from our code: none"
}

# The module's files given by the caller, then the parser's C API as another
# package's native code reaches it.
memcheck tolvexArg "$pattern"
memcheck tolvexUtils 'capi'
exit $status

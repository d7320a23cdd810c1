#!/bin/sh
# Builds the parsing core once, then each of its tables of cases (every
# *_test.cpp here, one program each) against it, without R, and runs them.
# Sanitizers are on unless SANITIZE=0; CXX picks the compiler.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
src="$here/../../src"
work=$(mktemp -d "${TMPDIR:-/tmp}/tolvexUtils-core-test.XXXXXX")
trap 'rm -rf "$work"' EXIT

flags="-std=c++17 -Wall -Wextra -pedantic -Werror -O1 -g"
if [ "${SANITIZE:-1}" != 0 ]; then
  flags="$flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
fi

# The core's sources, from the list the package build uses, each compiled
# once (side by side) for every table.
sources=$(make --no-print-directory -s -C "$src" -f core/sources.mk \
  --eval 'print-core-sources: ; @echo $(CORE_SOURCES)' print-core-sources)
pids=""
for f in $sources; do
  # shellcheck disable=SC2086  # flags is a list of words
  ${CXX:-g++} $flags -I"$src/core" -c -o "$work/$(basename "$f" .cpp).o" "$src/$f" &
  pids="$pids $!"
done
for pid in $pids; do wait "$pid"; done

# Every table is compiled side by side too, then each runs in turn.
pids=""
for table in "$here"/*_test.cpp; do
  # shellcheck disable=SC2086  # flags is a list of words
  ${CXX:-g++} $flags -I"$src/core" -o "$work/$(basename "$table" .cpp)" "$table" "$work"/*.o &
  pids="$pids $!"
done
for pid in $pids; do wait "$pid"; done

status=0
for table in "$here"/*_test.cpp; do
  test=$(basename "$table" .cpp)
  echo "$test:"
  "$work/$test" || status=1
done
exit $status

#!/bin/sh
# Builds the parsing core with each of its tables of cases (every
# *_test.cpp here, one program each), without R, and runs them.
# Sanitizers are on unless SANITIZE=0; CXX picks the compiler.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
src="$here/../../src"
binary="${TMPDIR:-/tmp}/tolvexUtils-core-test.$$"
trap 'rm -f "$binary"' EXIT

flags="-std=c++17 -Wall -Wextra -pedantic -Werror -O1 -g"
if [ "${SANITIZE:-1}" != 0 ]; then
  flags="$flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
fi

# The core's sources, from the list the package build uses.
sources=$(make --no-print-directory -s -C "$src" -f core/sources.mk \
  --eval 'print-core-sources: ; @echo $(CORE_SOURCES)' print-core-sources)
for table in "$here"/*_test.cpp; do
  # shellcheck disable=SC2086  # flags and sources are lists of words
  ${CXX:-g++} $flags -I"$src/core" -o "$binary" "$table" \
    $(for f in $sources; do echo "$src/$f"; done)
  "$binary"
done

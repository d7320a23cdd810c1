#!/bin/sh
# Builds the parsing core with its table of cases, without R, and runs it.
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

# shellcheck disable=SC2086  # flags is a list of words
${CXX:-g++} $flags -I"$src" -o "$binary" "$here/core_test.cpp" \
  "$src/name_index.cpp" "$src/spec.cpp" "$src/tokenizer.cpp" \
  "$src/result_store.cpp" "$src/parser.cpp"
"$binary"

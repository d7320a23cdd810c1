#!/usr/bin/env bash
# Builds both packages with a toolchain other than the one R was configured
# with, into a library of their own and from copies, then runs their test
# files against that build; anything the tests compile uses the same
# toolchain. Ends with the totals line of tools/run-tests.R.
# Usage: tools/toolchain.sh name workdir [filter]
#   macos-ld   g++, linking as macOS's linker does: GNU ld's own options
#              refused, an exported symbols list taken
#   bare-ld    g++, linking through one that takes no export list at all
#   clang-lld  clang++ and lld
# filter: a regular expression naming the test files to run (all when empty).
set -euo pipefail
name=$1
work=$2
filter=${3:-}
root=$(pwd)
rm -rf "$work"
mkdir -p "$work/lib" "$work/src"

case $name in
  macos-ld | bare-ld)
    ld="sh '$root/tests/toolchains/refusing-ld' ${name%-ld}"
    cat >"$work/Makevars" <<END
SHLIB_LD = $ld \$(CC)
SHLIB_CXXLD = $ld \$(CXX)
SHLIB_CXX17LD = $ld \$(CXX17) \$(CXX17STD)
END
    ;;
  clang-lld)
    cat >"$work/Makevars" <<'END'
CC = clang
CXX = clang++ -std=gnu++14
CXX17 = clang++
CXX17STD = -std=gnu++17
LDFLAGS = -fuse-ld=lld -Wl,-z,relro
END
    # The parsing core's own test builds with the compiler CXX names. Its
    # sanitized build is the g++ runs' business: clang's sanitizer runtime
    # is another package.
    export CXX=clang++ SANITIZE=0
    ;;
  *)
    echo "unknown toolchain: $name" >&2
    exit 2
    ;;
esac

export R_MAKEVARS_USER="$work/Makevars" R_LIBS="$work/lib"
# The compilers of each installation and the test files, side by side; the
# test of the toolchains builds with three at once, so each takes a third
# of the cores, which keeps the machine responsive for the other tests.
share=$(( ($(sh "$root/tools/jobs.sh") + 2) / 3 ))
MAKEFLAGS=-j$share
export MAKEFLAGS TEST_JOBS=$share
for pkg in tolvexUtils tolvexArg; do
  cp -r "$root/$pkg" "$work/src/"
  find "$work/src/$pkg/src" \( -name "*.o" -o -name "*.so" -o -name Makevars \) -delete
  R CMD INSTALL --no-multiarch -l "$work/lib" "$work/src/$pkg" >"$work/install-$pkg.log" 2>&1 ||
    { cat "$work/install-$pkg.log"; exit 1; }
done
TEST_FILTER=$filter Rscript "$root/tools/run-tests.R" "$work/src/tolvexUtils" "$work/src/tolvexArg"

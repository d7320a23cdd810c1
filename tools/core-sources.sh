#!/bin/sh
# Prints the parser core's source files, as absolute paths, from the one
# list that the package build uses too.
# Usage: tools/core-sources.sh srcdir
set -eu
src=$(cd "$1" && pwd)
make --no-print-directory -s -C "$src" -f core/sources.mk \
  --eval 'print-core-sources: ; @echo $(CORE_SOURCES)' print-core-sources |
  tr ' ' '\n' | sed "/^\$/d; s|^|$src/|"

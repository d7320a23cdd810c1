#!/usr/bin/env bash
# Installs both packages, in dependency order, into R's first library when
# it is writable (as root, usually the site library), else into the user's
# own library (R_LIBS_USER), which is created when missing, as
# install.packages() offers to. R adds that folder to .libPaths() at start.
# Usage: tools/install.sh
set -euo pipefail
lib=$(Rscript -e '
  lib <- .libPaths()[1]
  if (file.access(lib, 2) != 0) {
    lib <- path.expand(strsplit(Sys.getenv("R_LIBS_USER"), .Platform$path.sep)[[1]][1])
    dir.create(lib, recursive = TRUE, showWarnings = FALSE)
  }
  cat(lib)')
echo "installing into $lib"
R CMD INSTALL -l "$lib" tolvexUtils
R CMD INSTALL -l "$lib" tolvexArg

#!/usr/bin/env bash
# Installs what only the benchmarks need: hyperfine, and the R packages named
# on the command line (the peer parsers and bench::mark's package).
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v hyperfine >/dev/null 2>&1; then
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends hyperfine >/dev/null
  else
    echo "bench: hyperfine is not installed and cannot be installed without root and apt-get" >&2
    exit 1
  fi
fi

"${RSCRIPT:-Rscript}" tools/install-deps.R "$@"

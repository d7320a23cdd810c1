#!/usr/bin/env bash
# Installs what only the benchmarks need: hyperfine, valgrind (instruction
# counts), and the R packages named on the command line (the peer parsers
# and bench::mark's package).
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-system.sh hyperfine=hyperfine

"${RSCRIPT:-Rscript}" tools/install-deps.R "$@"

#!/usr/bin/env bash
# Runs the example tool the way a user would, on the project's sample data.
cd "$(dirname "$0")/.."
run() {
  printf '\n$ Rscript examples/colstats.R %s\n' "$*"
  Rscript examples/colstats.R "$@"
  printf '[exit status %d]\n' "$?"
}
run -v --digits 3 examples/mtcars.csv
run -c Ozone -c Temp examples/airquality.csv
run --help
run --digits many examples/mtcars.csv
run --bogus examples/mtcars.csv
run --colum mpg examples/mtcars.csv
run --version
exit 0

#!/usr/bin/env bash
# Runs the example tool the way a user would, on the project's sample data.
cd "$(dirname "$0")/.."
run() {
  printf '\n$ Rscript examples/colstats.R %s\n' "$*"
  Rscript examples/colstats.R "$@"
  printf '[exit status %d]\n' "$?"
}
csvtool() {
  printf '\n$ Rscript examples/csvtool.R %s\n' "$*"
  Rscript examples/csvtool.R "$@"
  printf '[exit status %d]\n' "$?"
}
run -v --digits 3 examples/mtcars.csv
run -c Ozone -c Temp examples/airquality.csv
run --help
run --digits many examples/mtcars.csv
run --bogus examples/mtcars.csv
run --colum mpg examples/mtcars.csv
run --version

# A tool with commands.
csvtool --help
csvtool -v --digits 3 summary -c mpg -c hp examples/mtcars.csv
csvtool head -n 3 examples/airquality.csv
printf '\n$ Rscript examples/csvtool.R select -c model -c mpg examples/mtcars.csv | head -n 4\n'
Rscript examples/csvtool.R select -c model -c mpg examples/mtcars.csv | head -n 4
csvtool help summary
csvtool sumary examples/mtcars.csv
csvtool

# Its completion for bash, which a user saves once.
printf '\n$ TOLVEXARG_COMPLETE=bash Rscript examples/csvtool.R | head -n 2\n'
TOLVEXARG_COMPLETE=bash Rscript examples/csvtool.R | head -n 2
exit 0

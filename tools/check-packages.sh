#!/usr/bin/env bash
# Builds each package's source tarball and runs `R CMD check --as-cran` on
# it, in dependency order. Fails on any error or warning, and on any note
# other than those about a new submission or the network.
# Usage: tools/check-packages.sh outdir pkgdir...
set -uo pipefail
out=$1
shift
mkdir -p "$out"
root=$(pwd)
# The incoming checks ask CRAN's servers; this machine may not reach them.
export _R_CHECK_CRAN_INCOMING_REMOTE_=false
status=0
for pkg in "$@"; do
  (cd "$out" && R CMD build --no-build-vignettes "$root/$pkg" >build-"$pkg".log 2>&1) || {
    cat "$out/build-$pkg.log"; exit 1; }
  tarball=$(ls -t "$out"/"$pkg"_*.tar.gz | head -n 1)
  # No LaTeX on these machines: the PDF manual is skipped, the HTML one is checked.
  (cd "$out" && R CMD check --as-cran --no-manual "$(basename "$tarball")") >"$out/check-$pkg.log" 2>&1
  log="$out/$pkg.Rcheck/00check.log"
  # Allowed: the incoming check's "New submission" note, and the clock
  # check that needs the network.
  bad=$(awk '/^\* / && /(ERROR|WARNING|NOTE)$/ { print }' "$log" |
        grep -v -E 'CRAN incoming feasibility|future file timestamps' || true)
  echo "== $pkg: $(tail -n 1 "$log")"
  if [ -n "$bad" ]; then
    echo "$bad"
    sed -n '/\(ERROR\|WARNING\|NOTE\)$/,/^\* /p' "$log"
    status=1
  fi
done
exit $status

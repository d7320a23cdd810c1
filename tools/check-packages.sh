#!/usr/bin/env bash
# Builds each package's source tarball and runs `R CMD check --as-cran` on
# it. Fails on any error or warning, and on any note other than those about
# a new submission or the network. The packages are checked side by side:
# each one's check uses the copies of the others installed in R_LIBS, not
# what the others' checks build. Each one's account is printed in the
# order given.
# Usage: tools/check-packages.sh outdir pkgdir...
set -uo pipefail
out=$1
shift
mkdir -p "$out"
root=$(pwd)
# The incoming checks ask CRAN's servers; this machine may not reach them.
export _R_CHECK_CRAN_INCOMING_REMOTE_=false
# The compilers of each check's installation, side by side, the cores
# shared among the checks.
jobs=$(sh "$root/tools/jobs.sh") || exit 1
MAKEFLAGS=-j$(( (jobs + $# - 1) / $# ))
export MAKEFLAGS

# Writes the account of one package to $out/$pkg.result; fails as the check does.
check_one() {
  local pkg=$1
  (cd "$out" && R CMD build --no-build-vignettes "$root/$pkg" >build-"$pkg".log 2>&1) || {
    cat "$out/build-$pkg.log"; return 1; }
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
    return 1
  fi
}

pids=()
for pkg in "$@"; do
  rm -f "$out/$pkg.result"
  check_one "$pkg" >"$out/$pkg.result" 2>&1 &
  pids+=($!)
done
status=0
i=0
for pkg in "$@"; do
  wait "${pids[$i]}" || status=1
  cat "$out/$pkg.result"
  i=$((i + 1))
done
exit $status

#!/usr/bin/env bash
# Installs Debian packages for commands that are missing: each argument is
# command=package. Needs root and apt-get; otherwise says what is missing.
# Usage: tools/install-system.sh tidy=tidy hyperfine=hyperfine
set -euo pipefail
missing=()
for pair in "$@"; do
  command -v "${pair%%=*}" >/dev/null 2>&1 || missing+=("${pair#*=}")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" != 0 ] || ! command -v apt-get >/dev/null; then
  echo "please install: ${missing[*]}" >&2
  exit 1
fi
# Waits for another installation that holds the package lock, rather than
# failing at once. A test run under the sanitizers may call this script:
# their runtime must not be preloaded into the package tools (apt's
# signature check hangs under it).
apt=(env -u LD_PRELOAD -u ASAN_OPTIONS -u UBSAN_OPTIONS -u LSAN_OPTIONS
     apt-get -o DPkg::Lock::Timeout=300)
"${apt[@]}" update -qq
DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null

#!/usr/bin/env bash
# Builds the libFuzzer target for the parsing core, replays every kept
# regression input, then fuzzes for a bounded time from the seed corpus.
# Installs clang and its fuzzing runtime from Debian when they are missing.
# Usage: tools/fuzz.sh builddir seconds
set -euo pipefail
build=$1
seconds=$2
root=$(pwd)
src="$root/tolvexUtils/src"

runtime_present() {
  command -v clang++ >/dev/null 2>&1 &&
    [ -f "$(clang++ -print-file-name=libclang_rt.fuzzer-x86_64.a)" ]
}
if ! runtime_present; then
  if [ "$(id -u)" != 0 ] || ! command -v apt-get >/dev/null; then
    echo "please install: clang libclang-rt-14-dev" >&2
    exit 1
  fi
  apt-get -o DPkg::Lock::Timeout=300 update -qq
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 install -y -qq --no-install-recommends \
    clang libclang-rt-14-dev >/dev/null
fi

mkdir -p "$build/corpus" "$build/artifacts"
clang++ -std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -fno-omit-frame-pointer -I"$src/core" -o "$build/parser_fuzz" "$root/fuzz/parser_fuzz.cpp" \
  $(bash "$root/tools/core-sources.sh" "$src")

# Inputs that once crashed the parser or broke an invariant, run once each.
regressions=""
if [ -d "$root/fuzz/regressions" ]; then
  regressions=$(find "$root/fuzz/regressions" -type f | sort)
fi
if [ -n "$regressions" ]; then
  echo "== replaying $(echo "$regressions" | wc -l) regression inputs"
  # shellcheck disable=SC2086  # one argument per file
  "$build/parser_fuzz" $regressions >"$build/regressions.log" 2>&1 ||
    { tail -n 40 "$build/regressions.log"; echo "a regression input failed" >&2; exit 1; }
fi

# New inputs go to the build folder; the committed seeds stay as they are.
echo "== fuzzing for $seconds seconds"
status=0
"$build/parser_fuzz" -max_total_time="$seconds" -print_final_stats=1 -max_len=4096 \
  -artifact_prefix="$build/artifacts/" "$build/corpus" "$root/fuzz/corpus" \
  >"$build/fuzz.log" 2>&1 || status=$?
grep -E '^(#[0-9]+[[:space:]]+(DONE|INITED)|==[0-9]+==ERROR|invariant violated|SUMMARY)' \
  "$build/fuzz.log" || true
executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/fuzz.log")
echo "fuzzer executions: ${executions:-unknown}"
if [ "$status" -ne 0 ]; then
  tail -n 40 "$build/fuzz.log"
  echo "the fuzzer failed; the input is in $build/artifacts/ (keep it in fuzz/regressions/ once fixed)" >&2
fi
exit "$status"

#!/usr/bin/env bash
# Builds the libFuzzer targets for the parsing core and for the declaration
# model, replays every kept regression input, then fuzzes each for a bounded
# time from its seed corpus.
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

jobs=$(sh "$root/tools/jobs.sh")

mkdir -p "$build/corpus" "$build/model_corpus" "$build/artifacts" "$build/obj"
# The core is compiled once for both targets, a file per compiler, with the
# fuzzer's instrumentation but without its main; each target then links it.
flags="-std=c++17 -g -O1 -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
rm -f "$build"/obj/*.o
# shellcheck disable=SC2016  # expanded by the shell xargs starts
{ bash "$root/tools/core-sources.sh" "$src"; echo "$root/fuzz/parser_fuzz.cpp"; echo "$root/fuzz/model_fuzz.cpp"; } |
  FLAGS="$flags" INCLUDE="$src/core" OBJ="$build/obj" xargs -P "$jobs" -I{} sh -c \
    'clang++ $FLAGS -fsanitize=fuzzer-no-link -I"$INCLUDE" -c -o "$OBJ/$(basename "$1" .cpp).o" "$1"' sh {}
for target in parser_fuzz model_fuzz; do
  # shellcheck disable=SC2046  # one object per word
  clang++ $flags -fsanitize=fuzzer -o "$build/$target" "$build/obj/$target.o" \
    $(bash "$root/tools/core-sources.sh" "$src" | sed "s|.*/\(.*\)\.cpp\$|$build/obj/\1.o|")
done

# Inputs that once crashed a target or broke an invariant, run once each.
# $1: the target; $2: its folder of kept inputs.
replay() {
  [ -d "$2" ] || return 0
  local inputs
  inputs=$(find "$2" -type f | sort)
  [ -n "$inputs" ] || return 0
  echo "== replaying $(echo "$inputs" | wc -l) regression inputs of $1"
  # shellcheck disable=SC2086  # one argument per file
  "$build/$1" $inputs >"$build/$1-regressions.log" 2>&1 ||
    { tail -n 40 "$build/$1-regressions.log"; echo "a regression input failed" >&2; exit 1; }
}
replay parser_fuzz "$root/fuzz/regressions"
replay model_fuzz "$root/fuzz/model_regressions"

# New inputs go to the build folder; the committed seeds stay as they are.
# $1: the target; $2: its build corpus; $3: its seeds.
fuzz_target() {
  echo "== fuzzing $1 for $seconds seconds"
  local status=0
  "$build/$1" -max_total_time="$seconds" -print_final_stats=1 -max_len=4096 \
    -artifact_prefix="$build/artifacts/$1-" "$2" "$3" >"$build/$1.log" 2>&1 || status=$?
  grep -E '^(#[0-9]+[[:space:]]+(DONE|INITED)|==[0-9]+==ERROR|invariant violated|SUMMARY)' \
    "$build/$1.log" || true
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$1.log")
  echo "fuzzer executions: ${executions:-unknown}"
  if [ "$status" -ne 0 ]; then
    tail -n 40 "$build/$1.log"
    echo "the fuzzer failed; the input is in $build/artifacts/ (keep it in fuzz/regressions/ or fuzz/model_regressions/ once fixed)" >&2
  fi
  return "$status"
}

# Both targets at once, each on a core of its own, for the same time as one
# after the other; each one's account is printed when both are done.
fuzz_target parser_fuzz "$build/corpus" "$root/fuzz/corpus" >"$build/parser_fuzz.summary" 2>&1 &
parser=$!
fuzz_target model_fuzz "$build/model_corpus" "$root/fuzz/model_corpus" >"$build/model_fuzz.summary" 2>&1 &
model=$!
status=0
wait "$parser" || status=$?
wait "$model" || status=$?
cat "$build/parser_fuzz.summary" "$build/model_fuzz.summary"
exit "$status"

#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each for a while.
#   scripts/fuzz.sh                 # 5 seconds each
#   scripts/fuzz.sh --seconds 600   # a longer run
#   scripts/fuzz.sh --only fuzz_ini_reader --seconds 3600
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=5
only=""
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --only) only="$2"; shift 2 ;;
    *) echo "usage: $0 [--seconds N] [--only TARGET]" >&2; exit 2 ;;
  esac
done

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" >/dev/null

bin=build/fuzz/bin
# Each target runs in a process of its own, as many at once as there are cores (a fuzzer uses one).
run_one() {
  local target=$1 name corpus seeds
  name=$(basename "$target")
  corpus="build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds="fuzz/seeds/$name"
  [ -d "$seeds" ] || seeds=""
  echo "fuzz: $name for ${seconds}s"
  if ! "$target" -max_total_time="$seconds" -print_final_stats=0 "$corpus" $seeds \
       >"build/fuzz/$name.log" 2>&1; then
    echo "fuzz: $name found a failure:" >&2
    tail -n 40 "build/fuzz/$name.log" >&2
    return 1
  fi
}

status=0
pids=()
for target in "$bin"/fuzz_*; do
  [ -x "$target" ] || continue
  [ -n "$only" ] && [ "$(basename "$target")" != "$only" ] && continue
  while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n || status=1; done
  run_one "$target" &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
exit $status

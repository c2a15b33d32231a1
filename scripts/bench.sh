#!/bin/sh
# Builds the release preset, runs every benchmark with its peer in the same run and prints one
# table: measure, ours, peer, ratio (ours / peer in time; for rates, peer / ours). Medians of
# --repetitions runs (default 3). The SourceSafe databases are kept in --work (default
# build/release/bench-work) and used again next time: making them takes minutes.
set -eu
cd "$(dirname "$0")/.."
reps=3
work=build/release/bench-work
while [ $# -gt 0 ]; do
  case "$1" in
    --repetitions) reps=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    *) echo "usage: scripts/bench.sh [--repetitions N] [--work DIR]" >&2; exit 2 ;;
  esac
done
cmake --preset release >/dev/null
cmake --build --preset release -j3 --target bench_registry bench_ssapi bench_ssdiff ssapi_server ssexe >/dev/null
bin=build/release/bin
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# The results go to a CSV file of their own: bench_ssapi prints its ratios on the console.
common="--benchmark_repetitions=$reps --benchmark_report_aggregates_only=true --benchmark_out_format=csv"
"$bin/bench_registry" $common --benchmark_out="$out/registry.csv" >/dev/null 2>&1
# Two runs: the CSV report needs the same counters in every row, and only the Get rows have any.
"$bin/bench_ssapi" --work "$work" $common --benchmark_filter='Lookup' \
  --benchmark_out="$out/lookup.csv" >/dev/null 2>&1
"$bin/bench_ssapi" --work "$work" $common --benchmark_filter='GetAgainstCp' \
  --benchmark_out="$out/get.csv" >/dev/null 2>&1
"$bin/bench_ssdiff" --runs "$reps" >"$out/ssdiff.txt" 2>&1

# name,iterations,real_time,cpu_time,time_unit,bytes_per_second,items_per_second,...
# With one repetition there is no median row, only the run itself.
median() { { grep "^\"$2_median\"" "$1" || grep "^\"$2\"," "$1"; } | head -1 | cut -d, -f"$3"; }
# The column of a user counter, by its name in the header row.
column() { grep -m1 "^name," "$1" | tr , '\n' | grep -n "^\"$2\"\$" | cut -d: -f1; }
row() { printf '%-46s %14s %14s %8s\n' "$1" "$2" "$3" "$4"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
per_second() { awk -v r="$1" 'BEGIN { printf "%.0f/s", r }'; }
ms() { awk -v t="$1" 'BEGIN { printf "%.1f ms", t }'; }

row "measure" "ours" "peer" "ratio"
reg=$(median "$out/registry.csv" BM_ReadUnchangedHive 7)
stat=$(median "$out/registry.csv" BM_StatHive 7)
row "registry value read (floor: stat of the hive)" "$(per_second "$reg")" "$(per_second "$stat")" "$(ratio "$stat" "$reg")"
look=$(median "$out/lookup.csv" LookupAndIsCheckedOut 7)
sql=$(median "$out/lookup.csv" SqliteLookup 7)
row "look-up + IsCheckedOut (peer: SQLite point)" "$(per_second "$look")" "$(per_second "$sql")" "$(ratio "$sql" "$look")"
for n in 1000 10000; do
  # Get and cp take turns; the ratios are the medians of the pairs'.
  get_row="GetAgainstCp/$n/min_time:[0-9.]*/manual_time"
  counter() { median "$out/get.csv" "$get_row" "$(column "$out/get.csv" "$1")"; }
  get=$(counter get_ms)
  row "Get of $n files of 10 KB (peer: cp -R)" "$(ms "$get")" "$(ms "$(counter cp_ms)")" \
    "$(ratio "$(counter ratio)" 1)"
  row "  the same in CPU time" "" "" "$(ratio "$(counter cpu_ratio)" 1)"
  # cp's process start (cp -R of an empty folder, timed in the same turns) taken out of its time.
  row "  per file, less cp's start of $(ms "$(counter cp_start_ms)")" \
    "$(awk -v t="$get" -v n="$n" 'BEGIN { printf "%.1f us", t * 1000 / n }')" \
    "$(awk -v t="$(counter cp_ms)" -v s="$(counter cp_start_ms)" -v n="$n" \
      'BEGIN { printf "%.1f us", (t - s) * 1000 / n }')" \
    "$(ratio "$(counter net_ratio)" 1)"
done
# SS.EXE Diff against GNU diff: its own table, wall-time ratios per pair.
awk '$1 ~ /^[0-9]+$/ {
  printf "%-46s %14s %14s %8s\n", "Diff of " $1 " lines, " $2 " changed (peer: diff)", $3 " s", $4 " s", $5 }' "$out/ssdiff.txt"

#!/usr/bin/env bash
# The whole test run: install what is missing, configure, build, fuzz briefly, run every test.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/bootstrap.sh
jobs=$(nproc)

cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs"

# Parameterised cases print by name: a case listed by its index with its parameter as raw bytes
# has neither a name nor a PrintTo for its type.
unnamed=$(for t in build/debug/bin/*_tests; do
  "$t" --gtest_list_tests | sed "s|^|$(basename "$t"): |"
done | grep -E '/[0-9]+  # GetParam\(\) = .*byte object' || true)
if [ -n "$unnamed" ]; then
  echo "test: parameterised cases without names:" >&2
  echo "$unnamed" | head -5 >&2
  exit 1
fi

scripts/fuzz.sh --seconds "${QRV_FUZZ_SECONDS:-5}"

ctest --preset debug -j "$jobs"

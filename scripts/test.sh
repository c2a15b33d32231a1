#!/usr/bin/env bash
# The whole test run: install what is missing, configure, build, fuzz briefly, run every test.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/bootstrap.sh
jobs=$(nproc)

cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs"

# Parameterised cases print by name; raw bytes in a test's name say a case type lacks PrintTo.
if ctest --preset debug -N | grep -q 'byte object'; then
  echo "test: parameterised cases without names:" >&2
  ctest --preset debug -N | grep 'byte object' | head -5 >&2
  exit 1
fi

scripts/fuzz.sh --seconds "${QRV_FUZZ_SECONDS:-5}"

ctest --preset debug -j "$jobs"

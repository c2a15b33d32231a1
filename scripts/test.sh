#!/usr/bin/env bash
# The whole test run: install what is missing, configure, build, fuzz briefly, run every test.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/bootstrap.sh
jobs=$(nproc)

cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs"

scripts/fuzz.sh --seconds "${QRV_FUZZ_SECONDS:-5}"

ctest --preset debug -j "$jobs"

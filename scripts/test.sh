#!/usr/bin/env bash
# Does all set-up on a fresh Debian machine, builds everything (the program, the tests and the
# benchmarks), and runs every test through ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh"
build=${POOLWICK_BUILD_DIR:-$root/build}
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

#!/usr/bin/env bash
# Does all set-up on a fresh Debian machine, builds everything (the program, the tests and the
# benchmarks), and runs every test through ctest. The packages only the tests need (the print
# server the print-server tests start privately) are installed here, not by scripts/run.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh" --tests
bash "$root/scripts/build.sh"
build=${POOLWICK_BUILD_DIR:-$root/build}
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

#!/usr/bin/env bash
# Installs what is missing, then configures and builds into build/ (or $POOLWICK_BUILD_DIR).
# With target names as arguments only those are built (run.sh builds the program alone);
# without, everything: the program, the tests and the benchmarks.
#
# The package check and the configure step run when the build folder is not configured yet and
# whenever the package list or this script changed since they last ran (a stamp in the build
# folder records which ones they ran with); otherwise they are skipped. A change to the CMake
# files needs neither: the build itself runs CMake again for it. Delete the stamp
# (build/.setup-stamp) to have both run again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${POOLWICK_BUILD_DIR:-$root/build}
stamp="$build/.setup-stamp"
want=$(cat "$root/scripts/setup.sh" "$root/scripts/build.sh" | sha256sum)
if [ ! -f "$build/build.ninja" ] || [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$want" ]; then
    bash "$root/scripts/setup.sh"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    printf '%s\n' "$want" >"$stamp"
fi
if [ $# -gt 0 ]; then
    cmake --build "$build" -j "$(nproc)" --target "$@"
else
    cmake --build "$build" -j "$(nproc)"
fi

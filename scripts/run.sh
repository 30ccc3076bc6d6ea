#!/usr/bin/env bash
# Does all set-up on a fresh Debian machine, builds the program alone (not the tests or the
# benchmarks), and starts Poolwick. Once set up, a start checks the packages and configures
# again only when the package list changed (scripts/build.sh), and rebuilds only what changed.
# Without a display (a bare console or an ssh session) the window opens on a virtual one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh" poolwick
build=${POOLWICK_BUILD_DIR:-$root/build}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    exec xvfb-run -a "$build/src/poolwick" "$@"
fi
exec "$build/src/poolwick" "$@"

#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, only those missing.
# Works as root (CI) and as a user with sudo; never asks a question.
#
# With --tests it also installs what only the tests use: a CUPS print server with a PDF queue
# backend, which the print-server tests start privately (tests/printserver), and python3, whose
# zipfile module reads the backup archives back. The program and scripts/run.sh never need these.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config ccache
    qt6-base-dev qt6-serialport-dev libgl-dev
    libsqlite3-dev sqlite3 libzip-dev libcups2-dev
    libgtest-dev libgmock-dev
    fonts-liberation poppler-utils xvfb xauth
)

for arg in "$@"; do
    case "$arg" in
    --tests) packages+=(cups-daemon cups-client printer-driver-cups-pdf python3-minimal) ;;
    *)
        echo "usage: $0 [--tests]" >&2
        exit 2
        ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo_cmd=(sudo -n)
    fi
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

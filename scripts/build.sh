#!/usr/bin/env bash
# Configures and builds Dustmark into build/ (or $DUSTMARK_BUILD_DIR) after setting up packages.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${DUSTMARK_BUILD_DIR:-$root/build}"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${DUSTMARK_BUILD_TYPE:-RelWithDebInfo}" "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"

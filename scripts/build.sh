#!/usr/bin/env bash
# Configures and builds Dustmark into build/ (or $DUSTMARK_BUILD_DIR) after setting up packages.
# DUSTMARK_WERROR=ON or OFF sets warnings as errors; unset, the build folder keeps its choice.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${DUSTMARK_BUILD_DIR:-$root/build}"
"$root/scripts/setup.sh"
werror=()
if [[ -n "${DUSTMARK_WERROR:-}" ]]; then werror=(-DDUSTMARK_WERROR="$DUSTMARK_WERROR"); fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${DUSTMARK_BUILD_TYPE:-RelWithDebInfo}" "${werror[@]}" "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"

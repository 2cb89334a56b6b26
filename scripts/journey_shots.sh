#!/usr/bin/env bash
# Pictures of a first launch from the menu to a race's complete panel and home again, drawn on
# SDL's offscreen driver in a fresh profile (a few minutes on a software renderer).
# Usage: scripts/journey_shots.sh [FOLDER]  (after ./scripts/build.sh; default: journey_shots/)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
game="${DUSTMARK_BUILD_DIR:-$root/build}/src/app/dustmark"
out="$(mkdir -p "${1:-journey_shots}" && cd "${1:-journey_shots}" && pwd)"
profile="$(mktemp -d)"
trap 'rm -rf "$profile"' EXIT
cd "$out"
env -u DISPLAY -u WAYLAND_DISPLAY "$game" --data-dir "$profile" --scenario "$root/scripts/journey_shots.scenario" \
  >"$out/journey_shots.log" 2>&1
echo "wrote the pictures in $out"

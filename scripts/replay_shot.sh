#!/usr/bin/env bash
# The replay panel's picture (docs/replay_panel.png): a headless race saved with
# --save-replay, then its playback drawn on the offscreen driver for a few seconds.
# Usage: scripts/replay_shot.sh [OUTPUT.png]  (after ./scripts/build.sh)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
game="${DUSTMARK_BUILD_DIR:-$root/build}/src/app/dustmark"
out="${1:-$root/docs/replay_panel.png}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$game" --headless --race 3 --racers 6 --laps 1 --autopilot --seed 11 --data-dir "$work/profile" \
  --save-replay "$work/race.dmreplay" >/dev/null
SDL_VIDEODRIVER=offscreen "$game" --replay "$work/race.dmreplay" --data-dir "$work/profile" \
  --frame-time 0.0333 --frames "${REPLAY_SHOT_FRAMES:-420}" --screenshot "$out" >/dev/null 2>&1
echo "wrote $out"

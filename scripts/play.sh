#!/usr/bin/env bash
# Sets up, builds and runs the game; arguments go to dustmark (try --help).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh"
exec "${DUSTMARK_BUILD_DIR:-$root/build}/src/app/dustmark" "$@"

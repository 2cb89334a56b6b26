#!/usr/bin/env bash
# Sets up, builds and runs every test (unit tests and scenarios); exits non-zero on any failure.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${DUSTMARK_BUILD_DIR:-$root/build}"
# Warnings are errors here: the tree stays free of them.
DUSTMARK_WERROR=ON "$root/scripts/build.sh" || { echo "build failed"; exit 1; }
log="$build/ctest-last.log"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 600 "$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
# One closing line with the counts, read off CTest's summary.
summary=$(grep -E '^[0-9]+% tests passed' "$log" | tail -n 1)
total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$summary")
failed=$(sed -E 's/.*, ([0-9]+) tests? failed.*/\1/' <<<"$summary")
if [[ "$total" =~ ^[0-9]+$ && "$failed" =~ ^[0-9]+$ ]]; then
  echo "$((total - failed)) passed, $failed failed"
else
  echo "0 passed, 1 failed"
  status=1
fi
exit "$status"

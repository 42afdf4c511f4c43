#!/usr/bin/env bash
# Plays the whole game in the tester build for MINUTES minutes (2 when not given): every bundled
# level won by automatic play, again and again, with the tracked heap printed every minute; fails
# on a level not won, an "ERROR:" line, or a heap that grows or is not empty at the end.
#   scripts/soak.sh [MINUTES]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export PELLORAN_SOAK_MINUTES="${1:-2}"
cd "${BUILD_DIR:-build}"
ctest -C soak -L soak -R test_gamesoak -V

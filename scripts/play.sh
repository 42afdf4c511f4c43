#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game on the bundled content in ./media/.
# Pass --cheats to start the tester build with its debug keys.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
program=Pelloran
if [ "${1:-}" = "--cheats" ]; then program=Pelloran_cheats; fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running headless (SDL offscreen driver). Stop it with Ctrl+C."
  export SDL_VIDEODRIVER=offscreen
fi
exec "${BUILD_DIR:-build}/$program"

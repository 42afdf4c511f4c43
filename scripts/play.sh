#!/usr/bin/env bash
# Installs what is missing, builds the program it starts and the content archives (with the packer
# they need, but not the other tools, the tests or the benchmarks, which scripts/build.sh builds),
# and starts the game on the bundled content in ./media/.
# Pass --cheats to start the tester build with its debug keys.
set -euo pipefail
cd "$(dirname "$0")/.."
program=Pelloran
if [ "${1:-}" = "--cheats" ]; then program=Pelloran_cheats; fi
bash scripts/deps.sh
BUILD_DIR=${BUILD_DIR:-build}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} ${CMAKE_ARGS:-}
fi
cmake --build "$BUILD_DIR" -j "${JOBS:-$(nproc)}" --target "$program" media_archives
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running headless (SDL offscreen driver). Stop it with Ctrl+C."
  export SDL_VIDEODRIVER=offscreen
fi
exec "$BUILD_DIR/$program"

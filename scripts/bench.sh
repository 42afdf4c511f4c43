#!/usr/bin/env bash
# Builds and runs every benchmark program headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
for b in "${BUILD_DIR:-build}"/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" "$@"
done

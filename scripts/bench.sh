#!/usr/bin/env bash
# Builds and runs every benchmark program headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
# The text, particle and video benchmarks measure LÖVE beside ours when its program is there; install it when we can
# (set BENCH_NO_INSTALL=1 to skip), and run without the peer otherwise.
if ! command -v love >/dev/null 2>&1 && [ -z "${BENCH_NO_INSTALL:-}" ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "Installing the package love with ${SUDO:+sudo }apt-get, the peer of the text, particle and video benchmarks" \
       "(BENCH_NO_INSTALL=1 skips it)"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends love >/dev/null 2>&1 ||
    echo "love is not installed: the text, particle and video benchmarks run without their peer"
fi
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
for b in "${BUILD_DIR:-build}"/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" "$@"
done

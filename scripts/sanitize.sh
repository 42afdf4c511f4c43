#!/usr/bin/env bash
# Installs what is missing, builds with clang, AddressSanitizer and UBSan into ./build-fuzz (the
# build the fuzz targets share) and runs the test programs there, each once and whole. Exits
# non-zero on any failure or sanitizer report.
#   scripts/sanitize.sh            every test program
#   scripts/sanitize.sh --engine   only the engine's test programs (what CI runs; the game's
#                                  programs play whole levels and take too long under the sanitizers)
# Further arguments go to ctest (e.g. -R test_core). Suppressions and options: scripts/sanitizer/.
set -euo pipefail
cd "$(dirname "$0")/.."
scope=all
if [ "${1:-}" = "--engine" ]; then
  scope=engine
  shift
fi
bash scripts/deps.sh
bash scripts/configure-sanitized.sh
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
if [ "$scope" = engine ]; then
  cmake --build "$BUILD_DIR" -j "${JOBS:-$(nproc)}" --target engine_tests
  set -- -L engine "$@"
else
  cmake --build "$BUILD_DIR" -j "${JOBS:-$(nproc)}"
fi
cd "$BUILD_DIR"
ctest --output-on-failure -j "${JOBS:-$(nproc)}" "$@"

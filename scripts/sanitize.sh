#!/usr/bin/env bash
# Installs what is missing, builds everything with clang, AddressSanitizer and UBSan into
# ./build-fuzz (the build the fuzz targets share) and runs every test program there, each once and
# whole. Exits non-zero on any failure or sanitizer report.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/configure-sanitized.sh
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
cmake --build "$BUILD_DIR" -j "${JOBS:-$(nproc)}"
cd "$BUILD_DIR"
ctest --output-on-failure -j "${JOBS:-$(nproc)}" "$@"

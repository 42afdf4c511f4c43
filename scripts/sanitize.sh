#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UBSan into ./build-asan
# and runs every test there. Exits non-zero on any failure or sanitizer report.
set -euo pipefail
cd "$(dirname "$0")/.."
export BUILD_DIR=${BUILD_DIR:-build-asan}
export CMAKE_ARGS="${CMAKE_ARGS:-} -DPELLORAN_SANITIZE=ON"
exec bash scripts/test.sh "$@"

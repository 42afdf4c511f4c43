#!/usr/bin/env bash
# Configures ./build-fuzz (or $FUZZ_BUILD_DIR) once: clang, AddressSanitizer and UBSan on
# everything, -O1 with line tables (quick to build, fast enough to run, readable stack traces).
# The fuzz targets (scripts/fuzz.sh) and the sanitizer run of the tests (scripts/sanitize.sh)
# share this build.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DPELLORAN_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG"
fi

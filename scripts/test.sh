#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd "${BUILD_DIR:-build}"
# One test program more than there are processors (TEST_JOBS sets the number): several programs
# spend part of their run waiting (on the programs and X servers they start, on sleeps of the
# program under test), and the one more keeps the processors busy meanwhile. On two processors
# this takes a minute off the run.
jobs=${JOBS:-$(nproc)}
ctest --output-on-failure -j "${TEST_JOBS:-$((jobs + 1))}" "$@"

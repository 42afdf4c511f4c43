#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang, AddressSanitizer and UndefinedBehaviorSanitizer into
# ./build-fuzz, then runs each for SECONDS seconds (default 10) over a copy of its seed corpus
# (fuzz/corpus/<target>/ and the content files fuzz/seeds.txt names).
# Exits non-zero when a build fails or a target finds a crash, a leak, undefined behaviour, an
# allocation beyond the limit or an input that runs too long; the input is kept in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER_TARGET=${1:-10}
bash scripts/deps.sh
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
bash scripts/configure-sanitized.sh
cmake --build "$BUILD_DIR" -j "${JOBS:-$(nproc)}" --target fuzz_targets

mkdir -p "$BUILD_DIR/findings"
failed=()
for program in "$BUILD_DIR"/fuzz/fuzz_*; do
  [ -x "$program" ] || continue
  name=$(basename "$program")
  seeds="fuzz/corpus/${name#fuzz_}"
  work="$BUILD_DIR/corpus/${name#fuzz_}"
  mkdir -p "$work"
  [ -d "$seeds" ] && cp -n "$seeds"/* "$work"/ 2>/dev/null || true
  while read -r target path; do
    if [ "$target" = "${name#fuzz_}" ] && [ -f "$path" ]; then
      cp -n "$path" "$work/$(echo "$path" | tr / _)"
    fi
  done < <(grep -v '^#' fuzz/seeds.txt)
  echo "== $name (${SECONDS_PER_TARGET}s)"
  if ! "$program" "$work" -max_total_time="$SECONDS_PER_TARGET" -max_len=70000 -timeout=10 \
      -rss_limit_mb=2048 -malloc_limit_mb=512 -print_final_stats=1 \
      -artifact_prefix="$BUILD_DIR/findings/$name-" > "$BUILD_DIR/findings/$name.log" 2>&1; then
    failed+=("$name")
    tail -n 60 "$BUILD_DIR/findings/$name.log"
  else
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$BUILD_DIR/findings/$name.log" | tr '\n' ' '
    echo
  fi
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "Fuzz targets that failed: ${failed[*]}"
  exit 1
fi
echo "All fuzz targets ran clean."

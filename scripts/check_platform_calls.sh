#!/usr/bin/env bash
# Fails when OpenGL or SDL is used outside the platform layer. The engine and the game reach the
# windowing system and the GL device only through engine/src/platform/; the tests, benchmarks,
# fuzz targets and tools are programs around the product and may call them directly.
# usage: check_platform_calls.sh [source root]   (default: the repository this script is in)
set -euo pipefail
root=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}
cd "$root"

# GL entry points (glXxx( and epoxy_xxx), SDL names of any kind, and their headers.
pattern='(\bgl[A-Z][A-Za-z0-9_]*[[:space:]]*\(|\bepoxy_[a-z_]+|\bSDL_[A-Za-z0-9_]+|#[[:space:]]*include[[:space:]]*[<"](epoxy/|SDL))'

found=$(grep -rnE --include='*.cpp' --include='*.h' --include='*.hpp' --include='*.inl' "$pattern" \
            engine game 2>/dev/null | grep -v '^engine/src/platform/' || true)
if [ -n "$found" ]; then
    echo "OpenGL or SDL outside engine/src/platform/ (call the platform layer instead):"
    echo "$found"
    exit 1
fi
echo "platform calls: OpenGL and SDL appear only in engine/src/platform/"

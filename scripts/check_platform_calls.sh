#!/usr/bin/env bash
# Fails when OpenGL, SDL or OpenAL is used outside its place. The engine and the game reach the
# windowing system and the GL device only through engine/src/platform/, and the sound device only
# through the sound back end, whose sources (engine/src/sound_system/Sound*OAL.cpp) alone include
# the OpenAL headers: no header carries them into the code above. The tests, benchmarks, fuzz
# targets and tools are programs around the product and may call them directly.
# usage: check_platform_calls.sh [source root]   (default: the repository this script is in)
set -euo pipefail
root=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}
cd "$root"

sources() {
    grep -rnE --include='*.cpp' --include='*.h' --include='*.hpp' --include='*.inl' "$1" engine game 2>/dev/null || true
}

# GL entry points (glXxx( and epoxy_xxx), SDL names of any kind, and their headers.
gl_sdl='(\bgl[A-Z][A-Za-z0-9_]*[[:space:]]*\(|\bepoxy_[a-z_]+|\bSDL_[A-Za-z0-9_]+|#[[:space:]]*include[[:space:]]*[<"](epoxy/|SDL))'
found=$(sources "$gl_sdl" | grep -v '^engine/src/platform/' || true)
if [ -n "$found" ]; then
    echo "OpenGL or SDL outside engine/src/platform/ (call the platform layer instead):"
    echo "$found"
    exit 1
fi

# OpenAL and ALC entry points (alXxx( and alcXxx() and the OpenAL headers.
openal='(\balc?[A-Z][A-Za-z0-9_]*[[:space:]]*\(|#[[:space:]]*include[[:space:]]*[<"](AL/|al\.h|alc\.h|alext\.h|efx\.h))'
found=$(sources "$openal" | grep -vE '^engine/src/platform/|^engine/src/sound_system/Sound[A-Za-z]*OAL\.cpp:' || true)
if [ -n "$found" ]; then
    echo "OpenAL outside the sound back end (engine/src/sound_system/Sound*OAL.cpp; headers carry no OpenAL):"
    echo "$found"
    exit 1
fi
echo "platform calls: OpenGL and SDL appear only in engine/src/platform/, OpenAL only in the sound back end's sources"

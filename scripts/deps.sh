#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need. Idempotent: packages
# already present are left alone, and apt-get runs only when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git python3
  libsdl2-dev libx11-dev libepoxy-dev libgl1-mesa-dri libegl-mesa0
  liblua5.1-0-dev libpugixml-dev zlib1g-dev libpng-dev libminizip-dev
  libogg-dev libvorbis-dev libtheora-dev libopenal-dev libopenal1
  libutfcpp-dev libfreetype-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libxtst-dev xfonts-base
  clang libclang-rt-14-dev lld
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"

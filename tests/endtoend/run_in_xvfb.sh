#!/usr/bin/env bash
# Runs a test program in a real X window on a virtual X server: SDL's x11 video driver, OpenAL
# Soft's null driver, and PELLORAN_SAVE_SCREENS so that the screens are written as PNG files.
# Exits 77 (skipped) when xvfb-run is not installed.
set -euo pipefail
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "SKIPPED: xvfb-run is not installed (scripts/deps.sh installs the xvfb package)"
  exit 77
fi
# The X authority file in a folder of our own, removed here, so that the test's result is not
# mixed with xvfb-run's own clean-up.
auth_dir=$(mktemp -d -t pelloran_xvfb.XXXXXX)
trap 'rm -rf "$auth_dir"' EXIT
touch "$auth_dir/Xauthority"
# A server number of our own to start from, so that runs started together seldom race for one.
# -noreset: the server would otherwise reset itself whenever its last client leaves, and a test
# program that closes its display between two tests and opens it again would find no server
# while the reset runs (slow on a busy machine).
xvfb-run -n $((100 + $$ % 400)) -a -f "$auth_dir/Xauthority" -s "-screen 0 1280x720x24 -noreset" \
  env SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy PELLORAN_SAVE_SCREENS=1 "$@"

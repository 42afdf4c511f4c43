#!/usr/bin/env bash
# usage: check_art_tools.sh <build-dir> <source-dir>
# Runs every art tool into a fresh folder and compares what it writes, byte for byte, with the
# pictures bundled in media/: the art tools and the shared canvas they draw on may be reworked, but
# the bundled content they made must come out again unchanged (or be regenerated in the same change).
set -uo pipefail
tools=${1:?usage: check_art_tools.sh build-dir source-dir}/tools
media=${2:?usage: check_art_tools.sh build-dir source-dir}/media
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failed=0

run() {
  if ! "$@" > "$out/log" 2>&1; then
    echo "ERROR: $* failed: $(cat "$out/log")"
    failed=1
  fi
}
same() {  # same <made> <bundled>
  if [ ! -f "$1" ]; then
    echo "ERROR: ${1#"$out"/} was not written"
    failed=1
  elif ! cmp -s "$1" "$2"; then
    echo "ERROR: ${1#"$out"/} differs from media/${2#"$media"/}"
    failed=1
  fi
}

mkdir -p "$out"/{board,chips,logos,map,social,textures,tutorial,ui,helpers}
run "$tools/board_art" "$out/board"
run "$tools/chip_sprites" "$out/chips"
run "$tools/logo_art" "$out/logos"
run "$tools/map_art" "$out/map/map_atlas.png"
run "$tools/portrait_art" "$out/social"
run "$tools/texture_gen" "$out/textures"
run "$tools/tutorial_art" "$out/tutorial"
run "$tools/widget_art" "$out/ui"
run "$tools/helper_art" "$out/helpers"
# The bundled TKT textures are made from texture_gen's PNG files; the numbered atlas as a palette.
run "$tools/tkt_write" --palette "$out/textures/numbered_atlas.png" "$out/textures/numbered_atlas.tkt"
for name in soft_mask normal_map; do
  run "$tools/tkt_write" "$out/textures/$name.png" "$out/textures/$name.tkt"
done

for f in board_tiles.png board_normalmaps.png game_field_sprites.lua; do same "$out/board/$f" "$media/board/$f"; done
for f in chips_sprites.png chips_sprites.lua; do same "$out/chips/$f" "$media/board/$f"; done
for f in logo_studio.png logo_engine.png; do same "$out/logos/$f" "$media/logos/$f"; done
same "$out/logos/pelloran.png" "$media/logo_ch/pelloran.png"
same "$out/map/map_atlas.png" "$media/map/map_atlas.png"
for f in face1.png face2.png face3.png face4.png social_atlas.png; do same "$out/social/$f" "$media/social/$f"; done
for name in numbered_atlas soft_mask normal_map; do
  for ext in png dds tkt; do same "$out/textures/$name.$ext" "$media/textures/$name.$ext"; done
done
same "$out/textures/particle_atlas.png" "$media/textures/particle_atlas.png"
same "$out/tutorial/tutorial_atlas.png" "$media/tutorial/tutorial_atlas.png"
same "$out/ui/ui_gallery_atlas.png" "$media/ui/ui_gallery_atlas.png"
same "$out/helpers/helpers_atlas.png" "$media/helpers/helpers_atlas.png"

if [ "$failed" = 0 ]; then
  echo "art tools: every bundled picture comes out byte for byte"
fi
exit "$failed"

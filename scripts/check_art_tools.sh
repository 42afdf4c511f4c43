#!/usr/bin/env bash
# usage: check_art_tools.sh <build-dir> <source-dir>
# Runs every art tool into a fresh folder and compares what it writes, byte for byte, with the
# pictures and sprite descriptions bundled in media/: the art tools and the shared canvas they draw
# on may be reworked, but the bundled content they made must come out again unchanged (or be
# regenerated in the same change). Every bundled description that cuts a picture must be one a
# tool writes, but for the sprite demonstration's own, listed below; and every file a tool writes
# must be one the content holds, so that a tool run into its media folder leaves nothing stray.
set -uo pipefail
tools=${1:?usage: check_art_tools.sh build-dir source-dir}/tools
media=${2:?usage: check_art_tools.sh build-dir source-dir}/media
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failed=0
checked=()
made=()

run() {
  if ! "$@" > "$out/log" 2>&1; then
    echo "ERROR: $* failed: $(cat "$out/log")"
    failed=1
  fi
}
listed() {  # listed <name> <names...>: whether the name is one of the names
  local name=$1
  shift
  case " $* " in *" $name "*) return 0 ;; esac
  return 1
}
same() {  # same <made> <bundled>
  checked+=("${2#"$media"/}")
  made+=("${1#"$out"/}")
  if [ ! -f "$1" ]; then
    echo "ERROR: ${1#"$out"/} was not written"
    failed=1
  elif ! cmp -s "$1" "$2"; then
    echo "ERROR: ${1#"$out"/} differs from media/${2#"$media"/}"
    failed=1
  fi
}

mkdir -p "$out"/{board,chips,logos,map,social,textures,tutorial,ui,helpers,shop,level}
run "$tools/board_art" "$out/board"
run "$tools/chip_sprites" "$out/chips"
run "$tools/logo_art" "$out/logos"
run "$tools/map_art" "$out/map"
run "$tools/portrait_art" "$out/social"
run "$tools/texture_gen" "$out/textures"
run "$tools/tutorial_art" "$out/tutorial"
run "$tools/widget_art" "$out/ui"
run "$tools/helper_art" "$out/helpers"
run "$tools/shop_art" "$out/shop"
run "$tools/level_art" "$out/level"
# The bundled TKT textures are made from texture_gen's PNG files; the numbered atlas as a palette.
run "$tools/tkt_write" --palette "$out/textures/numbered_atlas.png" "$out/textures/numbered_atlas.tkt"
for name in soft_mask normal_map; do
  run "$tools/tkt_write" "$out/textures/$name.png" "$out/textures/$name.tkt"
done

for f in board_tiles.png board_normalmaps.png game_field_sprites.lua cells_sprites.lua normalmaps_sprites.lua; do
  same "$out/board/$f" "$media/board/$f"
done
for f in chips_sprites.png chips_sprites.lua; do same "$out/chips/$f" "$media/board/$f"; done
for f in logo_studio.png logo_engine.png; do same "$out/logos/$f" "$media/logos/$f"; done
same "$out/logos/pelloran.png" "$media/logo_ch/pelloran.png"
for f in map_atlas.png map_sprites.lua; do same "$out/map/$f" "$media/map/$f"; done
for f in face1.png face2.png face3.png face4.png social_atlas.png social_sprites.lua; do
  same "$out/social/$f" "$media/social/$f"
done
for name in numbered_atlas soft_mask normal_map; do
  for ext in png dds tkt; do same "$out/textures/$name.$ext" "$media/textures/$name.$ext"; done
done
same "$out/textures/particle_atlas.png" "$media/textures/particle_atlas.png"
same "$out/textures/particle_sprites.lua" "$media/particles/particle_sprites.lua"
for f in tutorial_atlas.png tutorial_sprites.lua; do same "$out/tutorial/$f" "$media/tutorial/$f"; done
for f in ui_gallery_atlas.png ui_gallery_sprites.lua; do same "$out/ui/$f" "$media/ui/$f"; done
same "$out/ui/dialogs_sprites.lua" "$media/dialogs/dialogs_sprites.lua"
for f in helpers_atlas.png helpers_sprites.lua freezing_ring_sprites.lua targets_sprites.lua; do
  same "$out/helpers/$f" "$media/helpers/$f"
done
same "$out/helpers/ui_sprites.lua" "$media/dialogs/ui_sprites.lua"
for f in shop_atlas.png shop_sprites.lua; do same "$out/shop/$f" "$media/dialogs/$f"; done
for f in level_atlas.png level_sprites.lua; do same "$out/level/$f" "$media/level/$f"; done

# The sprite demonstration's descriptions cut its own hand-drawn grid, and the studio logo is
# described whole; every other description is a tool's.
handmade=(sprites/demo_sprites.lua sprites/demo_sprites.xml scenes/scene_demo_sprites.lua
          scenes/scene_demo_sprites.xml game/logo_sprites.lua)
while IFS= read -r file; do
  rel=${file#"$media"/}
  if ! listed "$rel" "${checked[@]}" "${handmade[@]}"; then
    echo "ERROR: media/$rel cuts a picture but no art tool writes it"
    failed=1
  fi
done < <(grep -rl --include="*.lua" --include="*.xml" "SrcRect0" "$media" | sort)

while IFS= read -r file; do
  rel=${file#"$out"/}
  if ! listed "$rel" "${made[@]}"; then
    echo "ERROR: a tool writes $rel, which media/ does not hold"
    failed=1
  fi
done < <(find "$out" -mindepth 2 -type f | sort)

if [ "$failed" = 0 ]; then
  echo "art tools: every bundled picture and sprite description comes out byte for byte"
fi
exit "$failed"

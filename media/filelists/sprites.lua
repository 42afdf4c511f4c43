-- Package list of the sprite demo content (descriptions, their XML twin and the atlas they use).
name = "default"
filelist = {
  { name = "sprite_atlas", filename = "/sprites/sprite_atlas.png" },
  { name = "demo_sprites", filename = "/sprites/demo_sprites.lua" },
  { name = "demo_sxml", filename = "/sprites/demo_sprites.xml" },
  { name = "demo_rects", filename = "/sprites/demo_rects.lua" },
}

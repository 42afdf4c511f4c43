-- Package list of the game's own data: the platform configuration, the tutorial list, the loading
-- scene, the screen borders, the cursor, the start-up logos and the intro cut-scene.
name = "default"
filelist = {
  { name = "platform_config_lua", filename = "/game/platform_config.lua" },
  { name = "tutorial_lua", filename = "/game/tutorial.lua" },
  { name = "loading_scene_xml", filename = "/game/loading_scene.xml" },
  { name = "loading_sprites", filename = "/game/loading_sprites.lua" },
  { name = "loading_dot_img", filename = "/game/loading_dot.png" },
  { name = "screen_borders_sprites", filename = "/game/screen_borders.lua" },
  { name = "screen_border_img", filename = "/game/screen_border.png" },
  { name = "other_sprites", filename = "/game/other_sprites.lua" },
  { name = "cursor_img", filename = "/game/cursor.png" },
  { name = "logo_xml", filename = "/game/logo.xml" },
  { name = "logo_sprites", filename = "/game/logo_sprites.lua" },
  { name = "logo_studio_img", filename = "/logos/logo_studio.png" },
  { name = "logo_engine", filename = "/logos/logo_engine.png" },
  { name = "dialog_1_xml", filename = "/game/intro_cutscene.xml" },
}

-- Package list of the main menu and the level map: their UI descriptions, scenes and pictures.
name = "default"
filelist = {
  { name = "map_atlas_img", filename = "/map/map_atlas.png" },
  { name = "main_menu_ui", filename = "/map/main_menu_ui.lua" },
  { name = "main_menu_scene_xml", filename = "/map/main_menu.xml" },
  { name = "map_interface_ui", filename = "/map/map_interface_ui.lua" },
  { name = "map_interface_scene_xml", filename = "/map/map_interface.xml" },
  { name = "level_scene_xml", filename = "/map/level_button.xml" },
  { name = "blocker_scene_xml", filename = "/map/blocker.xml" },
  { name = "player_scene_xml", filename = "/map/player.xml" },
  { name = "award_star_xml", filename = "/map/award_star.xml" },
  { name = "award_silver_xml", filename = "/map/award_silver.xml" },
  { name = "map_1_xml", filename = "/map/map_1.xml" },
  { name = "map_2_xml", filename = "/map/map_2.xml" },
}

-- Package list of the tutorial: the tutorial window, its sprites and masks, and the lessons files
-- named by "tutorial_lua".
name = "default"
filelist = {
    { name = "tutorial_atlas", filename = "/tutorial/tutorial_atlas.png" },
    { name = "tutorial_sprites", filename = "/tutorial/tutorial_sprites.lua" },
    { name = "tutorial_window_ui", filename = "/tutorial/tutorial_window_ui.lua" },
    { name = "tutorial_window_scene_xml", filename = "/tutorial/tutorial_window.xml" },
    { name = "tutorial_basics_lua", filename = "/tutorial/lessons_basics.lua" },
    { name = "tutorial_booster_lua", filename = "/tutorial/lessons_booster.lua" },
    { name = "tutorial_passive_lua", filename = "/tutorial/lessons_passive.lua" },
}

-- Package list of level play: the course levels, the level screens' scenes and the in-game
-- interface.
name = "default"
filelist = {
    { name = "main_mode_lua", filename = "/level/main_mode.lua" },
    { name = "course_01_lua", filename = "/levels/course_01.lua" },
    { name = "course_02_lua", filename = "/levels/course_02.lua" },
    { name = "course_03_lua", filename = "/levels/course_03.lua" },
    { name = "course_04_lua", filename = "/levels/course_04.lua" },
    { name = "course_05_lua", filename = "/levels/course_05.lua" },
    { name = "course_06_lua", filename = "/levels/course_06.lua" },
    { name = "course_07_lua", filename = "/levels/course_07.lua" },
    { name = "level_sprites", filename = "/level/level_sprites.lua" },
    { name = "level_back1_xml", filename = "/level/level_back1.xml" },
    { name = "level_back2_xml", filename = "/level/level_back2.xml" },
    { name = "win_effect_scene_xml", filename = "/level/win_effect.xml" },
    { name = "fail_effect_scene_xml", filename = "/level/fail_effect.xml" },
    { name = "no_more_moves_effect_xml", filename = "/level/no_more_moves_effect.xml" },
    { name = "no_possible_moves_effect_xml", filename = "/level/no_possible_moves_effect.xml" },
    { name = "time_up_xml", filename = "/level/time_up_effect.xml" },
    { name = "move_warning_xml", filename = "/level/move_warning.xml" },
    { name = "ingame_interface_ui", filename = "/level/ingame_interface.lua" },
}

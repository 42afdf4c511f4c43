-- Package list of the game's dialog windows: their UI descriptions, scenes and sprites.
name = "default"
filelist = {
    { name = "dialogs_sprites", filename = "/dialogs/dialogs_sprites.lua" },
    { name = "ui_sprites", filename = "/dialogs/ui_sprites.lua" },
    { name = "authors_window_ui", filename = "/dialogs/authors_window_ui.lua" },
    { name = "authors_window_scene_xml", filename = "/dialogs/authors_window.xml" },
    { name = "blocker_message_window_ui", filename = "/dialogs/blocker_message_window_ui.lua" },
    { name = "blocker_message_window_scene_xml", filename = "/dialogs/blocker_message_window.xml" },
    { name = "exit_question_window_ui", filename = "/dialogs/exit_question_window_ui.lua" },
    { name = "exit_question_window_scene_xml", filename = "/dialogs/exit_question_window.xml" },
    { name = "confirm_exit_level_window_ui", filename = "/dialogs/confirm_exit_level_window_ui.lua" },
    { name = "confirm_exit_level_window_scene_xml", filename = "/dialogs/confirm_exit_level_window.xml" },
    { name = "play_level_window_ui", filename = "/dialogs/play_level_window_ui.lua" },
    { name = "play_level_window_scene_xml", filename = "/dialogs/play_level_window.xml" },
    { name = "win_level_window_ui", filename = "/dialogs/win_level_window_ui.lua" },
    { name = "win_level_window_scene_xml", filename = "/dialogs/win_level_window.xml" },
    { name = "fail_level_window_ui", filename = "/dialogs/fail_level_window_ui.lua" },
    { name = "fail_level_window_scene_xml", filename = "/dialogs/fail_level_window.xml" },
    { name = "nomoves_level_window_ui", filename = "/dialogs/nomoves_level_window_ui.lua" },
    { name = "nomoves_level_window_scene_xml", filename = "/dialogs/nomoves_level_window.xml" },
    { name = "buy_bonus_window_ui", filename = "/dialogs/buy_bonus_window_ui.lua" },
    { name = "buy_bonus_window_scene_xml", filename = "/dialogs/buy_bonus_window.xml" },
}

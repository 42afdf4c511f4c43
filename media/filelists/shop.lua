-- Package list of the shop and menu windows: the currency shop and its rows, buy lives, the daily
-- reward, the in-game and map menus, the options and the reset question, help, the holiday offer
-- and the passive-bonus info; their UI descriptions, scenes and sprites, and the map's sprites.
name = "default"
filelist = {
    { name = "shop_atlas", filename = "/dialogs/shop_atlas.png" },
    { name = "shop_sprites", filename = "/dialogs/shop_sprites.lua" },
    { name = "map_sprites", filename = "/map/map_sprites.lua" },
    { name = "buy_valuta_list_xml", filename = "/dialogs/buy_valuta_list.xml" },
    { name = "valuta_purchase_item_xml", filename = "/dialogs/valuta_purchase_item.xml" },
    { name = "buy_valuta_window_ui", filename = "/dialogs/buy_valuta_window_ui.lua" },
    { name = "buy_valuta_window_scene_xml", filename = "/dialogs/buy_valuta_window.xml" },
    { name = "buy_heart_window_ui", filename = "/dialogs/buy_heart_window_ui.lua" },
    { name = "buy_heart_window_scene_xml", filename = "/dialogs/buy_heart_window.xml" },
    { name = "everyday_bonus_window_ui", filename = "/dialogs/everyday_bonus_window_ui.lua" },
    { name = "everyday_bonus_window_scene_xml", filename = "/dialogs/everyday_bonus_window.xml" },
    { name = "ingame_menu_ui", filename = "/dialogs/ingame_menu_ui.lua" },
    { name = "ingame_menu_scene_xml", filename = "/dialogs/ingame_menu.xml" },
    { name = "map_menu_ui", filename = "/dialogs/map_menu_ui.lua" },
    { name = "map_menu_scene_xml", filename = "/dialogs/map_menu.xml" },
    { name = "options_window_ui", filename = "/dialogs/options_window_ui.lua" },
    { name = "options_window_scene_xml", filename = "/dialogs/options_window.xml" },
    { name = "reset_question_window_ui", filename = "/dialogs/reset_question_window_ui.lua" },
    { name = "reset_question_window_scene_xml", filename = "/dialogs/reset_question_window.xml" },
    { name = "help_window_ui", filename = "/dialogs/help_window_ui.lua" },
    { name = "help_window_scene_xml", filename = "/dialogs/help_window.xml" },
    { name = "holiday_purchase_window_ui", filename = "/dialogs/holiday_purchase_window_ui.lua" },
    { name = "holiday_purchase_window_scene_xml", filename = "/dialogs/holiday_purchase_window.xml" },
    { name = "info_passive_bonus_window_ui", filename = "/dialogs/info_passive_bonus_window_ui.lua" },
    { name = "info_passive_bonus_window_scene_xml", filename = "/dialogs/info_passive_bonus_window.xml" },
}

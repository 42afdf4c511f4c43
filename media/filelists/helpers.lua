-- Package list of the level helpers' interface: the limit counter and its announcement, the goal
-- dial, the score bar, the floating score texts, and their sprites (tools/helper_art draws the
-- atlas).
name = "default"
filelist = {
    { name = "helpers_atlas", filename = "/helpers/helpers_atlas.png" },
    { name = "helpers_sprites", filename = "/helpers/helpers_sprites.lua" },
    { name = "targets_sprites", filename = "/helpers/targets_sprites.lua" },
    { name = "limit_helper_ui", filename = "/helpers/limit_helper_ui.lua" },
    { name = "limit_helper_scene_xml", filename = "/helpers/limit_helper.xml" },
    { name = "limit_preview_xml", filename = "/helpers/limit_preview.xml" },
    { name = "goals_dial_scene_xml", filename = "/helpers/goals_dial.xml" },
    { name = "score_scene_xml", filename = "/helpers/score.xml" },
    { name = "score_text_scene_xml", filename = "/helpers/score_text.xml" },
    { name = "freezing_ring_sprites", filename = "/helpers/freezing_ring_sprites.lua" },
    { name = "busters_panel_scene_xml", filename = "/helpers/busters_panel.xml" },
    { name = "gefest_bonus_button_xml", filename = "/helpers/gefest_bonus_button.xml" },
    { name = "afrodita_bonus_button_xml", filename = "/helpers/afrodita_bonus_button.xml" },
    { name = "zeus_bonus_button_xml", filename = "/helpers/zeus_bonus_button.xml" },
    { name = "artemida_bonus_button_xml", filename = "/helpers/artemida_bonus_button.xml" },
    { name = "ares_bonus_button_xml", filename = "/helpers/ares_bonus_button.xml" },
}

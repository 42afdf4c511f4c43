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
}

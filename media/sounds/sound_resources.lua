-- Sounds registered when the game starts. filename: resource name (see /filelists/sounds.lua);
-- group: 0 effects, 1 music, 2 second music group; looped: 1 or 0; priority: the higher, the
-- longer an effect stays audible when more than five play at once.
SoundResources = {
    { filename = "button_clicked_sound", volume = 0.8, group = 0, looped = 0, priority = 6 },
    { filename = "wrong_click_sound", volume = 0.7, group = 0, looped = 0, priority = 4 },
    { filename = "click_miss_sound", volume = 0.7, group = 0, looped = 0, priority = 3 },
    { filename = "tile_destroy_sound", volume = 0.6, group = 0, looped = 0, priority = 2 },
    { filename = "combo3_sound", volume = 0.8, group = 0, looped = 0, priority = 5 },
    { filename = "combo4_sound", volume = 0.8, group = 0, looped = 0, priority = 5 },
    { filename = "combo5_sound", volume = 0.8, group = 0, looped = 0, priority = 6 },
    { filename = "combo6_sound", volume = 0.8, group = 0, looped = 0, priority = 6 },
    { filename = "combo7_sound", volume = 0.8, group = 0, looped = 0, priority = 7 },
    { filename = "combo8_sound", volume = 0.8, group = 0, looped = 0, priority = 7 },
    { filename = "combo9_sound", volume = 0.8, group = 0, looped = 0, priority = 8 },
    { filename = "combo10_sound", volume = 0.8, group = 0, looped = 0, priority = 8 },
    { filename = "combo11_sound", volume = 0.8, group = 0, looped = 0, priority = 9 },
    { filename = "comet_bonus_sound", volume = 0.9, group = 0, looped = 0, priority = 10 },
    { filename = "light_bonus_sound", volume = 0.9, group = 0, looped = 0, priority = 10 },
    { filename = "fusion_chip_effect_sound", volume = 0.9, group = 0, looped = 0, priority = 9 },
    { filename = "flight_silver_star_the_level_sound", volume = 0.9, group = 0, looped = 0, priority = 10 },
    { filename = "game_level_ambient_sound_1_sound", volume = 0.6, group = 1, looped = 1, priority = 0 },
}

-- Icons of the game's dialogs: the passive bonuses in the level start dialog and the extra moves
-- or time offered by the no-moves dialog, cut from the helpers' atlas.
s_bonus_minus_tsvet_ui_p_psd = { Image0 = "helpers_atlas", SrcRect0 = {0, 32, 32, 64}, Size = {32, 32} }
s_bonus_plus_time_ui_p_psd = { Image0 = "helpers_atlas", SrcRect0 = {32, 0, 64, 32}, Size = {32, 32} }
s_bonus_plus_step_ui_p_psd = { Image0 = "helpers_atlas", SrcRect0 = {0, 0, 32, 32}, Size = {32, 32} }
s_bonus_plus_bonus_ui_p_psd = { Image0 = "helpers_atlas", SrcRect0 = {64, 32, 96, 64}, Size = {32, 32} }
s_plus_5_time_icon_ui_p_psd = { Image0 = "helpers_atlas", SrcRect0 = {32, 0, 64, 32}, Size = {32, 32} }
s_plus_5_icon_ui_p_psd = { Image0 = "helpers_atlas", SrcRect0 = {0, 0, 32, 32}, Size = {32, 32} }
-- The passive bonuses as the info window shows them, and the price marks of silver and gold.
s_bonus_minus_tsvet_pass_window_bonus_aktiv_psd = { Image0 = "helpers_atlas", SrcRect0 = {0, 32, 32, 64}, Size = {32, 32} }
s_bonus_plus_time_pass_window_bonus_aktiv_psd = { Image0 = "helpers_atlas", SrcRect0 = {32, 0, 64, 32}, Size = {32, 32} }
s_bonus_plus_step_pass_window_bonus_aktiv_psd = { Image0 = "helpers_atlas", SrcRect0 = {0, 0, 32, 32}, Size = {32, 32} }
s_bonus_plus_bonus_pass_window_bonus_aktiv_psd = { Image0 = "helpers_atlas", SrcRect0 = {64, 32, 96, 64}, Size = {32, 32} }
s_bonus_valuta_silver_ui_p_psd = { Image0 = "shop_atlas", SrcRect0 = {0, 0, 32, 32}, Size = {24, 24} }
s_bonus_valuta_gold_ui_p_psd = { Image0 = "shop_atlas", SrcRect0 = {32, 0, 64, 32}, Size = {24, 24} }
-- The boosters as the buy window shows them, and the extra time it sells.
s_buster_gefest_busters_psd = { Image0 = "helpers_atlas", SrcRect0 = {0, 64, 32, 96}, Size = {32, 32} }
s_buster_afrod_busters_psd = { Image0 = "helpers_atlas", SrcRect0 = {32, 64, 64, 96}, Size = {32, 32} }
s_buster_zeus_busters_psd = { Image0 = "helpers_atlas", SrcRect0 = {64, 64, 96, 96}, Size = {32, 32} }
s_buster_artem_busters_psd = { Image0 = "helpers_atlas", SrcRect0 = {96, 64, 128, 96}, Size = {32, 32} }
s_buster_ares_busters_psd = { Image0 = "helpers_atlas", SrcRect0 = {128, 64, 160, 96}, Size = {32, 32} }
s_plus_15_time_icon_select_ui_p_psd = { Image0 = "helpers_atlas", SrcRect0 = {32, 0, 64, 32}, Size = {32, 32} }

-- Icons of the game's dialogs: the passive bonuses in the level start dialog and the extra moves
-- or time offered by the no-moves dialog, cut from the helpers' atlas.
s_bonus_minus_tsvet_ui_p_psd = { Image0 = "helpers_atlas", SrcRect0 = {2, 146, 34, 178}, Size = {32, 32} }
s_bonus_plus_time_ui_p_psd = { Image0 = "helpers_atlas", SrcRect0 = {38, 2, 70, 34}, Size = {32, 32} }
s_bonus_plus_step_ui_p_psd = { Image0 = "helpers_atlas", SrcRect0 = {254, 110, 286, 142}, Size = {32, 32} }
s_bonus_plus_bonus_ui_p_psd = { Image0 = "helpers_atlas", SrcRect0 = {218, 110, 250, 142}, Size = {32, 32} }
s_plus_5_time_icon_ui_p_psd = { Image0 = "helpers_atlas", SrcRect0 = {38, 2, 70, 34}, Size = {32, 32} }
s_plus_5_icon_ui_p_psd = { Image0 = "helpers_atlas", SrcRect0 = {254, 110, 286, 142}, Size = {32, 32} }
-- The passive bonuses as the info window shows them, and the price marks of silver and gold.
s_bonus_minus_tsvet_pass_window_bonus_aktiv_psd = { Image0 = "helpers_atlas", SrcRect0 = {2, 146, 34, 178}, Size = {32, 32} }
s_bonus_plus_time_pass_window_bonus_aktiv_psd = { Image0 = "helpers_atlas", SrcRect0 = {38, 2, 70, 34}, Size = {32, 32} }
s_bonus_plus_step_pass_window_bonus_aktiv_psd = { Image0 = "helpers_atlas", SrcRect0 = {254, 110, 286, 142}, Size = {32, 32} }
s_bonus_plus_bonus_pass_window_bonus_aktiv_psd = { Image0 = "helpers_atlas", SrcRect0 = {218, 110, 250, 142}, Size = {32, 32} }
s_bonus_valuta_silver_ui_p_psd = { Image0 = "shop_atlas", SrcRect0 = {2, 2, 34, 34}, Size = {24, 24} }
s_bonus_valuta_gold_ui_p_psd = { Image0 = "shop_atlas", SrcRect0 = {38, 2, 70, 34}, Size = {24, 24} }
-- The boosters as the buy window shows them, and the extra time it sells.
s_buster_gefest_busters_psd = { Image0 = "helpers_atlas", SrcRect0 = {2, 74, 34, 106}, Size = {32, 32} }
s_buster_afrod_busters_psd = { Image0 = "helpers_atlas", SrcRect0 = {38, 74, 70, 106}, Size = {32, 32} }
s_buster_zeus_busters_psd = { Image0 = "helpers_atlas", SrcRect0 = {74, 74, 106, 106}, Size = {32, 32} }
s_buster_artem_busters_psd = { Image0 = "helpers_atlas", SrcRect0 = {110, 74, 142, 106}, Size = {32, 32} }
s_buster_ares_busters_psd = { Image0 = "helpers_atlas", SrcRect0 = {146, 74, 178, 106}, Size = {32, 32} }
s_plus_15_time_icon_select_ui_p_psd = { Image0 = "helpers_atlas", SrcRect0 = {38, 2, 70, 34}, Size = {32, 32} }

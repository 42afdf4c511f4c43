-- The ring that spreads over the cells when ice forms (tools/helper_art draws it).
s_freezing_ring = { Image0 = "helpers_atlas", SrcRect0 = {146, 110, 178, 142}, Size = {32, 32} }

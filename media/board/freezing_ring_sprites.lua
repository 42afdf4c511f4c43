-- The frost that spreads from a freezing chip as a ring: the ice face of the chip atlas, stretched
-- over the ring's square and cut into pieces at the cells it covers.
s_freezing_ring = { Image0 = "chips_sprites_png", SrcRect0 = { 144, 336, 192, 384 } }

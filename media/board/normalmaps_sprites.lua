-- Normal maps of the screen distortion (cells of "board_normalmaps", drawn by tools/board_art):
-- red and green 127 leave the picture in place, other values push it sideways and up or down.
explosion_normalmap = { Image0 = "board_normalmaps", SrcRect0 = {2, 2, 66, 66}, Size = {64, 64} }
fire_normalmap = { Image0 = "board_normalmaps", SrcRect0 = {70, 2, 134, 66}, Size = {64, 64} }

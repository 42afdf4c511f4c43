-- Particle sprites: cells of "particle_atlas" (white images with alpha shapes, drawn by
-- tools/texture_gen, each cell with a 2-pixel gutter).
particle_dot = { Image0 = "particle_atlas", SrcRect0 = {2, 2, 34, 34}, Size = {32, 32} }
particle_star = { Image0 = "particle_atlas", SrcRect0 = {38, 2, 70, 34}, Size = {32, 32} }
particle_ring = { Image0 = "particle_atlas", SrcRect0 = {74, 2, 106, 34}, Size = {32, 32} }
particle_flake = { Image0 = "particle_atlas", SrcRect0 = {110, 2, 142, 34}, Size = {32, 32} }
-- The tail ribbon: 64 x 16, its alpha rising towards the head end (right).
particle_ribbon = { Image0 = "particle_atlas", SrcRect0 = {2, 38, 66, 54}, Size = {64, 16} }
-- An opaque white square, for exact colours.
particle_block = { Image0 = "particle_atlas", SrcRect0 = {74, 38, 106, 70}, Size = {32, 32} }

-- Particle sprites: cells of "particle_atlas" (128 x 64, white images with alpha shapes).
particle_dot = { Image0 = "particle_atlas", SrcRect0 = {0, 0, 32, 32}, Size = {32, 32} }
particle_star = { Image0 = "particle_atlas", SrcRect0 = {32, 0, 64, 32}, Size = {32, 32} }
particle_ring = { Image0 = "particle_atlas", SrcRect0 = {64, 0, 96, 32}, Size = {32, 32} }
particle_flake = { Image0 = "particle_atlas", SrcRect0 = {96, 0, 128, 32}, Size = {32, 32} }
-- The tail ribbon: 64 x 16, its alpha rising towards the head end (right).
particle_ribbon = { Image0 = "particle_atlas", SrcRect0 = {0, 32, 64, 48}, Size = {64, 16} }
-- An opaque white square, for exact colours.
particle_block = { Image0 = "particle_atlas", SrcRect0 = {64, 32, 96, 64}, Size = {32, 32} }

-- Sprite descriptions of the demo. "sprite_atlas" is a 64 x 64 image of 4 x 4 cells of 16 pixels,
-- each cell its own colour (red grows with the column, green with the row).
-- Booleans are numbers here: 1 is true.

-- The whole image at its own size, turning about its middle.
atlas_full = {
  Image0 = "sprite_atlas",
}

-- Every description key at once, with a custom mesh and an animation.
demo_all = {
  Pos = {100, 80},
  MirrorH = 1,
  MirrorV = 0,
  Angle = 15,
  BlendMode = "add",
  ETC1PairedTextures = 0,
  Image0 = "sprite_atlas", Package0 = "default", SrcRect0 = {0, 0, 32, 16},
  Image1 = "sprite_atlas", SrcRect1 = {"demo_rects", "second_cell", "default"},
  Size = {128, 64},
  rotCenter = {64, 32},
  ClipRect = {0, 0, 800, 600},
  Color = {255, 255, 255, 200},
  Mesh = {
    sizeX = 2, sizeY = 1,
    Vertecies = {
      { x = 1, y = 0, Pos = {64, -10}, Color = {255, 0, 0, 255} },
      { x = 1, y = 1, Pos = {64, 74}, Color = {0, 0, 255, 255} },
    },
  },
  Animation = {
    loop = 1, speedCoef = 1.0,
    Frames = {
      { duration = 0.5, pos = {100, 80}, angle = 0, scale = {1, 1}, rotCenter = {64, 32},
        color = {255, 255, 255, 255}, SrcRect0 = {0, 0, 32, 16}, p1 = {64, -10} },
      { duration = 0.5, pos = {140, 80}, angle = 90, scale = {1.5, 1}, rotCenter = {64, 32},
        color = {255, 128, 128, 255}, SrcRect0 = {32, 0, 64, 16}, p1 = {64, 10} },
    },
  },
}

-- Sprite-sheet animation: the four cells of the first row, one after the other.
cell_walk = {
  Pos = {300, 200},
  Image0 = "sprite_atlas", SrcRect0 = {0, 0, 16, 16},
  Size = {64, 64},
  Animation = {
    loop = 1, speedCoef = 2,
    Frames = {
      { duration = 0.25, SrcRect0 = {0, 0, 16, 16} },
      { duration = 0.25, SrcRect0 = {16, 0, 32, 16} },
      { duration = 0.25, SrcRect0 = {32, 0, 48, 16} },
      { duration = 0.25, SrcRect0 = {48, 0, 64, 16} },
    },
  },
}

-- A 2 x 2 mesh whose middle vertex wobbles, with per-vertex colour and texel tracks.
mesh_wave = {
  Pos = {500, 300},
  Image0 = "sprite_atlas",
  Size = {128, 128},
  Mesh = { sizeX = 2, sizeY = 2,
           Vertecies = { { x = 1, y = 1, Pos = {64, 64}, Color = {255, 255, 255, 255} } } },
  Animation = {
    loop = 1,
    Frames = {
      { duration = 1, p4 = {64, 64}, c4 = {255, 255, 255, 255}, uv4 = {32, 32} },
      { duration = 1, p4 = {80, 48}, c4 = {255, 255, 0, 255}, uv4 = {40, 24} },
      { duration = 1, p4 = {64, 64}, c4 = {255, 255, 255, 255}, uv4 = {32, 32} },
    },
  },
}

-- A plain coloured rectangle without a texture.
untextured = {
  Pos = {10, 10},
  Size = {200, 40},
  Color = {40, 40, 80, 160},
  BlendMode = "alpha",
}

-- A fast sprite: mirrored only while clipped.
fast_button = {
  Pos = {600, 40},
  MirrorH = 1,
  Image0 = "sprite_atlas", SrcRect0 = {16, 16, 48, 48},
  ClipRect = {600, 40, 632, 56},
  Color = {255, 255, 255, 255},
  BlendMode = "color",
}

-- Chip prototypes. A prototype whose first behavior has MultipleColors = true (a Lua boolean)
-- stands for six prototypes, one per colour: Name_R, Name_G, Name_B, Name_M, Name_Y, Name_O.
-- Inside a behavior, MultipleColors is read as a number: 0 keeps its looks free of the colour
-- suffix. Flags are numbers.
-- Looks: drawable entries { type, description or effect, table, layer [, 1 = no colour suffix] }
-- over "chips_sprites" (tools/chip_sprites draws it). A behavior's own looks take the colour
-- suffix of its prototype unless its MultipleColors is 0.
local function sprite(table, layer, plain) return { "Sprite", "chips_sprites", table, layer or 0, plain and 1 or 0 } end
local burst = { { "ParticleFX", "chip_burst_fx", "", 30 } }
local fuse = { { "Scene", "fuse_scene_xml", "burn%s(0)", 6 } }
-- A plain chip: its gem, a pulse while selected, a shine sweeping by, a glow in a group of three.
local function chipLooks(behavior)
    behavior.OnIdleDrawables = { sprite("s_chip") }
    behavior.OnSelectDrawables = { { "AnimSprite", "chips_sprites", "s_chip_sel", 0 } }
    behavior.HotspotDrawables = { { "AnimSprite", "chips_sprites", "s_chip_shine", 1 } }
    behavior.InGroupDrawables = { sprite("s_chip_group") }
    behavior.OnDestroyDrawables = burst
    return behavior
end
-- A bonus chip: its look, the burning fuse while it waits to go off, a burst when it goes.
local function bonusLooks(behavior, table, plain)
    behavior.OnIdleDrawables = { sprite(table, 0, plain) }
    behavior.OnDetonateDrawables = fuse
    behavior.OnDestroyDrawables = burst
    return behavior
end
-- A look without colour.
local function looks(behavior, table, layer)
    behavior.OnIdleDrawables = { sprite(table, layer, true) }
    return behavior
end

ChipPrototypes = {
    { Name = "Simple", DropRate = 1, GamePoints = 10,
      Behavior = { chipLooks({ Name = "Simple", MultipleColors = true, score = 10 }) } },

    -- A chip in a chain: the first hit breaks the chain, the second takes the chip.
    { Name = "Chained", DropRate = 0, GamePoints = 10,
      Behavior = { chipLooks({ Name = "Simple", MultipleColors = true, score = 10 }),
                   looks({ Name = "Chain", MultipleColors = 0, score = 20, CanIterateWithGroup = 0 }, "s_chain", 5) } },

    -- Walls stand still and are broken only by chips destroyed next to them. Every wall, double
    -- and coloured ones too, is a level goal: the walls goal counts it.
    { Name = "Wall", DropRate = 0,
      Behavior = { looks({ Name = "Wall", CanFalling = 0, CanIterateWithGroup = 0, LevelGoal = 1, score = 100 }, "s_wall") } },
    { Name = "DWall", DropRate = 0,
      Behavior = { looks({ Name = "Wall", CanFalling = 0, CanIterateWithGroup = 0, LevelGoal = 1, score = 50 }, "s_wall"),
                   looks({ Name = "DWall", CanFalling = 0, CanIterateWithGroup = 0, LevelGoal = 1, score = 50 }, "s_dwall", 1) } },
    -- A coloured wall gives way only to chips of its own colour.
    { Name = "CWall", DropRate = 0,
      Behavior = { { Name = "CWall", MultipleColors = true, CanFalling = 0, CanIterateWithGroup = 0, LevelGoal = 1, score = 80,
                     OnIdleDrawables = { sprite("s_cwall") } } } },
    -- Nothing next to it breaks a strong wall (only explosions do), and the cell under it keeps its
    -- layers. It is a level goal (the strong-walls goal counts it).
    { Name = "StrongWall", DropRate = 0,
      Behavior = { looks({ Name = "StrongWall", CanFalling = 0, CanIterateWithGroup = 0, LevelGoal = 1, score = 0 }, "s_strong_wall") } },

    -- A goal that falls with the chips and is collected on the floor.
    { Name = "FallingLevelGoal", DropRate = 0,
      Behavior = { looks({ Name = "FallingLevelGoal", CanIterateWithGroup = 0, LevelGoal = 1, score = 500,
                           OnIdleActions = { "DestroyIfFloorIsReached" } }, "s_goal") } },
    -- A goal carried up by the chips below it; explosions pass it by.
    { Name = "ChipUp", DropRate = 0,
      Behavior = { looks({ Name = "ChipUp", CanIterateWithGroup = 0, LevelGoal = 1, score = 300 }, "s_chip_up") } },

    -- Bonus chips: a lone one caught in an explosion or a wave goes off a second later.
    { Name = "Bomb", DropRate = 0, GamePoints = 50,
      Behavior = { bonusLooks({ Name = "Bomb", MultipleColors = true, score = 50, OnDestroyActions = { "Boom" } }, "s_bomb") } },
    { Name = "SuperBomb", DropRate = 0, GamePoints = 80,
      Behavior = { bonusLooks({ Name = "SuperBomb", score = 80, OnDestroyActions = { "SuperBoom", "ShakeField:shake" } }, "s_super_bomb", true) } },
    { Name = "WaveHor", DropRate = 0, GamePoints = 50,
      Behavior = { bonusLooks({ Name = "WaveHor", MultipleColors = true, score = 50, OnDestroyActions = { "WaveHor" } }, "s_wave_hor") } },
    { Name = "WaveVer", DropRate = 0, GamePoints = 50,
      Behavior = { bonusLooks({ Name = "WaveVer", MultipleColors = true, score = 50, OnDestroyActions = { "WaveVer" } }, "s_wave_ver") } },
    { Name = "WaveDSide", DropRate = 0, GamePoints = 50,
      Behavior = { bonusLooks({ Name = "WaveDSide", score = 50, OnDestroyActions = { "WaveDiagonal" } }, "s_wave_dside", true) } },
    { Name = "Cross", DropRate = 0, GamePoints = 60,
      Behavior = { bonusLooks({ Name = "Cross", score = 60, OnDestroyActions = { "Cross" } }, "s_cross", true) } },
    { Name = "SuperWaveHor", DropRate = 0, GamePoints = 80,
      Behavior = { bonusLooks({ Name = "SuperWaveHor", score = 80, OnDestroyActions = { "SuperWaveHor" } }, "s_super_wave_hor", true) } },
    { Name = "SuperWaveVer", DropRate = 0, GamePoints = 80,
      Behavior = { bonusLooks({ Name = "SuperWaveVerF", score = 80, OnDestroyActions = { "SuperWaveVer" } }, "s_super_wave_ver", true) } },
    { Name = "SuperWaveDSide", DropRate = 0, GamePoints = 80,
      Behavior = { bonusLooks({ Name = "SuperWaveDSide", score = 80, OnDestroyActions = { "WaveFull" } }, "s_super_wave_dside", true) } },
    { Name = "SuperCross", DropRate = 0, GamePoints = 90,
      Behavior = { bonusLooks({ Name = "SuperCross", score = 90, OnDestroyActions = { "SuperCross" } }, "s_super_cross", true) } },
    { Name = "Star", DropRate = 0, GamePoints = 100,
      Behavior = { bonusLooks({ Name = "Star", score = 100, OnDestroyActions = { "Star" } }, "s_star", true) } },
    { Name = "SuperStar", DropRate = 0, GamePoints = 150,
      Behavior = { bonusLooks({ Name = "SuperStar", score = 150, OnDestroyActions = { "SuperStar", "ShowEffect:flash_scene_xml,600,0.1" } }, "s_super_star", true) } },
    -- Sucks goals, reinforced tiles and other chips into a spiral, then destroys them.
    { Name = "Storm", DropRate = 0, GamePoints = 200,
      Behavior = { bonusLooks({ Name = "Storm", score = 200, OnDestroyActions = { "Storm:4,6" } }, "s_storm", true) } },
    { Name = "AnyBonus", DropRate = 0,
      Behavior = { bonusLooks({ Name = "AnyBonus", score = 40, OnDestroyActions = { "Boom" } }, "s_any_bonus", true) } },

    -- Ice in three stages: a hit takes one stage off (IceChip3 -> IceChip2 -> IceChip1 -> none),
    -- while the spread from an ice block adds them the other way.
    -- A chip caught in ice: the first hit turns it into a fully frozen block, the block takes three more.
    { Name = "Frozen", DropRate = 0,
      Behavior = { chipLooks({ Name = "Simple", MultipleColors = true, score = 10, OnDestroyActions = { "AddBehavior:IceChip3" } }) } },
    { Name = "IceChip1", DropRate = 0,
      Behavior = { looks({ Name = "IceChip1", CanFalling = 0, CanIterateWithGroup = 0, score = 10 }, "s_ice1", 5) } },
    { Name = "IceChip2", DropRate = 0,
      Behavior = { looks({ Name = "IceChip2", CanFalling = 0, CanIterateWithGroup = 0, score = 10, OnDestroyActions = { "AddBehavior:IceChip1" } }, "s_ice2", 5) } },
    { Name = "IceChip3", DropRate = 0,
      Behavior = { looks({ Name = "IceChip3", CanFalling = 0, CanIterateWithGroup = 0, score = 10, OnDestroyActions = { "AddBehavior:IceChip2" } }, "s_ice3", 5) } },
    { Name = "Ice", DropRate = 0,
      Behavior = { looks({ Name = "Ice", CanFalling = 0, CanIterateWithGroup = 0, LevelGoal = 1, score = 20 }, "s_ice", 5) } },
    -- Stays whatever hits it, unless the hit is forced.
    { Name = "Rock", DropRate = 0,
      Behavior = { looks({ Name = "Simple", MultipleColors = 0, CanFalling = 0, CanIterateWithGroup = 0,
                           OnDestroyActions = { "CanNotBeDestoyed" } }, "s_rock") } },
    { Name = "DChained", DropRate = 0, GamePoints = 10,
      Behavior = { chipLooks({ Name = "Simple", MultipleColors = true, score = 10 }),
                   looks({ Name = "DChain", MultipleColors = 0, score = 30, CanIterateWithGroup = 0 }, "s_dchain", 5) } },

    -- The tiles of reinforced cells as the storm carries them off.
    { Name = "BlueCell", DropRate = 0, Behavior = { looks({ Name = "CellBlue", CanIterateWithGroup = 0 }, "s_cell_blue") } },
    { Name = "OrangeCell", DropRate = 0, Behavior = { looks({ Name = "CellOrange", CanIterateWithGroup = 0 }, "s_cell_orange") } },

    -- Its counter (the moves left before it throws its chains) is the first idle look.
    { Name = "ChainBomb", DropRate = 0,
      Behavior = { { Name = "ChainBomb", CanIterateWithGroup = 0, score = 30,
                     OnIdleDrawables = { { "Scene", "chain_bomb_counter_xml", "", 6 }, sprite("s_chain_bomb", 0, true) } } } },
    { Name = "ChipGenerator", DropRate = 0,
      Behavior = { looks({ Name = "ChipGenerator", CanFalling = 0, CanIterateWithGroup = 0, score = 30 }, "s_generator") } },
    { Name = "StuffChip", DropRate = 0,
      Behavior = { looks({ Name = "StuffChip", CanIterateWithGroup = 0, score = 10 }, "s_stuff") } },

    -- The bonus chips that fusion and the tester's digit keys make in the clicked chip's colour, each
    -- drawn in that colour (the looks without colour above are for the chips a level places).
    { Name = "WaveDSide", DropRate = 0, GamePoints = 50,
      Behavior = { bonusLooks({ Name = "WaveDSide", MultipleColors = true, score = 50, OnDestroyActions = { "WaveDiagonal" } }, "s_wave_dside") } },
    { Name = "Cross", DropRate = 0, GamePoints = 60,
      Behavior = { bonusLooks({ Name = "Cross", MultipleColors = true, score = 60, OnDestroyActions = { "Cross" } }, "s_cross") } },
    { Name = "SuperCross", DropRate = 0, GamePoints = 90,
      Behavior = { bonusLooks({ Name = "SuperCross", MultipleColors = true, score = 90, OnDestroyActions = { "SuperCross" } }, "s_super_cross") } },
    { Name = "SuperWaveDSide", DropRate = 0, GamePoints = 80,
      Behavior = { bonusLooks({ Name = "SuperWaveDSide", MultipleColors = true, score = 80, OnDestroyActions = { "WaveFull" } }, "s_super_wave_dside") } },
    { Name = "SuperBomb", DropRate = 0, GamePoints = 80,
      Behavior = { bonusLooks({ Name = "SuperBomb", MultipleColors = true, score = 80, OnDestroyActions = { "SuperBoom", "ShakeField:shake" } }, "s_super_bomb") } },
    { Name = "Star", DropRate = 0, GamePoints = 100,
      Behavior = { bonusLooks({ Name = "Star", MultipleColors = true, score = 100, OnDestroyActions = { "Star" } }, "s_star") } },
    { Name = "SuperStar", DropRate = 0, GamePoints = 150,
      Behavior = { bonusLooks({ Name = "SuperStar", MultipleColors = true, score = 150, OnDestroyActions = { "SuperStar", "ShowEffect:flash_scene_xml,600,0.1" } }, "s_super_star") } },

    -- Every chip of the clicked colour goes at once, wherever it lies.
    { Name = "Magnet", DropRate = 0, Selector = "AllChipsSameGroupSelector",
      Behavior = { chipLooks({ Name = "Simple", MultipleColors = true, score = 15 }) } },
}

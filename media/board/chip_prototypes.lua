-- Chip prototypes. A prototype whose first behavior has MultipleColors = true (a Lua boolean)
-- stands for six prototypes, one per colour: Name_R, Name_G, Name_B, Name_M, Name_Y, Name_O.
-- Inside a behavior, MultipleColors is read as a number: 0 keeps its looks free of the colour
-- suffix. Flags are numbers.
ChipPrototypes = {
    { Name = "Simple", DropRate = 1, GamePoints = 10,
      Behavior = { { Name = "Simple", MultipleColors = true, score = 10 } } },

    -- A chip in a chain: the first hit breaks the chain, the second takes the chip.
    { Name = "Chained", DropRate = 0, GamePoints = 10,
      Behavior = { { Name = "Simple", MultipleColors = true, score = 10 },
                   { Name = "Chain", MultipleColors = 0, score = 20, CanIterateWithGroup = 0 } } },

    -- Walls stand still and are broken only by chips destroyed next to them.
    { Name = "Wall", DropRate = 0,
      Behavior = { { Name = "Wall", CanFalling = 0, CanIterateWithGroup = 0, LevelGoal = 1, score = 100 } } },
    { Name = "DWall", DropRate = 0,
      Behavior = { { Name = "Wall", CanFalling = 0, CanIterateWithGroup = 0, score = 50 },
                   { Name = "DWall", CanFalling = 0, CanIterateWithGroup = 0, score = 50 } } },
    -- A coloured wall gives way only to chips of its own colour.
    { Name = "CWall", DropRate = 0,
      Behavior = { { Name = "CWall", MultipleColors = true, CanFalling = 0, CanIterateWithGroup = 0, score = 80 } } },
    -- Nothing next to it breaks a strong wall (only explosions do), and the cell under it keeps its
    -- layers. It is a level goal (the strong-walls goal counts it).
    { Name = "StrongWall", DropRate = 0,
      Behavior = { { Name = "StrongWall", CanFalling = 0, CanIterateWithGroup = 0, LevelGoal = 1, score = 0 } } },

    -- A goal that falls with the chips and is collected on the floor.
    { Name = "FallingLevelGoal", DropRate = 0,
      Behavior = { { Name = "FallingLevelGoal", CanIterateWithGroup = 0, LevelGoal = 1, score = 500,
                     OnIdleActions = { "DestroyIfFloorIsReached" } } } },
    -- A goal carried up by the chips below it; explosions pass it by.
    { Name = "ChipUp", DropRate = 0,
      Behavior = { { Name = "ChipUp", CanIterateWithGroup = 0, LevelGoal = 1, score = 300 } } },

    -- Bonus chips: a lone one caught in an explosion or a wave goes off a second later.
    { Name = "Bomb", DropRate = 0, GamePoints = 50,
      Behavior = { { Name = "Bomb", MultipleColors = true, score = 50, OnDestroyActions = { "Boom" } } } },
    { Name = "SuperBomb", DropRate = 0, GamePoints = 80,
      Behavior = { { Name = "SuperBomb", score = 80, OnDestroyActions = { "SuperBoom", "ShakeField:shake" } } } },
    { Name = "WaveHor", DropRate = 0, GamePoints = 50,
      Behavior = { { Name = "WaveHor", MultipleColors = true, score = 50, OnDestroyActions = { "WaveHor" } } } },
    { Name = "WaveVer", DropRate = 0, GamePoints = 50,
      Behavior = { { Name = "WaveVer", MultipleColors = true, score = 50, OnDestroyActions = { "WaveVer" } } } },
    { Name = "WaveDSide", DropRate = 0, GamePoints = 50,
      Behavior = { { Name = "WaveDSide", score = 50, OnDestroyActions = { "WaveDiagonal" } } } },
    { Name = "Cross", DropRate = 0, GamePoints = 60,
      Behavior = { { Name = "Cross", score = 60, OnDestroyActions = { "Cross" } } } },
    { Name = "SuperWaveHor", DropRate = 0, GamePoints = 80,
      Behavior = { { Name = "SuperWaveHor", score = 80, OnDestroyActions = { "SuperWaveHor" } } } },
    { Name = "SuperWaveVer", DropRate = 0, GamePoints = 80,
      Behavior = { { Name = "SuperWaveVerF", score = 80, OnDestroyActions = { "SuperWaveVer" } } } },
    { Name = "SuperWaveDSide", DropRate = 0, GamePoints = 80,
      Behavior = { { Name = "SuperWaveDSide", score = 80, OnDestroyActions = { "WaveFull" } } } },
    { Name = "SuperCross", DropRate = 0, GamePoints = 90,
      Behavior = { { Name = "SuperCross", score = 90, OnDestroyActions = { "SuperCross" } } } },
    { Name = "Star", DropRate = 0, GamePoints = 100,
      Behavior = { { Name = "Star", score = 100, OnDestroyActions = { "Star" } } } },
    { Name = "SuperStar", DropRate = 0, GamePoints = 150,
      Behavior = { { Name = "SuperStar", score = 150, OnDestroyActions = { "SuperStar", "ShowEffect:flash_scene_xml,600,0.1" } } } },
    -- Sucks goals, reinforced tiles and other chips into a spiral, then destroys them.
    { Name = "Storm", DropRate = 0, GamePoints = 200,
      Behavior = { { Name = "Storm", score = 200, OnDestroyActions = { "Storm:4,6" } } } },
    { Name = "AnyBonus", DropRate = 0,
      Behavior = { { Name = "AnyBonus", score = 40, OnDestroyActions = { "Boom" } } } },

    -- A chip caught in ice: the first hit turns it into an ice block, the block takes three more.
    { Name = "Frozen", DropRate = 0,
      Behavior = { { Name = "Simple", MultipleColors = true, score = 10, OnDestroyActions = { "AddBehavior:IceChip1" } } } },
    { Name = "IceChip1", DropRate = 0,
      Behavior = { { Name = "IceChip1", CanFalling = 0, CanIterateWithGroup = 0, score = 10, OnDestroyActions = { "AddBehavior:IceChip2" } } } },
    { Name = "IceChip2", DropRate = 0,
      Behavior = { { Name = "IceChip2", CanFalling = 0, CanIterateWithGroup = 0, score = 10, OnDestroyActions = { "AddBehavior:IceChip3" } } } },
    { Name = "IceChip3", DropRate = 0,
      Behavior = { { Name = "IceChip3", CanFalling = 0, CanIterateWithGroup = 0, score = 10 } } },
    { Name = "Ice", DropRate = 0,
      Behavior = { { Name = "Ice", CanFalling = 0, CanIterateWithGroup = 0, LevelGoal = 1, score = 20 } } },
    -- Stays whatever hits it, unless the hit is forced.
    { Name = "Rock", DropRate = 0,
      Behavior = { { Name = "Simple", MultipleColors = 0, CanFalling = 0, CanIterateWithGroup = 0,
                     OnDestroyActions = { "CanNotBeDestoyed" } } } },
    { Name = "DChained", DropRate = 0, GamePoints = 10,
      Behavior = { { Name = "Simple", MultipleColors = true, score = 10 },
                   { Name = "DChain", MultipleColors = 0, score = 30, CanIterateWithGroup = 0 } } },

    -- The tiles of reinforced cells as the storm carries them off.
    { Name = "BlueCell", DropRate = 0, Behavior = { { Name = "CellBlue", CanIterateWithGroup = 0 } } },
    { Name = "OrangeCell", DropRate = 0, Behavior = { { Name = "CellOrange", CanIterateWithGroup = 0 } } },

    { Name = "ChainBomb", DropRate = 0,
      Behavior = { { Name = "ChainBomb", CanIterateWithGroup = 0, score = 30 } } },
    { Name = "ChipGenerator", DropRate = 0,
      Behavior = { { Name = "ChipGenerator", CanFalling = 0, CanIterateWithGroup = 0, score = 30 } } },
    { Name = "StuffChip", DropRate = 0,
      Behavior = { { Name = "StuffChip", CanIterateWithGroup = 0, score = 10 } } },

    -- Every chip of the clicked colour goes at once, wherever it lies.
    { Name = "Magnet", DropRate = 0, Selector = "AllChipsSameGroupSelector",
      Behavior = { { Name = "Simple", MultipleColors = true, score = 15 } } },
}

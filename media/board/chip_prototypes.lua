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
    -- Nothing next to it breaks a strong wall, and the cell under it keeps its layers.
    { Name = "StrongWall", DropRate = 0,
      Behavior = { { Name = "StrongWall", CanFalling = 0, CanIterateWithGroup = 0, score = 0 } } },

    -- A goal that falls with the chips and is collected on the floor.
    { Name = "FallingLevelGoal", DropRate = 0,
      Behavior = { { Name = "FallingLevelGoal", CanIterateWithGroup = 0, LevelGoal = 1, score = 500 } } },

    { Name = "Bomb", DropRate = 0, GamePoints = 50,
      Behavior = { { Name = "Bomb", MultipleColors = true, score = 50 } } },
    { Name = "WaveHor", DropRate = 0, GamePoints = 50,
      Behavior = { { Name = "WaveHor", MultipleColors = true, score = 50 } } },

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

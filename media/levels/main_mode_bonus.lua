-- Fusion rules: when the player clicks a group that a rule accepts, the group slides into the
-- clicked cell and becomes the rule's bonus chip. Rules are tried in order; the first that
-- accepts the group wins. A chip type given as a name takes the clicked chip's colour ("Bomb_R");
-- { type = ..., multicolor = 0 } makes the plain prototype. detonate = 1: the chip goes off by
-- itself 1.2 seconds after it is made.
bonuses = {
    -- Two bonus chips in one group: a storm that goes off at once.
    { detonate = 1, needChips = { { type = "AnyBonus", need = 2 } },
      chipTypes = { { type = "Storm", multicolor = 0 } } },
    { needChips = { { type = "Simple", need = 12 } }, chipTypes = { "SuperStar" } },
    { needChips = { { type = "Simple", need = 10 } }, chipTypes = { "Star" } },
    -- A line and six plain chips: a cross.
    { needChips = { { type = "WaveDSide", need = 1 }, { type = "Simple", need = 6 } }, chipTypes = { "Cross" } },
    { needChips = { { type = "Simple", need = 8 } }, chipTypes = { "WaveVer", "WaveHor" } },
    { needChips = { { type = "Simple", need = 6 } }, chipTypes = { { type = "Bomb", multicolor = 1 } } },
}

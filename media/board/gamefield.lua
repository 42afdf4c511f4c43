-- Board parameters. Flags are numbers (0 false, anything else true).
Parameters = {
    gridWidth = 21,          -- columns
    gridHeight = 15,         -- index of the last row: rows 1..15 are played, row 0 is the spawn row
    cellSize = 43,           -- pixels per cell
    chipInitialMovingSpeed = 7.5,
    estimateSuspendTime = 0.0,
    chipAcceleration = 20.0,  -- cells per second squared
    drawBehaviors = 1,
    maxChipOffset = 0.5,
    chipHotspotPeriod = 5.0,
    chipHotspotAnimationSpeed = 1.0,
    cellHotspotPeriod = 5.0,
    progressbarFlaskHeight = 440.0,
    hintPeriod = 5.0,
    chipHotspotDelayCoeff = 0.2,  -- the shine sweeps the whole board within one period
    comboTimerAttenuation = 1.0,
    comboTimerInitialValue = 1.0,
}

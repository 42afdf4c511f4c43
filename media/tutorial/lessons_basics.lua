-- The first steps: on the first level the player clears a group that is pointed at, then learns
-- where the moves are counted; on the fourth level, where the goals are shown. The arrows point
-- from the right at the panels the level places at its "moves" and "goals" anchors, in landscape
-- and in portrait; the mask's hole lies over the panel.
lessons = {
    {
        class = "MultiLesson",
        data = {
            {
                class = "DestroyChipLesson",
                data = {
                    level = "course_01_lua",
                    text = "TUTORIAL_CLICK",
                    chips = { { x = 9, y = 12 }, { x = 10, y = 12 }, { x = 11, y = 12 } },
                    hor = "90",
                    ver = "90",
                    maskFile = "tutorial_sprites",
                    maskTable = "mask_round",
                    padding = { 0, 0 },
                    offset = { 0, -43 },
                },
            },
            {
                class = "InfoLesson",
                data = {
                    level = "course_01_lua",
                    isCell = false,
                    -- The right edge of the moves counter (160 x 80 at its "moves" anchor); the
                    -- wide mask's hole, centred on the counter, holds the whole of it.
                    targetH = { 200, 520 },
                    targetV = { 360, 1220 },
                    text = "TUTORIAL_MOVES",
                    hor = "180",
                    ver = "180",
                    maskFile = "tutorial_sprites",
                    maskTable = "mask_counter",
                    padding = { 0, 0 },
                    maskOffset = { -200, -64 },
                },
            },
        },
    },
    {
        class = "InfoLesson",
        data = {
            level = "course_04_lua",
            isCell = false,
            -- The right edge of the goals box (160 x 95 at its "goals" anchor).
            targetH = { 200, 347 },
            targetV = { 540, 107 },
            text = "TUTORIAL_GOALS",
            hor = "180",
            ver = "180",
            maskFile = "tutorial_sprites",
            maskTable = "mask_round",
            padding = { 0, 0 },
            maskOffset = { -144, -64 },
        },
    },
}

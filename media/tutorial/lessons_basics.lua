-- The first steps: on the first level the player clears a group that is pointed at, then learns
-- where the moves are counted; on the fourth level, where the goals are shown.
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
                    slot = "moves",
                    text = "TUTORIAL_MOVES",
                    hor = "180",
                    ver = "180",
                    maskFile = "tutorial_sprites",
                    maskTable = "mask_round",
                    padding = { 0, 0 },
                    maskOffset = { -64, -64 },
                },
            },
        },
    },
    {
        class = "InfoLesson",
        data = {
            level = "course_04_lua",
            isCell = false,
            slot = "goals",
            text = "TUTORIAL_GOALS",
            hor = "180",
            ver = "180",
            maskFile = "tutorial_sprites",
            maskTable = "mask_round",
            padding = { 0, 0 },
            maskOffset = { -64, -64 },
        },
    },
}

-- The first booster: on the level after the one that unlocks the arrow, the player is given its
-- price, buys one through the panel and fires it.
lessons = {
    {
        class = "BonusLesson",
        data = {
            level = "course_07_lua",
            bonusType = "arrow",
            hor1 = "0",
            ver1 = "0",
            text1 = "TUTORIAL_BOOSTER_BUY",
            hor2 = "0",
            ver2 = "0",
            text2 = "TUTORIAL_BOOSTER_USE",
            maskFile = "tutorial_sprites",
            maskTable = "mask_button",
            maskOffset = { -64, -64 },
        },
    },
}

-- A newly unlocked passive bonus is pointed at in the next level start dialog.
lessons = {
    {
        class = "PassiveBonusLesson",
        data = {
            bonus = "moves",
            hor = "270",
            ver = "270",
            text = "TUTORIAL_PASSIVE_BONUS",
            maskFile = "tutorial_sprites",
            maskTable = "mask_round",
        },
    },
}

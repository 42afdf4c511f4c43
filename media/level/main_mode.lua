-- The course of the main mode: episodes made of parts made of levels, played in this order.
-- A level names its script ("file", without the mode's suffix and "_lua") and its two background
-- scenes; a level without a background takes the one of the level before it in its part.
episodes = {
  {
    parts = {
      {
        levels = {
          { file = "course_01", back1 = "level_back1_xml", back2 = "level_back2_xml" },
          { file = "course_02" },
          { file = "course_03" },
          { file = "course_04" },
        },
      },
      {
        levels = {
          { file = "course_05", back1 = "level_back1_xml", back2 = "level_back2_xml" },
          { file = "course_06" },
          { file = "course_07" },
        },
      },
    },
  },
}

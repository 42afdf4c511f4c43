-- The course of the main mode: episodes made of parts made of levels, played in this order.
-- An episode names its level map scene ("mapScene"). A part may name the map's marker that plays
-- once the gate behind it, the one that closes the next part, is open ("openMarker": what lies
-- behind that gate, such as a bridge) and the store's blocker number whose stars open it
-- ("blocker"); every part but the very first is closed until its blocker opens.
-- A level names its script ("file", without the mode's suffix and "_lua"), its title on the map and
-- its two background scenes; a level without a background takes the one of the level before it in
-- its part.
episodes = {
  {
    mapScene = "map_1_xml",
    parts = {
      {
        openMarker = "open_bridge",
        levels = {
          { file = "course_01", title = "1", back1 = "level_back1_xml", back2 = "level_back2_xml" },
          { file = "course_02", title = "2" },
          { file = "course_03", title = "3" },
          { file = "course_04", title = "4" },
        },
      },
      {
        blocker = 0,
        levels = {
          { file = "course_05", title = "5", back1 = "level_back1_xml", back2 = "level_back2_xml" },
          { file = "course_06", title = "6" },
          { file = "course_07", title = "7" },
        },
      },
    },
  },
  {
    mapScene = "map_2_xml",
    parts = {
      {
        blocker = 0,
        levels = {
          { file = "course_08", title = "8", back1 = "level_back1_xml", back2 = "level_back2_xml" },
          { file = "course_09", title = "9" },
        },
      },
    },
  },
}

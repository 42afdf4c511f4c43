-- The game's own mouse cursor; its tip is the sprite's top-left corner.
s_cursor = { Image0 = "cursor_img" }

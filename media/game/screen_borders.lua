-- The borders beside the design frame: a dark strip, stretched to the side (left) or the top.
screen_leftborder = { Image0 = "screen_border_img", Size = {64, 720} }
screen_topborder = { Image0 = "screen_border_img", Size = {1280, 64} }

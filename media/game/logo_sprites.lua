-- The studio's start-up logo (drawn by tools/logo_art).
s_logo_studio = { Image0 = "logo_studio_img", SrcRect0 = {0, 0, 512, 288}, Size = {512, 288} }

-- The dot of the loading spinner, drawn about its middle.
dot = { Image0 = "loading_dot_img", rotCenter = {16, 16} }

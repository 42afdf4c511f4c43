-- Fonts of package "default": atlases made by tools/font_gen, their descriptions, the font
-- package setting and the text presets.
name = "default"
filelist = {
  { name = "font_settings_xml", filename = "/fonts/font_settings.xml" },
  { name = "font_presets_lua", filename = "/fonts/font_presets.lua" },
  { name = "font2_image", filename = "/fonts/font2_image.png" },
  { name = "system_font_fnt", filename = "/fonts/system_font.lua" },
  { name = "font2_fnt", filename = "/fonts/font2.lua" },
  { name = "small_font_fnt", filename = "/fonts/small_font.lua" },
  { name = "small_font_x1_img", filename = "/fonts/small_font_x1.png" },
  { name = "small_font_x2_img", filename = "/fonts/small_font_x2.png" },
  { name = "title_font_fnt", filename = "/fonts/title_font.lua" },
  { name = "title_font_x1_img", filename = "/fonts/title_font_x1.png" },
  { name = "title_font_x05_img", filename = "/fonts/title_font_x05.png" },
  { name = "title_font_x2_img", filename = "/fonts/title_font_x2.png" },
}

-- Text drawing presets: one global table per preset. Booleans are numbers (wordWrap = 1).
-- Keys left out take their defaults: halign 0, valign 0, xcoeff 0, ycoeff 0, no word wrap,
-- white, font "system_font_fnt".
Plain = { font = "font2_fnt" }
ButtonCaption = { font = "font2_fnt", halign = 1, valign = 1, xcoeff = 0.2, color = { 255, 240, 200, 255 } }
Paragraph = { font = "small_font_fnt", wordWrap = 1, ycoeff = 0.5, color = { 230, 230, 230, 255 } }
Title = { font = "title_font_fnt", halign = 1, color = { 255, 220, 120, 255 } }
-- The movies' skip label and subtitles. A subtitle line sits in the middle of the strip at the
-- bottom of the screen, clear of its edge, so that nothing of g, y or p is cut off.
Skip = { font = "font2_fnt", xcoeff = 0.1, color = { 255, 255, 255, 230 } }
Subtitle = { font = "font2_fnt", halign = 1, valign = 1, wordWrap = 1, color = { 255, 250, 235, 255 } }

-- Package list of the UI demo content (descriptions for tools/ui_view) and the widget gallery.
name = "default"
filelist = {
  { name = "ui_demo_ui", filename = "/ui/ui_demo.lua" },
  { name = "ui_gallery_ui", filename = "/ui/ui_gallery.lua" },
  { name = "ui_gallery_sprites", filename = "/ui/ui_gallery_sprites.lua" },
  { name = "ui_gallery_atlas", filename = "/ui/ui_gallery_atlas.png" },
}

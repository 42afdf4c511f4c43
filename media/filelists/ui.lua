-- Package list of the UI demo content (descriptions for tools/ui_view) and the widget gallery.
name = "default"
filelist = {
  { name = "ui_demo_ui", filename = "/ui/ui_demo.lua" },
  { name = "ui_gallery_ui", filename = "/ui/ui_gallery.lua" },
  { name = "ui_gallery_sprites", filename = "/ui/ui_gallery_sprites.lua" },
  { name = "ui_gallery_atlas", filename = "/ui/ui_gallery_atlas.png" },
  { name = "ui_gallery_badge_xml", filename = "/ui/gallery_badge.xml" },
  { name = "ui_gallery_strip_xml", filename = "/ui/gallery_strip.xml" },
  { name = "ui_gallery_item_xml", filename = "/ui/gallery_item.xml" },
  { name = "ui_gallery_book_xml", filename = "/ui/gallery_book.xml" },
  { name = "ui_gallery_page_xml", filename = "/ui/gallery_page.xml" },
}

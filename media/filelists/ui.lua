-- Package list of the UI demo content (descriptions for tools/ui_view).
name = "default"
filelist = {
  { name = "ui_demo_ui", filename = "/ui/ui_demo.lua" },
}

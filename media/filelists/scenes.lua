-- Package list of the demo scenes and the sprite descriptions they use.
name = "default"
filelist = {
  { name = "demo_scene_xml", filename = "/scenes/demo_scene.xml" },
  { name = "camera_scene_xml", filename = "/scenes/camera_scene.xml" },
  { name = "sound_demo_xml", filename = "/scenes/sound_demo.xml" },
  { name = "particle_scene_xml", filename = "/scenes/particle_scene.xml" },
  { name = "layout_demo_xml", filename = "/scenes/layout_demo.xml" },
  { name = "scene_demo_sprites", filename = "/scenes/scene_demo_sprites.lua" },
  { name = "scene_demo_sxml", filename = "/scenes/scene_demo_sprites.xml" },
}

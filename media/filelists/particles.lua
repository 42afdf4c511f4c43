-- Package list of the particle effects, their sprites and the atlas they use.
name = "default"
filelist = {
  { name = "particle_atlas", filename = "/textures/particle_atlas.png" },
  { name = "particle_sprites", filename = "/particles/particle_sprites.lua" },
  { name = "wanderer_path", filename = "/particles/wanderer_path.lua" },
  { name = "fire_fx", filename = "/particles/fire.xml" },
  { name = "smoke_fx", filename = "/particles/smoke.xml" },
  { name = "sparks_fx", filename = "/particles/sparks.xml" },
  { name = "orbit_fx", filename = "/particles/orbit.xml" },
  { name = "fountain_fx", filename = "/particles/fountain.xml" },
  { name = "swirl_fx", filename = "/particles/swirl.xml" },
  { name = "magnet_fx", filename = "/particles/magnet.xml" },
  { name = "comet_fx", filename = "/particles/comet.xml" },
  { name = "snow_fx", filename = "/particles/snow.xml" },
  { name = "pop_fx", filename = "/particles/pop.xml" },
  { name = "wanderer_fx", filename = "/particles/wanderer.xml" },
  { name = "pulse_fx", filename = "/particles/pulse.xml" },
  { name = "meteorite_fx", filename = "/particles/meteorite.xml" },
  { name = "light_fx", filename = "/particles/light.xml" },
  { name = "remove_mark_effect_fx", filename = "/particles/remove_mark.xml" },
}

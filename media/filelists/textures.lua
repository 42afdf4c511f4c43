-- Package list of the bundled demonstration images and the video conversion shaders.
-- The images come from tools/texture_gen (PNG, DDS) and tools/tkt_write (TKT).
name = "default"

filelist = {
    { name = "numbered_atlas_png", filename = "/textures/numbered_atlas.png" },
    { name = "numbered_atlas_dds", filename = "/textures/numbered_atlas.dds" },
    { name = "numbered_atlas_tkt", filename = "/textures/numbered_atlas.tkt" },
    { name = "soft_mask_png", filename = "/textures/soft_mask.png" },
    { name = "soft_mask_dds", filename = "/textures/soft_mask.dds" },
    { name = "soft_mask_tkt", filename = "/textures/soft_mask.tkt" },
    { name = "normal_map_png", filename = "/textures/normal_map.png" },
    { name = "normal_map_dds", filename = "/textures/normal_map.dds" },
    { name = "normal_map_tkt", filename = "/textures/normal_map.tkt" },
    { name = "yuv2rgb_ps", filename = "/shaders/yuv2rgb_ps.glsl" },
    { name = "yuv2rgb_vs", filename = "/shaders/yuv2rgb_vs.glsl" },
}

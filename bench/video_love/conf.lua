-- Window and modules of the video benchmark's peer: no sound, no vsync.
function love.conf(t)
    t.identity = "pelloran_video_bench"
    t.window.title = "video bench"
    t.window.width = 1280
    t.window.height = 720
    t.window.vsync = 0
    t.modules.audio = false
    t.modules.sound = false
    t.modules.joystick = false
    t.modules.physics = false
    t.modules.touch = false
end

-- Window and modules of the text benchmark's peer: no sound, no vsync.
function love.conf(t)
    t.identity = "pelloran_text_bench"
    t.window.title = "text bench"
    t.window.width = 1280
    t.window.height = 720
    t.window.vsync = 0
    t.modules.audio = false
    t.modules.sound = false
    t.modules.joystick = false
    t.modules.physics = false
    t.modules.touch = false
    t.modules.video = false
end

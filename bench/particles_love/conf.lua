-- Headless peer of bench/particles.cpp: no audio, a hidden 1280 x 720 window, no vsync.
function love.conf(t)
    t.identity = "pelloran_particle_bench"
    t.window.width = 1280
    t.window.height = 720
    t.window.vsync = 0
    t.window.title = "particles_love"
    t.modules.audio = false
    t.modules.sound = false
    t.modules.joystick = false
    t.modules.physics = false
end

-- Window and modules of the whole-game benchmark's drawing peer: the game's window size, no
-- sound, no vsync.
function love.conf(t)
    t.identity = "pelloran_game_bench"
    t.window.title = "game bench"
    t.window.width = 1280
    t.window.height = 720
    t.window.vsync = 0
    t.modules.audio = false
    t.modules.sound = false
    t.modules.joystick = false
    t.modules.physics = false
    t.modules.touch = false
end

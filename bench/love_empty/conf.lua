-- Peer of bench/game.cpp's start-up figure: an empty game in a window of our program's size.
function love.conf(t)
    t.identity = "pelloran_game_bench"
    t.window.title = "empty game"
    t.window.width = 1280
    t.window.height = 720
    t.window.vsync = 0
end

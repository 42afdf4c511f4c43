-- Peer of bench/video.cpp: plays the Ogg Theora file given on the command line with LÖVE's video
-- playback, drawn at 60 frames a second, headless. Prints the process CPU time from the start of
-- playback to its end and the wall time that took, as
--   cpu_ms <milliseconds> <seconds played>
-- then quits. The file is copied into the save directory first: LÖVE reads only from there and
-- from the game's own folder.
local DRAW_INTERVAL = 1 / 60
local MOVIE_SECONDS = 4  -- the length of the movie bench/video.cpp makes; playback is cut at this plus OVERTIME
local OVERTIME = 3

function love.run()
    local path
    for _, a in ipairs(arg) do
        if a:match("%.ogg$") then path = a end
    end
    local source = path and io.open(path, "rb")
    if not source then
        io.write("no movie given\n")
        return function() return 1 end
    end
    local bytes = source:read("*a")
    source:close()
    love.filesystem.write("bench_movie.ogg", bytes)
    local video = love.graphics.newVideo("bench_movie.ogg", {audio = false})
    local frame = function()
        love.graphics.origin()
        love.graphics.clear(0, 0, 0, 1)
        love.graphics.draw(video, 0, 0)
        love.graphics.present()
    end
    local timer = love.timer
    local cpuStart = os.clock()
    local start = timer.getTime()
    local nextDraw = start
    video:play()
    while video:isPlaying() and timer.getTime() - start < MOVIE_SECONDS + OVERTIME do
        love.event.pump()
        frame()
        nextDraw = nextDraw + DRAW_INTERVAL
        local left = nextDraw - timer.getTime()
        if left > 0 then timer.sleep(left) end
    end
    local played = timer.getTime() - start
    local cpu = os.clock() - cpuStart
    love.filesystem.remove("bench_movie.ogg")
    io.write(string.format("cpu_ms %.3f %.3f\n", cpu * 1000, played))
    io.stdout:flush()
    return function()
        return 0
    end
end

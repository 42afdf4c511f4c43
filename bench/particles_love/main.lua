-- The particle benchmark's peer: ten particle systems whose live counts settle at N in all
-- (lifetime 2 s, a 32 x 32 soft texture, colour and size curves, speed spread, gravity, spin),
-- updated by 1/60 s and drawn each frame. Prints one line per N:
--   love_particles N <CPU milliseconds per frame of the main thread> <live particles>
-- The main thread's CPU time leaves out the software rasteriser's worker threads, as the
-- benchmark does on our side.
-- Run: love bench/particles_love [N ...]   (default 1000 10000 50000)
local ffi = require("ffi")
ffi.cdef [[
typedef struct { long tv_sec; long tv_nsec; } pelloran_timespec;
int clock_gettime(int clock, pelloran_timespec* t);
]]
local CLOCK_THREAD_CPUTIME_ID = 3
local ts = ffi.new("pelloran_timespec")
local function thread_cpu_seconds()
    ffi.C.clock_gettime(CLOCK_THREAD_CPUTIME_ID, ts)
    return tonumber(ts.tv_sec) + tonumber(ts.tv_nsec) * 1e-9
end

local counts = {}
local frames_settle, frames_measure = 150, 120
local dt = 1 / 60

local function soft_texture()
    local data = love.image.newImageData(32, 32)
    data:mapPixel(function(x, y)
        local d = math.sqrt((x + 0.5 - 16) ^ 2 + (y + 0.5 - 16) ^ 2)
        local t = math.min(math.max((d - 2) / 13.5, 0), 1)
        local a = 1 - t * t * (3 - 2 * t)
        return 1, 1, 1, a
    end)
    return love.graphics.newImage(data)
end

local function make_systems(texture, n)
    local systems = {}
    for k = 1, 10 do
        local per = math.floor(n / 10)
        local ps = love.graphics.newParticleSystem(texture, per)
        ps:setParticleLifetime(2, 2)
        ps:setEmissionRate(per / 2)
        ps:setDirection(-math.pi / 2)
        ps:setSpread(0.93)
        ps:setSpeed(100, 112)
        ps:setLinearAcceleration(0, 50, 0, 50)
        ps:setSpin(-math.pi / 2, math.pi / 2)
        ps:setSizes(1, 0.5)
        ps:setColors(1, 0.9, 0.3, 1, 1, 0.4, 0.1, 0.8, 0.6, 0.1, 0.05, 0)
        ps:setPosition(64 + (k - 1) * 128, 500)
        ps:start()
        systems[k] = ps
    end
    return systems
end

local function frame(systems)
    for _, ps in ipairs(systems) do
        ps:update(dt)
    end
    love.graphics.clear(0, 0, 0, 1)
    for _, ps in ipairs(systems) do
        love.graphics.draw(ps)
    end
    love.graphics.present()
end

function love.run()
    for _, a in ipairs(arg) do
        local n = tonumber(a)
        if n then counts[#counts + 1] = n end
    end
    if #counts == 0 then counts = {1000, 10000, 50000} end
    local texture = soft_texture()
    for _, n in ipairs(counts) do
        local systems = make_systems(texture, n)
        for _ = 1, frames_settle do frame(systems) end
        local start = thread_cpu_seconds()
        for _ = 1, frames_measure do frame(systems) end
        local ms = (thread_cpu_seconds() - start) * 1000 / frames_measure
        local live = 0
        for _, ps in ipairs(systems) do live = live + ps:getCount() end
        print(string.format("love_particles %d %.4f %d", n, ms, live))
        io.stdout:flush()
        for _, ps in ipairs(systems) do ps:release() end
    end
    return function() return 0 end
end

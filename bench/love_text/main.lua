-- Peer of bench/text_labels.cpp: the same 2,000 labels of 20 characters drawn every frame with
-- love.graphics.print and the built-in sans font at 14 pixels, headless. Prints the process CPU
-- time per frame in milliseconds as "cpu_ms_per_frame <value>" and the main thread's as
-- "main_thread_cpu_ms_per_frame <value>", then quits.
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
local LABELS, WARMUP = 2000, 20
local FRAMES = tonumber(os.getenv("TEXT_BENCH_FRAMES") or "") or 200

local function label(i)
    return string.format("Label %05d abcdefgh", i)
end

function love.run()
    local font = love.graphics.newFont(14)
    love.graphics.setFont(font)
    local texts, xs, ys = {}, {}, {}
    for i = 1, LABELS do
        texts[i] = label(i)
        xs[i] = (i * 37) % 1180
        ys[i] = (i * 53) % 700
    end
    local print = love.graphics.print
    local function frame()
        love.graphics.origin()
        love.graphics.clear(0, 0, 0, 1)
        for i = 1, LABELS do
            print(texts[i], xs[i], ys[i])
        end
        love.graphics.present()
    end
    for _ = 1, WARMUP do
        frame()
    end
    local start, mainStart = os.clock(), thread_cpu_seconds()
    for _ = 1, FRAMES do
        frame()
    end
    local elapsed, mainElapsed = os.clock() - start, thread_cpu_seconds() - mainStart
    io.write(string.format("cpu_ms_per_frame %.4f\n", elapsed * 1000 / FRAMES))
    io.write(string.format("main_thread_cpu_ms_per_frame %.4f\n", mainElapsed * 1000 / FRAMES))
    io.stdout:flush()
    return function()
        return 0
    end
end

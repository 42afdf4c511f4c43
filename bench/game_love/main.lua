-- Peer of bench/game.cpp: replays one frame of the game as the game's render device handed it to
-- the driver (the same textures, quads, vertex colours, blend modes and wrap modes, batch by
-- batch in the same order), frame after frame, headless. Each frame clears, draws every batch
-- from its own stream mesh (the vertices uploaded again, as a game that moves its sprites does),
-- presents and waits for the driver to finish the frame, as a window's swap does on the software
-- driver. By default LÖVE draws as a LÖVE game would: filtered textures and the blend modes the
-- game asked for. With "device" it also takes our device's own choices (the nearest texel where a
-- quad falls one texel per pixel, no blending where every pixel is opaque).
-- Prints the wall time of every measured frame in milliseconds:
--   wall_ms <frame 1> <frame 2> ...
-- Run: love bench/game_love <draw list folder> [frames] [device] [upto=N]
-- With upto=N only the first N batches are drawn (0: the clear and the present alone), to see
-- what each part of the list costs.
-- The folder holds list.txt (one command a line), vertices.bin (x, y, u, v as floats and r, g, b,
-- a as bytes per vertex, in window pixels, rows top-down) and the textures as PNG files.
local ffi = require("ffi")
ffi.cdef [[
typedef struct { long tv_sec; long tv_nsec; } pelloran_timespec;
int clock_gettime(int clock, pelloran_timespec* t);
void* SDL_GL_GetProcAddress(const char* name);
]]
local CLOCK_MONOTONIC = 1
local ts = ffi.new("pelloran_timespec")
local function wall_seconds()
    ffi.C.clock_gettime(CLOCK_MONOTONIC, ts)
    return tonumber(ts.tv_sec) + tonumber(ts.tv_nsec) * 1e-9
end

local WARMUP = 20
local VERTEX_BYTES = 20
local BLENDS = {alpha = "alpha", colour = "screen", add = "add", none = "replace"}

local function read_file(path)
    local f = io.open(path, "rb")
    if not f then return nil end
    local bytes = f:read("*a")
    f:close()
    return bytes
end

-- A texture from a PNG file outside the game's folder: LÖVE opens files only in its own
-- folders, so the bytes go through a FileData.
local function load_texture(path)
    local bytes = read_file(path)
    if not bytes then error("no texture " .. path) end
    local image = love.image.newImageData(love.filesystem.newFileData(bytes, path))
    return love.graphics.newImage(image)
end

local function quad_map(vertex_count)
    local map = {}
    for q = 0, vertex_count / 4 - 1 do
        local b = q * 4 + 1
        local n = #map
        map[n + 1], map[n + 2], map[n + 3] = b, b + 1, b + 2
        map[n + 4], map[n + 5], map[n + 6] = b + 2, b + 3, b
    end
    return map
end

local function load_list(folder, device)
    local text = read_file(folder .. "/list.txt")
    local vertices = read_file(folder .. "/vertices.bin")
    if not text or not vertices then error("no draw list in " .. folder) end
    local format = {{"VertexPosition", "float", 2}, {"VertexTexCoord", "float", 2}, {"VertexColor", "byte", 4}}
    local list = {textures = {}, batches = {}, clear = {0, 0, 0, 1}}
    for line in text:gmatch("[^\n]+") do
        local words = {}
        for w in line:gmatch("%S+") do words[#words + 1] = w end
        if words[1] == "texture" then
            list.textures[tonumber(words[2])] = load_texture(folder .. "/" .. words[3])
        elseif words[1] == "clear" then
            list.clear = {tonumber(words[2]), tonumber(words[3]), tonumber(words[4]), tonumber(words[5])}
        elseif words[1] == "draw" then
            -- draw <texture id, 0: none> <blend asked> <blend drawn> <filter> <wrap> <first vertex>
            --      <vertex count> <quads|lines>
            local first, count = tonumber(words[7]), tonumber(words[8])
            local mode = words[9] == "lines" and "lines" or "triangles"
            local data = love.data.newByteData(vertices:sub(first * VERTEX_BYTES + 1, (first + count) * VERTEX_BYTES))
            local mesh = love.graphics.newMesh(format, count, mode, "stream")
            if mode == "triangles" then mesh:setVertexMap(quad_map(count)) end
            local texture = list.textures[tonumber(words[2])]
            if texture then mesh:setTexture(texture) end
            list.batches[#list.batches + 1] = {
                mesh = mesh, data = data, texture = texture,
                blend = BLENDS[device and words[4] or words[3]] or "alpha",
                filter = device and words[5] or "linear", wrap = words[6],
            }
        end
    end
    return list
end

function love.run()
    local folder, frames, device, upto
    for _, a in ipairs(arg) do
        if a == "device" then
            device = true
        elseif a:match("^upto=%d+$") then
            upto = tonumber(a:sub(6))
        elseif tonumber(a) then
            frames = tonumber(a)
        elseif a:find("/", 1, true) and read_file(a .. "/list.txt") then
            folder = a
        end
    end
    if not folder then
        io.write("no draw list given\n")
        return function() return 1 end
    end
    frames = frames or 300
    local list = load_list(folder, device)
    if upto then
        for i = #list.batches, upto + 1, -1 do list.batches[i] = nil end
    end
    local finish = ffi.cast("void (*)(void)", ffi.C.SDL_GL_GetProcAddress("glFinish"))
    local graphics = love.graphics
    local function frame()
        graphics.origin()
        graphics.clear(list.clear[1], list.clear[2], list.clear[3], list.clear[4])
        for _, b in ipairs(list.batches) do
            if b.texture then
                b.texture:setFilter(b.filter, b.filter)
                b.texture:setWrap(b.wrap, b.wrap)
            end
            b.mesh:setVertices(b.data)
            graphics.setBlendMode(b.blend, "alphamultiply")
            graphics.draw(b.mesh)
        end
        graphics.present()
        finish()
    end
    for _ = 1, WARMUP do frame() end
    local times = {}
    for i = 1, frames do
        love.event.pump()
        local start = wall_seconds()
        frame()
        times[i] = string.format("%.4f", (wall_seconds() - start) * 1000)
    end
    io.write("wall_ms " .. table.concat(times, " ") .. "\n")
    io.stdout:flush()
    return function() return 0 end
end

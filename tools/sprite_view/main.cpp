// sprite_view: shows sprite descriptions of the content directory and plays their animations.
//
//   sprite_view [--frames N] [--png FILE] [SCRIPT [TABLE ...]]
//
// SCRIPT is a sprite script's resource name (default "demo_sprites"); the tables default to
// every global table of the script that describes a sprite. Each sprite is drawn where its
// description places it; a table with an "Animation" plays it in a loop. A script that does not
// load, or a table that is no sprite of it, ends the program with code 1 before anything is drawn.
// With --frames the program stops after N frames of 1/60 s (otherwise when the window is closed);
// --png writes the last frame as seen in the window, so it needs --frames (without, the tool stops
// with the usage). The picture's folder must exist and take files, or the tool stops before any
// work; a file that cannot be written is named and ends the run with code 1; a signal (Ctrl-C, SIGTERM,
// SIGHUP) ends it with 128 + its number, the last frame not written, and so does the window closed
// before the last of N frames, with code 3 and a line that says so (StopSignals.h). Run from the
// repository root (content directory "./media/").
#include <SDL2/SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <lua.h>

#include "CommandLine.h"
#include "FrameCapture.h"
#include "HeadlessEngine.h"
#include "StopSignals.h"
#include "LuaResourceKind.h"
#include "LuaScript2.h"
#include "RenderSystem.h"
#include "Sprite.h"
#include "SpriteAnimation.h"
#include "SpriteManager.h"

namespace {

struct Shown {
    TK::Sprite* sprite = nullptr;
    std::unique_ptr<TK::SpriteAnimation> animation;
};

// Global tables of the script that hold at least one description key.
std::vector<std::string> describedTables(TK::LuaScript2& lua) {
    std::vector<std::string> names;
    lua_State* L = lua.getLuaState();
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    lua_pushnil(L);
    while (lua_next(L, -2) != 0) {
        if (lua_type(L, -2) == LUA_TSTRING && lua_istable(L, -1)) {
            for (const char* key : {"Image0", "Size", "Pos", "Mesh", "Color"}) {
                lua_getfield(L, -1, key);
                const bool present = !lua_isnil(L, -1);
                lua_pop(L, 1);
                if (present) {
                    names.push_back(lua_tostring(L, -2));
                    break;
                }
            }
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return names;
}

const tools::Usage kUsage("sprite_view", "usage: sprite_view [--frames N] [--png FILE] [SCRIPT [TABLE ...]]");

}  // namespace

int main(int argc, char** argv) {
    if (tools::Usage::asked(argc, argv))
        return kUsage.help();
    int frames = 0;
    const char* pngPath = nullptr;
    std::string script = "demo_sprites";
    std::vector<std::string> tables;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) {
            if (!kUsage.read("--frames", argv[++i], frames, 1))
                return tools::kUsageExit;
        } else if (!std::strcmp(argv[i], "--png") && i + 1 < argc) {
            pngPath = argv[++i];
        } else if (argv[i][0] == '-') {
            return kUsage.error();
        } else {
            positional.push_back(argv[i]);
        }
    }
    // Without --frames the run lasts until the window closes: it has no last frame to write.
    if (pngPath && frames <= 0)
        return kUsage.error("--png", "(the last frame) needs --frames N");
    if (pngPath && !tools::outputFileWritable("sprite_view", pngPath))
        return 1;
    if (!positional.empty()) {
        script = positional[0];
        tables.assign(positional.begin() + 1, positional.end());
    }

    // The window shows the sprites (until closed, without --frames).
    toolsupport::EngineOptions options;
    options.name = "sprite_view";
    options.showWindow = true;
    toolsupport::HeadlessEngine engine(options);
    if (!engine.start())
        return 1;
    TK::SpriteManager<TK::Sprite>* sprites = &engine.sprites();
    TK::RenderSystem* device = engine.device();
    WindowInfo* info = engine.window();

    // Every sprite asked for must be there before anything is drawn or written.
    if (const std::string notLua = tools::notALuaScript(script, "a sprite script"); !notLua.empty()) {
        std::fprintf(stderr, "sprite_view: %s %s\n", script.c_str(), notLua.c_str());
        return 1;
    }
    TK::LuaScript2 lua;
    if (!lua.load(script, "default")) {
        std::fprintf(stderr, "sprite_view: cannot load the sprite script %s\n", script.c_str());
        return 1;
    }
    if (tables.empty())
        tables = describedTables(lua);
    if (tables.empty()) {
        std::fprintf(stderr, "sprite_view: %s describes no sprite\n", script.c_str());
        return 1;
    }
    std::vector<Shown> shown;
    for (const std::string& table : tables) {
        // A name that is no table of the script is named here, not by the sprite manager as well.
        const bool isTable = lua.openTable(table.c_str());
        if (isTable)
            lua.closeTable();
        Shown s;
        s.sprite = isTable ? sprites->tryCreateSpriteFromScript(script, table, "default") : nullptr;
        if (!s.sprite) {
            std::fprintf(stderr, "sprite_view: no sprite %s in %s\n", table.c_str(), script.c_str());
            return 1;
        }
        s.animation = std::make_unique<TK::SpriteAnimation>();
        s.sprite->bindAnimation(*s.animation);
        if (!s.animation->loadFromScript(script, table, "default"))
            s.animation.reset();
        shown.push_back(std::move(s));
    }
    for (size_t i = 0; i < tables.size(); ++i)
        std::printf("%s: %s\n", tables[i].c_str(), shown[i].animation ? "animated" : "still");

    int status = 0;
    // Without --frames the run lasts until the window closes; with it, a close before the last frame
    // stops it.
    const toolsupport::WindowClose close =
        frames <= 0 ? toolsupport::WindowClose::ends : toolsupport::WindowClose::stops;
    for (int frame = 0; !toolsupport::stopAsked() && (frames <= 0 || frame < frames); ++frame) {
        if (!engine.pumpEvents(close))
            break;
        for (Shown& s : shown)
            if (s.animation)
                s.animation->update(1.0f / 60.0f);
        device->beginFrame();
        for (Shown& s : shown)
            s.sprite->render();
        device->endFrame();
        if (pngPath && frame == frames - 1) {
            errno = 0;
            if (toolsupport::writeWindowPng(pngPath, info->clientWidth, info->clientHeight, false)) {
                std::printf("wrote %s\n", pngPath);
            } else {
                tools::reportUnwritten("sprite_view", pngPath, errno);
                status = 1;
            }
        }
        device->present();
        if (frames <= 0)
            SDL_Delay(16);
    }

    for (Shown& s : shown)
        s.animation.reset();
    return toolsupport::exitCodeOf(status);
}

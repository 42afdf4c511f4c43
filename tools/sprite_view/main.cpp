// sprite_view: shows sprite descriptions of the content directory and plays their animations.
//
//   sprite_view [--frames N] [--png FILE] [SCRIPT [TABLE ...]]
//
// SCRIPT is a sprite script's resource name (default "demo_sprites"); the tables default to
// every global table of the script that describes a sprite. Each sprite is drawn where its
// description places it; a table with an "Animation" plays it in a loop. With --frames the
// program stops after N frames of 1/60 s (otherwise when the window is closed); --png writes the
// last frame as seen in the window. Run from the repository root (content directory "./media/").
#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <lua.h>

#include "Application.h"
#include "ConfigManager.h"
#include "ContentDirectory.h"
#include "EngineAllocators.h"
#include "FileSystem.h"
#include "LogSystem.h"
#include "LuaScript2.h"
#include "NotificationDispatcher.h"
#include "RenderSystem.h"
#include "Sprite.h"
#include "SpriteAnimation.h"
#include "SpriteManager.h"
#include "TextureManager.h"

namespace {

struct Shown {
    TK::Sprite* sprite = nullptr;
    std::unique_ptr<TK::SpriteAnimation> animation;
};

// Global tables of the script that hold at least one description key.
std::vector<std::string> describedTables(const std::string& script) {
    std::vector<std::string> names;
    TK::LuaScript2 lua;
    if (!lua.load(script, "default"))
        return names;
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

bool writeWindowPng(const char* path, int width, int height) {
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = height - 1; y >= 0; --y)  // GL rows are bottom-up
        png_write_row(png, pixels.data() + size_t(y) * width * 4);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 0;
    const char* pngPath = nullptr;
    std::string script = "demo_sprites";
    std::vector<std::string> tables;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--png") && i + 1 < argc) {
            pngPath = argv[++i];
        } else if (argv[i][0] == '-') {
            std::fprintf(stderr, "usage: sprite_view [--frames N] [--png FILE] [SCRIPT [TABLE ...]]\n");
            return 2;
        } else {
            positional.push_back(argv[i]);
        }
    }
    if (!positional.empty()) {
        script = positional[0];
        tables.assign(positional.begin() + 1, positional.end());
    }

    gContentDirectory = "./media/";
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "sprite_view: %s\n", SDL_GetError());
        return 1;
    }
    TK::EngineNotificationDispatcher::create();
    auto log = std::make_unique<TK::LogSystem>();
    auto allocators = std::make_unique<TK::EngineAllocators>();
    allocators->init();
    auto files = std::make_unique<TK::FileSystem>();
    auto config = std::make_unique<TK::ConfigManager>();
    files->loadFilesLocation();
    auto textures = std::make_unique<TK::TextureManager>();
    auto sprites = std::make_unique<TK::SpriteManager<TK::Sprite>>();
    auto fastSprites = std::make_unique<TK::SpriteManager<TK::FastSprite>>();

    const TK::Point design = config->getCurrentPlatform().resolution;
    auto application = std::make_unique<Application>(Application::WithoutManagers{});
    WindowInfo* info = application->getWindowInfo();
    info->clientWidth = design.x;
    info->clientHeight = design.y;
    info->window = SDL_CreateWindow("sprite_view", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, design.x,
                                    design.y, SDL_WINDOW_OPENGL);
    if (!info->window) {
        std::fprintf(stderr, "sprite_view: %s\n", SDL_GetError());
        return 1;
    }
    auto device = std::make_unique<TK::RenderSystem>(application.get());
    device->init();

    if (tables.empty())
        tables = describedTables(script);
    std::vector<Shown> shown;
    for (const std::string& table : tables) {
        Shown s;
        s.sprite = sprites->tryCreateSpriteFromScript(script, table, "default");
        if (!s.sprite) {
            std::fprintf(stderr, "sprite_view: no sprite %s in %s\n", table.c_str(), script.c_str());
            continue;
        }
        s.animation = std::make_unique<TK::SpriteAnimation>();
        s.sprite->bindAnimation(*s.animation);
        if (!s.animation->loadFromScript(script, table, "default"))
            s.animation.reset();
        std::printf("%s: %s\n", table.c_str(), s.animation ? "animated" : "still");
        shown.push_back(std::move(s));
    }

    bool running = true;
    for (int frame = 0; running && (frames <= 0 || frame < frames); ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT)
                running = false;
        for (Shown& s : shown)
            if (s.animation)
                s.animation->update(1.0f / 60.0f);
        device->beginFrame();
        for (Shown& s : shown)
            s.sprite->render();
        device->endFrame();
        if (pngPath && frames > 0 && frame == frames - 1) {
            if (writeWindowPng(pngPath, info->clientWidth, info->clientHeight))
                std::printf("wrote %s\n", pngPath);
            else
                std::fprintf(stderr, "sprite_view: cannot write %s\n", pngPath);
        }
        device->present();
        if (frames <= 0)
            SDL_Delay(16);
    }

    for (Shown& s : shown)
        s.animation.reset();
    sprites.reset();
    fastSprites.reset();
    device->releaseBatchData();
    device.reset();
    textures.reset();
    SDL_DestroyWindow(info->window);
    application.reset();
    config.reset();
    files.reset();
    allocators.reset();
    log.reset();
    TK::EngineNotificationDispatcher::destroy();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 0;
}

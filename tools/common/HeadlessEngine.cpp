#include "HeadlessEngine.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "StopSignals.h"

namespace toolsupport {

namespace {

// The folder the program was started from, as a message names it.
std::string startFolder() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? std::string(".") : folder.string();
}

}  // namespace

bool HeadlessEngine::start() {
    if (mOptions.stopOnSignals)
        catchStopSignals();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const char* content = "./media/";
    // Without the content folder (its list of file lists) the configuration cannot load, which
    // the engine takes for a broken invariant: the tool says it here, once.
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::string(content) + "filelist.lua", error)) {
        std::fprintf(stderr, "%s: no content folder media/ in %s: start %s from the folder that holds media/\n",
                     mOptions.name, startFolder().c_str(), mOptions.name);
        return false;
    }
    if (!mOptions.showWindow)
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ManagerParts parts;
    parts.content = content;
    parts.fileLists = true;
    parts.textures = true;
    parts.sprites = true;
    parts.fastSprites = true;
    parts.fonts = mOptions.fonts;
    parts.texts = mOptions.texts;
    parts.particles = mOptions.particles;
    parts.autoUpdate = mOptions.particleAutoUpdate;
    parts.window = mOptions.name;
    parts.showWindow = mOptions.showWindow;
    if (!mManagers.open(parts)) {
        std::fprintf(stderr, "%s: %s\n", mOptions.name, mManagers.error().c_str());
        return false;
    }
    return true;
}

bool HeadlessEngine::pumpEvents(WindowClose close, const std::function<void(const SDL_Event&)>& handle) {
    bool closed = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // The close of the only window comes as both; SIGINT and SIGTERM make no quit event here.
        if (event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE))
            closed = true;
        if (handle)
            handle(event);
    }
    if (closed && close == WindowClose::stops && noteWindowClosed())
        std::fprintf(stderr, "%s: its window was closed before the run's end\n", mOptions.name);
    return !closed;
}

}  // namespace toolsupport

#include "HeadlessEngine.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>

#include "StopSignals.h"

namespace toolsupport {

bool HeadlessEngine::start() {
    if (mOptions.stopOnSignals)
        catchStopSignals();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!mOptions.showWindow)
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ManagerParts parts;
    parts.content = "./media/";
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

}  // namespace toolsupport

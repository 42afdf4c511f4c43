#pragma once
// The engine as the viewer tools and benchmarks run it: SDL video, the bundled content
// ("./media/") through its file lists, the configuration of "/config.lua", the log, the
// allocators, textures and sprite managers, optionally the UI fonts, the texts and the particle
// system, and a window of the design size with its render device. Hidden (on the off-screen video
// driver unless another is chosen) unless shown. Everything goes again, in the reverse order,
// when the engine is destroyed (ManagerStack). A viewer's run stops at a signal or at its window
// closed before the run's end (StopSignals.h); SDL's own handlers, which would make SIGINT and
// SIGTERM a quit event of the window, stay off.
#include <functional>

#include "ManagerStack.h"

union SDL_Event;

namespace toolsupport {

// What a request to close the window (its close button, the window system) is to a run.
enum class WindowClose {
    stops,  // the run had more to do: a stop (StopSignals.h)
    ends,   // the run lasts until its window closes: this is its end
};

struct EngineOptions {
    const char* name = "tool";   // the window's title and the prefix of error messages
    bool showWindow = false;     // false: a hidden window on the off-screen driver
    bool fonts = false;          // the UI font manager
    bool texts = false;          // the text manager, loaded
    bool particles = false;      // the object factory and the particle system
    bool particleAutoUpdate = true;
    bool stopOnSignals = true;   // false: SIGINT, SIGTERM and SIGHUP end the process as they would
};

class HeadlessEngine {
public:
    explicit HeadlessEngine(const EngineOptions& options) : mOptions(options) {}
    HeadlessEngine(const HeadlessEngine&) = delete;
    HeadlessEngine& operator=(const HeadlessEngine&) = delete;

    // Starts everything; false (with "NAME: why" on stderr, one line) when the folder it was
    // started from holds no content folder ("media/" with its "filelist.lua"), or SDL video or
    // the window cannot be had.
    bool start();
    // Takes the window system's pending events, handing each to `handle` when given. False when
    // the window was asked to close: then, as `close` says, the run is stopped ("NAME: its window
    // was closed before the run's end" on stderr, once, and kWindowClosedExitCode) or at its end.
    bool pumpEvents(WindowClose close = WindowClose::stops,
                    const std::function<void(const SDL_Event&)>& handle = {});

    TK::Point design() const { return mManagers.design(); }
    Application& application() { return mManagers.application(); }
    WindowInfo* window() { return mManagers.window(); }
    TK::RenderSystem* device() { return mManagers.device(); }
    TK::TextureManager& textures() { return mManagers.textures(); }
    TK::SpriteManager<TK::Sprite>& sprites() { return mManagers.sprites(); }
    TK::ConfigManager& config() { return mManagers.config(); }
    TK::ParticleSystem* particles() { return mManagers.particles(); }

private:
    EngineOptions mOptions;
    ManagerStack mManagers;
};

}  // namespace toolsupport

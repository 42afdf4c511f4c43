// movie_view: plays movies of the content directory through the video player, with their sound
// tracks, subtitles and skip label, as the game does.
//
//   movie_view [--window] MOVIE...
//
// MOVIE is a movie description's resource name (for example "movie_intro_xml"); several play one
// after the other. Without --window nothing is shown (the offscreen driver) and the movies play
// all the same; each subtitle line is printed when it first shows, and the frames decoded when a
// movie ends. Run from the repository root (content directory "./media/").
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Application.h"
#include "ConfigManager.h"
#include "ContentDirectory.h"
#include "EngineAllocators.h"
#include "FastSprite.h"
#include "FileSystem.h"
#include "InputManager.h"
#include "LogSystem.h"
#include "NotificationDispatcher.h"
#include "RenderSystem.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "TextureManager.h"
#include "sound_system/SoundManager.h"
#include "sound_system/VideoPlayer.h"
#include "sound_system/VideoSurface.h"
#include "sound_system/VideoSurfaceStreamer.h"
#include "ui/TextManager.h"
#include "ui/UIFontManager.h"

namespace {

void usage() { std::fprintf(stderr, "usage: movie_view [--window] MOVIE...\n"); }

std::string narrow(const std::u16string& text) {
    std::string out;
    for (char16_t c : text)
        out += c < 0x80 ? char(c) : '?';
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> movies;
    bool window = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--window"))
            window = true;
        else if (argv[i][0] == '-') {
            usage();
            return 2;
        } else
            movies.push_back(argv[i]);
    }
    if (movies.empty()) {
        usage();
        return 2;
    }
    if (!window)
        setenv("SDL_VIDEODRIVER", "offscreen", 0);

    gContentDirectory = "./media/";
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "movie_view: %s\n", SDL_GetError());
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
    info->window = SDL_CreateWindow("movie_view", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, design.x, design.y,
                                    SDL_WINDOW_OPENGL | (window ? 0 : SDL_WINDOW_HIDDEN));
    if (!info->window) {
        std::fprintf(stderr, "movie_view: %s\n", SDL_GetError());
        return 1;
    }
    auto device = std::make_unique<TK::RenderSystem>(application.get());
    device->init();
    auto input = std::make_unique<TK::InputManager>();
    input->init();
    auto fonts = std::make_unique<TK::UIFontManager>();
    auto texts = std::make_unique<TK::TextManager>();
    texts->load();
    auto sounds = std::make_unique<TK::SoundManager>();
    // Decoding passes run here between frames, on the wall clock.
    auto streamer = std::make_unique<TK::VideoSurfaceStreamer>(TK::VideoSurfaceStreamer::WithoutWorker{});
    auto player = std::make_unique<TK::VideoPlayer>();

    int status = 0;
    for (const std::string& movie : movies)
        if (player->loadMovie(movie) != 0) {
            std::fprintf(stderr, "movie_view: cannot queue %s\n", movie.c_str());
            status = 1;
        }
    bool running = true;
    const TK::Subtitles::Entry* shown = nullptr;
    TK::MovieEntry* playing = nullptr;
    int lastFrames = 0;
    while (running && player->isPlaying()) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT)
                running = false;
            input->handleEvent(event);
        }
        input->update();
        player->update();
        sounds->update();
        TK::MovieEntry* movie = player->getCurrentMovie();
        if (movie != playing) {
            if (playing)
                std::printf("movie ended after %d frames\n", lastFrames);
            if (movie)
                std::printf("playing %s\n", movie->videoFile.c_str());
            playing = movie;
        }
        streamer->runPass(true);
        player->render();
        if (movie && movie->surface) {
            lastFrames = movie->surface->getFramesDecoded();
            const TK::Subtitles::Entry* line = movie->subtitles.currentEntry();
            if (line && line != shown && line->text)
                std::printf("  %.2f s: %s\n", movie->surface->getTime(), narrow(*line->text).c_str());
            shown = line;
        }
    }
    if (playing)
        std::printf("movie ended after %d frames\n", lastFrames);

    player.reset();
    streamer.reset();
    sounds.reset();
    texts.reset();
    fonts.reset();
    input.reset();
    fastSprites.reset();
    sprites.reset();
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
    return status;
}

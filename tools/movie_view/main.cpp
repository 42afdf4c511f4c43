// movie_view: plays movies of the content directory through the video player, with their sound
// tracks, subtitles and skip label, as the game does.
//
//   movie_view [--window] MOVIE...
//
// MOVIE is a movie description's resource name (for example "movie_intro_xml") or the name of its
// file ("movie_intro", "movie_intro.xml"); several play one after the other. A name that is no
// movie's, also one of another resource (a level's script, a UI description), is reported with
// the names of the movies there are, and none plays (exit code 1).
// Without --window nothing is shown
// (the offscreen driver) and the movies play all the same; each subtitle line is printed when it
// first shows, and the frames decoded when a movie ends. A movie whose video cannot be played (no
// file, no movie in it, a frame that cannot be decoded) is named and ends the run with code 1, the
// movies after it not played; a signal (Ctrl-C, SIGTERM, SIGHUP) ends it where it is with 128 + its
// number, saying no more, and so does the window closed before the last movie's end, with code 3
// and a line that says so (StopSignals.h). Run from the repository root (content directory
// "./media/").
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "FileSystem.h"
#include "HeadlessEngine.h"
#include "StopSignals.h"
#include "platform/Events.h"
#include "InputManager.h"
#include "XmlDataReader.h"
#include "sound_system/SoundManager.h"
#include "sound_system/VideoPlayer.h"
#include "sound_system/VideoSurface.h"
#include "sound_system/VideoSurfaceStreamer.h"

namespace {

const tools::Usage kUsage("movie_view", "usage: movie_view [--window] MOVIE...");

// The resource `name`, whose file is `path`, is a movie description: an XML file with a Movie
// element. Only an XML file is read as one: the reader takes any other (a script, a UI
// description) for a document that does not parse, which is a broken invariant of the program.
bool isMovie(const std::string& name, const std::string& path) {
    if (path.size() <= 4 || path.compare(path.size() - 4, 4, ".xml") != 0)
        return false;
    TK::XmlDataReader reader;
    return reader.load(name, "default") && reader.openNode("Movie");
}

// The video the movie description `name` names.
std::string videoOf(const std::string& name) {
    TK::XmlDataReader reader;
    std::string video;
    if (reader.load(name, "default") && reader.openNode("Movie"))
        reader.getString("VideoFilename", &video);
    return video;
}

// The resource names of the movie descriptions, in order.
std::vector<std::string> movieNames(const std::map<std::string, std::string>& names) {
    std::vector<std::string> movies;
    for (const auto& [name, path] : names)
        if (isMovie(name, path))
            movies.push_back(name);
    return movies;
}

// The resource name of the movie description `given` names: itself, or the description whose
// file is named so, with or without its folder and ".xml". Empty when there is none.
std::string movieResource(const std::string& given, const std::map<std::string, std::string>& names) {
    if (const auto found = names.find(given); found != names.end() && isMovie(given, found->second))
        return given;
    for (const std::string& movie : movieNames(names)) {
        const std::filesystem::path file = names.at(movie);
        if (given == file.filename().string() || given == file.stem().string() ||
            "/" + given == file.string())
            return movie;
    }
    return {};
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text.empty() ? "none" : text;
}

std::string narrow(const std::u16string& text) {
    std::string out;
    for (char16_t c : text)
        out += c < 0x80 ? char(c) : '?';
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (tools::Usage::asked(argc, argv))
        return kUsage.help();
    std::vector<std::string> movies;
    bool window = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--window"))
            window = true;
        else if (argv[i][0] == '-')
            return kUsage.error();
        else
            movies.push_back(argv[i]);
    }
    if (movies.empty())
        return kUsage.error();
    // Subtitles draw with the UI fonts and translate their keys through the text manager.
    toolsupport::EngineOptions options;
    options.name = "movie_view";
    options.showWindow = window;
    options.fonts = options.texts = true;
    toolsupport::HeadlessEngine engine(options);
    if (!engine.start())
        return 1;
    auto input = std::make_unique<TK::InputManager>();
    input->init();
    auto sounds = std::make_unique<TK::SoundManager>();
    // Decoding passes run here between frames, on the wall clock.
    auto streamer = std::make_unique<TK::VideoSurfaceStreamer>(TK::VideoSurfaceStreamer::WithoutWorker{});
    auto player = std::make_unique<TK::VideoPlayer>();

    const std::map<std::string, std::string> names = TK::FileSystem::getInstance()->getLocations()["default"];
    // Every movie named must be there before any plays: the first that is not ends the tool.
    for (const std::string& given : movies) {
        if (movieResource(given, names).empty()) {
            std::fprintf(stderr, "movie_view: no movie %s; the movies are: %s\n", given.c_str(),
                         joined(movieNames(names)).c_str());
            return 1;
        }
    }
    std::vector<std::string> queued;
    for (const std::string& given : movies) {
        const std::string movie = movieResource(given, names);
        queued.push_back(movie);
        if (player->loadMovie(movie) != 0) {
            std::fprintf(stderr, "movie_view: cannot queue %s\n", movie.c_str());
            return 1;
        }
    }
    const TK::Subtitles::Entry* shown = nullptr;
    TK::MovieEntry* playing = nullptr;
    int lastFrames = 0;
    size_t ended = 0;  // the movies of the queue that have ended
    int status = 0;
    while (player->isPlaying() && !toolsupport::stopAsked()) {
        if (!engine.pumpEvents(toolsupport::WindowClose::stops,
                               [&](const SDL_Event& event) { input->handleEvent(TK::platform::translateEvent(event)); }))
            break;
        input->update();
        const int waiting = player->getMovieCount();
        player->update();
        sounds->update();
        TK::MovieEntry* movie = player->getCurrentMovie();
        // A movie whose video cannot be opened leaves the queue in the update that starts it, never
        // having played; one that played leaves it after it was seen playing.
        const int left = waiting - player->getMovieCount();
        if (left > (playing && movie != playing ? 1 : 0)) {
            std::fprintf(stderr, "movie_view: %s cannot be played: its video %s is no movie it can play\n",
                         queued[ended].c_str(), tools::printableText(videoOf(queued[ended])).c_str());
            status = 1;
            break;
        }
        ended += size_t(left);
        if (movie != playing) {
            if (playing)
                std::printf("movie ended after %d frames\n", lastFrames);
            if (movie)
                std::printf("playing %s\n", movie->videoFile.c_str());
            playing = movie;
        }
        streamer->runPass(true);
        // A frame that cannot be decoded ends the movie before its end: it did not play.
        if (movie && movie->surface && movie->surface->isDamaged()) {
            std::fprintf(stderr, "movie_view: %s did not play to its end: its video %s is damaged after %d frames\n",
                         queued[ended].c_str(), tools::printableText(videoOf(queued[ended])).c_str(),
                         movie->surface->getFramesDecoded());
            status = 1;
            break;
        }
        player->render();
        if (movie && movie->surface) {
            lastFrames = movie->surface->getFramesDecoded();
            const TK::Subtitles::Entry* line = movie->subtitles.currentEntry();
            if (line && line != shown && line->text)
                std::printf("  %.2f s: %s\n", movie->surface->getTime(), narrow(*line->text).c_str());
            shown = line;
        }
    }
    if (playing && status == 0 && !toolsupport::stopAsked())
        std::printf("movie ended after %d frames\n", lastFrames);

    player.reset();
    streamer.reset();
    sounds.reset();
    input.reset();
    return toolsupport::exitCodeOf(status);
}

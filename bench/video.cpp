// A 1280 x 720 Ogg Theora movie (4 s at 25 frames a second, generated here with libtheora's encoder
// into a temporary folder) played at its own pace through our video surface, its streaming thread
// and the real render device, drawn at 60 frames a second, headless. Beside it, in the same run,
// LÖVE 11.4 plays the same file with its video playback (bench/video_love, run when the `love`
// program is installed). Both sides count the process CPU time (decoding threads and the
// software rasteriser's threads included) from the start of playback to its end and divide it by
// the movie's length in seconds; the ratio ours / LÖVE is printed at the end, with the wall time
// each side took to play the movie. Ours plays twice: drawn at one texel per pixel like LÖVE's,
// and as the video player lays a movie out on a screen of the movie's size (one pixel smaller,
// two pixels in), where the picture is filtered; both are compared with the same LÖVE run.
//   build/bench/bench_video
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "Application.h"
#include "ContentDirectory.h"
#include "FastSprite.h"
#include "FileReader.h"
#include "FileSystem.h"
#include "LocalFile.h"
#include "LogSystem.h"
#include "ManagerStack.h"
#include "RenderSystem.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "TextureManager.h"
#include "TheoraWriter.h"
#include "sound_system/VideoSurface.h"
#include "sound_system/VideoSurfaceStreamer.h"

namespace {

const int kWidth = 1280;
const int kHeight = 720;
const int kFps = 25;
const int kFrames = 100;
const double kDrawInterval = 1.0 / 60.0;
// Playback that has not ended this long after the movie's length is cut short.
const double kOvertimeSeconds = 3.0;

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

double wallSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

// Sleeps until the wall clock reaches `when`.
void waitUntil(double when) {
    const double left = when - wallSeconds();
    if (left > 0.0)
        std::this_thread::sleep_for(std::chrono::duration<double>(left));
}

// Moving bands and rings over a colour ramp: every block changes from frame to frame, so the
// decoder does real work on each of them.
TK::YuvSample picture(int frame, int x, int y) {
    const double t = frame / double(kFps);
    const double rings = std::sin(std::hypot(x - 640.0 - 200.0 * std::cos(t), y - 360.0) * 0.06 - t * 6.0);
    const double bands = std::sin(x * 0.021 + y * 0.013 + t * 3.0);
    TK::YuvSample s;
    s.y = uint8_t(std::lround(128.0 + 55.0 * rings + 40.0 * bands));
    s.u = uint8_t(std::lround(128.0 + 60.0 * std::sin(x * 0.004 + t)));
    s.v = uint8_t(std::lround(128.0 + 60.0 * std::cos(y * 0.006 - t)));
    return s;
}

// Opens absolute paths: the movie lives in a temporary folder, outside the content directory.
class AbsolutePathReader : public TK::FileReader {
public:
    TK::File* open(const std::string& path) override {
        auto file = std::make_unique<TK::LocalFile>();
        if (!file->open(path))
            return nullptr;
        return file.release();
    }
};

struct Movie {
    std::filesystem::path folder;
    std::string path;

    Movie() {
        char pattern[] = "/tmp/pelloran_video_bench_XXXXXX";
        if (!mkdtemp(pattern)) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        folder = pattern;
        path = (folder / "movie_720p.ogg").string();
        TK::TheoraMovieSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.fpsNumerator = kFps;
        settings.frames = kFrames;
        settings.quality = 48;
        const std::vector<uint8_t> bytes = TK::encodeOggTheora(settings, picture);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (bytes.empty() || !out) {
            std::fprintf(stderr, "the benchmark movie could not be written\n");
            std::exit(1);
        }
    }
    ~Movie() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

Movie* gMovie = nullptr;

struct Ours {
    toolsupport::ManagerStack managers;
    TK::RenderSystem* device = nullptr;
    std::unique_ptr<TK::VideoSurfaceStreamer> streamer;

    Ours() {
        if (!managers.open({.content = std::string(PELLORAN_SOURCE_DIR) + "/media/", .files = true, .width = kWidth,
                            .height = kHeight, .sprites = true, .fastSprites = true, .window = "ours"})) {
            std::fprintf(stderr, "%s\n", managers.error().c_str());
            std::exit(1);
        }
        managers.files().setFileLocation("yuv2rgb_ps", "/shaders/yuv2rgb_ps.glsl", "default");
        managers.files().setFileLocation("yuv2rgb_vs", "/shaders/yuv2rgb_vs.glsl", "default");
        device = managers.device();
        // The streaming thread decodes only while the application is active.
        gApplication = &managers.application();
        managers.application().activate();
        streamer = std::make_unique<TK::VideoSurfaceStreamer>();
    }
    ~Ours() {
        streamer.reset();
        gApplication = nullptr;
    }

    void frame(TK::VideoSurface* surface) {
        device->beginFrame();
        surface->render();
        device->endFrame();  // uploads the newly decoded frame
        device->present();
    }

    // Plays the movie to its end, drawn at `size` from `position`; returns the process CPU seconds
    // and the seconds played.
    std::pair<double, double> play(TK::Vector2<float> position, TK::Vector2<float> size) {
        // The second reader finds the movie by its absolute path.
        managers.files().addReader(new AbsolutePathReader());
        managers.files().setFileLocation("bench_movie", gMovie->path, "default");
        TK::VideoSurface* surface = streamer->createSurface("bench_movie");
        if (!surface) {
            std::fprintf(stderr, "the benchmark movie does not play\n");
            std::exit(1);
        }
        surface->setPosition(position);
        surface->setSize(size);
        const double length = double(kFrames) / kFps;
        const double cpuStart = cpuSeconds();
        const double start = wallSeconds();
        double next = start;
        while (!surface->isFinished() && wallSeconds() - start < length + kOvertimeSeconds) {
            frame(surface);
            next += kDrawInterval;
            waitUntil(next);
        }
        const double played = wallSeconds() - start;
        const double cpu = cpuSeconds() - cpuStart;
        if (!surface->isFinished())
            std::fprintf(stderr, "our playback did not end in time (%d frames decoded)\n", surface->getFramesDecoded());
        streamer->releaseSurface(surface);
        return {cpu, played};
    }
};

struct OursResult {
    double cpuMsPerSecond = 0.0;
    double played = 0.0;
};
OursResult gOurs;        // at one texel per pixel
OursResult gOursLayout;  // as the video player lays it out

Ours* ours() {
    static Ours* instance = new Ours();
    return instance;
}

void runOurs(benchmark::State& state, TK::Vector2<float> position, TK::Vector2<float> size, OursResult& result) {
    for (auto _ : state) {
        const auto [cpu, played] = ours()->play(position, size);
        result.cpuMsPerSecond = cpu * 1000.0 / (double(kFrames) / kFps);
        result.played = played;
    }
    state.counters["process_cpu_ms_per_movie_second"] = result.cpuMsPerSecond;
    state.counters["seconds_played"] = result.played;
}

void BM_OursVideo(benchmark::State& state) {
    runOurs(state, TK::Vector2<float>(0.0f, 0.0f), TK::Vector2<float>(float(kWidth), float(kHeight)), gOurs);
}
BENCHMARK(BM_OursVideo)->Unit(benchmark::kMillisecond)->Iterations(2);

// VideoPlayer::layoutMovie on a screen of the movie's own size: one pixel smaller each way, two
// pixels in.
void BM_OursVideoPlayerLayout(benchmark::State& state) {
    runOurs(state, TK::Vector2<float>(2.0f, 2.0f), TK::Vector2<float>(float(kWidth - 1), float(kHeight - 1)),
            gOursLayout);
}
BENCHMARK(BM_OursVideoPlayerLayout)->Unit(benchmark::kMillisecond)->Iterations(2);

struct PeerResult {
    double cpuMsPerSecond = -1.0;  // negative: no peer
    double played = 0.0;
};

// Runs the LÖVE peer on the same file.
PeerResult runLovePeer() {
    PeerResult result;
    if (std::system("command -v love >/dev/null 2>&1") != 0)
        return result;
    const std::string command =
        "love '" + std::string(PELLORAN_SOURCE_DIR) + "/bench/video_love' '" + gMovie->path + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char line[256];
    while (std::fgets(line, sizeof line, pipe)) {
        double cpu = 0.0, played = 0.0;
        if (std::sscanf(line, "cpu_ms %lf %lf", &cpu, &played) == 2) {
            result.cpuMsPerSecond = cpu / (double(kFrames) / kFps);
            result.played = played;
        }
    }
    pclose(pipe);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    Movie movie;
    gMovie = &movie;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const PeerResult love = runLovePeer();
    std::printf("\nProcess CPU time per second of movie, %d x %d Theora, %d frames at %d a second (ms): ours %.1f "
                "(played in %.2f s), ours in the player's layout %.1f (played in %.2f s)",
                kWidth, kHeight, kFrames, kFps, gOurs.cpuMsPerSecond, gOurs.played, gOursLayout.cpuMsPerSecond,
                gOursLayout.played);
    if (love.cpuMsPerSecond > 0.0)
        std::printf(", LOVE 11.4 %.1f (played in %.2f s), ratio ours/LOVE %.2f, in the player's layout %.2f\n",
                    love.cpuMsPerSecond, love.played, gOurs.cpuMsPerSecond / love.cpuMsPerSecond,
                    gOursLayout.cpuMsPerSecond / love.cpuMsPerSecond);
    else
        std::printf(" (LOVE not installed or its playback failed: no peer)\n");
    gMovie = nullptr;
    SDL_Quit();
    return 0;
}

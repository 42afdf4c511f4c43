// The whole game, measured in one run and printed side by side at the end:
//  - start-up: the real program build/Pelloran started headless until its first frame is
//    presented, beside LÖVE 11.4 starting an empty game (bench/love_empty) to its first frame
//    (run when the `love` program is installed); both end at that frame through the same
//    preloaded probe (bench/probe/FirstFrameProbe.c), so the time each process lives is its
//    start-up; the ratio ours / LÖVE is printed (target: at most 2);
//  - loading the largest bundled level (most playable cells) on the running game's board;
//  - CPU time per frame while the tester's automatic play plays that level in the whole game
//    (update, drawing on the software device and presenting, frames of 1/60 s of game time, for
//    a minute of game time or to the level's end),
//    median and 99th percentile, of the main thread and of the whole process (the software
//    rasteriser's threads included), as fractions of the 16 ms a frame may take (target: 99th
//    percentile at most 0.25); the main thread's time is also split into the game's update and
//    the drawing and presenting, which on the software device includes rasterising the frame;
//  - peak resident memory of this process after all of it, and the peak of the heap the memory
//    manager tracks (target: under 200 MB).
//   build/bench/bench_game
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Cell.h"
#include "platform/WindowSystem.h"
#include "platform/Events.h"
#include "ContentDirectory.h"
#include "FileSystem.h"
#include "GameApplication.h"
#include "GameField.h"
#include "InputManager.h"
#include "LuaScript.h"
#include "LuaScript2.h"
#include "MemoryManager.h"
#include "PlatformConfig.h"
#include "Random.h"
#include "TimerManager.h"
#include "game_helpers/LimitHelper.h"
#include "game_level/GameLevel.h"
#include "game_level/LevelTester.h"
#include "modes/MainMode.h"
#include "tutorial/TutorialList.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr double kFramePacing = 0.016;  // seconds a frame may take
constexpr double kGameStep = 1.0 / 60.0;
constexpr int kStartRuns = 5;
constexpr int kPlayFrameLimit = 60 * 60;  // a minute of game time, or to the level's end
constexpr uint32_t kSeed = 20261214;

double clockSeconds(clockid_t id) {
    timespec t{};
    clock_gettime(id, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}
double wallSeconds() { return clockSeconds(CLOCK_MONOTONIC); }

double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[index];
}

struct TempFolder {
    fs::path path;
    TempFolder() {
        char pattern[] = "/tmp/pelloran_game_bench_XXXXXX";
        if (!mkdtemp(pattern)) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

// ---- start-up, as separate processes

struct StartResult {
    double wallSeconds = -1.0;  // negative: the program did not run or did not reach a frame
    double cpuSeconds = 0.0;
    long peakRssKb = 0;
};

// Starts the program with the probe preloaded, in `folder`, with its own per-user folders, and
// waits for it to end after its first frame.
StartResult runToFirstFrame(const std::vector<std::string>& arguments, const std::string& folder) {
    TempFolder home;
    fs::create_directories(home.path / "run");
    fs::create_directories(home.path / "data");
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("LD_PRELOAD=", 0) && entry.rfind("XDG_", 0) && entry.rfind("TK_LOG=", 0))
            environment.push_back(entry);
    }
    environment.push_back("LD_PRELOAD=" FIRST_FRAME_PROBE_PATH);
    environment.push_back("XDG_RUNTIME_DIR=" + (home.path / "run").string());
    environment.push_back("XDG_DATA_HOME=" + (home.path / "data").string());
    environment.push_back("XDG_CONFIG_HOME=" + (home.path / "data").string());
    std::vector<char*> argv, envp;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    StartResult result;
    pid_t pid = 0;
    const double start = wallSeconds();
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return result;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return result;
    result.wallSeconds = wallSeconds() - start;
    result.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    result.peakRssKb = usage.ru_maxrss;
    return result;
}

// The median run of several.
StartResult medianStart(const std::vector<std::string>& arguments, const std::string& folder) {
    std::vector<StartResult> runs;
    for (int i = 0; i < kStartRuns; ++i) {
        const StartResult r = runToFirstFrame(arguments, folder);
        if (r.wallSeconds < 0.0)
            return r;
        runs.push_back(r);
    }
    std::sort(runs.begin(), runs.end(),
              [](const StartResult& a, const StartResult& b) { return a.wallSeconds < b.wallSeconds; });
    return runs[runs.size() / 2];
}

StartResult gOursStart, gLoveStart;

void BM_StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state)
        gOursStart = medianStart({PELLORAN_BINARY_DIR "/Pelloran"}, PELLORAN_SOURCE_DIR);
    if (gOursStart.wallSeconds < 0.0)
        state.SkipWithError("the program did not reach its first frame");
    state.counters["ms_to_first_frame"] = gOursStart.wallSeconds * 1000.0;
    state.counters["process_cpu_ms"] = gOursStart.cpuSeconds * 1000.0;
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LoveStartToFirstFrame(benchmark::State& state) {
    if (std::system("command -v love >/dev/null 2>&1") != 0) {
        state.SkipWithError("love is not installed: no peer");
        for (auto _ : state) {
        }
        return;
    }
    for (auto _ : state)
        gLoveStart = medianStart({"love", PELLORAN_SOURCE_DIR "/bench/love_empty"}, PELLORAN_SOURCE_DIR);
    if (gLoveStart.wallSeconds < 0.0)
        state.SkipWithError("LOVE did not reach its first frame");
    state.counters["ms_to_first_frame"] = gLoveStart.wallSeconds * 1000.0;
    state.counters["process_cpu_ms"] = gLoveStart.cpuSeconds * 1000.0;
}
BENCHMARK(BM_LoveStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- the game in this process

std::atomic<int64_t> gClock{0};
int64_t benchClock() { return gClock.load(); }

// The whole game started with the tester entry "--level NAME" on a hidden window, its clock
// advanced by the frames played.
class Game {
public:
    explicit Game(const std::string& level) {
        setenv("XDG_DATA_HOME", mHome.path.c_str(), 1);
        gContentDirectory = PELLORAN_SOURCE_DIR "/media/";
        TK::setFixedRandomSeed(kSeed);
        std::string option = "--level=" + level;
        char program[] = "Pelloran_cheats";
        char* argv[] = {program, option.data(), nullptr};
        LevelTester::parseCommandLine(2, argv);
        TK::TimerManager::setCounterFunction(benchClock);
        app = new GameApplication();
        new PlatformConfig();
        mWindow = SDL_CreateWindow("game bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1280, 720,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!mWindow) {
            std::fprintf(stderr, "no window: %s\n", SDL_GetError());
            std::exit(1);
        }
        app->getWindowInfo()->window = TK::platform::toNativeWindow(mWindow);
        app->getWindowInfo()->clientWidth = 1280;
        app->getWindowInfo()->clientHeight = 720;
        app->initDevices();
        TK::MemoryManager::create();  // as the program does
        app->create();
        // Every lesson done, as for a player who has been through the tutorial: a lesson would
        // hold the level for its own clicks.
        for (const auto& sequence : TutorialList::getInstance()->getSequences())
            sequence->setCurrentIndex(sequence->getLessonCount());
        for (int i = 0; i < 3000 && !begun(); ++i)
            frame();
        if (!begun()) {
            std::fprintf(stderr, "level %s did not begin\n", level.c_str());
            std::exit(1);
        }
        mode = dynamic_cast<MainMode*>(GameLevel::current()->getMode());
    }
    ~Game() {
        app->release();
        SDL_DestroyWindow(mWindow);
        delete app;
        gApplication = nullptr;
        delete PlatformConfig::instancePointer();
        TK::MemoryManager::destroy();
        TK::TimerManager::setCounterFunction(nullptr);
        char program[] = "Pelloran_cheats";
        char* argv[] = {program, nullptr};
        LevelTester::parseCommandLine(1, argv);
        TK::clearFixedRandomSeed();
        unsetenv("XDG_DATA_HOME");
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    void frame() {
        update();
        app->render();
    }
    void update() {
        gClock += int64_t(kGameStep * double(TK::TimerManager::getPerformanceFrequency()));
        app->update();
    }
    static bool begun() {
        GameLevel* l = GameLevel::current();
        auto* m = l ? dynamic_cast<MainMode*>(l->getMode()) : nullptr;
        return m && m->isLevelBegun() && m->getLimitHelper() && m->getLimitHelper()->getState() == 2 &&
               !l->isInputLocked() && !l->isFading();
    }
    void key(SDL_Scancode code, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.scancode = code;
        TK::InputManager::getInstance()->handleEvent(TK::platform::translateEvent(event));
        frame();
    }

    GameApplication* app = nullptr;
    MainMode* mode = nullptr;

private:
    TempFolder mHome;
    SDL_Window* mWindow = nullptr;
};

// The level scripts of "/levels/" (tables "GameField"), as level names.
std::vector<std::string> bundledLevelScripts() {
    std::vector<std::string> levels;
    const TK::FileSystem::LocationTable table = TK::FileSystem::getInstance()->getLocations();
    for (const auto& [name, path] : table.at("default")) {
        if (path.rfind("/levels/", 0) != 0 || !name.ends_with("_lua"))
            continue;
        TK::LuaScript script;
        TK::LuaStackGuard guard(script.getState());
        if (script.load(name) && script.getGlobal("GameField").isTable())
            levels.push_back(name.substr(0, name.size() - 4));
    }
    return levels;
}

int playableCells(const GameField& field) {
    int cells = 0;
    for (int y = 1; y <= field.getGridHeight(); ++y)
        for (int x = 0; x < field.getGridWidth(); ++x)
            if (const Cell* cell = field.getCell(x, y))
                cells += cell->solidity > 0;
    return cells;
}

std::string gLargestLevel;
int gLargestCells = 0;
double gLoadMs = 0.0;

void BM_LoadLargestLevel(benchmark::State& state) {
    Game game("course_01");
    GameField* field = GameLevel::current()->getField();
    for (const std::string& level : bundledLevelScripts()) {
        if (!field->loadLevel(level + "_lua"))
            continue;
        const int cells = playableCells(*field);
        if (cells > gLargestCells) {
            gLargestCells = cells;
            gLargestLevel = level;
        }
    }
    const std::string key = gLargestLevel + "_lua";
    std::vector<double> times;
    for (auto _ : state) {
        const double start = wallSeconds();
        benchmark::DoNotOptimize(field->loadLevel(key));
        times.push_back(wallSeconds() - start);
    }
    gLoadMs = percentile(times, 0.5) * 1000.0;
    state.SetLabel(gLargestLevel);
    state.counters["cells"] = gLargestCells;
    state.counters["median_ms"] = gLoadMs;
}
BENCHMARK(BM_LoadLargestLevel)->Unit(benchmark::kMillisecond)->Iterations(20);

struct FrameFigures {
    std::vector<double> update, render, thread, process;
    int frames = 0;
    bool won = false;
    uint64_t trackedPeak = 0;
};
FrameFigures gFrames;

void BM_AutoPlayFrames(benchmark::State& state) {
    for (auto _ : state) {
        Game game(gLargestLevel.empty() ? "course_01" : gLargestLevel);
        game.key(SDL_SCANCODE_A, true);
        game.key(SDL_SCANCODE_A, false);
        FrameFigures figures;
        for (int i = 0; i < kPlayFrameLimit && game.mode->getOutcome() == MainMode::Outcome::kNone; ++i) {
            const double thread = clockSeconds(CLOCK_THREAD_CPUTIME_ID);
            const double process = clockSeconds(CLOCK_PROCESS_CPUTIME_ID);
            game.update();
            const double updated = clockSeconds(CLOCK_THREAD_CPUTIME_ID);
            game.app->render();
            const double rendered = clockSeconds(CLOCK_THREAD_CPUTIME_ID);
            figures.update.push_back(updated - thread);
            figures.render.push_back(rendered - updated);
            figures.thread.push_back(rendered - thread);
            figures.process.push_back(clockSeconds(CLOCK_PROCESS_CPUTIME_ID) - process);
        }
        figures.frames = int(figures.thread.size());
        figures.won = game.mode->getOutcome() == MainMode::Outcome::kWon;
        figures.trackedPeak = TK::MemoryManager::getInstance()->getPeakBytes();
        gFrames = std::move(figures);
    }
    state.SetLabel(gLargestLevel + (gFrames.won ? ", won" : ", still playing"));
    state.counters["frames"] = gFrames.frames;
    state.counters["thread_p50_ms"] = percentile(gFrames.thread, 0.5) * 1000.0;
    state.counters["thread_p99_ms"] = percentile(gFrames.thread, 0.99) * 1000.0;
    state.counters["process_p50_ms"] = percentile(gFrames.process, 0.5) * 1000.0;
    state.counters["process_p99_ms"] = percentile(gFrames.process, 0.99) * 1000.0;
}
BENCHMARK(BM_AutoPlayFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);

    std::printf("\nThe whole game, side by side:\n");
    std::printf("  start to the first frame (median of %d): ours %.0f ms", kStartRuns, gOursStart.wallSeconds * 1000.0);
    if (gLoveStart.wallSeconds > 0.0)
        std::printf(", LOVE 11.4 empty game %.0f ms, ratio ours/LOVE %.2f (target at most 2)\n",
                    gLoveStart.wallSeconds * 1000.0, gOursStart.wallSeconds / gLoveStart.wallSeconds);
    else
        std::printf(" (LOVE not installed or it failed: no peer)\n");
    std::printf("  loading the largest level (%s, %d cells): %.2f ms\n", gLargestLevel.c_str(), gLargestCells, gLoadMs);
    std::printf("  CPU per frame during automatic play (%d frames, %s), as a fraction of %.0f ms:\n", gFrames.frames,
                gFrames.won ? "to the win" : "the level still playing", kFramePacing * 1000.0);
    std::printf("    main thread: median %.3f, 99th percentile %.3f (target at most 0.25)\n",
                percentile(gFrames.thread, 0.5) / kFramePacing, percentile(gFrames.thread, 0.99) / kFramePacing);
    std::printf("    whole process (software rasteriser included): median %.3f, 99th percentile %.3f\n",
                percentile(gFrames.process, 0.5) / kFramePacing, percentile(gFrames.process, 0.99) / kFramePacing);
    std::printf("    of the main thread, the game's update: median %.3f, 99th percentile %.3f; drawing and presenting "
                "on the software device: median %.3f, 99th percentile %.3f\n",
                percentile(gFrames.update, 0.5) / kFramePacing, percentile(gFrames.update, 0.99) / kFramePacing,
                percentile(gFrames.render, 0.5) / kFramePacing, percentile(gFrames.render, 0.99) / kFramePacing);
    std::printf("  peak resident memory: %.1f MB (target under 200 MB); tracked heap peak %.1f MB; "
                "the program at its first frame %.1f MB\n",
                usage.ru_maxrss / 1024.0, gFrames.trackedPeak / (1024.0 * 1024.0), gOursStart.peakRssKb / 1024.0);
    SDL_Quit();
    return 0;
}

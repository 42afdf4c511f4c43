// The whole game, measured in one run and printed side by side at the end:
//  - start-up: the real program build/Pelloran started headless until its first frame is
//    presented, beside LÖVE 11.4 starting an empty game (bench/love_empty) to its first frame
//    (run when the `love` program is installed); both end at that frame through the same
//    preloaded probe (bench/probe/FirstFrameProbe.c), so the time each process lives is its
//    start-up; the ratio ours / LÖVE is printed (target: at most 2);
//  - loading the largest bundled level (most playable cells) on the running game's board;
//  - what a player sees on the software GL driver at 1280 x 720: the wall-clock time of each frame
//    (the game's update, drawing, presenting, and the driver finishing the frame, as a window's
//    swap waits for it) while the tester's automatic play plays that level (frames of 1/60 s of
//    game time, for a minute of game time or to the level's end), and while the in-game menu is
//    open over it; median, 99th percentile and the share of frames over the 16 ms pacing, each
//    on 2 and on 4 processors (the game runs as a child process under `taskset`, so the driver
//    starts as many rasteriser threads as it has processors). Targets: on 4 processors at most
//    1% of frames over 16 ms and a 99th percentile of at most 16 ms, menu open too; on 2
//    processors a median of at most 16 ms. Beside them the CPU time per frame of the main thread
//    (split into the game's update and the drawing) and of the whole process (the rasteriser's
//    threads included), as fractions of 16 ms;
//  - the same frames drawn by LÖVE 11.4: the game records the batches of one frame of each scene
//    as its device hands them to the driver (textures, quads, vertex colours, blend and wrap
//    modes) and bench/game_love replays them under the same `taskset`, once as a LÖVE game draws
//    (filtered, the blend modes asked for) and once with our device's choices (nearest texel on
//    pixel-exact quads, no blending where every pixel is opaque); the game, held still at that
//    frame, draws it again as many times; ratio ours / LÖVE of the median wall time per frame of
//    that one draw list (target: at most 0.7 against LÖVE's own way);
//  - peak resident memory of the playing game, and the peak of the heap the memory manager
//    tracks (target: under 200 MB).
//   build/bench/bench_game
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Cell.h"
#include "support/DrawListRecorder.h"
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
#include "RenderSystem.h"
#include "Random.h"
#include "TimerManager.h"
#include "game_helpers/LimitHelper.h"
#include "game_level/GameLevel.h"
#include "game_level/LevelTester.h"
#include "dialogs/IngameMenuWindow.h"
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

// ---- frames as a player sees them: the game in a child process under taskset

const int kProcessorCounts[] = {2, 4};
constexpr int kMenuFrames = 600;      // measured with the in-game menu open (10 s of game time)
constexpr int kMenuOpenFrames = 120;  // frames given to the menu to finish showing
constexpr int kRecordedFrame = 120;   // the frame of each scene whose draw list LÖVE replays
constexpr int kLoveFrames = 300;

enum class Scene { Level, Menu };
const char* sceneName(Scene scene) { return scene == Scene::Level ? "level" : "menu"; }

// One frame's figures, in seconds.
struct FrameSample {
    double wall = 0.0, update = 0.0, render = 0.0, thread = 0.0, process = 0.0;
};

struct PlayFigures {
    bool ok = false;
    std::vector<double> wall, update, render, thread, process;
    std::vector<double> redraw;  // the recorded frame drawn again with the game held still
    bool won = false;
    long peakRssKb = 0;
    uint64_t trackedPeak = 0;
    int rasteriserThreads = 0;
};

double missShare(const std::vector<double>& wall) {
    if (wall.empty())
        return 0.0;
    const auto over = std::count_if(wall.begin(), wall.end(), [](double w) { return w > kFramePacing; });
    return double(over) / double(wall.size());
}

// The software driver's rasteriser threads in this process.
int rasteriserThreads() {
    int count = 0;
    std::error_code error;
    for (const auto& task : fs::directory_iterator("/proc/self/task", error)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name.rfind("llvmpipe", 0) == 0)
            ++count;
    }
    return count;
}

// The child: plays the scene and writes its figures to `out`, one frame a line. With `recordTo`,
// frame kRecordedFrame is also recorded as a draw list there (that frame is left out of the
// figures: reading the textures back costs time).
int playChild(Scene scene, const std::string& level, const std::string& out, const std::string& recordTo) {
    std::vector<FrameSample> samples;
    std::vector<double> redraws;
    bool won = false;
    uint64_t trackedPeak = 0;
    int threads = 0;
    {
        Game game(level);
        int limit = kPlayFrameLimit;
        if (scene == Scene::Menu) {
            game.mode->showIngameMenu();
            for (int i = 0; i < kMenuOpenFrames; ++i)
                game.frame();
            IngameMenuWindow* menu = game.mode->getIngameMenu();
            if (!menu || menu->getState() != DialogWindow::SHOWN) {
                std::fprintf(stderr, "the in-game menu did not open\n");
                return 1;
            }
            limit = kMenuFrames;
        } else {
            game.key(SDL_SCANCODE_A, true);  // the tester's automatic play
            game.key(SDL_SCANCODE_A, false);
        }
        threads = rasteriserThreads();
        for (int i = 0; i < limit && (scene == Scene::Menu || game.mode->getOutcome() == MainMode::Outcome::kNone);
             ++i) {
            benchsupport::DrawListRecorder recorder;
            const bool record = i == kRecordedFrame && !recordTo.empty();
            FrameSample f;
            const double wall = wallSeconds();
            const double thread = clockSeconds(CLOCK_THREAD_CPUTIME_ID);
            const double process = clockSeconds(CLOCK_PROCESS_CPUTIME_ID);
            game.update();
            const double updated = clockSeconds(CLOCK_THREAD_CPUTIME_ID);
            if (record)
                recorder.start();
            game.app->render();
            recorder.stop();
            glFinish();  // what a window's swap waits for on the software driver
            const double rendered = clockSeconds(CLOCK_THREAD_CPUTIME_ID);
            f.wall = wallSeconds() - wall;
            f.update = updated - thread;
            f.render = rendered - updated;
            f.thread = rendered - thread;
            f.process = clockSeconds(CLOCK_PROCESS_CPUTIME_ID) - process;
            if (record) {
                const TK::Color& clear = game.app->getRenderSystem()->getClearColor();
                if (!recorder.write(recordTo, clear.getRedFloat(), clear.getGreenFloat(), clear.getBlueFloat()))
                    return 1;
                std::fprintf(stderr, "recorded %zu batches, %zu textures (%d through our own programs, %d into "
                             "other targets, left out)\n",
                             recorder.batchCount(), recorder.textureCount(), recorder.ownProgramBatches(),
                             recorder.otherTargetBatches());
            }
            if (i == kRecordedFrame) {
                // The same frame drawn again and again with the game held still, as the peer
                // replays it: our wall time for exactly the recorded draw list. The game is played
                // with a fixed seed and clock, so this frame is the same on every run.
                for (int r = 0; r < kLoveFrames; ++r) {
                    const double start = wallSeconds();
                    game.app->render();
                    glFinish();
                    redraws.push_back(wallSeconds() - start);
                }
                continue;
            }
            samples.push_back(f);
        }
        won = scene == Scene::Level && game.mode->getOutcome() == MainMode::Outcome::kWon;
        trackedPeak = TK::MemoryManager::getInstance()->getPeakBytes();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::FILE* file = std::fopen(out.c_str(), "w");
    if (!file)
        return 1;
    std::fprintf(file, "won %d\npeak_rss_kb %ld\ntracked_peak %llu\nrasteriser_threads %d\n", won ? 1 : 0,
                 usage.ru_maxrss, static_cast<unsigned long long>(trackedPeak), threads);
    for (double r : redraws)
        std::fprintf(file, "redraw %.9f\n", r);
    for (const FrameSample& f : samples)
        std::fprintf(file, "frame %.9f %.9f %.9f %.9f %.9f\n", f.wall, f.update, f.render, f.thread, f.process);
    return std::fclose(file) == 0 ? 0 : 1;
}

std::string ownPath() {
    std::error_code error;
    return fs::read_symlink("/proc/self/exe", error).string();
}

// "0-1" for two processors: the first `count` this process may run on ("" when it has fewer).
std::string processorList(int count) {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (sched_getaffinity(0, sizeof mask, &mask) != 0)
        return "";
    std::string list;
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < count; ++cpu) {
        if (!CPU_ISSET(cpu, &mask))
            continue;
        list += (list.empty() ? "" : ",") + std::to_string(cpu);
        if (++taken == count)
            return list;
    }
    return "";
}

// Runs a command given as words (no shell) with its output to `output` (or nowhere); true when it
// exits 0.
bool runCommand(const std::vector<std::string>& words, const std::string& output = "") {
    std::vector<char*> argv;
    for (const std::string& w : words)
        argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.empty() ? "/dev/null" : output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

PlayFigures readPlayFigures(const std::string& path) {
    PlayFigures figures;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "won")
            words >> figures.won;
        else if (key == "peak_rss_kb")
            words >> figures.peakRssKb;
        else if (key == "tracked_peak")
            words >> figures.trackedPeak;
        else if (key == "rasteriser_threads")
            words >> figures.rasteriserThreads;
        else if (key == "redraw") {
            double r = 0.0;
            if (words >> r)
                figures.redraw.push_back(r);
        } else if (key == "frame") {
            FrameSample f;
            words >> f.wall >> f.update >> f.render >> f.thread >> f.process;
            figures.wall.push_back(f.wall);
            figures.update.push_back(f.update);
            figures.render.push_back(f.render);
            figures.thread.push_back(f.thread);
            figures.process.push_back(f.process);
        }
    }
    figures.ok = !figures.wall.empty();
    return figures;
}

// Wall times in seconds from the LÖVE peer's "wall_ms ..." line.
std::vector<double> readLoveTimes(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::vector<double> times;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key != "wall_ms")
            continue;
        for (double ms; words >> ms;)
            times.push_back(ms / 1000.0);
    }
    return times;
}

TempFolder* gWork = nullptr;  // the draw lists and the children's figures
std::map<std::pair<Scene, int>, PlayFigures> gPlays;
std::map<std::pair<Scene, int>, std::vector<double>> gLove, gLoveDevice;
// Medians of LÖVE drawing parts of the list: nothing but the clear and the present, the first batch.
std::map<std::pair<Scene, int>, std::vector<double>> gLoveParts;

// The pixels each batch of a recorded draw list covers on the 1280 x 720 screen, in screens, and
// the batch's line ("draw <texture> <blend asked> <blend drawn> <filter> <wrap> ...").
struct BatchArea {
    std::string line;
    double screens = 0.0;
};

std::vector<BatchArea> batchAreas(const std::string& folder) {
    std::vector<BatchArea> areas;
    std::ifstream list(folder + "/list.txt");
    std::ifstream vertices(folder + "/vertices.bin", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(vertices)), std::istreambuf_iterator<char>());
    constexpr size_t kVertexBytes = 20;  // x, y, u, v as floats, then r, g, b, a
    auto corner = [&](size_t index, float& x, float& y) {
        std::memcpy(&x, bytes.data() + index * kVertexBytes, sizeof x);
        std::memcpy(&y, bytes.data() + index * kVertexBytes + sizeof x, sizeof y);
        x = std::clamp(x, 0.0f, 1280.0f);  // what lies off the screen costs nothing
        y = std::clamp(y, 0.0f, 720.0f);
    };
    for (std::string line; std::getline(list, line);) {
        std::istringstream words(line);
        std::string key, texture, asked, drawn, filter, wrap, kind;
        size_t first = 0, count = 0;
        if (!(words >> key) || key != "draw")
            continue;
        words >> texture >> asked >> drawn >> filter >> wrap >> first >> count >> kind;
        BatchArea area{"texture " + texture + ", " + drawn + (drawn == "none" ? "" : " blend") + ", " + filter, 0.0};
        if (kind == "quads" && (first + count) * kVertexBytes <= bytes.size())
            for (size_t q = first; q + 4 <= first + count; q += 4) {
                double twice = 0.0;  // the shoelace formula over the quad's corners
                for (size_t k = 0; k < 4; ++k) {
                    float x0, y0, x1, y1;
                    corner(q + k, x0, y0);
                    corner(q + (k + 1) % 4, x1, y1);
                    twice += double(x0) * y1 - double(x1) * y0;
                }
                area.screens += std::abs(twice) / 2.0 / (1280.0 * 720.0);
            }
        areas.push_back(area);
    }
    return areas;
}
bool gLoveInstalled = false;

std::string drawListFolder(Scene scene) { return (gWork->path / (std::string("list_") + sceneName(scene))).string(); }

void playScene(benchmark::State& state, Scene scene) {
    const int processors = int(state.range(0));
    const std::string cpus = processorList(processors);
    if (cpus.empty()) {
        state.SkipWithError("fewer processors than asked");
        for (auto _ : state) {
        }
        return;
    }
    const std::string level = gLargestLevel.empty() ? "course_01" : gLargestLevel;
    const std::string out = (gWork->path / ("figures_" + std::to_string(processors))).string();
    const std::string list = drawListFolder(scene);
    PlayFigures figures;
    for (auto _ : state) {
        std::vector<std::string> command = {"taskset", "-c", cpus, ownPath(), std::string("--play=") + sceneName(scene),
                                            "--level=" + level, "--out=" + out};
        if (!fs::exists(list + "/list.txt"))
            command.push_back("--record=" + list);
        if (runCommand(command))
            figures = readPlayFigures(out);
    }
    if (!figures.ok) {
        state.SkipWithError("the game did not play");
        return;
    }
    gPlays[{scene, processors}] = figures;
    state.SetLabel(level + ", " + std::to_string(figures.rasteriserThreads) + " rasteriser threads" +
                   (scene == Scene::Level ? (figures.won ? ", won" : ", still playing") : ", menu open"));
    state.counters["frames"] = double(figures.wall.size());
    state.counters["wall_p50_ms"] = percentile(figures.wall, 0.5) * 1000.0;
    state.counters["wall_p99_ms"] = percentile(figures.wall, 0.99) * 1000.0;
    state.counters["over_16ms_pct"] = missShare(figures.wall) * 100.0;
    state.counters["thread_p50_ms"] = percentile(figures.thread, 0.5) * 1000.0;
    state.counters["process_p50_ms"] = percentile(figures.process, 0.5) * 1000.0;

    // The peer on the same processors, replaying this scene's recorded frame.
    gLoveInstalled = std::system("command -v love >/dev/null 2>&1") == 0;
    if (gLoveInstalled && fs::exists(list + "/list.txt")) {
        const std::string loveOut = (gWork->path / "love_out").string();
        const std::string peer = PELLORAN_SOURCE_DIR "/bench/game_love";
        if (runCommand({"taskset", "-c", cpus, "love", peer, list, std::to_string(kLoveFrames)}, loveOut))
            gLove[{scene, processors}] = readLoveTimes(loveOut);
        if (runCommand({"taskset", "-c", cpus, "love", peer, list, std::to_string(kLoveFrames), "device"}, loveOut))
            gLoveDevice[{scene, processors}] = readLoveTimes(loveOut);
        // Where the frame's time goes: the clear and the present alone, then the first batch.
        for (int upto : {0, 1})
            if (runCommand({"taskset", "-c", cpus, "love", peer, list, std::to_string(kLoveFrames),
                            "upto=" + std::to_string(upto)},
                           loveOut))
                gLoveParts[{scene, processors}].push_back(percentile(readLoveTimes(loveOut), 0.5));
        if (!gLove[{scene, processors}].empty())
            state.counters["love_p50_ms"] = percentile(gLove[{scene, processors}], 0.5) * 1000.0;
    }
}

void BM_PlayLevel(benchmark::State& state) { playScene(state, Scene::Level); }
BENCHMARK(BM_PlayLevel)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PlayWithMenuOpen(benchmark::State& state) { playScene(state, Scene::Menu); }
BENCHMARK(BM_PlayWithMenuOpen)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);

void printScene(Scene scene) {
    std::printf("  %s:\n", scene == Scene::Level ? "automatic play of the level"
                                                  : "the level with the in-game menu open over it");
    for (int processors : kProcessorCounts) {
        const auto found = gPlays.find({scene, processors});
        if (found == gPlays.end()) {
            std::printf("    %d processors: did not run\n", processors);
            continue;
        }
        const PlayFigures& f = found->second;
        std::printf("    %d processors (%d rasteriser threads), %zu frames%s:\n", processors, f.rasteriserThreads,
                    f.wall.size(), scene == Scene::Level ? (f.won ? " to the win" : ", the level still playing") : "");
        std::printf("      wall per frame: median %.2f ms, 99th percentile %.2f ms, %.1f%% of frames over %.0f ms",
                    percentile(f.wall, 0.5) * 1000.0, percentile(f.wall, 0.99) * 1000.0, missShare(f.wall) * 100.0,
                    kFramePacing * 1000.0);
        if (processors == 4)
            std::printf(" (targets: 99th percentile at most 16 ms, at most 1%% over)\n");
        else
            std::printf(" (target: median at most 16 ms)\n");
        std::printf("      CPU per frame as a fraction of %.0f ms: main thread median %.3f, 99th percentile %.3f "
                    "(update %.3f / %.3f, drawing %.3f / %.3f); whole process median %.3f, 99th percentile %.3f\n",
                    kFramePacing * 1000.0, percentile(f.thread, 0.5) / kFramePacing,
                    percentile(f.thread, 0.99) / kFramePacing, percentile(f.update, 0.5) / kFramePacing,
                    percentile(f.update, 0.99) / kFramePacing, percentile(f.render, 0.5) / kFramePacing,
                    percentile(f.render, 0.99) / kFramePacing, percentile(f.process, 0.5) / kFramePacing,
                    percentile(f.process, 0.99) / kFramePacing);
        const std::vector<double>& love = gLove[{scene, processors}];
        const std::vector<double>& device = gLoveDevice[{scene, processors}];
        if (love.empty()) {
            std::printf("      LOVE 11.4: %s\n", gLoveInstalled ? "the replay failed" : "not installed, no peer");
            continue;
        }
        // The ratio compares one draw list: the recorded frame drawn again by us and by LÖVE.
        // The median of the whole play is printed beside it, as a play holds busier frames.
        const double ours = percentile(f.redraw.empty() ? f.wall : f.redraw, 0.5);
        std::printf("      the recorded frame (frame %d) drawn again %zu times with the game held still: ours median "
                    "%.2f ms, 99th percentile %.2f ms\n",
                    kRecordedFrame, f.redraw.size(), ours * 1000.0,
                    percentile(f.redraw.empty() ? f.wall : f.redraw, 0.99) * 1000.0);
        std::printf("      LOVE 11.4 replaying that frame's draw list: median %.2f ms, 99th percentile %.2f ms; "
                    "ratio ours/LOVE %.2f (target at most 0.7); the whole play's median against it %.2f\n",
                    percentile(love, 0.5) * 1000.0, percentile(love, 0.99) * 1000.0, ours / percentile(love, 0.5),
                    percentile(f.wall, 0.5) / percentile(love, 0.5));
        if (!device.empty())
            std::printf("      LOVE 11.4 with our device's choices (nearest texel, opaque unblended): median %.2f ms; "
                        "ratio ours/LOVE %.2f\n",
                        percentile(device, 0.5) * 1000.0, ours / percentile(device, 0.5));
        const std::vector<double>& parts = gLoveParts[{scene, processors}];
        const std::vector<BatchArea> areas = batchAreas(drawListFolder(scene));
        if (parts.size() == 2 && !areas.empty()) {
            double screens = 0.0;
            for (const BatchArea& a : areas)
                screens += a.screens;
            const double whole = percentile(love, 0.5);
            std::printf("      where that frame's time goes (LOVE drawing parts of the list, %zu batches covering %.2f "
                        "screens of pixels): the clear and the present alone %.2f ms; the first batch (%s, %.2f "
                        "screens) %.2f ms more; the other batches (%.2f screens) %.2f ms more\n",
                        areas.size(), screens, parts[0] * 1000.0, areas[0].line.c_str(), areas[0].screens,
                        (parts[1] - parts[0]) * 1000.0, screens - areas[0].screens, (whole - parts[1]) * 1000.0);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The child that plays one scene: --play=level|menu --level=NAME --out=FILE [--record=FOLDER].
    std::string play, level, out, record;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--play=", 0) == 0)
            play = a.substr(7);
        else if (a.rfind("--level=", 0) == 0)
            level = a.substr(8);
        else if (a.rfind("--out=", 0) == 0)
            out = a.substr(6);
        else if (a.rfind("--record=", 0) == 0)
            record = a.substr(9);
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    if (!play.empty()) {
        if ((play != "level" && play != "menu") || level.empty() || out.empty()) {
            std::fprintf(stderr, "usage: bench_game --play=level|menu --level=NAME --out=FILE [--record=FOLDER]\n");
            return 2;
        }
        const int result = playChild(play == "level" ? Scene::Level : Scene::Menu, level, out, record);
        SDL_Quit();
        return result;
    }

    TempFolder work;
    gWork = &work;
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
    std::printf("  frames on the software GL driver at 1280 x 720 (wall time: update, drawing, presenting and the "
                "driver finishing the frame):\n");
    printScene(Scene::Level);
    printScene(Scene::Menu);
    long playPeakKb = 0;
    uint64_t trackedPeak = 0;
    for (const auto& [key, figures] : gPlays) {
        playPeakKb = std::max(playPeakKb, figures.peakRssKb);
        trackedPeak = std::max(trackedPeak, figures.trackedPeak);
    }
    std::printf("  peak resident memory of the playing game: %.1f MB (target under 200 MB); tracked heap peak %.1f MB; "
                "this process (level loads) %.1f MB; the program at its first frame %.1f MB\n",
                playPeakKb / 1024.0, trackedPeak / (1024.0 * 1024.0), usage.ru_maxrss / 1024.0,
                gOursStart.peakRssKb / 1024.0);
    gWork = nullptr;
    SDL_Quit();
    return 0;
}

// A viewer's run says only what it did: a signal (Ctrl-C, SIGTERM, SIGHUP) stops it at the frame it
// is in, with no line of success, no picture it had not yet written and exit code 128 + the
// signal's number, and so does its window closed before the run's end, with exit code 3 and a line
// that says so (a close at the end of a run until the window closes is that run's end); a movie whose video is no movie ends it with 1 and a line that names the movie;
// a viewer started away from the folder that holds media/ says so in one line and ends with 1; the
// README's examples of the viewers write outside the checkout.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>


#include "ToolRun.h"
#include "WindowClosing.h"
#include "app/VirtualDisplay.h"
#include "support/SideBySide.h"
#include "support/TempDir.h"

namespace viewerrun {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The process the time limit of startTool runs the tool as, once it is there.
pid_t toolProcess(pid_t limit) {
    std::ifstream children("/proc/" + std::to_string(limit) + "/task/" + std::to_string(limit) + "/children");
    pid_t child = -1;
    return children >> child ? child : -1;
}

// Whether the process runs the program `tool` (not the time limit's copy of itself that starts it).
bool runs(pid_t process, const std::string& tool) {
    std::ifstream comm("/proc/" + std::to_string(process) + "/comm");
    std::string name;
    return std::getline(comm, name) && name == tool.substr(0, 15);
}

// Whether the process has a handler of its own for the signal (the "SigCgt" mask of its status).
bool catches(pid_t process, int signal) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

// A run of a viewer that a signal, or its window's close, stops: "OUT" in an argument stands for its
// output folder. The signal comes once the tool has written the file `first` there (standard output,
// into a pipe, comes only at the end) and catches SIGINT (its start is over), long before the run
// would end of itself; the files `never` are those of its end. Without such a file, the signal comes
// a moment after. The close comes so too, once the tool shows its window.
struct Stopped {
    const char* tool;
    std::vector<std::string> args;
    const char* first;  // written before the signal ("" for nothing)
    int signal;         // 0: the window is closed instead
    std::vector<std::string> never;
};

// The exit code of a viewer whose window was closed before the run's end, as the README says.
constexpr int kWindowClosedExit = 3;

struct Outcome {
    toolrun::Run run;
    bool signalled = false;  // the tool got to the point where the signal comes
    double seconds = 0;      // from the signal to the end
};

// The run in a window on the X display `display` when given, else headless.
Outcome stop(const Stopped& row, const fs::path& out, const std::string& display = "") {
    std::vector<std::string> args;
    for (const std::string& arg : row.args)
        args.push_back(arg.rfind("OUT", 0) == 0 ? out.string() + arg.substr(3) : arg);
    Outcome outcome;
    toolrun::Under under;
    if (!display.empty())
        under.environment = {"SDL_VIDEODRIVER=x11", "DISPLAY=" + display};
    const toolrun::Started started = toolrun::startTool(row.tool, args, under);
    if (started.pid < 0)
        return outcome;
    const auto ready = [&] {
        const pid_t tool = toolProcess(started.pid);
        return (!*row.first || fs::exists(out / row.first)) && runs(tool, row.tool) && catches(tool, SIGINT) &&
               (row.signal || windowclosing::showsWindow(display, tool));
    };
    for (const auto until = Clock::now() + std::chrono::seconds(20); !outcome.signalled && Clock::now() < until;
         std::this_thread::sleep_for(std::chrono::milliseconds(5)))
        outcome.signalled = ready();
    // A run that writes nothing first gets a moment into its frames.
    if (!*row.first)
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto sent = Clock::now();
    if (row.signal)
        ::kill(started.pid, row.signal);
    else
        windowclosing::closeWindow(display, toolProcess(started.pid));
    // A tool that goes on after the signal is ended 20 s later, not by its time limit: the run
    // would last its thousands of frames.
    std::promise<void> ended;
    std::thread limit([&, done = ended.get_future()] {
        if (done.wait_for(std::chrono::seconds(20)) == std::future_status::timeout)
            ::kill(toolProcess(started.pid), SIGKILL);
    });
    outcome.run = toolrun::finishTool(started);
    outcome.seconds = std::chrono::duration<double>(Clock::now() - sent).count();
    ended.set_value();
    limit.join();
    return outcome;
}

// Every file said to be written is in the folder `out` whole, and nothing else is: no temporary.
void expectOnlySaidFiles(const std::string& printed, const fs::path& out) {
    std::vector<std::string> said, found;
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("wrote ", 0) == 0)
            said.push_back(fs::path(line.substr(6)).filename().string());
    for (const auto& entry : fs::directory_iterator(out))
        found.push_back(entry.path().filename().string());
    std::sort(said.begin(), said.end());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, said) << printed;
}

// The run of `row` that was stopped, its output folder `out`: ended soon, with its exit code and no
// line of its end, having written nothing of it.
void expectStopped(const Stopped& row, const Outcome& outcome, const fs::path& out) {
    SCOPED_TRACE(std::string(row.tool) + " " + row.args.front() + " stopped by " +
                 (row.signal ? strsignal(row.signal) : "its window's close"));
    const toolrun::Run& run = outcome.run;
    ASSERT_TRUE(outcome.signalled) << run.out << run.err;
    EXPECT_EQ(run.exit, row.signal ? 128 + row.signal : kWindowClosedExit)
        << "signal " << run.signal << ": " << run.err;
    // Within a frame and the tool's clean-up, on a busy machine.
    EXPECT_LT(outcome.seconds, 10.0) << "the run went on after the signal";
    // No line of the run's end: neither a movie that ended nor a board that did not come to rest. A
    // signal stops the run silently; a close says so in one line, the last.
    EXPECT_EQ(run.out.find("movie ended"), std::string::npos) << run.out;
    const std::string tool = std::string(row.tool) + ":";
    const std::string closed = tool + " its window was closed before the run's end\n";
    const size_t line = run.err.find(tool);
    EXPECT_EQ(line == std::string::npos ? "" : run.err.substr(line), row.signal ? "" : closed) << run.err;
    expectOnlySaidFiles(run.out, out);
    EXPECT_TRUE(*row.first == 0 || fs::exists(out / row.first)) << row.first;
    for (const std::string& name : row.never)
        EXPECT_FALSE(fs::exists(out / name)) << name << " is of the run's end";
}

TEST(ViewerRun, ASignalStopsTheRunWithNoSuccessLineAndNoPicture) {
    testsupport::TempDir base("viewer_stop");
    ASSERT_TRUE(base.ok());
    const fs::path input = base.path() / "input.txt";
    testsupport::writeFile(input, std::string("0 png first\n35999 png last\n"));
    const std::vector<std::string> fire = {"--frames", "100000", "--every", "50000", "--out", "OUT/fire", "fire_fx"};
    std::vector<Stopped> rows;
    for (int signal : {SIGINT, SIGTERM}) {
        rows.push_back({"particle_view", fire, "fire_0000.png", signal, {"fire_50000.png", "fire_99999.png"}});
        rows.push_back({"ui_view", {"--input", input.string(), "--out", "OUT", "ui_gallery_ui", "UiGallery"},
                        "first.png", signal, {"last.png"}});
        rows.push_back({"scene_view",
                        {"--frames", "100000", "--png", "OUT/last.png", "--dump", "OUT/nodes.txt", "demo_scene_xml"},
                        "", signal, {"last.png", "nodes.txt"}});
        rows.push_back({"sprite_view", {"--frames", "100000", "--png", "OUT/last.png"}, "", signal, {"last.png"}});
        rows.push_back({"movie_view", {"movie_intro", "movie_final"}, "", signal, {}});
        // As the board first comes to rest, and after its first picture, in its idle time.
        rows.push_back({"board_view", {"--out", "OUT", "level_01_lua"}, "", signal, {"board.txt"}});
        rows.push_back({"board_view", {"--idle", "600", "--out", "OUT", "level_01_lua"}, "step_00.png", signal,
                        {"step_01.png", "board.txt"}});
    }
    rows.push_back({"scene_view", {"--frames", "100000", "--png", "OUT/last.png", "demo_scene_xml"}, "", SIGHUP,
                    {"last.png"}});
    rows.push_back({"particle_view", fire, "fire_0000.png", SIGHUP, {"fire_50000.png", "fire_99999.png"}});
    std::vector<fs::path> outs;
    for (size_t i = 0; i < rows.size(); ++i) {
        outs.push_back(base.path() / ("out" + std::to_string(i)));
        fs::create_directory(outs.back());
    }
    const std::vector<Outcome> outcomes =
        testsupport::resultsSideBySide(rows.size(), [&](size_t i) { return stop(rows[i], outs[i]); });
    for (size_t i = 0; i < rows.size(); ++i)
        expectStopped(rows[i], outcomes[i], outs[i]);
}

// Each viewer in a window on a virtual X server of the test's own, closed as its close button closes
// it. Before the run's end the close stops the run as a signal does, but with exit code 3 and a
// line that says so; a run that lasts until its window closes ends there, with what it writes at
// its end.
TEST(ViewerRun, AWindowClosedBeforeTheEndStopsTheRunAndAtTheEndEndsIt) {
    if (!apptest::VirtualDisplay::installed())
        GTEST_SKIP() << "needs Xvfb (scripts/deps.sh installs the xvfb package)";
    apptest::VirtualDisplay display;
    ASSERT_TRUE(display.running()) << "Xvfb did not start";
    testsupport::TempDir base("viewer_close");
    ASSERT_TRUE(base.ok());
    const fs::path input = base.path() / "input.txt";
    testsupport::writeFile(input, std::string("0 png first\n35999 png last\n"));
    const std::vector<Stopped> stopped = {
        {"particle_view",
         {"--frames", "100000", "--every", "50000", "--out", "OUT/fire", "fire_fx"},
         "fire_0000.png",
         0,
         {"fire_50000.png", "fire_99999.png"}},
        {"ui_view",
         {"--input", input.string(), "--out", "OUT", "ui_gallery_ui", "UiGallery"},
         "first.png",
         0,
         {"last.png"}},
        {"scene_view",
         {"--window", "--frames", "100000", "--png", "OUT/last.png", "--dump", "OUT/nodes.txt", "demo_scene_xml"},
         "",
         0,
         {"last.png", "nodes.txt"}},
        {"sprite_view", {"--frames", "100000", "--png", "OUT/last.png"}, "", 0, {"last.png"}},
        {"movie_view", {"--window", "movie_intro", "movie_final"}, "", 0, {}},
        // In the idle time after a click: no picture of the idle board, no text of the steps.
        {"board_view",
         {"--window", "--click", "2,5", "--idle", "600", "--out", "OUT", "level_01_lua"},
         "step_01.png",
         0,
         {"step_02.png", "board.txt"}},
    };
    // Runs until the window closes, and the files they write then.
    const struct {
        Stopped row;
        std::vector<std::string> written;
    } ended[] = {
        {{"sprite_view", {"demo_sprites"}, "", 0, {}}, {}},
        {{"scene_view", {"--window", "--dump", "OUT/nodes.txt", "demo_scene_xml"}, "", 0, {}}, {"nodes.txt"}},
        {{"board_view", {"--window", "--out", "OUT", "level_01_lua"}, "step_00.png", 0, {}},
         {"step_00.png", "board.txt"}},
    };
    const size_t count = stopped.size() + std::size(ended);
    std::vector<fs::path> outs;
    for (size_t i = 0; i < count; ++i) {
        outs.push_back(base.path() / ("out" + std::to_string(i)));
        fs::create_directory(outs.back());
    }
    const std::vector<Outcome> outcomes = testsupport::resultsSideBySide(count, [&](size_t i) {
        return stop(i < stopped.size() ? stopped[i] : ended[i - stopped.size()].row, outs[i], display.name());
    });
    for (size_t i = 0; i < stopped.size(); ++i)
        expectStopped(stopped[i], outcomes[i], outs[i]);
    for (size_t i = 0; i < std::size(ended); ++i) {
        SCOPED_TRACE(std::string(ended[i].row.tool) + " until its window closes");
        const Outcome& outcome = outcomes[stopped.size() + i];
        const fs::path& out = outs[stopped.size() + i];
        ASSERT_TRUE(outcome.signalled) << outcome.run.out << outcome.run.err;
        EXPECT_EQ(outcome.run.exit, 0) << outcome.run.err;
        EXPECT_EQ(outcome.run.err.find(std::string(ended[i].row.tool) + ":"), std::string::npos) << outcome.run.err;
        expectOnlySaidFiles(outcome.run.out, out);
        for (const std::string& name : ended[i].written)
            EXPECT_TRUE(fs::exists(out / name)) << name;
    }
}

// A content folder of the test's own over the bundled one, for a movie of its own: every entry of
// media/ a link to the bundled one, but the packages (left out, so that every file is read loose)
// and the movies' folder, whose files are links but the intro's video, which holds `video`.
bool makeContent(const fs::path& folder, const std::string& video) {
    const fs::path bundled = fs::path(PELLORAN_SOURCE_DIR) / "media";
    std::error_code error;
    fs::create_directories(folder / "media" / "movies", error);
    for (const auto& entry : fs::directory_iterator(bundled, error)) {
        const std::string name = entry.path().filename().string();
        if (name != "movies" && name != "data.tkp" && name != "data.zip")
            fs::create_symlink(entry.path(), folder / "media" / name, error);
    }
    for (const auto& entry : fs::directory_iterator(bundled / "movies", error))
        if (entry.path().filename() != "intro_video.ogg")
            fs::create_symlink(entry.path(), folder / "media" / "movies" / entry.path().filename(), error);
    testsupport::writeFile(folder / "media" / "movies" / "intro_video.ogg", video);
    return !error;
}

// The Ogg stream `ogg` with the first packet of a page past its headers (from its fourth) marked as a
// header, which no frame's packet may be: the frames before it decode, and it does not. The page's
// checksum is made again, so that the page itself is whole.
std::string damagedFrame(std::string ogg) {
    const auto checksum = [](const std::string& page) {
        uint32_t crc = 0;
        for (unsigned char byte : page) {
            crc ^= uint32_t(byte) << 24;
            for (int bit = 0; bit < 8; ++bit)
                crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
        }
        return crc;
    };
    for (size_t at = 0, page = 0; at + 27 <= ogg.size() && ogg.compare(at, 4, "OggS") == 0; ++page) {
        const size_t segments = static_cast<unsigned char>(ogg[at + 26]);
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i)
            body += static_cast<unsigned char>(ogg[at + 27 + i]);
        const size_t header = 27 + segments;
        const bool continued = ogg[at + 5] & 1;
        if (page >= 3 && !continued && body > 0 && !(ogg[at + header] & 0x80)) {
            ogg[at + header] = char(ogg[at + header] | 0x80);
            ogg.replace(at + 22, 4, 4, '\0');
            const uint32_t crc = checksum(ogg.substr(at, header + body));
            for (int i = 0; i < 4; ++i)
                ogg[at + 22 + i] = char(crc >> (8 * i));
            return ogg;
        }
        at += header + body;
    }
    return "";
}

// The intro's video replaced by a file that is no movie, or by itself with a frame's data damaged
// (within whole pages of the stream): the run ends with 1 and one line that names the movie and its
// video (after the player's own lines that say why), the movie after it not played.
TEST(ViewerRun, AMovieWhoseVideoIsNoMovieEndsTheRunWithOne) {
    testsupport::TempDir base("viewer_movie");
    ASSERT_TRUE(base.ok());
    const fs::path media = fs::path(PELLORAN_SOURCE_DIR) / "media";
    std::mt19937 generator(7);
    std::string noise(65536, '\0');
    for (char& c : noise)
        c = char(generator());
    const std::string unopened =
        "movie_view: movie_intro_xml cannot be played: its video intro_video is no movie it can play\n";
    const std::string cutShort =
        "movie_view: movie_intro_xml did not play to its end: its video intro_video is damaged after ";
    const struct {
        const char* what;
        std::string video;
        std::string line;  // how the tool's line begins
    } rows[] = {
        {"a picture", toolrun::contents(media / "textures" / "normal_map.png"), unopened},
        {"a level script", toolrun::contents(media / "levels" / "course_01.lua"), unopened},
        {"the sound track", toolrun::contents(media / "movies" / "intro_sound.ogg"), unopened},
        {"an empty file", "", unopened},
        {"random bytes", noise, unopened},
        {"a movie with a damaged frame", damagedFrame(toolrun::contents(media / "movies" / "intro_video.ogg")),
         cutShort},
    };
    for (const auto& row : rows)
        ASSERT_EQ(row.video.empty(), std::string(row.what) == "an empty file") << row.what;
    const std::vector<toolrun::Run> runs = testsupport::resultsSideBySide(std::size(rows), [&](size_t i) {
        const fs::path folder = base.path() / std::to_string(i);
        if (!makeContent(folder, rows[i].video))
            return toolrun::Run{};
        return toolrun::runTool("movie_view", {"movie_intro", "movie_final"}, {.folder = folder});
    });
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].what);
        const toolrun::Run& run = runs[i];
        ASSERT_NE(run.exit, -1) << "no content folder made, or the tool ended by signal " << run.signal;
        EXPECT_EQ(run.exit, 1) << run.err;
        EXPECT_EQ(run.out.find("movie ended"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("final_video"), std::string::npos) << run.out;
        // The tool's one line, the last.
        const size_t line = run.err.find("movie_view:");
        ASSERT_NE(line, std::string::npos) << run.err;
        EXPECT_EQ(run.err.find('\n', line), run.err.size() - 1) << run.err;
        EXPECT_EQ(run.err.compare(line, rows[i].line.size(), rows[i].line), 0) << run.err;
    }
}

// Each viewer started from a folder without media/, or with a media/ that is no content (a build
// folder's), names the folder and itself in one line and ends with 1, as its other refusals do,
// writing nothing.
TEST(ViewerRun, AViewerStartedAwayFromTheContentSaysSoInOneLine) {
    testsupport::TempDir base("viewer_away");
    ASSERT_TRUE(base.ok());
    const fs::path bare = fs::canonical(base.path()) / "bare", other = fs::canonical(base.path()) / "other";
    fs::create_directories(bare);
    fs::create_directories(other / "media");
    const struct {
        const char* tool;
        std::vector<std::string> args;
    } tools[] = {
        {"board_view", {"level_01_lua"}},      {"movie_view", {"movie_intro"}},
        {"particle_view", {"fire_fx"}},        {"scene_view", {"demo_scene_xml"}},
        {"sprite_view", {}},                   {"ui_view", {"ui_gallery_ui", "UiGallery"}},
    };
    const fs::path folders[] = {bare, other};
    const std::vector<toolrun::Run> runs = testsupport::resultsSideBySide(2 * std::size(tools), [&](size_t i) {
        return toolrun::runTool(tools[i / 2].tool, tools[i / 2].args, {.folder = folders[i % 2]});
    });
    for (size_t i = 0; i < runs.size(); ++i) {
        const std::string tool = tools[i / 2].tool;
        SCOPED_TRACE(tool + " in " + folders[i % 2].string());
        EXPECT_EQ(runs[i].exit, 1);
        EXPECT_EQ(runs[i].out, "");
        EXPECT_EQ(runs[i].err, tool + ": no content folder media/ in " + folders[i % 2].string() + ": start " + tool +
                                   " from the folder that holds media/\n");
    }
    EXPECT_TRUE(fs::directory_iterator(bare) == fs::directory_iterator()) << "something was written";
    EXPECT_TRUE(fs::directory_iterator(other / "media") == fs::directory_iterator()) << "something was written";
    EXPECT_EQ(std::distance(fs::directory_iterator(other), fs::directory_iterator()), 1) << "something was written";
}

// The README's examples of the viewers, each as its words: a code span of a line that begins with a
// viewer's name and ends with what it plays (no option, no lone name).
std::vector<std::vector<std::string>> readmeExamples() {
    std::istringstream readme(toolrun::contents(fs::path(PELLORAN_SOURCE_DIR) / "README.md"));
    std::vector<std::vector<std::string>> examples;
    for (std::string line; std::getline(readme, line);) {
        if (line.rfind("```", 0) == 0)
            continue;
        for (size_t at = line.find('`'), end; at != std::string::npos; at = line.find('`', end + 1)) {
            if ((end = line.find('`', at + 1)) == std::string::npos)
                break;
            std::istringstream span(line.substr(at + 1, end - at - 1));
            std::vector<std::string> words{std::istream_iterator<std::string>(span), {}};
            const std::string viewers = " board_view movie_view particle_view scene_view sprite_view ui_view ";
            if (words.size() > 1 && viewers.find(" " + words[0] + " ") != std::string::npos && words.back()[0] != '-')
                examples.push_back(words);
        }
    }
    return examples;
}

// Each of the README's examples of the viewers, run as given in a copy of the checkout (links to its
// media/ and tools/), writes where it says, outside the checkout: nothing is left in the copy. "/tmp"
// in an example stands for a folder of the test's own.
TEST(ViewerRun, TheReadmesExamplesLeaveNothingInTheCheckout) {
    const std::vector<std::vector<std::string>> examples = readmeExamples();
    std::string names;
    for (const auto& example : examples)
        names += example[0] + " ";
    for (const char* tool : {"board_view", "particle_view", "ui_view"})
        EXPECT_NE(names.find(tool), std::string::npos) << "no example of " << tool << ": " << names;
    testsupport::TempDir base("viewer_readme");
    ASSERT_TRUE(base.ok());
    const std::vector<toolrun::Run> runs = testsupport::resultsSideBySide(examples.size(), [&](size_t i) {
        const fs::path checkout = base.path() / ("checkout" + std::to_string(i)),
                       out = base.path() / ("out" + std::to_string(i));
        std::error_code error;
        fs::create_directories(checkout, error);
        fs::create_directories(out, error);
        for (const char* link : {"media", "tools"})
            fs::create_directory_symlink(fs::path(PELLORAN_SOURCE_DIR) / link, checkout / link, error);
        std::vector<std::string> args(examples[i].begin() + 1, examples[i].end());
        for (std::string& arg : args)
            if (arg.rfind("/tmp", 0) == 0)
                arg = out.string() + arg.substr(4);
        return error ? toolrun::Run{} : toolrun::runTool(examples[i][0], args, {.folder = checkout});
    });
    for (size_t i = 0; i < examples.size(); ++i) {
        std::string example;
        for (const std::string& word : examples[i])
            example += word + " ";
        SCOPED_TRACE(example);
        EXPECT_EQ(runs[i].exit, 0) << runs[i].err;
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(base.path() / ("checkout" + std::to_string(i))))
            left.push_back(entry.path().filename().string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"media", "tools"})) << "written into the checkout";
    }
}

}  // namespace
}  // namespace viewerrun

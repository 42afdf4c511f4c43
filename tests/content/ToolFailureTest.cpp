// A tool never reports success over a failure: a folder it cannot read to its end stops it with the
// folder's name and the system's reason, never with an archive of a part of the files; standard
// output that cannot be written ends it with 1 and a line that says so; a signal that ends it
// leaves no temporary file or folder beside its output.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ToolRun.h"
#include "support/TempDir.h"

namespace toolfailure {
namespace {

namespace fs = std::filesystem;

// A folder four levels deep with two files at each level: eight files.
constexpr int kDepth = 4;
constexpr int kFiles = 2 * kDepth;
void makeTree(const fs::path& top) {
    fs::path at = top;
    for (int level = 0; level < kDepth; ++level) {
        testsupport::writeFile(at / "a.txt", std::string("a at level ") + std::to_string(level));
        testsupport::writeFile(at / "b.txt", std::string("b at level ") + std::to_string(level));
        at /= "level" + std::to_string(level + 1);
    }
}

// With few files it may have open, the walk of the folder to pack cannot open the folders below
// some depth: the archive holds every file, or the tool names the folder it could not read, says
// why, and writes nothing. Plenty of open files packs them all; the fewest stop it.
TEST(ToolFailure, AFolderToPackThatCannotBeReadStopsThePackWithItsName) {
    testsupport::TempDir base("tool_walk");
    ASSERT_TRUE(base.ok());
    const fs::path tree = base.path() / "tree";
    makeTree(tree);
    const rlim_t limits[] = {4, 5, 6, 7, 8, 9, 64};
    for (const char* mode : {"pack", "zip"}) {
        bool refused = false, packed = false;
        std::vector<std::future<toolrun::Run>> runs;
        for (rlim_t limit : limits) {
            const fs::path archive = base.path() / (std::string(mode) + std::to_string(limit));
            runs.push_back(std::async(std::launch::async, [=] {
                return toolrun::runTool("tkp_pack", {mode, archive.string(), tree.string()}, {.openFileLimit = limit});
            }));
        }
        for (size_t i = 0; i < std::size(limits); ++i) {
            SCOPED_TRACE(std::string(mode) + " with " + std::to_string(limits[i]) + " open files");
            const fs::path archive = base.path() / (std::string(mode) + std::to_string(limits[i]));
            const toolrun::Run run = runs[i].get();
            if (run.exit == 0) {
                packed = true;
                EXPECT_NE(run.out.find(std::to_string(kFiles) + " files"), std::string::npos) << run.out;
                if (std::string(mode) == "pack") {
                    const toolrun::Run list = toolrun::runTool("tkp_pack", {"list", archive.string()});
                    EXPECT_EQ(list.out.rfind(std::to_string(kFiles) + " entries\n", 0), 0u) << list.out;
                }
                continue;
            }
            refused = true;
            EXPECT_EQ(run.exit, 1) << run.err;
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
            EXPECT_EQ(run.err.rfind("tkp_pack: cannot read " + tree.string(), 0), 0u) << run.err;
            EXPECT_NE(run.err.find(": Too many open files\n"), std::string::npos) << run.err;
            EXPECT_FALSE(fs::exists(archive)) << "an archive of a part of the files";
        }
        EXPECT_TRUE(packed) << mode << ": no limit let it pack";
        EXPECT_TRUE(refused) << mode << ": no limit stopped it";
    }
}

// Standard output into /dev/full, which takes no byte: every tool's usage, and what the tools print
// as their work (a save file's fields, an archive's entries, the movie played, the files packed),
// ends the tool with 1 and one line that says standard output could not be written (and why, when
// the reason is still known at the end: a write on the way may have lost it).
TEST(ToolFailure, StandardOutputThatCannotBeWrittenIsNoSuccess) {
    testsupport::TempDir out("tool_stdout");
    ASSERT_TRUE(out.ok());
    const std::string save = out.file("profile.dat"), archive = out.file("ui.tkp");
    ASSERT_EQ(toolrun::runTool("save_tool", {"profile", save, "gold=5"}).exit, 0);
    ASSERT_EQ(toolrun::runTool("tkp_pack", {"pack", archive, "tools/ui_view"}).exit, 0);
    struct Case {
        std::string tool;
        std::vector<std::string> args;
    };
    std::vector<Case> cases = {
        {"save_tool", {"dump", save}},
        {"tkp_pack", {"list", archive}},
        {"tkp_pack", {"pack", out.file("again.tkp"), "tools/ui_view"}},
        {"movie_view", {"movie_final"}},
    };
    for (const char* tool : {"board_art",   "board_view",   "chip_sprites", "font_gen",     "helper_art", "level_art",
                             "logo_art",    "map_art",      "movie_gen",    "movie_view",   "particle_view",
                             "portrait_art", "save_tool",   "scene_view",   "shop_art",     "sound_gen",
                             "sprite_view", "texture_gen",  "tkp_pack",     "tkt_write",    "tutorial_art",
                             "ui_view",     "widget_art"})
        cases.push_back({tool, {"--help"}});
    std::vector<std::future<toolrun::Run>> runs;
    for (const Case& c : cases)
        runs.push_back(std::async(std::launch::async, [&c] {
            return toolrun::runTool(c.tool, c.args, {.standardOutput = "/dev/full"});
        }));
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].tool + " " + cases[i].args[0]);
        const toolrun::Run run = runs[i].get();
        EXPECT_EQ(run.exit, 1) << run.err;
        // With the system's reason, unless a write that failed on the way lost it.
        EXPECT_EQ(run.err.rfind(cases[i].tool + ": cannot write standard output", 0), 0u) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
        if (cases[i].args[0] == "--help") {
            EXPECT_EQ(run.err, cases[i].tool + ": cannot write standard output: No space left on device\n");
        }
    }
}

// Whether `folder` holds a name that begins with `prefix`.
bool holds(const fs::path& folder, const std::string& prefix) {
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->path().filename().string().rfind(prefix, 0) == 0)
            return true;
    return false;
}

// A signal that ends a tool while it writes (SIGINT from the keyboard, SIGTERM) removes the
// temporary file of the archive it writes, or the staging folder of an art tool's files, and ends
// it by that signal: nothing is left beside the output but what was there, the whole new files or
// none. The signal comes as soon as the temporary name is there; the archive's files (large and
// sparse, so that they take no room) take seconds to pack, so it comes while the tool writes.
TEST(ToolFailure, ASignalThatEndsAToolLeavesNoTemporaryBesideItsOutput) {
    testsupport::TempDir base("tool_signal");
    ASSERT_TRUE(base.ok());
    const fs::path large = base.path() / "large";
    fs::create_directory(large);
    for (int i = 0; i < 64; ++i) {
        const fs::path file = large / ("zeros" + std::to_string(i));
        testsupport::writeFile(file, std::string("z"));
        fs::resize_file(file, 32u << 20);
    }
    const struct {
        const char* tool;
        std::vector<std::string> args;  // "OUT": the output folder
        const char* temporary;          // how the temporary's name begins
        const char* written;            // a file the whole run writes
        int signal;
    } cases[] = {
        {"tkp_pack", {"zip", "OUT/large.zip", large.string()}, ".large.zip.", "large.zip", SIGINT},
        {"tkp_pack", {"zip", "OUT/large.zip", large.string()}, ".large.zip.", "large.zip", SIGTERM},
        {"board_art", {"OUT"}, ".board_art.", "board_tiles.png", SIGINT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " " + strsignal(c.signal));
        testsupport::TempDir out("tool_signal_out");
        ASSERT_TRUE(out.ok());
        std::vector<std::string> args;
        for (const std::string& arg : c.args)
            args.push_back(arg.rfind("OUT", 0) == 0 ? out.path().string() + arg.substr(3) : arg);
        const toolrun::Started started = toolrun::startTool(c.tool, args);
        ASSERT_GT(started.pid, 0);
        bool seen = false;
        for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
             !seen && std::chrono::steady_clock::now() < until;
             std::this_thread::sleep_for(std::chrono::milliseconds(1)))
            seen = holds(out.path(), c.temporary);
        ::kill(started.pid, c.signal);
        const toolrun::Run run = toolrun::finishTool(started);
        ASSERT_TRUE(seen) << "the tool made no temporary: " << run.err;
        EXPECT_EQ(run.signal, c.signal) << "exit " << run.exit << ": " << run.err;
        EXPECT_FALSE(holds(out.path(), ".")) << "a temporary is left";
        if (std::string(c.tool) == "tkp_pack") {
            EXPECT_FALSE(fs::exists(out.path() / c.written)) << "the archive was written whole before the signal";
        }
    }
}

// A signal at the very instant a temporary name stands and the tool has not yet taken hold of it,
// right after the call that made it returns (SignalProbe.c): the temporary file of an archive or a
// save file, an art tool's staging folder, the file the check of the output folder makes and
// removes. The tool ends by the signal, and nothing of it is left in the output folder.
TEST(ToolFailure, ASignalAsATemporaryIsMadeLeavesNothingBehind) {
    testsupport::TempDir base("tool_made");
    ASSERT_TRUE(base.ok());
    const fs::path content = base.path() / "content";
    fs::create_directory(content);
    testsupport::writeFile(content / "a.txt", std::string("a"));
    const struct {
        const char* tool;
        std::vector<std::string> args;  // "OUT": the output folder
        const char* call;               // the call that makes the temporary
        int signal;
    } cases[] = {
        {"tkp_pack", {"zip", "OUT/made.zip", content.string()}, "open", SIGINT},
        {"tkp_pack", {"pack", "OUT/made.tkp", content.string()}, "open", SIGTERM},
        {"tkp_pack", {"zip", "OUT/made.zip", content.string()}, "mkstemp", SIGHUP},
        {"save_tool", {"profile", "OUT/profile_0.dat", "gold=5"}, "open", SIGHUP},
        {"board_art", {"OUT"}, "mkdtemp", SIGINT},
        {"board_art", {"OUT"}, "mkstemp", SIGTERM},
    };
    std::vector<std::unique_ptr<testsupport::TempDir>> outs;
    std::vector<std::future<toolrun::Run>> runs;
    for (const auto& c : cases) {
        testsupport::TempDir& out = *outs.emplace_back(std::make_unique<testsupport::TempDir>("tool_made_out"));
        ASSERT_TRUE(out.ok());
        std::vector<std::string> args;
        for (const std::string& arg : c.args)
            args.push_back(arg.rfind("OUT", 0) == 0 ? out.path().string() + arg.substr(3) : arg);
        const toolrun::Under under = {.environment = {"LD_PRELOAD=" SIGNAL_PROBE_PATH,
                                                      std::string("SIGNAL_PROBE_CALL=") + c.call,
                                                      "SIGNAL_PROBE_FOLDER=" + out.path().string(),
                                                      "SIGNAL_PROBE_SIGNAL=" + std::to_string(c.signal)}};
        runs.push_back(std::async(std::launch::async, [tool = c.tool, args, under] {
            return toolrun::runTool(tool, args, under);
        }));
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(std::string(cases[i].tool) + " " + cases[i].args[0] + ", " + strsignal(cases[i].signal) +
                     " after " + cases[i].call);
        const toolrun::Run run = runs[i].get();
        EXPECT_EQ(run.signal, cases[i].signal) << "exit " << run.exit << ": " << run.err;
        std::vector<std::string> left;
        for (const fs::directory_entry& entry : fs::directory_iterator(outs[i]->path()))
            left.push_back(entry.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{}) << "left in the output folder";
    }
}

}  // namespace
}  // namespace toolfailure

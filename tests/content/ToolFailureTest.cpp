// A tool never reports success over a failure: a folder it cannot read to its end stops it with the
// folder's name and the system's reason, never with an archive of a part of the files; standard
// output that cannot be written ends it with 1 and a line that says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <string>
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

}  // namespace
}  // namespace toolfailure

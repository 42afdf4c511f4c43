// Every file a tool writes is put at its name whole or not at all. A tool that cannot write its
// output (here past the file-size limit, as on a full disk) ends with code 1 and one line that
// names the file and why, and leaves its folder as it was: the good output of an earlier run byte
// for byte, no cut file, no temporary file beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ToolRun.h"
#include "support/TempDir.h"

namespace toolwriteswhole {
namespace {

namespace fs = std::filesystem;

// Every file and folder below `folder` by its path from there, a file with its bytes.
std::map<std::string, std::string> everythingBelow(const fs::path& folder) {
    std::map<std::string, std::string> found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        found[fs::relative(entry.path(), folder).string()] =
            entry.is_regular_file() ? toolrun::contents(entry.path()) : std::string("(folder)");
    return found;
}

// A tool's command line that writes into OUT, a folder of the test's own, and the first file it
// writes there (an art tool into a staging folder first, but named as it stands in OUT). `before`,
// when given, is a run of the same tool that makes the input in OUT first.
struct Output {
    const char* tool;
    std::vector<std::string> args;
    const char* first;
    std::vector<std::string> before = {};
};

const Output kOutputs[] = {
    {"save_tool", {"profile", "OUT/profile_0.dat", "gold=5", "stars=3"}, "profile_0.dat"},
    {"save_tool", {"last", "OUT/last_profile.dat", "3"}, "last_profile.dat"},
    {"save_tool", {"social", "OUT/facebook_data.dat", "1:2"}, "facebook_data.dat"},
    {"save_tool", {"damage", "OUT/in.dat", "OUT/damaged.dat", "flip"}, "damaged.dat",
     {"profile", "OUT/in.dat", "gold=9"}},
    {"tkt_write", {"media/ui/ui_gallery_atlas.png", "OUT/atlas.tkt"}, "atlas.tkt"},
    {"tkp_pack", {"pack", "OUT/ui.tkp", "tools/ui_view"}, "ui.tkp"},
    {"tkp_pack", {"zip", "OUT/ui.zip", "tools/ui_view"}, "ui.zip"},
    {"scene_view", {"--png", "OUT/scene.png", "demo_scene_xml"}, "scene.png"},
    {"scene_view", {"--dump", "OUT/scene.txt", "demo_scene_xml"}, "scene.txt"},
    {"sprite_view", {"--frames", "1", "--png", "OUT/sprites.png", "demo_sprites"}, "sprites.png"},
    {"board_view", {"--out", "OUT", "level_01_lua"}, "step_00.png"},
    {"particle_view", {"--frames", "1", "--out", "OUT/fire", "fire_fx"}, "fire_0000.png"},
    {"ui_view", {"--out", "OUT", "ui_gallery_ui", "UiGallery"}, "ui_view.png"},
    {"board_art", {"OUT"}, "board_tiles.png"},
    {"sound_gen", {"OUT"}, "button_click.ogg"},
    {"texture_gen", {"OUT"}, "numbered_atlas.png"},
    {"logo_art", {"OUT"}, "logo_studio.png"},
};

// Each tool writes its output into a folder of its own; then, under a file-size limit of half its
// smallest file, it runs again over that output and must leave the folder as it was.
TEST(ToolWritesWhole, AToolThatCannotWriteItsOutputLeavesTheFileThereWhole) {
    constexpr size_t kAtOnce = 3;
    struct Case {
        testsupport::TempDir out{"tool_whole"};
        std::map<std::string, std::string> good;
        rlim_t limit = 0;
        std::future<toolrun::Run> run;
        std::vector<std::string> inOut(const std::vector<std::string>& args) const {
            std::vector<std::string> given;
            for (const std::string& arg : args)
                given.push_back(arg.rfind("OUT", 0) == 0 ? out.path().string() + arg.substr(3) : arg);
            return given;
        }
    };
    std::vector<std::unique_ptr<Case>> cases;
    for (const Output& output : kOutputs) {
        if (cases.size() >= kAtOnce)
            cases[cases.size() - kAtOnce]->run.wait();
        Case& c = *cases.emplace_back(std::make_unique<Case>());
        ASSERT_TRUE(c.out.ok());
        c.run = std::async(std::launch::async, [&c, &output] {
            for (const std::vector<std::string>& args : {output.before, output.args}) {
                if (args.empty())
                    continue;
                const toolrun::Run good = toolrun::runTool(output.tool, c.inOut(args));
                if (good.exit != 0)
                    return good;
            }
            c.good = everythingBelow(c.out.path());
            size_t smallest = SIZE_MAX;
            for (const auto& [name, bytes] : c.good)
                smallest = std::min(smallest, bytes.size());
            c.limit = std::max<rlim_t>(smallest / 2, 1);
            return toolrun::runTool(output.tool, c.inOut(output.args), {.fileSizeLimit = c.limit});
        });
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        const Output& output = kOutputs[i];
        Case& c = *cases[i];
        std::string shown = output.tool;
        for (const std::string& arg : output.args)
            shown += " " + arg;
        SCOPED_TRACE(shown);
        const toolrun::Run run = c.run.get();
        ASSERT_FALSE(c.good.empty()) << "the tool wrote nothing without a limit: " << run.err;
        SCOPED_TRACE("under a file-size limit of " + std::to_string(c.limit) + " bytes");
        EXPECT_EQ(run.exit, 1) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
        EXPECT_EQ(run.err, std::string(output.tool) + ": cannot write " + (c.out.path() / output.first).string() +
                               ": File too large\n");
        const std::map<std::string, std::string> after = everythingBelow(c.out.path());
        EXPECT_EQ(after.size(), c.good.size()) << "a file left beside the output";
        for (const auto& [name, bytes] : c.good) {
            const auto found = after.find(name);
            ASSERT_NE(found, after.end()) << name << " is gone";
            EXPECT_TRUE(found->second == bytes) << name << " was changed: " << found->second.size() << " bytes of "
                                                << bytes.size();
        }
        for (const auto& [name, bytes] : after)
            EXPECT_TRUE(c.good.count(name)) << name << " was left";
    }
}

}  // namespace
}  // namespace toolwriteswhole

// Every file a tool writes is put at its name whole or not at all. A tool that cannot write its
// output (here past the file-size limit, as on a full disk, or a pipe at its name) ends with code 1
// and one line that names the file and why, says no file written, and leaves its folder as it was:
// the good output of an earlier run byte for byte, no cut file, no temporary file beside it. A link at the name is
// written through, also one that leads to no file yet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <sys/stat.h>

#include "ToolRun.h"
#include "support/TempDir.h"

namespace toolwriteswhole {
namespace {

namespace fs = std::filesystem;

// Every file, folder, link and other thing below `folder` by its path from there, a file with its
// bytes, a link with where it leads.
std::map<std::string, std::string> everythingBelow(const fs::path& folder) {
    std::map<std::string, std::string> found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        std::string& what = found[entry.path().lexically_relative(folder).string()];
        if (entry.is_symlink())
            what = "(link to " + fs::read_symlink(entry.path()).string() + ")";
        else if (entry.is_regular_file())
            what = toolrun::contents(entry.path());
        else
            what = entry.is_directory() ? "(folder)" : "(no file)";
    }
    return found;
}

// A tool's command line that writes into OUT, a folder of the test's own, and the first file it
// writes there (an art tool into a staging folder first, but named as it stands in OUT). `before`,
// when given, is a run of the same tool that makes the input in OUT first. `staged`: the tool's
// files are written into a staging folder and moved into OUT together.
struct Output {
    const char* tool;
    std::vector<std::string> args;
    const char* first;
    std::vector<std::string> before = {};
    bool staged = false;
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
    {"board_art", {"OUT"}, "board_tiles.png", {}, true},
    {"sound_gen", {"OUT"}, "button_click.ogg", {}, true},
    {"movie_gen", {"OUT"}, "intro_video.ogg", {}, true},
    {"texture_gen", {"OUT"}, "numbered_atlas.png", {}, true},
    {"logo_art", {"OUT"}, "logo_studio.png", {}, true},
};

// One tool's run in a folder of its own: what the folder held before the run under test, and the
// run.
struct Case {
    testsupport::TempDir out{"tool_whole"};
    std::map<std::string, std::string> held;
    rlim_t limit = 0;
    toolrun::Run run;
    std::vector<std::string> inOut(const std::vector<std::string>& args) const {
        std::vector<std::string> given;
        for (const std::string& arg : args)
            given.push_back(arg.rfind("OUT", 0) == 0 ? out.path().string() + arg.substr(3) : arg);
        return given;
    }
    // The tool's run that makes its input in OUT, when it has one; false (with the run) when it
    // failed.
    bool makeInput(const Output& output) {
        if (output.before.empty())
            return true;
        run = toolrun::runTool(output.tool, inOut(output.before));
        return run.exit == 0;
    }
};

std::string shown(const Output& output) {
    std::string text = output.tool;
    for (const std::string& arg : output.args)
        text += " " + arg;
    return text;
}

// Calls work(case, output) for each of `outputs`, three at a time, each case with its own folder
// (the runs are slow, not busy); the cases in the order of the outputs.
template <class Work>
std::vector<std::unique_ptr<Case>> forEachOutput(const std::vector<const Output*>& outputs, Work work) {
    constexpr size_t kAtOnce = 3;
    std::vector<std::unique_ptr<Case>> cases;
    std::vector<std::future<void>> runs;
    for (const Output* output : outputs) {
        if (runs.size() >= kAtOnce)
            runs[runs.size() - kAtOnce].wait();
        Case& c = *cases.emplace_back(std::make_unique<Case>());
        runs.push_back(std::async(std::launch::async, [&c, output, &work] {
            if (c.out.ok())
                work(c, *output);
        }));
    }
    for (std::future<void>& run : runs)
        run.get();
    return cases;
}

std::vector<const Output*> outputsOf(bool withStaged) {
    std::vector<const Output*> outputs;
    for (const Output& output : kOutputs)
        if (withStaged || !output.staged)
            outputs.push_back(&output);
    return outputs;
}

// What the run left in its folder is what the folder held before it.
void expectKept(const Case& c) {
    const std::map<std::string, std::string> after = everythingBelow(c.out.path());
    for (const auto& [name, bytes] : c.held) {
        const auto found = after.find(name);
        ASSERT_NE(found, after.end()) << name << " is gone";
        EXPECT_TRUE(found->second == bytes) << name << " was changed: " << found->second.size() << " bytes of "
                                            << bytes.size();
    }
    for (const auto& [name, bytes] : after)
        EXPECT_TRUE(c.held.count(name)) << name << " was left";
}

// The run ended with code 1 and one line that says why it could not write its first file, said no
// file written (a tool of staged files, nothing at all), and left its folder as it was.
void expectRefusedAndKept(const Output& output, const Case& c, const std::string& why) {
    EXPECT_EQ(c.run.exit, 1) << c.run.err;
    if (output.staged) {
        EXPECT_EQ(c.run.out, "") << "files said written";
    } else {
        EXPECT_EQ(c.run.out.find("wrote"), std::string::npos) << "a file said written: " << c.run.out;
    }
    EXPECT_EQ(c.run.err,
              std::string(output.tool) + ": cannot write " + (c.out.path() / output.first).string() + ": " + why + "\n");
    expectKept(c);
}

// Each tool writes its output into a folder of its own; then, under a file-size limit of half its
// smallest file, it runs again over that output and must leave the folder as it was.
TEST(ToolWritesWhole, AToolThatCannotWriteItsOutputLeavesTheFileThereWhole) {
    const std::vector<const Output*> outputs = outputsOf(true);
    const auto cases = forEachOutput(outputs, [](Case& c, const Output& output) {
        if (!c.makeInput(output))
            return;
        c.run = toolrun::runTool(output.tool, c.inOut(output.args));
        if (c.run.exit != 0)
            return;
        c.held = everythingBelow(c.out.path());
        size_t smallest = SIZE_MAX;
        for (const auto& [name, bytes] : c.held)
            smallest = std::min(smallest, bytes.size());
        c.limit = std::max<rlim_t>(smallest / 2, 1);
        c.run = toolrun::runTool(output.tool, c.inOut(output.args), {.fileSizeLimit = c.limit});
    });
    for (size_t i = 0; i < cases.size(); ++i) {
        const Output& output = *outputs[i];
        const Case& c = *cases[i];
        SCOPED_TRACE(shown(output));
        ASSERT_FALSE(c.held.empty()) << "the tool wrote nothing without a limit: " << c.run.err;
        SCOPED_TRACE("under a file-size limit of " + std::to_string(c.limit) + " bytes");
        expectRefusedAndKept(output, c, "File too large");
    }
}

// A pipe at the name of the first file a tool writes is no file to replace: the tool ends with
// code 1 and one line that names it, and the pipe and everything else stay as they were.
TEST(ToolWritesWhole, AToolRefusesANameThatHoldsNoFileAndLeavesIt) {
    const std::vector<const Output*> outputs = outputsOf(true);
    const auto cases = forEachOutput(outputs, [](Case& c, const Output& output) {
        if (!c.makeInput(output) || ::mkfifo((c.out.path() / output.first).c_str(), 0644) != 0)
            return;
        c.held = everythingBelow(c.out.path());
        c.run = toolrun::runTool(output.tool, c.inOut(output.args));
    });
    for (size_t i = 0; i < cases.size(); ++i) {
        const Output& output = *outputs[i];
        const Case& c = *cases[i];
        SCOPED_TRACE(shown(output));
        ASSERT_EQ(c.held.count(output.first), 1u) << "no pipe was made: " << c.run.err;
        expectRefusedAndKept(output, c, "it is a pipe (FIFO), not a file");
    }
}

// A link at the name of a file the tool writes at its name that leads to no file yet: the file is
// made where the link leads, and the link stays.
TEST(ToolWritesWhole, AToolWritesThroughALinkToNoFileYet) {
    const std::vector<const Output*> outputs = outputsOf(false);
    const auto cases = forEachOutput(outputs, [](Case& c, const Output& output) {
        std::error_code error;
        fs::create_directory(c.out.path() / "real", error);
        fs::create_symlink(fs::path("real") / output.first, c.out.path() / output.first, error);
        if (!error && c.makeInput(output))
            c.run = toolrun::runTool(output.tool, c.inOut(output.args));
    });
    for (size_t i = 0; i < cases.size(); ++i) {
        const Output& output = *outputs[i];
        const Case& c = *cases[i];
        SCOPED_TRACE(shown(output));
        EXPECT_EQ(c.run.exit, 0) << c.run.err;
        const fs::path link = c.out.path() / output.first, file = c.out.path() / "real" / output.first;
        EXPECT_TRUE(fs::is_symlink(link)) << "the link was replaced";
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
        EXPECT_GT(toolrun::contents(file).size(), 0u);
    }
}

// The tools that list the files they wrote ("NAME: ... BYTES bytes") list them once they are all in
// place: a good run lists each file of the folder once, with its size; a run that fails lists none,
// also when it fails after its other files went into its staging folder (past a file-size limit just
// below its largest file, which sound_gen writes last; a pipe at a name stops both tools only then).
TEST(ToolWritesWhole, AToolListsTheFilesItWroteOnlyOnceTheyAreInPlace) {
    for (const char* tool : {"sound_gen", "movie_gen"}) {
        SCOPED_TRACE(tool);
        testsupport::TempDir out("tool_listed");
        ASSERT_TRUE(out.ok());
        const toolrun::Run good = toolrun::runTool(tool, {out.path().string()});
        ASSERT_EQ(good.exit, 0) << good.err;
        // Each file's name and size, as the folder holds it and as the tool listed it.
        std::map<std::string, size_t> inFolder, listed;
        size_t largest = 0;
        for (const auto& [name, bytes] : everythingBelow(out.path())) {
            inFolder[name] = bytes.size();
            largest = std::max(largest, bytes.size());
        }
        std::istringstream lines(good.out);
        for (std::string line; std::getline(lines, line);) {
            const size_t colon = line.find(": ");
            ASSERT_TRUE(colon != std::string::npos && line.ends_with(" bytes")) << line;
            const std::string name = line.substr(0, colon), upToSize = line.substr(0, line.size() - 6);
            EXPECT_EQ(listed.count(name), 0u) << "listed twice: " << line;
            listed[name] = std::stoul(upToSize.substr(upToSize.rfind(' ') + 1));
        }
        EXPECT_EQ(listed, inFolder) << good.out;
        EXPECT_GT(listed.size(), 1u);

        const std::map<std::string, std::string> held = everythingBelow(out.path());
        const toolrun::Run failed = toolrun::runTool(tool, {out.path().string()}, {.fileSizeLimit = largest - 1});
        EXPECT_EQ(failed.exit, 1) << failed.err;
        EXPECT_NE(failed.err.find("File too large"), std::string::npos) << failed.err;
        EXPECT_EQ(failed.out, "") << "files said written that are not in place";
        EXPECT_EQ(everythingBelow(out.path()), held);
    }
}

}  // namespace
}  // namespace toolwriteswhole

// A viewer started with its standard input, output and error closed (`<&- >&- 2>&-`): what it prints
// (many kilobytes of "wrote" lines) goes nowhere, not into a file it opens later (a picture, its
// connection to the X server), and the run ends as it would have, having written its files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ToolRun.h"
#include "app/VirtualDisplay.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct ClosedStreamsRow {
    const char* tool;
    std::vector<std::string> args;  // "OUT" stands for the output folder
    std::vector<std::string> written;
};

// Each run prints more than the 4 KB that standard output holds back before its first write: 40
// pictures of long names, and 8 pictures with every widget's state.
std::vector<ClosedStreamsRow> closedStreamsRows(const fs::path& input) {
    const std::string prefix = "fire_effect_as_particle_view_draws_it_with_its_standard_streams_closed";
    std::vector<std::string> fire;
    for (int frame = 0; frame < 40; ++frame) {
        char number[8];
        std::snprintf(number, sizeof number, "%04d", frame);
        fire.push_back(prefix + "_" + number + ".png");
    }
    std::string commands;
    std::vector<std::string> shots;
    for (int frame = 0; frame < 8; ++frame) {
        commands += std::to_string(frame) + " png shot" + std::to_string(frame) + "\n";
        shots.push_back("shot" + std::to_string(frame) + ".png");
    }
    testsupport::writeFile(input, commands);
    return {
        {"particle_view", {"--frames", "40", "--every", "1", "--out", "OUT/" + prefix, "fire_fx"}, fire},
        {"ui_view", {"--input", input.string(), "--out", "OUT", "ui_gallery_ui", "UiGallery"}, shots},
    };
}

}  // namespace

// Headless, and in a window on a virtual X server of the test's own (where the connection to the
// server is the first file the viewer opens).
TEST(StandardStreamsClosed, AViewerWritesItsFilesAndEnds) {
    testsupport::TempDir base("viewer_closed_streams");
    ASSERT_TRUE(base.ok());
    const std::vector<ClosedStreamsRow> rows = closedStreamsRows(base.path() / "input.txt");
    std::vector<std::string> displays = {""};
    std::optional<apptest::VirtualDisplay> display;
    if (apptest::VirtualDisplay::installed()) {
        display.emplace();
        ASSERT_TRUE(display->running()) << "Xvfb did not start";
        displays.push_back(display->name());
    }
    int index = 0;
    for (const std::string& on : displays) {
        for (const ClosedStreamsRow& row : rows) {
            SCOPED_TRACE(std::string(row.tool) + (on.empty() ? ", headless" : ", in a window"));
            const fs::path out = base.path() / ("out" + std::to_string(index++));
            fs::create_directory(out);
            std::vector<std::string> args;
            for (const std::string& arg : row.args)
                args.push_back(arg.rfind("OUT", 0) == 0 ? out.string() + arg.substr(3) : arg);
            toolrun::Under under;
            under.streamsClosed = true;
            if (!on.empty())
                under.environment = {"SDL_VIDEODRIVER=x11", "DISPLAY=" + on};
            const toolrun::Run run = toolrun::runTool(row.tool, args, under);
            // 124: still running when its time ran out; SIGKILL: deaf to the SIGTERM that ended
            // its time (blocked in a write into its connection to the X server).
            EXPECT_EQ(run.exit, 0) << "signal " << run.signal;
            std::vector<std::string> missing;
            for (const std::string& name : row.written)
                if (!fs::exists(out / name))
                    missing.push_back(name);
            EXPECT_EQ(missing, std::vector<std::string>{});
        }
    }
}

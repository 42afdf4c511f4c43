/*
 * Checks how a window's client size, outer size and position follow from the display and the
 * design size, and how a two-line text file can override that size. The first test feeds a table
 * of hand-made display metrics to computeWindowSize, so its results do not depend on the screen of
 * the machine it runs on. The second test writes, removes and replaces one path in a scratch
 * folder; the order of its steps matters, because each leaves the path ready for the next.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "MainWindow.h"
#include "support/TempDir.h"

using TK::Point;
using TK::shell::computeWindowSize;
using TK::platform::DisplayMetrics;
using TK::shell::readResolutionOverride;
using TK::shell::WindowSizeInput;

namespace {

// The frame counts on both sides and the caption once: with frame 4 and caption 23, a work area of
// 1280 x 768 leaves 1280 - 8 = 1272 by 768 - 31 = 737 for the client.
DisplayMetrics metrics(Point desktop, int workLeft, int workTop, int workWidth, int workHeight, int frame,
                       int caption) {
    DisplayMetrics m;
    m.desktop = desktop;
    m.workLeft = workLeft;
    m.workTop = workTop;
    m.workWidth = workWidth;
    m.workHeight = workHeight;
    m.frame = frame;
    m.caption = caption;
    return m;
}

}  // namespace

// The windowed positions fit one sum in whole-number halves: work origin + work size / 2 - client
// size / 2, less caption / 2 in height. The first row gives x = 960 - 640 = 320 and y = 520 - 360
// - 11 = 149. Halving each term separately shows with odd sizes: width 961 in 1024 gives 512 - 480
// = 32, not 31.
TEST(WindowSize, TableOverDesktopAndWorkArea) {
    const DisplayMetrics big = metrics(Point(1920, 1080), 0, 0, 1920, 1040, 4, 23);
    // Work area 1280 x 768 at (0, 32): available (1272, 737), aspect 1.767 below the design.
    const DisplayMetrics small = metrics(Point(1280, 800), 0, 32, 1280, 768, 4, 23);
    // Available (1016, 541): aspect 1.878 is wider than the design.
    const DisplayMetrics wide = metrics(Point(1024, 600), 0, 0, 1024, 572, 4, 23);
    // Available (792, 661): aspect 1.198.
    const DisplayMetrics square = metrics(Point(800, 700), 0, 0, 800, 692, 4, 23);

    // Derived sides are cut, not rounded. In the square area fit type 0 gives 792 * 720 / 1280 =
    // 445.5, so 445, while fit type 1 stops at the minimal aspect: 792 / 1.33 = 595.5, so 595.
    struct Case {
        const char* name;
        bool fullscreen;
        Point design;
        int fitType;
        float minimalAspect;
        DisplayMetrics metrics;
        // The word override is special only in member function declarations, so it can name a
        // field; nullopt stands for a run without resolution.txt.
        std::optional<Point> override;
        Point client, window, position;
    } cases[] = {
        {"design fits: design size, centred in the work area", false, Point(1280, 720), 0, 1.33f, big,
         std::nullopt, Point(1280, 720), Point(1288, 751), Point(320, 149)},
        {"fit type 0, width short: width kept, height derived and truncated", false, Point(1280, 720), 0, 1.33f,
         small, std::nullopt, Point(1272, 715), Point(1280, 746), Point(4, 48)},
        {"fit type 0, wide area: height kept, width truncated", false, Point(1280, 720), 0, 1.33f, wide,
         std::nullopt, Point(961, 541), Point(969, 572), Point(32, 5)},
        {"fit type 0, square area: width kept, height truncated", false, Point(1280, 720), 0, 1.33f, square,
         std::nullopt, Point(792, 445), Point(800, 476), Point(4, 113)},
        {"fit type 1, area aspect 1.2 below the minimal 1.33", false, Point(1280, 720), 1, 1.33f, square,
         std::nullopt, Point(792, 595), Point(800, 626), Point(4, 38)},
        {"fit type 1, area wider than the design: design aspect", false, Point(1280, 720), 1, 1.33f, wide,
         std::nullopt, Point(961, 541), Point(969, 572), Point(32, 5)},
        {"portrait design fits", false, Point(720, 1280), 0, 1.33f,
         metrics(Point(2560, 1440), 0, 0, 2560, 1400, 0, 0), std::nullopt, Point(720, 1280), Point(720, 1280),
         Point(920, 60)},
        {"portrait design, short work area", false, Point(720, 1280), 0, 1.33f, big, std::nullopt, Point(567, 1009),
         Point(575, 1040), Point(677, 5)},
        {"resolution.txt on a landscape platform, larger than the work area", false, Point(1280, 720), 0, 1.33f,
         small, Point(1600, 1000), Point(1600, 1000), Point(1608, 1031), Point(-160, -95)},
        {"resolution.txt on a portrait platform: first line is the height", false, Point(720, 1280), 0, 1.33f,
         big, Point(800, 600), Point(600, 800), Point(608, 831), Point(660, 109)},
        {"full screen: the desktop at (0, 0)", true, Point(1280, 720), 0, 1.33f, big, std::nullopt,
         Point(1920, 1080), Point(1920, 1080), Point(0, 0)},
        {"full screen ignores resolution.txt", true, Point(1280, 720), 0, 1.33f, small, Point(800, 600),
         Point(1280, 800), Point(1280, 800), Point(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowSizeInput in;
        in.fullscreen = c.fullscreen;
        in.design = c.design;
        in.fitType = c.fitType;
        in.minimalAspect = c.minimalAspect;
        in.metrics = c.metrics;
        in.override = c.override;
        const TK::shell::WindowSize size = computeWindowSize(in);
        EXPECT_EQ(size.client, c.client) << size.client.x << "x" << size.client.y;
        EXPECT_EQ(size.window, c.window) << size.window.x << "x" << size.window.y;
        EXPECT_EQ(size.position, c.position) << size.position.x << "," << size.position.y;
    }
}

TEST(WindowSize, ResolutionFileIsReadAndBadValuesIgnored) {
    testsupport::TempDir scratch("resolution_test");
    const std::string path = scratch.file("resolution_test.txt");
    struct Case {
        const char* text;
        std::optional<Point> want;
    } cases[] = {
        {"800\n600\n", Point(800, 600)},
        {"1024\r\n768", Point(1024, 768)},
        {"640\n", std::nullopt},          // second line missing: 0
        {"0\n600\n", std::nullopt},       // zero width
        {"800\n-600\n", std::nullopt},    // negative height
        {"wide\ntall\n", std::nullopt},   // not numbers
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        {
            // The stream lives in this inner block so that its destructor flushes and closes the
            // file before the read below; truncation keeps a longer text of an earlier row from
            // showing through.
            std::ofstream out(path, std::ios::trunc);
            out << c.text;
        }
        EXPECT_EQ(readResolutionOverride(path), c.want);
    }
    std::remove(path.c_str());
    EXPECT_EQ(readResolutionOverride(path), std::nullopt);

    // Not a file: ignored at once (a pipe nobody writes would otherwise hold the start). The pipe is
    // read in a child, so that a read that waits fails the test instead of holding it.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // ExitedWithCode(0) accepts only a normal exit, so both a wrong answer (code 1) and a death by
    // the alarm signal fail the test.
    EXPECT_EXIT(
        {
            alarm(10);  // a blocked open ends the child with SIGALRM
            _exit(readResolutionOverride(path) == std::nullopt ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // The pipe has to go first, since mkdir fails on a name that exists.
    std::remove(path.c_str());
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    EXPECT_EQ(readResolutionOverride(path), std::nullopt);
    rmdir(path.c_str());
}

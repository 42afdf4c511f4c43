// The screen fit as a table, and window-to-design conversion through the render device.
#include <gtest/gtest.h>

#include "Application.h"
#include "ConfigManager.h"
#include "LogSystem.h"
#include "RenderSystem.h"
#include "ScreenFit.h"

using TK::Vector2;

namespace {

// One row of the table: the inputs of the fit first, then the size, offset and scale expected from
// it. The expected figures are rounded by hand, which sets the tolerances used in the loop.
struct FitCase {
    const char* name;
    Vector2<float> design, window;
    int kind;
    // Only kind 2 applies the zoom, and there 0 or a negative value counts as 1. The minimal
    // aspect sets the frame's width for kind 1 when the window is narrower than it: 800 * 1.33 =
    // 1064 in an 800x800 window.
    float zoom, minimalAspect;
    // The offset centres the frame, (window - size) / 2 on each axis. It is negative where the
    // frame overhangs the window: (1024 - 1366.56) / 2 = -171.28.
    Vector2<float> size, offset;
    // Window pixels per design unit, the same on both axes.
    float scale;
};

}  // namespace

TEST(ScreenFit, FitTable) {
    TK::LogSystem log;
    // Worked through for the 4:3 row of kind 0: the width limits, so the scale is 1024 / 1726 =
    // 0.5933, the height 970 * 0.5933 = 575.48 and each bar (768 - 575.48) / 2 = 96.26. With kind
    // 2 the height scale 768 / 970 = 0.7918 is multiplied by 1.2, giving 0.9501.
    const FitCase cases[] = {
        {"kind 0, window a little wider", {1726, 970}, {1920, 1080}, 0, 1, 1.33f, {1920, 1079.03f}, {0, 0.49f}, 1.1124f},
        {"kind 0, 4:3 window", {1726, 970}, {1024, 768}, 0, 1, 1.33f, {1024, 575.48f}, {0, 96.26f}, 0.5933f},
        {"kind 0, wide window: pillarbox", {1280, 720}, {2000, 720}, 0, 1, 1.33f, {1280, 720}, {360, 0}, 1.0f},
        {"kind 1 fills the height", {1726, 970}, {1024, 768}, 1, 1, 1.33f, {1366.56f, 768}, {-171.28f, 0}, 0.7918f},
        {"kind 1 below the minimal aspect", {1726, 970}, {800, 800}, 1, 1, 1.33f, {1064, 597.96f}, {-132, 101.02f}, 0.6165f},
        {"kind 2 zooms about the centre", {1726, 970}, {1024, 768}, 2, 1.2f, 1.33f, {1639.87f, 921.6f}, {-307.94f, -76.8f}, 0.9501f},
        {"kind 2, zoom 0 counts as 1", {1726, 970}, {1024, 768}, 2, 0, 1.33f, {1366.56f, 768}, {-171.28f, 0}, 0.7918f},
        {"kind 2, negative zoom counts as 1", {1726, 970}, {1024, 768}, 2, -3, 1.33f, {1366.56f, 768}, {-171.28f, 0}, 0.7918f},
        {"kind 1 ignores the zoom", {1726, 970}, {1024, 768}, 1, 5, 1.33f, {1366.56f, 768}, {-171.28f, 0}, 0.7918f},
        // Portrait: the same numbers with the axes exchanged.
        {"portrait, kind 0", {970, 1726}, {1080, 1920}, 0, 1, 1.33f, {1079.03f, 1920}, {0.49f, 0}, 1.1124f},
        {"portrait, kind 1", {970, 1726}, {768, 1024}, 1, 1, 1.33f, {768, 1366.56f}, {0, -171.28f}, 0.7918f},
        {"portrait in a landscape window", {970, 1726}, {1920, 1080}, 0, 1, 1.33f, {606.95f, 1080}, {656.52f, 0}, 0.6257f},
        {"square design counts as portrait", {800, 800}, {1600, 1000}, 0, 1, 1.33f, {1000, 1000}, {300, 0}, 1.25f},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Vector2<float> size, offset;
        float scale = 0;
        TK::fitRect(c.design, c.window, c.kind, c.zoom, c.minimalAspect, size, offset, scale);
        // The table holds two decimals for sizes and offsets and four for the scale, so the
        // tolerances sit just above that rounding.
        EXPECT_NEAR(size.x, c.size.x, 0.02f);
        EXPECT_NEAR(size.y, c.size.y, 0.02f);
        EXPECT_NEAR(offset.x, c.offset.x, 0.02f);
        EXPECT_NEAR(offset.y, c.offset.y, 0.02f);
        EXPECT_NEAR(scale, c.scale, 0.0005f);
        // Every branch keeps the design aspect.
        EXPECT_NEAR(size.x / size.y, c.design.x / c.design.y, 0.001f);
    }
    Vector2<float> size, offset;
    float scale = 0;
    // This variant takes no zoom, so kind 2 must give the width of the rows whose zoom counts as
    // 1.
    TK::fitRectNoZoom({1726, 970}, {1024, 768}, 2, 1.33f, size, offset, scale);
    EXPECT_NEAR(size.x, 1366.56f, 0.02f);
}

namespace {

// The conversion functions take neither design nor window size as arguments, so the fixture keeps
// the objects they depend on alive and each test changes the state through set().
class WindowToScreen : public ::testing::Test {
protected:
    // Declaration order matters: the device receives the application's address, so the application
    // must be built before it and destroyed after it.
    TK::LogSystem log;
    TK::ConfigManager config{TK::ConfigManager::Platform{}};
    Application application{Application::WithoutManagers{}};
    TK::RenderSystem device{&application};  // no GL device needed for the fit

    void set(int designW, int designH, int windowW, int windowH, int kind) {
        // The current platform is handed out as const; the cast lets a test change the fit without
        // building a new configuration for each case.
        auto& p = const_cast<TK::ConfigManager::Platform&>(config.getCurrentPlatform());
        p.resolution = TK::Point(designW, designH);
        p.fullscreenFitType = kind;
        p.fullscreenMinimalAspect = 1.33f;
        p.workspaceZoom = 1.2f;
        application.getWindowInfo()->clientWidth = windowW;
        application.getWindowInfo()->clientHeight = windowH;
    }
};

}  // namespace

TEST_F(WindowToScreen, CornersOfTheFittedFrameMapToTheDesignCorners) {
    struct Case {
        int dw, dh, ww, wh, kind;
    } cases[] = {{1726, 970, 1920, 1080, 0}, {1726, 970, 1024, 768, 0}, {1726, 970, 1024, 768, 1},
                 {1726, 970, 800, 800, 1},   {970, 1726, 1920, 1080, 0}, {1280, 720, 1280, 720, 0},
                 {1726, 970, 1024, 768, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dw << "x" << c.dh << " in " << c.ww << "x" << c.wh << " kind " << c.kind);
        set(c.dw, c.dh, c.ww, c.wh, c.kind);
        Vector2<float> size, offset;
        float scale = 0;
        TK::computeScreenFit(size, offset, scale);
        EXPECT_NEAR(device.getScreenScale(), scale, 1e-6f);
        // The frame's corner is cut to whole pixels here, and the conversion must give exactly the
        // design origin for it, also where the offset is negative and the corner lies outside the
        // window.
        TK::Point origin = TK::windowToScreen(TK::Point(int(offset.x), int(offset.y)));
        EXPECT_EQ(origin, TK::Point(0, 0));
        // The far corner is rounded to a whole pixel, so it may miss the design corner by a unit:
        // a height of 575.48 becomes 575, which maps back to 969 instead of 970.
        TK::Point far = TK::windowToScreen(TK::Point(int(offset.x) + int(size.x + 0.5f), int(offset.y) + int(size.y + 0.5f)));
        EXPECT_NEAR(far.x, c.dw, 1);
        EXPECT_NEAR(far.y, c.dh, 1);
        // A design point shown in the window maps back to itself (within a design unit per pixel).
        TK::Point design(c.dw / 3, c.dh / 4);
        TK::Point window(int(offset.x) + int(design.x * scale), int(offset.y) + int(design.y * scale));
        TK::Point back = TK::windowToScreen(window);
        // Cutting to a window pixel loses less than 1 / scale design units, and cutting the result
        // loses less than one more. At scale 0.5933, design x 575 is shown at 341 and comes back
        // as 574.
        EXPECT_NEAR(back.x, design.x, 1.0 / scale + 1);
        EXPECT_NEAR(back.y, design.y, 1.0 / scale + 1);
    }
}

TEST_F(WindowToScreen, ExactValuesTruncateTowardZero) {
    set(1726, 970, 1024, 768, 0);  // offset (0, 96.26), ratio 1.6855
    // The expected y holds only if the offset is cut to 96 before the subtraction: (200 - 96) *
    // 1.6855 = 175.3, while 96.26 would give 174.9 and so 174. For x, 100 * 1.6855 = 168.55
    // becomes 168.
    EXPECT_EQ(TK::windowToScreen(TK::Point(100, 200)), TK::Point(168, 175));
    // Above the frame (in the bar) the design position is negative, truncated toward zero.
    EXPECT_EQ(TK::windowToScreen(TK::Point(0, 95)), TK::Point(0, -1));
    // Row 96 is the first of the frame. One row higher gives -1.69, which becomes -1; rounding
    // down would give -2.
    EXPECT_EQ(TK::windowToScreen(TK::Point(0, 96)), TK::Point(0, 0));
    // No client area yet: no division by zero.
    set(1726, 970, 0, 0, 0);
    EXPECT_EQ(TK::windowToScreen(TK::Point(10, 10)), TK::Point(0, 0));
}

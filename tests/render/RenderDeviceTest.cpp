// Device creation: the capability and reset log lines, the shader switch, the fatal failures.
#include "RenderTestSupport.h"
#include "platform/WindowSystem.h"

#include <string>
#include <vector>

#include "support/LogCapture.h"

using namespace rendertest;

namespace {

// A device on its own window, with every log line captured.
struct LoggedDevice {
    // Declared first so that it is destroyed last: the members after it can still log while they
    // are torn down.
    TK::LogSystem log;
    testsupport::LogCapture* capture = new testsupport::LogCapture();  // owned by the log
    std::unique_ptr<TK::ConfigManager> config;
    HookApplication application;
    // Declared after the application it is opened with, so the window goes first when the members
    // are destroyed.
    testsupport::DeviceWindow window;
    // Borrowed from the window, so it is not deleted here; it stays null until the constructor has
    // opened the window.
    TK::RenderSystem* device = nullptr;

    // The capture is attached before the window opens, or the lines written during device creation
    // would be missed. The design size is 128 x 64 and the window 96 x 80, so the two can be told
    // apart in the log and in the frame target. A failed open is only recorded, since a fatal
    // assertion cannot return from a constructor.
    explicit LoggedDevice(bool shadersUnsupported) {
        log.addOutput(capture);
        config = std::make_unique<TK::ConfigManager>(testsupport::pcPlatform(128, 64));
        EXPECT_TRUE(window.open(application, 96, 80, "log test", shadersUnsupported));
        device = window.device();
    }
    std::vector<std::string> lines() { return capture->lines(); }
    // Index of the first line equal to text at or after from, or -1.
    int find(const std::string& text, int from = 0) {
        // One copy is taken for the whole search. A `from` of -1, left by a failed earlier search,
        // becomes a huge index and gives -1 again, so chained searches fail together.
        const std::vector<std::string> lines = capture->lines();
        for (size_t i = size_t(from); i < lines.size(); ++i)
            if (lines[i] == text)
                return int(i);
        return -1;
    }
};

// Holds the SDL video subsystem for the whole suite, while each test creates its own device and
// log.
class RenderDevice : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SDL_InitSubSystem(SDL_INIT_VIDEO); }
    static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

}  // namespace

TEST_F(RenderDevice, CreationLogsCapabilitiesThenTheReset) {
    for (bool unsupported : {false, true}) {
        SCOPED_TRACE(unsupported);
        LoggedDevice d(unsupported);
        const char* state = unsupported ? "NOT SUPPORTED" : "SUPPORTED";
        EXPECT_EQ(d.device->areShadersSupported(), !unsupported);
        // The warning must be there when shaders are switched off and absent when they are not;
        // one comparison covers both runs.
        EXPECT_EQ(d.find("WARNING! Pixel Shader 1.4 is not supported") >= 0, unsupported);
        EXPECT_EQ(d.find("WARNING! Vertex Shader 1.1 is not supported") >= 0, unsupported);
        int caps = d.find("Device Capabilities...");
        ASSERT_GE(caps, 0);
        const std::vector<std::string> lines = d.lines();
        // The four lines after the heading are read by index below, so they have to exist.
        ASSERT_GT(lines.size(), size_t(caps) + 4);
        EXPECT_EQ(lines[size_t(caps) + 1], std::string("  Pixel Shader 1.4: ") + state);
        EXPECT_EQ(lines[size_t(caps) + 2], std::string("  Vertex Shader 1.1: ") + state);
        // Asked of the driver directly, through the context of the device just created; the one GL
        // limit is expected for both width and height.
        GLint maxSize = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
        EXPECT_EQ(lines[size_t(caps) + 3], "  MaxTextureWidth: " + std::to_string(maxSize));
        EXPECT_EQ(lines[size_t(caps) + 4], "  MaxTextureHeight: " + std::to_string(maxSize));
        EXPECT_LT(d.find("WARNING! Depth-stencil texture is not supported."), 0);
        // Each search starts at the line found before it, so this checks the order: capabilities,
        // reset, window size, done.
        int reset = d.find("Resetting DirectX device...", caps);
        ASSERT_GT(reset, caps);
        int size = d.find("RenderSystem::reset, mWndWidth 96, mWndHeight 80", reset);
        EXPECT_GT(size, reset);
        EXPECT_GT(d.find("Resetting done.", size), size);
        // The frame target is min(window, design): 96 x 64.
        EXPECT_EQ(d.device->getFrameTarget().getWidth(), 96);
        EXPECT_EQ(d.device->getFrameTarget().getHeight(), 64);
    }
}

// A loss of 2 fails two frames and the third begins with the reset. That third frame also logs the
// loss before it recovers, hence three loss lines and not two.
TEST_F(RenderDevice, EveryLostFrameLogsAndTheRecoveryResets) {
    LoggedDevice d(false);
    d.device->simulateDeviceLoss(2);
    // Drops the lines from device creation, which include a reset of their own, so that index 0 is
    // the first lost frame.
    d.capture->clear();
    for (int i = 0; i < 3; ++i) {
        d.device->beginFrame();
        d.device->endFrame();
        d.device->present();
    }
    std::vector<std::string> expected = {"DEVICE LOST!", "DEVICE LOST!", "DEVICE LOST!",
                                         "Resetting DirectX device..."};
    const std::vector<std::string> lines = d.lines();
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4), expected);
    // Searched for and not compared at a fixed place, as the reset writes other lines before it.
    EXPECT_GE(d.find("Resetting done."), 0);
}

// The application's window is never set, so init has to end the process. The statement runs in a
// child process, which is why it starts SDL itself; the exit code and the error text are checked
// from outside.
TEST(RenderDeviceDeathTest, NoWindowIsFatal) {
    EXPECT_EXIT(
        {
            SDL_InitSubSystem(SDL_INIT_VIDEO);
            TK::LogSystem log;
            HookApplication application;
            TK::RenderSystem device(&application);
            device.init();
        },
        ::testing::ExitedWithCode(255), "Failed to initialize Direct3D8");
}

// The pattern also fixes the order in the child's error output: the mixed attempt, then the
// software one, then the final error.
TEST(RenderDeviceDeathTest, NoContextIsFatalAfterThreeAttempts) {
    // A window made without OpenGL cannot take a context.
    EXPECT_EXIT(
        {
            SDL_InitSubSystem(SDL_INIT_VIDEO);
            TK::LogSystem log;
            TK::ConfigManager config{TK::ConfigManager::Platform{}};
            HookApplication application;
            application.getWindowInfo()->window =
                TK::platform::toNativeWindow(SDL_CreateWindow("plain", 0, 0, 64, 64, SDL_WINDOW_HIDDEN));
            TK::RenderSystem device(&application);
            device.init();
        },
        ::testing::ExitedWithCode(255),
        "trying D3DCREATE_MIXED_VERTEXPROCESSING.*trying D3DCREATE_SOFTWARE_VERTEXPROCESSING.*"
        "ERROR! Failed to create DirectX device\\.");
}

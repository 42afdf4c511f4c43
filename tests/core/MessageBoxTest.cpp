/*
 * Checks when a display counts as present and what showing a message box does without one. The
 * tests steer the code through environment variables alone, set through a guard that restores
 * them.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/MessageBox.h"

namespace {

// Sets or clears environment variables for one scope, restoring what was there.
struct EnvGuard {
    struct Saved {
        std::string name;
        // Tells a variable that was not set from one set to an empty text, since the two are
        // restored differently.
        bool had;
        std::string value;
    };
    std::vector<Saved> saved;
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // Copies the old value before the change, because setenv or unsetenv may invalidate the
        // pointer from getenv.
        saved.push_back({name, old != nullptr, old ? old : ""});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvGuard() {
        // Goes backwards so that the oldest value wins when one name was set twice, as
        // TK_MESSAGEBOX_ANSWER is below.
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
            if (it->had)
                setenv(it->name.c_str(), it->value.c_str(), 1);
            else
                unsetenv(it->name.c_str());
        }
    }
};

}  // namespace

TEST(MessageBox, HeadlessDriversAndNoDisplayMeanNoBox) {
    ASSERT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));
    // A headless driver wins over a DISPLAY that is set, an empty DISPLAY counts as none, and
    // WAYLAND_DISPLAY alone is enough.
    struct Case {
        const char* driver;
        const char* x11;
        const char* wayland;
        bool expected;
    } cases[] = {
        {"offscreen", ":0", nullptr, false},
        {"dummy", ":0", nullptr, false},
        {nullptr, nullptr, nullptr, false},
        {nullptr, "", nullptr, false},
        {nullptr, ":0", nullptr, true},
        {"x11", ":1", nullptr, true},
        {nullptr, nullptr, "wayland-0", true},
    };
    for (const Case& c : cases) {
        EnvGuard env;
        env.set("SDL_VIDEODRIVER", c.driver);
        env.set("DISPLAY", c.x11);
        env.set("WAYLAND_DISPLAY", c.wayland);
        EXPECT_EQ(TK::hasDisplay(), c.expected) << (c.driver ? c.driver : "-") << " " << (c.x11 ? c.x11 : "-");
    }
}

TEST(MessageBox, WithoutDisplayTheTextGoesToStandardErrorAndTheAnswerIsCancel) {
    EnvGuard env;
    env.set("SDL_VIDEODRIVER", "offscreen");
    env.set("TK_MESSAGEBOX_ANSWER", nullptr);
    testing::internal::CaptureStderr();
    TK::MessageBoxAnswer answer = TK::showMessageBox("Caption", "Body text");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Caption\nBody text\n");
    EXPECT_EQ(answer, TK::MessageBoxAnswer::Cancel);

    env.set("TK_MESSAGEBOX_ANSWER", "ok");
    testing::internal::CaptureStderr();
    EXPECT_EQ(TK::showMessageBox("Caption", "Body"), TK::MessageBoxAnswer::Ok);
    // Ends the capture, so that standard error is no longer redirected after this test.
    testing::internal::GetCapturedStderr();
}

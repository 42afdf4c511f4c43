#pragma once
// Set-up shared by the programs that draw UI text and widgets with the real device:
//   DeviceProgram: for the whole program, SDL video, the log, the notification dispatcher, the
//     configuration ("pc" platform of the design size, a language), the application and a hidden
//     window with its render device; or, over the bundled content, the file system over the
//     bundled file lists and the configuration read from "/config.lua";
//   DeviceEnvironment: the program's device as a GoogleTest environment, one per program;
//   UIContent: for one test (a base of the test fixture), a temporary content directory with the
//     engine allocators, the file system, the texture manager, the sprite managers (plain and
//     fast), the UI font manager and a capture of the log, and writers of content files;
//   drawAndRead / closeTestFrame: one drawn frame read back, and the device left clean after a
//     test.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Application.h"
#include "ConfigManager.h"
#include "EngineAllocators.h"
#include "FastSprite.h"
#include "FileSystem.h"
#include "LogSystem.h"
#include "NotificationDispatcher.h"
#include "RenderSystem.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "TextureManager.h"
#include "support/FramePixels.h"
#include "support/LogCapture.h"
#include "support/RenderDevice.h"
#include "support/TempContent.h"
#include "ui/UIFontManager.h"

namespace testsupport {

// Where a program's content comes from.
enum class ProgramContent {
    PerTest,  // each test brings its own (see UIContent); the program has the "pc" platform, English
    Bundled,  // "./media/": its file lists and its "/config.lua", for the whole program
};

class DeviceProgram {
public:
    DeviceProgram(int width, int height, const char* title, ProgramContent content = ProgramContent::PerTest)
        : mWidth(width), mHeight(height), mTitle(title), mContentKind(content) {}

    void open();
    void close();
    // Replaces the configuration by one of the language; the platform in use stays.
    void setLanguage(const std::string& language);
    Application& application() { return *mApplication; }
    TK::RenderSystem* device() { return mWindow->device(); }

private:
    int mWidth;
    int mHeight;
    const char* mTitle;
    ProgramContent mContentKind;
    std::unique_ptr<ContentDirectoryScope> mContent;
    std::unique_ptr<TK::LogSystem> mLog;
    std::unique_ptr<TK::EngineAllocators> mAllocators;
    std::unique_ptr<TK::FileSystem> mFiles;
    std::unique_ptr<TK::ConfigManager> mConfig;
    std::unique_ptr<Application> mApplication;
    std::unique_ptr<DeviceWindow> mWindow;
};

// The program's device as its GoogleTest environment (a program registers one, see
// registerDeviceEnvironment).
class DeviceEnvironment : public ::testing::Environment {
public:
    DeviceEnvironment(int width, int height, const char* title, ProgramContent content = ProgramContent::PerTest)
        : mProgram(width, height, title, content) {}
    void SetUp() override;
    void TearDown() override;
    static DeviceEnvironment* get() { return sInstance; }
    Application& application() { return mProgram.application(); }
    TK::RenderSystem* device() { return mProgram.device(); }
    // Replaces the configuration (for the language); the platform in use stays.
    void setLanguage(const std::string& language) { mProgram.setLanguage(language); }
    // The window size the screen fit sees (the design size stays).
    void setWindowSize(int width, int height);

private:
    static inline DeviceEnvironment* sInstance = nullptr;
    DeviceProgram mProgram;
};

::testing::Environment* registerDeviceEnvironment(int width, int height, const char* title,
                                                  ProgramContent content = ProgramContent::PerTest);

// Draws into a fresh frame (textures updated first) and reads the frame back.
Image drawAndRead(TK::RenderSystem* device, TK::TextureManager& textures, const std::function<void()>& draw);

// Ends a frame a failed test left open and lets the batches go, so that the next test starts clean.
void closeTestFrame(TK::RenderSystem* device);

class UIContent {
public:
    explicit UIContent(const std::string& prefix);
    // The managers go in the reverse order (a fixture may have let some of them go already).
    virtual ~UIContent();
    UIContent(const UIContent&) = delete;
    UIContent& operator=(const UIContent&) = delete;

    // Writes a file below the content directory and lists it in package "default".
    void addFile(const std::string& name, const std::string& path, const std::string& data);
    // Copies a file of the repository's media folder into the content under the name.
    void addMediaFile(const std::string& name, const std::string& mediaPath);
    LogCapture& log() { return *mLines; }

protected:
    std::unique_ptr<TempContent> mContent;
    std::unique_ptr<TK::EngineAllocators> mAllocators;
    std::unique_ptr<TK::FileSystem> mFiles;
    std::unique_ptr<TK::TextureManager> mTextures;
    std::unique_ptr<TK::SpriteManager<TK::Sprite>> mSprites;
    std::unique_ptr<TK::SpriteManager<TK::FastSprite>> mFastSprites;
    std::unique_ptr<TK::UIFontManager> mFonts;
    std::unique_ptr<LogScope> mLogScope;
    LogCapture* mLines = nullptr;
};

}  // namespace testsupport

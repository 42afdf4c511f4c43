#pragma once
// The bundled content (./media/ of the source tree) read through its real file lists, and the
// checks the content tests share: a suite fixture that holds it with textures, sprites and a
// capture of the log, a check that the log holds no error, and one that a scene loads with the
// markers something plays on it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ConfigManager.h"
#include "EngineAllocators.h"
#include "FileSystem.h"
#include "LogSystem.h"
#include "NotificationDispatcher.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "TextureManager.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/SceneXmlLoader.h"
#include "animationeditor/SpriteXmlCache.h"
#include "support/LogCapture.h"
#include "support/TempContent.h"

namespace testsupport {

// What lives as long as a test program: the content directory, the log, the allocators, the file
// locations of the bundled file lists and the configuration.
class BundledContent {
public:
    BundledContent() : mContent(std::string(PELLORAN_SOURCE_DIR) + "/media/") {
        TK::EngineNotificationDispatcher::create();
        mLog = std::make_unique<TK::LogSystem>();
        mAllocators = std::make_unique<TK::EngineAllocators>();
        mAllocators->init();
        mFiles = std::make_unique<TK::FileSystem>();
        mConfig = std::make_unique<TK::ConfigManager>();
        mFiles->loadFilesLocation();
    }
    ~BundledContent() {
        mConfig.reset();
        mFiles.reset();
        mAllocators.reset();
        mLog.reset();
        TK::EngineNotificationDispatcher::destroy();
    }
    BundledContent(const BundledContent&) = delete;
    BundledContent& operator=(const BundledContent&) = delete;

    TK::Point design() const { return mConfig->getCurrentPlatform().resolution; }

private:
    ContentDirectoryScope mContent;
    std::unique_ptr<TK::LogSystem> mLog;
    std::unique_ptr<TK::EngineAllocators> mAllocators;
    std::unique_ptr<TK::FileSystem> mFiles;
    std::unique_ptr<TK::ConfigManager> mConfig;
};

// A suite on the bundled content: the content, textures and sprites for the whole suite, and
// the log's lines captured (sLines).
class BundledContentSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sBundled = new BundledContent();
        sLog = new LogScope();
        sLines = sLog->lines;
        sTextures = new TK::TextureManager();
        sSprites = new TK::SpriteManager<TK::Sprite>();
    }
    static void TearDownTestSuite() {
        AE::clearSpriteXmlCache();
        delete sSprites;
        delete sTextures;
        sLines = nullptr;
        delete sLog;
        delete sBundled;
    }
    static inline BundledContent* sBundled = nullptr;
    static inline LogScope* sLog = nullptr;
    static inline LogCapture* sLines = nullptr;
    static inline TK::TextureManager* sTextures = nullptr;
    static inline TK::SpriteManager<TK::Sprite>* sSprites = nullptr;
};

// No line of the log is an "ERROR:" line (the lines are printed when one is).
inline ::testing::AssertionResult logHasNoErrors(LogCapture& lines) {
    if (!lines.has("ERROR:", ""))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(lines.lines());
}

// The scene of the key loads and has every marker of the list.
inline ::testing::AssertionResult sceneHasMarkers(const std::string& key, const std::vector<std::string>& markers) {
    std::unique_ptr<AE::ISceneNode> scene(AE::loadScene(key));
    if (!scene)
        return ::testing::AssertionFailure() << key << " does not load";
    for (const std::string& marker : markers)
        if (!scene->findMarker(marker))
            return ::testing::AssertionFailure() << key << " has no marker " << marker;
    return ::testing::AssertionSuccess();
}

}  // namespace testsupport

#pragma once
// The bundled content (./media/ of the source tree) read through its real file lists, and the
// checks the content tests share: a suite fixture that holds it with textures, sprites and a
// capture of the log, a check that the log holds no error, and one that a scene loads with the
// markers something plays on it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "animationeditor/SceneNode.h"
#include "animationeditor/SceneXmlLoader.h"
#include "support/EngineManagers.h"
#include "support/LogCapture.h"

namespace testsupport {

// What lives as long as a test program: the content directory, the log, the allocators, the file
// locations of the bundled file lists and the configuration; with textures and sprites when asked.
class BundledContent {
public:
    explicit BundledContent(bool sprites = false) {
        EXPECT_TRUE(mManagers.open({.content = std::string(PELLORAN_SOURCE_DIR) + "/media/", .fileLists = true,
                                    .textures = sprites, .sprites = sprites}));
    }
    BundledContent(const BundledContent&) = delete;
    BundledContent& operator=(const BundledContent&) = delete;

    TK::Point design() const { return mManagers.design(); }
    TK::TextureManager& textures() { return mManagers.textures(); }

private:
    EngineManagers mManagers;
};

// A suite on the bundled content: the content, textures and sprites for the whole suite, and
// the log's lines captured (sLines).
class BundledContentSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sBundled = new BundledContent(true);
        sLog = new LogScope();
        sLines = sLog->lines;
        sTextures = &sBundled->textures();
    }
    static void TearDownTestSuite() {
        sTextures = nullptr;
        sLines = nullptr;
        delete sLog;
        delete sBundled;
    }
    static inline BundledContent* sBundled = nullptr;
    static inline LogScope* sLog = nullptr;
    static inline LogCapture* sLines = nullptr;
    static inline TK::TextureManager* sTextures = nullptr;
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

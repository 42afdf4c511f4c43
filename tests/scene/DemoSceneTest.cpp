// The bundled demo scenes played as the scene viewer plays them, through the real device with the
// real content, compared with stored frames (tests/scene/fixtures/golden, made by
// build/tools/scene_view with the same marker and frame count). A failing frame is written out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "Random.h"
#include "RenderSystem.h"
#include "TextureManager.h"
#include "animationeditor/SceneXmlLoader.h"
#include "animationeditor/SpriteXmlCache.h"
#include "support/BundledContent.h"
#include "support/EngineManagers.h"
#include "support/FramePixels.h"
#include "support/Golden.h"
#include "support/LogCapture.h"

namespace {

class DemoScenes : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        ASSERT_TRUE(sEngine.open({.content = std::string(PELLORAN_SOURCE_DIR) + "/media/", .fileLists = true,
                                  .sprites = true, .particles = true, .autoUpdate = true,
                                  .window = "demo scenes"}));
        sTextures = &sEngine.textures();
        sDevice = sEngine.device();
        AE::setDataVersion(1);
    }
    static void TearDownTestSuite() {
        AE::setDataVersion(0);
        sEngine.close();
    }

protected:
    // Plays the scene's marker for `frames` frames of 1/24 s (the first at 0) and returns the last.
    static testsupport::Image play(const std::string& scene, const std::string& marker, int frames) {
        TK::srand(1);  // as the viewer seeds the particles
        std::unique_ptr<AE::ISceneNode> root(AE::loadScene(scene));
        testsupport::Image image;
        if (!root || !root->playMarker(marker, true))
            return image;
        for (int frame = 0; frame < frames; ++frame) {
            sTextures->update();
            root->update(frame == 0 ? 0.0f : 1.0f / 24.0f);
            sDevice->beginFrame();
            root->render();
            if (frame == frames - 1) {
                sDevice->flush();
                const TK::GL::Framebuffer& target = sDevice->getFrameTarget();
                image = testsupport::readFramebuffer(target.getName(), target.getWidth(), target.getHeight(), false);
            }
            sDevice->endFrame();
        }
        for (size_t i = 3; i < image.rgba.size(); i += 4)
            image.rgba[i] = 255;
        return image;
    }

    testsupport::LogScope log;
    static inline testsupport::EngineManagers sEngine;
    static inline TK::TextureManager* sTextures = nullptr;
    static inline TK::RenderSystem* sDevice = nullptr;
};

}  // namespace

TEST_F(DemoScenes, FramesMatchTheStoredPictures) {
    struct Case {
        const char* scene;
        const char* marker;
        int frames;
        const char* golden;
    } cases[] = {
        {"demo_scene_xml", "show", 13, "demo_show_12"},
        {"demo_scene_xml", "idle", 25, "demo_idle_24"},
        {"camera_scene_xml", "run", 61, "camera_run_60"},
        {"particle_scene_xml", "burn", 25, "particle_burn_24"},
    };
    for (const Case& c : cases) {
        testsupport::Image frame = play(c.scene, c.marker, c.frames);
        ASSERT_FALSE(frame.rgba.empty()) << c.scene << " did not load or has no marker " << c.marker;
        EXPECT_TRUE(testsupport::matchesGolden(frame, std::string(TEST_FIXTURE_DIR) + "/golden", c.golden))
            << c.scene << " / " << c.marker;
    }
    EXPECT_TRUE(testsupport::logHasNoErrors(*log.lines)) << "the demo scenes load without errors";
}

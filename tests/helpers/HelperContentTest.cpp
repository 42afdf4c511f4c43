// The bundled interface of the helpers, read through the real file lists: every scene loads
// without an error line and has the nodes and markers the helpers look up.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "animationeditor/SceneNode.h"
#include "animationeditor/SceneXmlLoader.h"
#include "animationeditor/SpriteSceneNode.h"
#include "animationeditor/TextSceneNode.h"
#include "support/EngineManagers.h"
#include "support/LogCapture.h"

namespace {

// Opens the engine managers on "./media/" for each test, then loads scenes and sprites by the
// names the helpers use. A scene test resolves each listed name on the loaded root, while an icon
// test loads one sprite into a bare node and asks whether it holds one. The log capture is shared
// by all the checks and wraps the managers' whole lifetime: it is made before they open and
// released after they close.
class BundledHelperContent : public ::testing::Test {
protected:
    void SetUp() override {
        logScope = std::make_unique<testsupport::LogScope>();
        ASSERT_TRUE(engine.open({.content = "./media/", .log = false, .fileLists = true, .sprites = true,
                                 .fastSprites = true, .fonts = true, .texts = true}));
        // Opening the managers may write lines of its own, so they are dropped here and a test
        // counts only the errors it causes itself.
        logScope->lines->clear();
    }
    void TearDown() override {
        engine.close();
        logScope.reset();
    }

    std::unique_ptr<testsupport::LogScope> logScope;
    testsupport::EngineManagers engine;
};

TEST_F(BundledHelperContent, ScenesHaveWhatTheHelpersLookUp) {
    struct Case {
        const char* scene;
        std::vector<const char*> texts, nodes, markers;
    };
    const Case cases[] = {
        {"limit_helper_scene_xml", {"#textNode", "#title"}, {"#widget_center", "btnBuy"},
         {"init", "showCounter", "normal", "warning"}},
        {"limit_preview_xml", {"#limit_title", "#limit_text"}, {"#limit_icon"}, {"init"}},
        {"goals_dial_scene_xml", {"#text0", "#text1", "#score_text"}, {"#icon0", "#icon1", "goal1", "goal2", "#score"},
         {"goals0", "goals1", "goals2"}},
        {"score_scene_xml", {"#textScore"}, {"#timeNode"}, {"thumb", "init", "#star0", "#star1", "#star2", "#star3"}},
        {"score_text_scene_xml", {"#text[0]", "#text[1]"}, {}, {"limit:0", "limit:100", "limit:500"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        logScope->lines->clear();
        std::unique_ptr<AE::ISceneNode> root(AE::loadScene(c.scene));
        // An ASSERT, since the lookups below dereference the root; a scene that fails to load ends
        // the test at this case.
        ASSERT_NE(root, nullptr);
        // The cast gives null for a missing node as well as for a node of another type, so one
        // check covers both.
        for (const char* name : c.texts)
            EXPECT_NE(dynamic_cast<AE::TextSceneNode*>(root->findNode(name)), nullptr) << name;
        for (const char* name : c.nodes)
            EXPECT_NE(root->findNode(name), nullptr) << name;
        for (const char* name : c.markers)
            EXPECT_NE(root->findMarker(name), nullptr) << name;
        // The message is built only when the check fails, so front() is reached only with at least
        // one captured line.
        EXPECT_EQ(logScope->lines->count("ERROR:"), 0) << logScope->lines->lines().front();
    }
    // The star marks of the bar are three key frames of "#timeNode".
    std::unique_ptr<AE::ISceneNode> score(AE::loadScene("score_scene_xml"));
    EXPECT_EQ(score->findNode("#timeNode")->getKeyFrames().size(), 3u);
}

TEST_F(BundledHelperContent, EveryGoalIconIsDrawn) {
    for (const char* icon : {"s_walls_ui_p_psd", "s_tiles_ui_p_psd", "s_falling_ui_p_psd", "s_strong_wall_ui_p_psd",
                             "s_chip_up_ui_p_psd"}) {
        SCOPED_TRACE(icon);
        // A fresh node for each icon, so a sprite left from the previous name cannot satisfy the
        // check.
        AE::SpriteSceneNode node;
        node.loadSprite("targets_sprites", icon);
        EXPECT_TRUE(node.hasSprite());
    }
}

TEST_F(BundledHelperContent, BothLimitIconsAreDrawn) {
    for (const char* icon : {"s_steps_levels_times_steps_psd", "s_time_levels_times_steps_psd"}) {
        SCOPED_TRACE(icon);
        AE::SpriteSceneNode node;
        node.loadSprite("game_field_sprites", icon);
        EXPECT_TRUE(node.hasSprite());
    }
    // Nothing clears the log between the two icons, so this one count covers both loads.
    EXPECT_EQ(logScope->lines->count("ERROR:"), 0);
}

}  // namespace

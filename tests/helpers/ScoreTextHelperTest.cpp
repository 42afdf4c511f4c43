// Floating score texts: the looks by threshold, one text per frame at the last scoring cell, and a
// text without a look.
#include <gtest/gtest.h>

#include <memory>

#include "game_level/EffectList.h"
#include "helpers/HelperTestSupport.h"

namespace helpertest {
namespace {

class ScoreTexts : public HelperFixture {
protected:
    void addTemplate(const std::string& texts, const std::vector<MarkerSpec>& looks) {
        addScene("score_text_scene_xml", scene(plainNode("look", {0, 12, 24}, texts), looks));
    }
    void TearDown() override {
        helper.reset();
        HelperFixture::TearDown();
    }
    EffectList* effects() { return level->getRenderer()->getEffectList(); }
    TextScoreEffect* lastText() {
        EffectList* list = effects();
        for (size_t i = list->size(); i-- > 0;)
            if (auto* text = dynamic_cast<TextScoreEffect*>(list->at(i)))
                return text;
        return nullptr;
    }

    std::unique_ptr<ScoreTextHelper> helper;
};

TEST_F(ScoreTexts, LooksAreSortedByTheirThresholds) {
    addTemplate(textNode("#text[0]") + textNode("#text[2]"),
                {{"limit:100", "look", 0, 24}, {"show", "look", 0, 6}, {"limit:0", "look", 0, 12},
                 {"big limit:20", "look", 0, 12}, {"limit:20", "look", 0, 18}});
    helper = std::make_unique<ScoreTextHelper>();
    // Text nodes stop at the first missing index.
    EXPECT_EQ(helper->getTextNodeCount(), 1u);
    struct Case {
        int32_t points;
        const char* look;
    };
    // "big limit:20" contains the tag, but its number is read from the seventh character on
    // ("imit:20"), which reads 0: it sorts after "limit:0", the marker before it.
    const Case cases[] = {{-5, ""}, {0, "big limit:20"}, {19, "big limit:20"}, {20, "limit:20"}, {99, "limit:20"},
                          {100, "limit:100"}, {5000, "limit:100"}};
    for (const Case& c : cases)
        EXPECT_EQ(helper->lookFor(c.points), c.look) << c.points;
    ASSERT_EQ(helper->getLooks().size(), 4u);
    EXPECT_EQ(helper->getLooks()[0].second, "limit:0");
    EXPECT_EQ(helper->getLooks()[1].first, 0);
}

TEST_F(ScoreTexts, PointsOfOneFrameMakeOneTextAtTheLastCell) {
    addTemplate(textNode("#text[0]") + textNode("#text[1]"),
                {{"limit:0", "look", 0, 12}, {"limit:25", "look", 0, 24}, {"limit:100", "look", 0, 24}});
    startLevel(4, 3, boardtest::levelFromMap({"RRRR", "RRRR", "RRRR"}, R"("Simple_R")"));
    helper = std::make_unique<ScoreTextHelper>();
    level->addHelper(helper.get());
    const size_t before = effects()->size();

    helper->setCell(0, 1);
    helper->addPoints(10);
    helper->setCell(2, 3);
    helper->addPoints(10);
    helper->addPoints(10);
    frame();
    ASSERT_EQ(effects()->size(), before + 1);
    TextScoreEffect* text = lastText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getLayer(), 2000);
    EXPECT_EQ(textOf(text->getScene()->findNode("#text[1]")), "+30");
    // Board pixels of the cell's centre, 10-pixel cells.
    EXPECT_FLOAT_EQ(text->getScene()->getPosition().x, 25.0f);
    EXPECT_FLOAT_EQ(text->getScene()->getPosition().y, 35.0f);
    EXPECT_TRUE(hasPlayed(text->getScene(), "limit:25"));
    EXPECT_FALSE(hasPlayed(text->getScene(), "limit:0"));

    // Nothing more without points; the text goes when its look has played (1 s).
    frame();
    EXPECT_EQ(effects()->size(), before + 1);
    frameCount(70);
    EXPECT_EQ(effects()->size(), before);
}

TEST_F(ScoreTexts, ATextWithoutALookFinishesAtOnce) {
    addTemplate(textNode("#text[0]"), {{"limit:50", "look", 0, 24}});
    startLevel(4, 3, boardtest::levelFromMap({"RRRR", "RRRR", "RRRR"}, R"("Simple_R")"));
    helper = std::make_unique<ScoreTextHelper>();
    level->addHelper(helper.get());
    const size_t before = effects()->size();
    helper->addPoints(10);  // below every look
    frame();
    // Launched and reaped in the same frame: nothing stays over the board.
    EXPECT_EQ(effects()->size(), before);
    EXPECT_EQ(helper->getPendingPoints(), 0);

    TextScoreEffect direct(AE::loadScene("score_text_scene_xml"), "");
    EXPECT_TRUE(direct.isFinished());
    TextScoreEffect unknown(AE::loadScene("score_text_scene_xml"), "limit:7");
    EXPECT_TRUE(unknown.isFinished());
}

TEST_F(ScoreTexts, TheBoardsScoreShowsAtTheClickedGroup) {
    addTemplate(textNode("#text[0]"), {{"limit:0", "look", 0, 24}, {"limit:100", "look", 0, 24}});
    startLevel(4, 3, boardtest::levelFromMap({"RRRR", "RRRR", "RRRR"}, R"("Simple_R")"));
    helper = std::make_unique<ScoreTextHelper>();
    level->addHelper(helper.get());
    helperMode.scoreText = helper.get();
    click(1, 2);  // twelve chips of 10 points in one frame
    frame();
    TextScoreEffect* text = lastText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(textOf(text->getScene()->findNode("#text[0]")), "+120");
    EXPECT_TRUE(hasPlayed(text->getScene(), "limit:100"));
}

TEST_F(ScoreTexts, AMissingTemplateIsLoggedAndLaunchesNothing) {
    ScoreTextHelper helper;
    EXPECT_EQ(logScope->lines->count("ERROR: the score text \"score_text_scene_xml\" cannot be loaded"), 1);
    helper.addPoints(10);
    helper.update(0.016f);
    EXPECT_EQ(helper.getPendingPoints(), 0);
}

}  // namespace
}  // namespace helpertest

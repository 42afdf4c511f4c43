// The score bar: the counting number, the thumb on the bar's time line and the stars it passes.
#include <gtest/gtest.h>

#include <memory>

#include "helpers/HelperTestSupport.h"

namespace helpertest {
namespace {

// The base fixture comes up first, then the scene is registered under its name, and only then is
// the helper built, because its constructor loads the scene by that name. Teardown runs the other
// way round: the helper goes while the base fixture is still up.
class Progress : public HelperFixture {
protected:
    void SetUp() override {
        HelperFixture::SetUp();
        addScene("score_scene_xml", scoreBarScene());
        progress = std::make_unique<ProgressHelper>("score_scene_xml");
    }
    void TearDown() override {
        progress.reset();
        HelperFixture::TearDown();
    }

    std::string shownText() { return textOf(progress->getScene()->findNode("#textScore")); }
    float thumbX() { return progress->getScene()->findNode("thumb")->getPosition().x; }

    std::unique_ptr<ProgressHelper> progress;
};

TEST_F(Progress, ScoreCountsUpAndTheThumbStopsBetweenTheMarks) {
    progress->setStarThresholds(1000, 2000, 3000);
    progress->reset();
    EXPECT_EQ(shownText(), "0");
    EXPECT_EQ(progress->getStarsShown(), 0);
    EXPECT_FLOAT_EQ(progress->getMarkTime(0), 1.0f);
    EXPECT_FLOAT_EQ(progress->getMarkTime(2), 3.0f);

    progress->setScore(1500, false);
    // The first four steps add up to 0.9 s, the time this count takes, and r is the share of it
    // still to run. After 0.1 s r is 8/9, 1500 r is 1333.3, cut to 1333, so 167 is shown. The
    // fifth step checks that the number stays at the full score.
    const struct {
        float dt;
        const char* shown;
    } steps[] = {{0.1f, "167"}, {0.3f, "667"}, {0.3f, "1167"}, {0.2f, "1500"}, {0.5f, "1500"}};  // 1500 - trunc(1500 r)
    for (const auto& step : steps) {
        progress->update(step.dt);
        EXPECT_EQ(shownText(), step.shown);
    }
    // Halfway between the first and the second mark.
    EXPECT_FLOAT_EQ(progress->getBarPosition(), 1.5f);
    EXPECT_NEAR(thumbX(), 36.0f, 0.01f);
    EXPECT_EQ(progress->getStarsShown(), 1);
    EXPECT_TRUE(hasPlayed(progress->getScene(), "#star1"));
    EXPECT_FALSE(hasPlayed(progress->getScene(), "#star2"));
}

TEST_F(Progress, StarThresholdsPlaceTheThumb) {
    struct Case {
        int32_t thresholds[3];
        int32_t score;
        float bar;
        int stars;
    };
    // The whole part of the bar position counts the marks reached, the fraction is the way to the
    // next one. With 500, 1000 and 2000, a score of 1500 has passed two marks and (1500 - 1000) /
    // 1000 of the third segment: 2.5 and two stars. A score equal to a threshold already earns its
    // star.
    const Case cases[] = {
        {{1000, 2000, 3000}, 500, 0.5f, 0},
        {{1000, 2000, 3000}, 1000, 1.0f, 1},
        {{1000, 2000, 3000}, 2999, 2.999f, 2},
        {{1000, 2000, 3000}, 3000, 3.0f, 3},
        {{1000, 2000, 3000}, 9000, 3.0f, 3},  // never beyond the third mark
        {{1000, 2000, 2000}, 2000, 3.0f, 3},  // a zero segment counts as full
        {{1000, 2000, 2000}, 1999, 1.999f, 1},
        {{500, 1000, 2000}, 1500, 2.5f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        progress->setStarThresholds(c.thresholds[0], c.thresholds[1], c.thresholds[2]);
        progress->reset();
        progress->setScore(c.score, true);
        EXPECT_EQ(shownText(), "0");  // the text follows in the update
        progress->update(1.0f);
        EXPECT_EQ(shownText(), std::to_string(c.score));
        EXPECT_NEAR(progress->getBarPosition(), c.bar, 1e-4f);
        EXPECT_EQ(progress->getStarsShown(), c.stars);
    }
}

TEST_F(Progress, TheBoardsScoreReachesTheBar) {
    startLevel(4, 3, boardtest::levelFromMap({"RRRR", "RRRR", "RRRR"}, R"("Simple_R")"));
    level->addHelper(progress.get());
    helperMode.progress = progress.get();
    progress->setStarThresholds(100, 200, 300);
    progress->reset();
    // 120 points pass the threshold of 100 but not that of 200, hence one star.
    click(0, 1);  // twelve chips of 10 points
    untilStill();
    // Gives the shown number time to count up; getScore() needs no such wait.
    frameCount(60);
    EXPECT_EQ(progress->getScore(), 120);
    EXPECT_EQ(shownText(), "120");
    EXPECT_EQ(progress->getStarsShown(), 1);
}

TEST(ProgressScene, AMissingSceneOrMarkersAreLoggedAndHarmless) {
    // Must stand before the helper, whose constructor writes the error.
    testsupport::LogScope log;
    ProgressHelper helper("no_such_scene_xml");
    EXPECT_EQ(log.lines->count("ERROR: the score bar \"no_such_scene_xml\" cannot be loaded"), 1);
    helper.setStarThresholds(10, 20, 30);
    helper.reset();
    helper.setScore(25, false);
    helper.update(1.0f);
    helper.drawAboveField();
    // The number still counts up to the score without a scene to show it in.
    EXPECT_EQ(helper.getShownScore(), 25);
}

}  // namespace
}  // namespace helpertest

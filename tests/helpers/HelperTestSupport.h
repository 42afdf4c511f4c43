#pragma once
// Helpers in a real level, on the shared board fixture (support/BoardHelperFixture.h) and scene
// descriptions (support/SceneXml.h): small plain-node scenes for the helpers' interface (no
// sprites are drawn, so no GL context is needed), and a mode that passes the board's events to the
// helpers the way the game's mode does.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "GameFieldRenderer.h"
#include "JobManager.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "TaskManager.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/SceneXmlLoader.h"
#include "game_helpers/BonusGoldHelper.h"
#include "game_helpers/GoalsHelper.h"
#include "game_helpers/LimitHelper.h"
#include "game_helpers/ProgressHelper.h"
#include "game_helpers/ScoreTextHelper.h"
#include "modes/MainMode.h"
#include "support/BoardHelperFixture.h"
#include "support/SceneXml.h"

namespace helpertest {

using testsupport::hasPlayed;
using testsupport::MarkerSpec;
using testsupport::plainNode;
using testsupport::scene;
using testsupport::textNode;
using testsupport::textOf;

// The goal dial: two goal records with their icon and text, the score goal, and the markers
// "goals0".."goals2" (6 frames each).
inline std::string goalsDialScene() {
    const std::string goal1 = plainNode("goal1", {}, plainNode("#icon0") + textNode("#text0"));
    const std::string goal2 = plainNode("goal2", {}, plainNode("#icon1") + textNode("#text1"));
    const std::string score = plainNode("#score", {}, textNode("#score_text"));
    return scene(plainNode("panel", {0, 6}) + goal1 + goal2 + score,
                 {{"goals0", "panel", 0, 6}, {"goals1", "panel", 0, 6}, {"goals2", "panel", 0, 6}});
}

// The score bar: star marks at frames 24, 48 and 72 (1, 2 and 3 s) of "#timeNode"; the thumb's X
// is its frame number.
inline std::string scoreBarScene() {
    std::vector<MarkerSpec> markers = {{"thumb", "thumb", 0, 72}, {"init", "panel", 0, 0}};
    std::string stars;
    for (int i = 0; i <= 3; ++i) {
        markers.push_back({"#star" + std::to_string(i), "star" + std::to_string(i), 0, 6});
        stars += plainNode("star" + std::to_string(i), {0, 6});
    }
    return scene(textNode("#textScore") + plainNode("panel", {0, 6}) + plainNode("#timeNode", {24, 48, 72}) +
                     plainNode("thumb", {0, 72}) + stars,
                 markers);
}

// The booster panel: five slots "#bonus:0".."#bonus:4" with their lock icons, and the markers
// "hotspot", "ver" and "hor".
inline std::string boosterPanelScene() {
    std::string slots;
    for (int i = 0; i < 5; ++i)
        slots += plainNode("#bonus:" + std::to_string(i), {}, plainNode("#lock_icon"));
    return scene(plainNode("halo", {0, 6}) + slots, {{"hotspot", "halo", 0, 6}, {"ver", "halo", 0, 0}, {"hor", "halo", 0, 0}});
}

// A booster's button (every booster's scene): the count, plus, buy and active marks, the centre,
// and the markers of its mouse states, enabling, hint and purchase.
inline std::string boosterButtonScene() {
    return scene(
        plainNode("body", {0, 6}, textNode("#count") + plainNode("#plus") + plainNode("#buy") + plainNode("#active")) +
            plainNode("#center"),
        {{"regular", "body", 0, 0}, {"enable", "body", 0, 0}, {"disable", "body", 1, 1}, {"hotspot", "body", 0, 6},
         {"buy", "body", 0, 6}, {"regular>select", "body", 0, 1}, {"select>pressed", "body", 1, 2},
         {"pressed>regular", "body", 2, 0}, {"select>regular", "body", 1, 0}});
}

// The scene names of the booster buttons, by booster type.
inline const std::vector<std::string>& boosterButtonSceneNames() {
    static const std::vector<std::string> names = {"gefest_bonus_button_xml", "afrodita_bonus_button_xml",
                                                   "zeus_bonus_button_xml", "artemida_bonus_button_xml",
                                                   "ares_bonus_button_xml"};
    return names;
}

// Starts the level as the game's mode does, passes the board's events on to the helpers and
// answers the booster panel.
class HelperMode : public leveltest::RecordingMode {
public:
    void onMoveMade(const std::vector<DestroyedChipInfo>& records, Cell* cell) override {
        RecordingMode::onMoveMade(records, cell);
        if (!records.empty() && limit)
            limit->onMove();
        if (scoreText && cell)
            scoreText->setCell(cell->x, cell->y);
    }
    void onChipDestroyed(const DestroyedChipInfo& record) override {
        if (goals)
            goals->onChipDestroyed(record);
    }
    void onCellReduced(Cell* cell) override {
        if (goals)
            goals->onCellReduced(cell);
    }
    void addScore(const BehaviorKey& key, const TK::Vector2<float>& position) override {
        if (progress)
            progress->setScore(progress->getScore() + key.score, false);
        if (goals)
            goals->addScore(key.score);
        if (scoreText) {
            scoreText->setCell(static_cast<int>(position.x), static_cast<int>(position.y));
            scoreText->addPoints(key.score);
        }
    }
    GameHelper* getHelper(int32_t kind) override {
        if (kind == kHelperBoosterPanel)
            return &panel;
        if (limit && (kind == kHelperMoveLimit || kind == kHelperTimer) && limit->kind() == kind)
            return limit;
        return nullptr;
    }

    LimitHelper* limit = nullptr;
    GoalsHelper* goals = nullptr;
    ProgressHelper* progress = nullptr;
    ScoreTextHelper* scoreText = nullptr;
    BonusGoldHelper panel{BonusGoldHelper::SwitchOnly{}};
};

// Records a limit helper's notifications.
class ListenerLog : public LimitHelperListener {
public:
    void onLimitStarted() override { calls.push_back("started"); }
    void onLimitExhausted() override { calls.push_back("exhausted"); }
    void onLimitValueChanged(int32_t o, int32_t n) override {
        calls.push_back("changed " + std::to_string(o) + "->" + std::to_string(n));
    }
    void onClockStarted() override { calls.push_back("clock"); }
    void onPurchaseOffered(bool time) override { calls.push_back(time ? "offer time" : "offer moves"); }
    std::vector<std::string> calls;
};

class HelperFixture : public testsupport::BoardHelperFixture {
protected:

    void SetUp() override {
        BoardHelperFixture::SetUp();
        // The limit counter: "init" 6 frames, the other markers short.
        addScene("limit_helper_scene_xml",
                 scene(plainNode("body", {0, 6}, textNode("#textNode") + textNode("#title")) +
                           plainNode("#widget_center") + plainNode("btnBuy"),
                       {{"init", "body", 0, 6}, {"showCounter", "body", 0, 6}, {"normal", "body", 0, 0},
                        {"warning", "body", 0, 6}}));
        // The preview: "init" lasts 12 frames (0.5 s).
        addScene("limit_preview_xml",
                 scene(plainNode("card", {0, 12}, plainNode("#limit_icon") + textNode("#limit_title") +
                                                      textNode("#limit_text")),
                       {{"init", "card", 0, 12}}));
        LimitHelper::setSceneSourceForTests([this](TK::UIWidget*) {
            limitScenes.emplace_back(AE::loadScene("limit_helper_scene_xml"));
            return limitScenes.back().get();
        });
    }
    void TearDown() override {
        LimitHelper::setSceneSourceForTests(nullptr);
        helperMode.limit = nullptr;
        helperMode.goals = nullptr;
        helperMode.progress = nullptr;
        helperMode.scoreText = nullptr;
        level.reset();
        BoardHelperFixture::TearDown();
        limitScenes.clear();
        spriteManager.reset();
    }

    // A level state whose board holds the level, at rest after its fade-in, its events going to
    // the helpers.
    void startLevel(int width, int height, const std::string& levelText,
                    const std::string& prototypes = boardtest::testPrototypes()) {
        startBoard(helperMode, width, height, levelText, prototypes);
        // Made after the board, which reads no drawing content without one: the helpers' icons
        // are sprite nodes.
        spriteManager = std::make_unique<TK::SpriteManager<TK::Sprite>>();
    }

    // The scenes the main mode's goals dial, score bar and score text load.
    void addMainModeScenes() {
        addScene("goals_dial_scene_xml", goalsDialScene());
        addScene("score_scene_xml", scoreBarScene());
        addScene("score_text_scene_xml",
                 scene(plainNode("look", {0, 12}, textNode("#text[0]")), {{"limit:0", "look", 0, 12}}));
    }

    // Plays the level text as "play_lua" through the main mode: loaded on a job, then frames until
    // the board has begun and the limit's announcement has reached the counter.
    void playInMode(MainMode& mode, const std::string& levelText) {
        addResource("play_lua", levelText);
        level = std::make_unique<GameLevel>();
        jobs = std::make_unique<TK::JobManager>();
        LevelInfo info;
        info.file = "play";
        info.back2 = "back2_xml";
        info.loadStars("");
        mode.playLevel(info);
        while (jobs->update() > 0)
            std::this_thread::yield();
        ASSERT_TRUE(level->isInitialised());
        ASSERT_EQ(level->getMode(), &mode);
        field = level->getField();
        untilBegun();
        ASSERT_TRUE(mode.isLevelBegun());
        for (int i = 0; i < 300 && mode.getLimitHelper() && mode.getLimitHelper()->getState() != 2; ++i)
            frame();
        ASSERT_FALSE(level->isInputLocked()) << "the announcement gives the input back";
    }

    HelperMode helperMode;
    std::vector<std::unique_ptr<AE::ISceneNode>> limitScenes;
};

}  // namespace helpertest

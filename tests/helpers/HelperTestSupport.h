#pragma once
// Helpers in a real level: the level state of the level tests with its own board, small
// plain-node scenes for the helpers' interface (no sprites are drawn, so no GL context is
// needed), and a mode that passes the board's events to the helpers the way the game's mode does.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameFieldRenderer.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "StringUtils.h"
#include "TaskManager.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/SceneXmlLoader.h"
#include "animationeditor/TextSceneNode.h"
#include "animationeditor/markers/Marker.h"
#include "game_helpers/BonusGoldHelper.h"
#include "game_helpers/GoalsHelper.h"
#include "game_helpers/LimitHelper.h"
#include "game_helpers/ProgressHelper.h"
#include "game_helpers/ScoreTextHelper.h"
#include "level/LevelTestSupport.h"

namespace helpertest {

// A plain node with key frames at the frames given (24 per second); its X is the frame number.
inline std::string plainNode(const std::string& name, const std::vector<int>& keyFrames = {},
                             const std::string& children = "") {
    std::string frames;
    for (int f : keyFrames)
        frames += "<frame StartFrame=\"" + std::to_string(f) + "\"><Attributes X=\"" + std::to_string(f) +
                  "\" Y=\"0\" scaleX=\"1\" scaleY=\"1\" A=\"1\"/></frame>";
    return "<Object name=\"" + name + "\"><Parameters X=\"0\" Y=\"0\" scaleX=\"1\" scaleY=\"1\" A=\"1\" Enable=\"1\"/>" +
           (frames.empty() ? "" : "<frames>" + frames + "</frames>") +
           (children.empty() ? "" : "<Childs>" + children + "</Childs>") + "</Object>";
}

inline std::string textNode(const std::string& name) {
    return "<Object type=\"Text\" name=\"" + name +
           "\"><Parameters Text=\"\" scaleX=\"1\" scaleY=\"1\" A=\"1\" Enable=\"1\"/></Object>";
}

// Markers: name, node, from, to.
struct MarkerSpec {
    std::string name, node;
    int from, to;
};

inline std::string scene(const std::string& objects, const std::vector<MarkerSpec>& markers) {
    std::string text = "<Scene>" + objects + "<markers>";
    int i = 0;
    for (const MarkerSpec& m : markers) {
        const std::string tag = "m" + std::to_string(i++);
        text += "<" + tag + "><name>" + m.name + "</name><playList><segment name=\"" + m.node + "\" from=\"" +
                std::to_string(m.from) + "\" to=\"" + std::to_string(m.to) + "\"/></playList></" + tag + ">";
    }
    return text + "</markers></Scene>";
}

inline std::string textOf(AE::ISceneNode* node) {
    auto* text = dynamic_cast<AE::TextSceneNode*>(node);
    return text ? TK::wideToUtf8(text->getText()) : "(no text)";
}

inline bool hasPlayed(AE::ISceneNode* scene, const std::string& marker) {
    AE::Marker* m = scene ? scene->findMarker(marker) : nullptr;
    return m && m->getState() != AE::Marker::STOPPED;
}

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
    BonusGoldHelper panel;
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
    std::vector<std::string> calls;
};

class HelperFixture : public leveltest::LevelFixture {
protected:
    static constexpr float kFrame = 0.016f;

    void SetUp() override {
        LevelFixture::SetUp();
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
        LevelFixture::TearDown();
        limitScenes.clear();
        spriteManager.reset();
    }

    // A level state whose board holds the level, at rest after its fade-in, its events going to
    // the helpers.
    void startLevel(int width, int height, const std::string& levelText,
                    const std::string& prototypes = boardtest::testPrototypes()) {
        addResource("gamefield_lua", boardtest::testParameters(width, height));
        addResource("chip_prototypes_lua", prototypes);
        addResource("test_level_lua", levelText);
        chips.reset();
        clearChipSelectorCache();
        clearBehaviorRegistry();
        chips = std::make_unique<ChipManager>();
        makeLevel(&helperMode, false);
        ASSERT_TRUE(helperMode.started);
        field = level->getField();
        untilBegun();
        untilStill();
        helperMode.calls.clear();
        // Made after the board, which reads no drawing content without one: the helpers' icons
        // are sprite nodes.
        spriteManager = std::make_unique<TK::SpriteManager<TK::Sprite>>();
    }

    // One frame of the level state: helpers in priority order, the board and its effects.
    void frame(float dt = kFrame) { LevelFixture::frame(dt); }
    void frameCount(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i)
            frame(dt);
    }
    void click(int x, int y) { field->onCellClicked(TK::Point(x, y), true); }
    Chip* chipAt(int x, int y) const {
        Cell* cell = field->getCell(x, y);
        return cell ? cell->chip : nullptr;
    }
    // Frames until the board is still and no task waits (at most the given number).
    void untilStill(int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            frame();
            if (!field->isSettling() && !field->getTaskManager()->hasTasks() && !field->hasFallingChips())
                return;
        }
        ADD_FAILURE() << "the board did not come to rest: " << boardtest::picture(*field);
    }

    std::unique_ptr<TK::SpriteManager<TK::Sprite>> spriteManager;
    HelperMode helperMode;
    GameField* field = nullptr;
    std::vector<std::unique_ptr<AE::ISceneNode>> limitScenes;
};

}  // namespace helpertest

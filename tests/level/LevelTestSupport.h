/*
 * Runs a level state over small throwaway content and steps it frame by frame from a test. SetUp
 * writes the board parameters, prototypes and marker scenes to a temporary folder and registers
 * each under its resource key, then makes the managers; makeLevel attaches a mode, loads the level
 * and waits for it. After that each frame polls the input and then updates the level, so makeLevel
 * has to come before any frame, click or cell lookup. Mouse input starts as SDL events and goes
 * through the platform translation into the input manager. The recording mode starts the level
 * when its state is activated and appends the callbacks to one list in the order they arrive.
 */
#pragma once
// A level state on small test content: board parameters and chip prototypes of the board tests,
// plain-node scenes for the backgrounds, the end effects and the move warning, and a mode that
// records what the level tells it. Scenes have no sprites, so no GL context is needed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../board/BoardTestSupport.h"
#include "platform/Events.h"
#include "ChipManager.h"
#include "EngineAllocators.h"
#include "FileSystem.h"
#include "GameField.h"
#include "InputManager.h"
#include "JobManager.h"
#include "Random.h"
#include "animationeditor/SceneNode.h"
#include "game_level/GameLevel.h"
#include "modes/Mode.h"
#include "support/LogCapture.h"
#include "support/TempContent.h"

extern "C" {
#include <SDL.h>
}

namespace leveltest {

// A scene whose root plays the marker "init" for the given number of frames (24 per second) over a
// child node "body"; further markers by name and length.
inline std::string markerScene(int initFrames, const std::vector<std::pair<std::string, int>>& more = {}) {
    // At 24 frames per second markerScene(12) plays "init" for half a second, which is about 30
    // updates of kFrame.
    std::string markers = "<init><name>init</name><playList><segment name=\"body\" from=\"0\" to=\"" +
                          std::to_string(initFrames) + "\"/></playList></init>";
    int i = 0;
    for (const auto& [name, frames] : more) {
        // The element is numbered instead of taking the marker's name, because an XML element name
        // cannot begin with a digit: the marker "0" becomes <m0><name>0</name>.
        const std::string tag = "m" + std::to_string(i++);
        markers += "<" + tag + "><name>" + name + "</name><playList><segment name=\"body\" from=\"0\" to=\"" +
                   std::to_string(frames) + "\"/></playList></" + tag + ">";
    }
    // The body has keys at frames 0 and 48, so the marker lengths used by this fixture, 12 frames
    // at the longest, end inside its animation.
    return "<Scene><Object name=\"body\"><Parameters X=\"0\" Y=\"0\"/><frames>"
           "<frame StartFrame=\"0\"><Attributes X=\"0\" Y=\"0\" scaleX=\"1\" scaleY=\"1\"/></frame>"
           "<frame StartFrame=\"48\"><Attributes X=\"10\" Y=\"0\"/></frame></frames></Object>"
           "<markers>" +
           markers + "</markers></Scene>";
}

// The second background: the board anchor at (100, 50) and anchors with depths.
inline std::string background2() {
    std::string anchors;
    // The depths differ and do not follow the order of the list: by rising Z it is menuButton,
    // moves, goals, score.
    const struct {
        const char* name;
        int x, y, z;
    } points[] = {{"menuButton", 900, 10, 0}, {"score", 10, 10, 30}, {"goals", 10, 100, 20}, {"moves", 10, 200, 10}};
    for (const auto& p : points) {
        for (const char* prefix : {"@h:", "@v:"}) {
            // Both layouts get the same anchors, with the "@v:" set moved 1000 to the right, so a
            // position tells which set was used: "score" is at x 10 for "@h:" and at x 1010 for
            // "@v:".
            const int shift = prefix[1] == 'v' ? 1000 : 0;
            anchors += std::string("<Object name=\"") + prefix + p.name + "\"><Parameters X=\"" +
                       std::to_string(p.x + shift) + "\" Y=\"" + std::to_string(p.y) + "\" Z=\"" +
                       std::to_string(p.z) + "\" Enable=\"1\"/></Object>";
        }
    }
    // The board anchor is a child of "#shaker", so a shake carries the board along. The "shake"
    // marker takes X from 0 to 5 and back to 0 over six frames, a quarter of a second, and ends in
    // the rest pose that "init" holds.
    return "<Scene><Object name=\"#shaker\"><Parameters X=\"0\" Y=\"0\" scaleX=\"1\" scaleY=\"1\" Enable=\"1\"/><frames>"
           "<frame StartFrame=\"0\"><Attributes X=\"0\" Y=\"0\" scaleX=\"1\" scaleY=\"1\"/></frame>"
           "<frame StartFrame=\"3\"><Attributes X=\"5\" Y=\"0\" scaleX=\"1\" scaleY=\"1\"/></frame>"
           "<frame StartFrame=\"6\"><Attributes X=\"0\" Y=\"0\" scaleX=\"1\" scaleY=\"1\"/></frame></frames>"
           "<Childs><Object name=\"#game_field\"><Parameters X=\"100\" Y=\"50\" scaleX=\"1\" scaleY=\"1\" Enable=\"1\"/><frames>"
           "<frame StartFrame=\"0\"><Attributes X=\"100\" Y=\"50\" scaleX=\"1\" scaleY=\"1\"/></frame></frames></Object></Childs></Object>" +
           anchors +
           "<markers><init><name>init</name><playList><segment name=\"#shaker\" from=\"0\" to=\"0\"/></playList></init>"
           "<shake><name>shake</name><playList><segment name=\"#shaker\" from=\"0\" to=\"6\"/></playList></shake>"
           "</markers></Scene>";
}

// Records what the level tells the mode, and starts the given level when the level state is
// entered (as the main mode does).
class RecordingMode : public Mode {
public:
    std::string getComponentName() const override { return "RecordingMode"; }
    // Saving writes nothing and loading reads nothing yet reports success. The two must stay in
    // step, or whatever follows the mode in a save would be read from the wrong place.
    void save(SaveWriter&) const override {}
    bool load(SaveReader&) override { return true; }
    // Set by beginLevel and not cleared in this class, so a mode object used for a second level
    // still reports the first one's start.
    bool isLevelBegun() const override { return begun; }

    // The background key is set before startLevel so that it is in place when the level starts.
    // Change levelKey or back2 before makeLevel, since activation reads them. The thread is noted
    // so a test can tell a callback on a job from one on its own thread.
    void onStateActivated(const std::string& name) override {
        calls.push_back("activated " + name);
        activatedOn = std::this_thread::get_id();
        // With no current level the call is still recorded, and started stays false.
        if (GameLevel* level = GameLevel::current()) {
            level->setBackground2(back2);
            started = level->startLevel(levelKey);
        }
    }
    void onStateDeactivated(const std::string& name) override { calls.push_back("deactivated " + name); }
    void createHelpers() override { calls.push_back("createHelpers"); }
    void beginLevel() override {
        calls.push_back("beginLevel");
        begun = true;
    }
    // The effect is written as its enumerator's number, so expected strings depend on the order of
    // GameLevelEffect.
    void onEffectPlayed(GameLevelEffect effect) override { calls.push_back("effect " + std::to_string(effect)); }
    void layoutInterface(bool portrait) override { calls.push_back(std::string("layout ") + (portrait ? "v" : "h")); }
    // Only the cell's text and the number of records are kept, so nothing here refers to the
    // records or the cell after the call.
    void onMoveMade(const std::vector<DestroyedChipInfo>& records, Cell* cell) override {
        calls.push_back("move " + boardtest::cellText(cell) + " records=" + std::to_string(records.size()));
    }
    void showIngameMenu() override { calls.push_back("menu"); }

    // Matches at the start of an entry only, so the prefix "activated" does not pick up
    // "deactivated ...". The order of the calls is kept, and an empty prefix returns them all.
    std::vector<std::string> only(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& c : calls)
            if (c.rfind(prefix, 0) == 0)
                out.push_back(c);
        return out;
    }

    std::vector<std::string> calls;
    // SetUp registers nothing under this key; the level data comes from the test, through
    // addResource.
    std::string levelKey = "test_level_lua";
    std::string back2 = "back2_xml";
    std::thread::id activatedOn;
    bool started = false;
    bool begun = false;
};

// Content, engine managers and an input manager whose mouse a test drives with SDL events.
class LevelFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    // The content is registered before the chip manager and the level exist, so it can be found
    // whenever they read it. The fixed seed makes random draws repeat from run to run.
    void SetUp() override {
        content = std::make_unique<testsupport::TempContent>("pelloran_level");
        logScope = std::make_unique<testsupport::LogScope>();
        allocators = std::make_unique<TK::EngineAllocators>();
        allocators->init();
        files = std::make_unique<TK::FileSystem>();
        TK::setFixedRandomSeed(7);
        addResource("gamefield_lua", boardtest::testParameters(6, 5));
        addResource("chip_prototypes_lua", boardtest::testPrototypes());
        addScene("back2_xml", background2());
        addScene("win_effect_scene_xml", markerScene(12));
        addScene("fail_effect_scene_xml", markerScene(12));
        addScene("no_more_moves_effect_xml", markerScene(12));
        addScene("no_possible_moves_effect_xml", markerScene(12));
        addScene("time_up_xml", markerScene(12));
        // "init" lasts a single frame; the markers "0" to "5" last six frames each, a quarter of a
        // second or about 15 updates.
        addScene("move_warning_xml", markerScene(1, {{"0", 6}, {"1", 6}, {"2", 6}, {"3", 6}, {"4", 6}, {"5", 6}}));
        chips = std::make_unique<ChipManager>();
        input = std::make_unique<TK::InputManager>();
        input->init();
    }
    // Takes things down in the reverse order of their making, the level first because it uses the
    // others. The selector cache and the behavior registry belong to no fixture member, so they
    // are cleared by hand to keep one test's chips out of the next.
    void TearDown() override {
        level.reset();
        jobs.reset();
        input.reset();
        chips.reset();
        clearChipSelectorCache();
        clearBehaviorRegistry();
        TK::clearFixedRandomSeed();
        files.reset();
        allocators.reset();
        logScope.reset();
        content.reset();
    }

    // The key and the file share the name: "gamefield_lua" is stored as "/gamefield_lua.lua".
    // Adding a name again replaces the text, which lets a test swap data between reads.
    void addResource(const std::string& name, const std::string& text) {
        const std::string path = "/" + name + ".lua";
        content->write(path, text);
        files->setFileLocation(name, path, "default");
    }
    void addScene(const std::string& name, const std::string& xml) {
        const std::string path = "/" + name + ".xml";
        content->write(path, xml);
        files->setFileLocation(name, path, "default");
    }

    // A level state with the mode; loaded on a job (waited for) or directly.
    void makeLevel(Mode* mode, bool onJob = true) {
        level = std::make_unique<GameLevel>();
        level->setMode(mode);
        // The job manager has to exist before load() is called for the loading to go to a job.
        if (onJob)
            jobs = std::make_unique<TK::JobManager>();
        level->load();
        // Pumps the job manager until it reports nothing left, yielding so that the workers can
        // get on.
        if (jobs)
            while (jobs->update() > 0)
                std::this_thread::yield();
        // A failed ASSERT leaves only this helper, not the calling test.
        ASSERT_TRUE(level->isInitialised());
    }

    // One frame: the input manager polls, then the level updates.
    void frame(float dt = kFrame) {
        // Polling first lets this update see the events sent since the last frame.
        input->update();
        level->update(dt);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            frame();
    }

    void mouseEvent(Uint32 type, int x, int y, Uint8 button) {
        // A motion to the point goes ahead of every button event, so the cursor is already there
        // when the button changes. For a plain motion that is the whole event.
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.x = x;
        motion.motion.y = y;
        input->handleEvent(TK::platform::translateEvent(motion));
        if (type == SDL_MOUSEMOTION)
            return;
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        input->handleEvent(TK::platform::translateEvent(e));
    }
    // A click (press in one frame, release in the next) at a screen point.
    void clickScreen(int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        // A click costs two frames, so the level's time moves on by 1/30 of a second.
        mouseEvent(SDL_MOUSEBUTTONDOWN, x, y, button);
        frame();
        mouseEvent(SDL_MOUSEBUTTONUP, x, y, button);
        frame();
    }
    // The screen point of a cell's centre.
    TK::Point cellPoint(int x, int y) const {
        // Adds half a cell to reach the centre, then truncates to whole pixels: with the origin at
        // (100, 50) and cells of 60, cell (2, 1) gives (250, 140). Coordinates are not checked
        // against the board, so -1 gives a point outside it.
        const GameField* field = level->getField();
        const float s = static_cast<float>(field->getCellSize());
        const TK::Vector2<float> origin = level->getRenderer()->getOrigin();
        return TK::Point(static_cast<int>(origin.x + (x + 0.5f) * s), static_cast<int>(origin.y + (y + 0.5f) * s));
    }
    void clickCell(int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        const TK::Point p = cellPoint(x, y);
        clickScreen(p.x, p.y, button);
    }
    // Frames until the board has begun its level (fade-in over too).
    void untilBegun(int limit = 600) {
        // The limit of 600 frames is ten seconds of level time; the checks after the loop turn
        // running out of frames into a failure instead of a hang.
        for (int i = 0; i < limit && (level->isFading() || !level->getField()->isLevelBegun()); ++i)
            frame();
        ASSERT_TRUE(level->getField()->isLevelBegun());
        ASSERT_FALSE(level->isFading());
    }

    // Declared in the order SetUp makes them, so plain destruction would follow the same order as
    // TearDown.
    std::unique_ptr<testsupport::TempContent> content;
    std::unique_ptr<testsupport::LogScope> logScope;
    std::unique_ptr<TK::EngineAllocators> allocators;
    std::unique_ptr<TK::FileSystem> files;
    std::unique_ptr<ChipManager> chips;
    std::unique_ptr<TK::InputManager> input;
    // Stays null when the level is loaded directly, and makeLevel then skips its wait.
    std::unique_ptr<TK::JobManager> jobs;
    std::unique_ptr<GameLevel> level;
};

}  // namespace leveltest

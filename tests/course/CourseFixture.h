#pragma once
// The main mode's course in the whole game application on the bundled content: the platform's
// modes, a recording level map and main menu registered under their state names, the main mode
// entered as the main menu enters it, frames of a fixed step, the level started from its start
// dialog, the game's own dialogs clicked with the mouse, and the mode's saved block.
#include "Cell.h"
#include "platform/Events.h"
#include "Chip.h"
#include "GameField.h"
#include "PlatformConfig.h"
#include "Random.h"
#include "TaskManager.h"
#include "app/GameApplicationFixture.h"
#include "dialogs/FailLevelWindow.h"
#include "dialogs/NomovesLevelWindow.h"
#include "dialogs/PlayLevelWindow.h"
#include "dialogs/WinLevelWindow.h"
#include "game_helpers/GoalsHelper.h"
#include "game_helpers/LimitHelper.h"
#include "game_level/GameLevel.h"
#include "modes/MainMode.h"
#include "modes/MainModeMapLink.h"
#include "sound_system/VideoPlayer.h"
#include "states/MovieState.h"
#include "support/BoardMoves.h"
#include "support/ScriptedInput.h"
#include "ui/UIWidget.h"

namespace coursetest {

using namespace gameapp;

// The level map as far as the main mode sees it: what it is told, and the level start dialog's
// play, which the map answers itself by playing its chosen level (the first of the course).
class RecordingMap : public IGameState, public MainModeMapLink, public DialogWindowListener {
public:
    void load() override {
        note("map shown");
        setInitialised(true);
    }
    void unload() override {}
    // The map is built again each time it is entered.
    void onActivate() override { load(); }
    void onDeactivate() override { setInitialised(false); }
    void update(float) override {}
    void render() override {}
    std::string getName() const override { return MainMode::kMapState; }

    void setMoveRequest(bool openNext, bool walk) override {
        note(std::string("move request") + (openNext ? " next" : "") + (walk ? " walk" : ""));
    }
    void addStarAward(int32_t stars) override { note("stars " + std::to_string(stars)); }
    void addSilverAward(int32_t silver) override { note("silver " + std::to_string(silver)); }
    void hidden(DialogWindow* window) override {
        if (mode && window == mode->getPlayLevelWindow() && isInitialised() && window->getResult() == 1) {
            note("map plays the level");
            mode->playLevel(0, 0, 0);
        }
    }
    MainMode* mode = nullptr;
};

struct RecordingMenu : IGameState {
    void load() override {
        note("main menu");
        setInitialised(true);
    }
    void unload() override {}
    void onActivate() override { note("main menu"); }
    void update(float) override {}
    void render() override {}
    std::string getName() const override { return MainMode::kMainMenuState; }
};

class CourseFixture : public GameApplicationTest {
public:
    static constexpr double kStep = 1.0 / 30.0;

    void SetUp() override {
        GameApplicationTest::SetUp();
        TK::setFixedRandomSeed(2);
    }
    void TearDown() override {
        GameApplicationTest::TearDown();
        delete PlatformConfig::instancePointer();
        TK::clearFixedRandomSeed();
    }

    // The application with the platform's modes, the recording map and menu, and the main mode
    // entered as the main menu enters it; the intro movie is let go at once and the movie's end
    // leads to the map.
    void startCourse() {
        start([] { new PlatformConfig(); });
        completeTutorials();
        mode = dynamic_cast<MainMode*>(GameProperties::getInstance()->getComponent("MainMode"));
        ASSERT_NE(mode, nullptr);
        map = new RecordingMap();
        map->mode = mode;
        app->getStateManager()->addState(map);
        // The recording menu stands in for the game's own.
        delete app->getStateManager()->findState(MainMode::kMainMenuState);
        app->getStateManager()->addState(new RecordingMenu());
        mode->initialize();
        ASSERT_EQ(currentState(), MainMode::kMovieState) << "the first start shows the intro";
        EXPECT_EQ(MovieState::registered()->getSceneName(), "dialog_1_xml");
        EXPECT_EQ(TK::VideoPlayer::getInstance()->getMovieCount(), 1) << "the intro video is queued";
        TK::VideoPlayer::getInstance()->clearQueue();
        EXPECT_FALSE(mode->isStartedBefore());
        MovieState* movie = MovieState::registered();
        for (int i = 0; i < 600 && !movie->isInitialised(); ++i)
            step();
        ASSERT_TRUE(movie->isInitialised());
        mode->onMovieFinished();
        EXPECT_TRUE(mode->isStartedBefore());
        ASSERT_EQ(currentState(), MainMode::kMapState);
        journal.clear();
    }
    // The map opens the level start dialog for the first level; its play button starts the level.
    void playFromStartDialog() {
        PlayLevelWindow* start = mode->getPlayLevelWindow();
        ASSERT_NE(start, nullptr);
        start->loadLevelInfo(mode->findLevel(0), false);
        ASSERT_TRUE(until(start, DialogWindow::SHOWN));
        click(start, "btnPlay");
        ASSERT_TRUE(untilBegun());
    }

    std::string currentState() const {
        IGameState* state = app->getStateManager()->getCurrentState();
        return state ? state->getName() : "(none)";
    }
    // A frame of `seconds`, drawn only while a loading job runs (a job may wait for the frame's
    // texture uploads); the rules, not the looks, are under test, and a software device draws
    // slowly.
    void step(double seconds = kStep) {
        TK::JobManager* jobs = TK::JobManager::instancePointer();
        if (jobs && jobs->getJobCount() > 0) {
            frame(seconds);
            return;
        }
        gClock += int64_t(seconds * double(TK::TimerManager::getPerformanceFrequency()));
        app->update();
    }
    void steps(int count) {
        for (int i = 0; i < count; ++i)
            step();
    }
    bool until(DialogWindow* window, int state, int limit = 600) {
        for (int i = 0; i < limit && window->getState() != state; ++i)
            step();
        return window->getState() == state;
    }
    // Frames (drawn while the level loads) until the level has begun and its moves are shown.
    bool untilBegun() {
        const bool began = untilLevelBegins([this] { return begun(); }, [this] { step(); });
        level = GameLevel::current();
        return began;
    }
    bool begun() {
        GameLevel* l = GameLevel::current();
        return l && l->getMode() == mode && mode->isLevelBegun() && mode->getLimitHelper() &&
               mode->getLimitHelper()->getState() == 2 && !l->isInputLocked() && !l->isFading() &&
               currentState() == GameLevel::kStateName;
    }
    bool ready() {
        GameField* f = level->getField();
        return !f->isSettling() && !f->getTaskManager()->hasTasks() && !f->hasFallingChips() && !level->isInputLocked();
    }
    // Spends every move left on the smallest group of the board.
    void spendMovesOnSmallGroups() { testsupport::spendMovesOnSmallestGroups(*this); }
    // A press and release of the left button over the middle of the window's button.
    void click(DialogWindow* window, const std::string& button) {
        TK::UIWidget* widget = window->getWidget() ? window->getWidget()->findChild(button) : nullptr;
        ASSERT_NE(widget, nullptr) << button;
        clickWidget(widget);
    }
    // The middle of the widget's client rectangle, or of its size, or (a button sized by its
    // face) of its first child's.
    void clickWidget(TK::UIWidget* widget) {
        ASSERT_NE(widget, nullptr);
        TK::Vector2<float> at = widget->getAbsolutePosition();
        TK::Rect area = widget->getCustomContentRect();
        if (area.right <= area.left) {
            TK::UIWidget* sized = widget;
            if (widget->getSize().x <= 0.0f && !widget->getChildren().empty())
                sized = widget->getChildren().front();
            at = sized->getAbsolutePosition();
            area = TK::Rect(0, 0, sized->getSize().x, sized->getSize().y);
        }
        const int x = int(at.x + (area.left + area.right) / 2);
        const int y = int(at.y + (area.top + area.bottom) / 2);
        mouse(SDL_MOUSEMOTION, x, y);
        mouse(SDL_MOUSEBUTTONDOWN, x, y);
        step();
        mouse(SDL_MOUSEBUTTONUP, x, y);
    }
    // A press and release at a point of the design, through the window's pixels (the design is
    // drawn at the window's width over 1280: full screen, 1.5 x at 1920 x 1080).
    void clickDesignPoint(const TK::Vector2<float>& at) {
        const float scale = float(windowWidth) / 1280.0f;
        const int x = int(at.x * scale), y = int(at.y * scale);
        mouse(SDL_MOUSEMOTION, x, y);
        mouse(SDL_MOUSEBUTTONDOWN, x, y);
        step();
        mouse(SDL_MOUSEBUTTONUP, x, y);
    }
    // A click in the middle of the window's button, through the window's pixels.
    void clickButton(DialogWindow* window, const std::string& name) {
        TK::UIWidget* button = window->getWidget() ? window->getWidget()->findChild(name) : nullptr;
        ASSERT_NE(button, nullptr) << name;
        const TK::Rect area = button->getCustomContentRect();
        clickDesignPoint(button->getAbsolutePosition() +
                         TK::Vector2<float>((area.left + area.right) / 2, (area.top + area.bottom) / 2));
    }
    // A key pressed for one frame and let go at the next.
    void key(SDL_Scancode scancode) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.scancode = scancode;
        TK::InputManager::getInstance()->handleEvent(TK::platform::translateEvent(event));
        step();
        event.type = SDL_KEYUP;
        TK::InputManager::getInstance()->handleEvent(TK::platform::translateEvent(event));
        step();
    }
    void mouse(uint32_t type, int x, int y, uint8_t button = SDL_BUTTON_LEFT) {
        const SDL_Event event = type == SDL_MOUSEMOTION ? testsupport::mouseMotionEvent(x, y)
                                                        : testsupport::mouseButtonEvent(type, x, y, button);
        TK::InputManager::getInstance()->handleEvent(TK::platform::translateEvent(event));
        step();
    }
    std::vector<uint8_t> modeBytes() const {
        std::vector<uint8_t> bytes;
        SaveWriter out(bytes);
        mode->save(out);
        return bytes;
    }
    // The first level's finished flag and best score in the mode's saved block.
    static std::pair<int, int32_t> firstLevelRecord(const std::vector<uint8_t>& block) {
        // version, hearts, heart time, started before, pending moves, position, episodes, parts, lock
        const size_t at = 4 + 4 + 8 + 1 + 4 + 12 + 4 + 4 + 1;
        if (block.size() < at + 5)
            return {-1, -1};
        return {block[at], int32_t(block[at + 1] | block[at + 2] << 8 | block[at + 3] << 16 | block[at + 4] << 24)};
    }

    MainMode* mode = nullptr;
    RecordingMap* map = nullptr;  // the state manager's
    GameLevel* level = nullptr;
};

}  // namespace coursetest

#pragma once
// The whole game application on the bundled content for the main menu and the level map: frames
// of a fixed step, a replaceable calendar clock, clicks on widgets and on map nodes, and the way
// from the logos to the menu and from the menu to the map.
#include <functional>

#include "Random.h"
#include "platform/Events.h"
#include "RenderSystem.h"
#include "ScreenFit.h"
#include "app/GameApplicationFixture.h"
#include "dialogs/CalendarClock.h"
#include "dialogs/EverydayBonusWindow.h"
#include "dialogs/OptionsWindow.h"
#include "facebook/FacebookMessageWnd.h"
#include "dialogs/PlayLevelWindow.h"
#include "dialogs/ResetQuestionWindow.h"
#include "map/MainModeMapState.h"
#include "modes/MainMode.h"
#include "sound_system/VideoPlayer.h"
#include "sound_system/VideoSurface.h"
#include "states/MainMenu.h"
#include "states/MovieState.h"
#include "LogSystem.h"
#include "animationeditor/SceneNode.h"
#include "ui/LexBindedFunctionManager.h"
#include "support/FramePixels.h"
#include "support/LogCapture.h"
#include "support/ScriptedInput.h"
#include "ui/UIWidget.h"
#include "PlatformConfig.h"
#include "game_level/GameLevel.h"
#include "GameField.h"
#include "TaskManager.h"
#include "game_helpers/LimitHelper.h"

namespace maptest {

using namespace gameapp;

// A rectangle of a scene (scene units).
struct SceneArea {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;

    float width() const { return right - left; }
    float height() const { return bottom - top; }
    TK::Vector2<float> middle() const { return {(left + right) / 2.0f, (top + bottom) / 2.0f}; }
    bool holds(const TK::Vector2<float>& p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
    bool meets(const SceneArea& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
    SceneArea movedBy(const TK::Vector2<float>& by) const {
        return {left + by.x, top + by.y, right + by.x, bottom + by.y};
    }
    // The distance between the two rectangles' edges; 0 when they touch or overlap.
    float gapTo(const SceneArea& o) const {
        const float dx = std::max({0.0f, o.left - right, left - o.right});
        const float dy = std::max({0.0f, o.top - bottom, top - o.bottom});
        return std::sqrt(dx * dx + dy * dy);
    }
    float overlapWith(const SceneArea& o) const {
        const float w = std::min(right, o.right) - std::max(left, o.left);
        const float h = std::min(bottom, o.bottom) - std::max(top, o.top);
        return w > 0.0f && h > 0.0f ? w * h : 0.0f;
    }
    std::string text() const {
        return "[" + std::to_string(int(left)) + ", " + std::to_string(int(top)) + " .. " + std::to_string(int(right)) +
               ", " + std::to_string(int(bottom)) + "]";
    }
};

// The rectangle a sprite covers in its scene's coordinates (turned and scaled as it is drawn).
inline SceneArea spriteArea(AE::ISceneNode* sprite) {
    const TK::Matrix3& m = sprite->getWorldMatrix();
    const TK::Vector2<float> origin = m.getTranslation();
    const TK::Vector2<float> a = m.getRow0() * sprite->getSize().x;
    const TK::Vector2<float> b = m.getRow1() * sprite->getSize().y;
    SceneArea area{origin.x, origin.y, origin.x, origin.y};
    for (const TK::Vector2<float>& corner : {origin + a, origin + b, origin + a + b}) {
        area.left = std::min(area.left, corner.x);
        area.top = std::min(area.top, corner.y);
        area.right = std::max(area.right, corner.x);
        area.bottom = std::max(area.bottom, corner.y);
    }
    return area;
}

// A rectangle of the frame in pixels (design units).
using testsupport::DrawnRect;

// "<width>x<height>" of a display size a test runs on, as its instance's name.
inline std::string displayName(const ::testing::TestParamInfo<TK::Point>& info) {
    return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
}

// Noon of a day (days since 1970, UTC).
inline int64_t noonOf(int64_t day) { return day * 86400 + 12 * 3600; }
inline std::atomic<int64_t> gCalendar{noonOf(20000)};
inline int64_t calendar() { return gCalendar.load(); }
// The profile's clock while a test has set it (MapApplication::ageProfileBy).
inline std::atomic<int64_t> gProfileNow{0};
inline int64_t profileNow() { return gProfileNow.load(); }

// A play clock that stands still: a movie plays until it is skipped or ended by hand.
struct StoppedClock : TK::VideoClock {
    void restart() override {}
    float seconds() const override { return 0.0f; }
};

class MapApplication : public GameApplicationTest {
public:
    static constexpr double kStep = 1.0 / 30.0;

    void SetUp() override {
        GameApplicationTest::SetUp();
        TK::setFixedRandomSeed(2);
        gCalendar = noonOf(20000);
        dialogclock::setClock(&calendar);
    }
    void TearDown() override {
        GameApplicationTest::TearDown();
        delete PlatformConfig::instancePointer();
        dialogclock::setClock(nullptr);
        PlayerProfile::setClock(nullptr);
        MainMenu::setExitHandler(nullptr);
        TK::clearFixedRandomSeed();
    }

    // The profile's clock set `days` days after the profile was made (the map offers an account
    // two days old the ask-friends window), until the test's end.
    void ageProfileBy(int64_t days) {
        gProfileNow = int64_t(GameProperties::getInstance()->getProfile()->getCreatedAt()) + days * 86400;
        PlayerProfile::setClock(&profileNow);
    }
    // The application with the platform's configuration; its log's lines are kept in `logged`.
    void startGame() {
        start([] { new PlatformConfig(); });
        completeTutorials();
        logged = new testsupport::LogCapture();
        TK::LogSystem::getInstance()->addOutput(logged);
    }
    // The game released as the program's end releases it, and its window closed; startGame()
    // starts it anew.
    void closeGame() {
        app->release();
        SDL_DestroyWindow(window);
        delete app;
        app = nullptr;
        window = nullptr;
        delete PlatformConfig::instancePointer();
        logged = nullptr;  // went with the game's log
    }
    // An error logged, but for the sound manager's refusal of an effect while five louder ones
    // sound, which its admission rule logs as one: a level played here runs its frames faster
    // than the sounds play out.
    bool loggedError() {
        if (!logged)
            return false;
        for (const std::string& line : logged->lines())
            if (line.rfind("ERROR:", 0) == 0 && line.find("Sound can not be queued") == std::string::npos)
                return true;
        return false;
    }
    // Fails with every line logged when one was an error.
    void expectNoLoggedError() {
        if (loggedError())
            for (const std::string& line : logged->lines())
                ADD_FAILURE() << line;
    }
    GameStateManager* states() const { return app->getStateManager(); }
    std::string currentState() const {
        IGameState* state = states()->getCurrentState();
        return state ? state->getName() : "(none)";
    }
    // A frame, drawn only while a loading job runs (a job may wait for the frame's texture
    // uploads) or when asked for.
    void step(bool draw = false) {
        TK::JobManager* jobs = TK::JobManager::instancePointer();
        if (draw || (jobs && jobs->getJobCount() > 0)) {
            frame(kStep);
            return;
        }
        gClock += int64_t(kStep * double(TK::TimerManager::getPerformanceFrequency()));
        app->update();
    }
    void steps(int count) {
        for (int i = 0; i < count; ++i)
            step();
    }
    // Frames until the named state is current and built.
    bool untilState(const std::string& name, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            IGameState* state = states()->getCurrentState();
            if (state && state->getName() == name && state->isInitialised() &&
                !(TK::JobManager::instancePointer() && TK::JobManager::getInstance()->getJobCount() > 0))
                return true;
            step();
        }
        return false;
    }
    bool until(DialogWindow* window, int state, int limit = 600) {
        for (int i = 0; i < limit && window->getState() != state; ++i)
            step();
        return window->getState() == state;
    }
    MainMenu* menu() const { return dynamic_cast<MainMenu*>(states()->findState(MainMenu::kName)); }
    MainModeMapState* map() const { return dynamic_cast<MainModeMapState*>(states()->findState(MainModeMapState::kName)); }
    MainMode* mode() const { return dynamic_cast<MainMode*>(GameProperties::getInstance()->getComponent("MainMode")); }

    void mouse(uint32_t type, int x, int y) {
        const SDL_Event event =
            type == SDL_MOUSEMOTION ? testsupport::mouseMotionEvent(x, y) : testsupport::mouseButtonEvent(type, x, y);
        TK::InputManager::getInstance()->handleEvent(TK::platform::translateEvent(event));
        step();
    }
    // A key down in one frame and up in the next: a tester key acts on its release.
    void tap(SDL_Scancode key) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.scancode = key;
        TK::InputManager::getInstance()->handleEvent(TK::platform::translateEvent(event));
        step();
        event.type = SDL_KEYUP;
        TK::InputManager::getInstance()->handleEvent(TK::platform::translateEvent(event));
        step();
    }
    // A press and release of the left button at a point, a frame each.
    void clickAt(int x, int y) {
        mouse(SDL_MOUSEMOTION, x, y);
        mouse(SDL_MOUSEBUTTONDOWN, x, y);
        mouse(SDL_MOUSEBUTTONUP, x, y);
    }
    // The pointer moves to the point and the left button goes down and up there, all before the
    // next frame (a touch screen's tap, a quick click at the end of a fast move); the press reads in
    // that frame, the release in the next.
    void tapAt(int x, int y) {
        tapFrameAt(x, y);
        step();
    }
    // The tap's first frame alone.
    void tapFrameAt(int x, int y) {
        for (const SDL_Event& event : {testsupport::mouseMotionEvent(x, y),
                                       testsupport::mouseButtonEvent(SDL_MOUSEBUTTONDOWN, x, y),
                                       testsupport::mouseButtonEvent(SDL_MOUSEBUTTONUP, x, y)})
            TK::InputManager::getInstance()->handleEvent(TK::platform::translateEvent(event));
        step();
    }
    // The left button pressed at one design point, the pointer moved to another in ten steps and
    // let go there, a frame each: a drag with no fling.
    void dragFromTo(const TK::Vector2<float>& from, const TK::Vector2<float>& to) {
        const TK::Point start = toWindow(from);
        mouse(SDL_MOUSEMOTION, start.x, start.y);
        mouse(SDL_MOUSEBUTTONDOWN, start.x, start.y);
        for (int i = 1; i <= 10; ++i) {
            const TK::Point at = toWindow(from + (to - from) * (float(i) / 10.0f));
            mouse(SDL_MOUSEMOTION, at.x, at.y);
        }
        const TK::Point end = toWindow(to);
        mouse(SDL_MOUSEBUTTONUP, end.x, end.y);
    }
    void clickWidget(TK::UIWidget* root, const std::string& name) {
        TK::UIWidget* widget = root ? root->findChild(name) : nullptr;
        ASSERT_NE(widget, nullptr) << name;
        const TK::Point p = toWindow(widgetMiddle(widget));
        clickAt(p.x, p.y);
    }
    // The middle of a widget's area, in design units.
    static TK::Vector2<float> widgetMiddle(TK::UIWidget* widget) {
        const TK::Vector2<float> at = widget->getAbsolutePosition();
        const TK::Rect& area = widget->getCustomContentRect();
        return {at.x + (area.left + area.right) / 2, at.y + (area.top + area.bottom) / 2};
    }
    // The window as a display of that size shows the game (full screen on it, or a window of that
    // client size): the device is reset for it as the window layer does when the size changes.
    void resizeWindow(int width, int height) {
        SDL_SetWindowSize(window, width, height);
        app->getWindowInfo()->clientWidth = width;
        app->getWindowInfo()->clientHeight = height;
        TK::RenderSystem::getInstance()->reset();
    }
    // The window pixel that the input path takes back to this design point (the screen fit's
    // offset and scale; rounded up, as the way back truncates).
    static TK::Point toWindow(const TK::Vector2<float>& design) {
        TK::Vector2<float> fitted, offset;
        float scale = 0.0f;
        TK::computeScreenFit(fitted, offset, scale);
        const TK::Vector2<float> size = TK::getDesignSize();
        return TK::Point(int(offset.x) + int(std::ceil(design.x * fitted.x / size.x)),
                         int(offset.y) + int(std::ceil(design.y * fitted.y / size.y)));
    }
    // Where a map node shows on the window (the camera's scale is 1).
    TK::Vector2<float> onScreen(AE::ISceneNode* node) const {
        return node->getWorldPosition() - map()->getCamera()->getPosition();
    }
    // The button of a level of the map's part; the closed look of a button (its grey face shows);
    // where the player's marker stands at a level; a click on a map node.
    AE::ISceneNode* buttonAt(size_t part, size_t level) const { return map()->getParts()[part].buttons[level]; }
    static bool closed(AE::ISceneNode* button) { return button->findNode("closed")->getDerivedColor().getAlpha() > 128; }
    TK::Vector2<float> userOf(size_t part, size_t level) const {
        return buttonAt(part, level)->findNode("#user")->getWorldPosition();
    }
    // The camera brought over the map node.
    void centreOn(AE::ISceneNode* node) {
        map()->getCamera()->setPosition(map()->centredOn(node->getWorldPosition()));
        step();
    }
    void clickNode(AE::ISceneNode* node) {
        const TK::Point at = toWindow(onScreen(node));
        clickAt(at.x, at.y);
    }
    // The logos let go and the main menu built and shown; atLogos runs once the logos show.
    void toMainMenu(const std::function<void()>& atLogos = {}) {
        startGame();
        ASSERT_EQ(currentState(), LogoGameState::kName);
        if (atLogos)
            atLogos();
        for (int i = 0; i < 3000 && currentState() == LogoGameState::kName; ++i) {
            mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
            mouse(SDL_MOUSEBUTTONUP, 10, 10);
        }
        ASSERT_TRUE(untilMenuShown());
    }
    // Frames until the main menu is built and its pieces have faded in: its buttons act then.
    bool untilMenuShown() {
        if (!untilState(MainMenu::kName))
            return false;
        for (int i = 0; i < 600 && !menu()->isShown(); ++i)
            step();
        return menu()->isShown();
    }
    // Play on the built menu of a fresh profile; frames until the intro movie plays with its skip
    // label laid out, its clock stopped.
    void playToIntroMovie() {
        TK::VideoPlayer* player = TK::VideoPlayer::getInstance();
        player->setFrameSleep(0);
        ASSERT_NO_FATAL_FAILURE(clickWidget(menu()->getMenuWidget(), "btnPlay"));
        for (int i = 0; i < 20 && !(player->getCurrentMovie() && player->getCurrentMovie()->surface); ++i)
            step();
        TK::MovieEntry* intro = player->getCurrentMovie();
        ASSERT_TRUE(intro && intro->surface) << "the intro movie plays after Play";
        intro->surface->setClock(new StoppedClock());
        step();
        ASSERT_TRUE(player->isPlaying());
        ASSERT_EQ(currentState(), MainMode::kMovieState);
    }
    // The window point in the middle of the playing movie's skip label.
    static TK::Point skipLabel() {
        const TK::MovieEntry* movie = TK::VideoPlayer::getInstance()->getCurrentMovie();
        return toWindow(movie->labelPosition + TK::Vector2<float>(movie->labelWidth, movie->labelHeight) * 0.5f);
    }
    // From the menu, once shown: its play button enters the main mode; the intro (first start) is
    // let go, after atIntro has run on its built scene.
    void menuToMap(const std::function<void()>& atIntro = {}) {
        ASSERT_TRUE(untilMenuShown());
        ASSERT_NO_FATAL_FAILURE(clickWidget(menu()->getMenuWidget(), "btnPlay"));
        for (int i = 0; i < 20 && currentState() == MainMenu::kName; ++i)
            step();
        if (currentState() == MainMode::kMovieState) {
            TK::VideoPlayer::getInstance()->clearQueue();
            MovieState* movie = MovieState::registered();
            for (int i = 0; i < 600 && !movie->isInitialised(); ++i)
                step();
            if (atIntro)
                atIntro();
            mode()->onMovieFinished();
        }
        ASSERT_TRUE(untilState(MainModeMapState::kName));
        step();  // the map's first frame
    }
    // The options' message window that reports a new social session, shown and closed with its
    // button.
    void closeConnectedMessage() {
        FacebookMessageWnd* message = OptionsWindow::getInstance()->getSocialMessageWindow();
        ASSERT_NE(message, nullptr);
        ASSERT_TRUE(until(message, DialogWindow::SHOWN));
        ASSERT_NO_FATAL_FAILURE(clickWidget(message->getWidget(), "btnClose"));
        ASSERT_TRUE(until(message, DialogWindow::HIDDEN));
    }
    // The daily reward shown at the day's first map is taken with its button.
    void takeDailyReward() {
        EverydayBonusWindow* reward = map()->getDailyRewardWindow();
        ASSERT_TRUE(until(reward, DialogWindow::SHOWN));
        ASSERT_NO_FATAL_FAILURE(clickWidget(reward->getWidget(), "btnOk"));
        ASSERT_TRUE(until(reward, DialogWindow::HIDDEN));
    }
    // The game from its start to the built map with the day's reward taken.
    void toMap() {
        ASSERT_NO_FATAL_FAILURE(toMainMenu());
        ASSERT_NO_FATAL_FAILURE(menuToMap());
        ASSERT_NO_FATAL_FAILURE(takeDailyReward());
    }
    // toMap on a window of that size (a display the game fills).
    void toMapOn(const TK::Point& size) {
        windowWidth = size.x;
        windowHeight = size.y;
        toMap();
    }
    // From the main menu: options, "Reset progress", the question's accept held three calendar
    // seconds, and close.
    void resetFromOptions() {
        OptionsWindow* options = OptionsWindow::instancePointer();
        ASSERT_NE(options, nullptr);
        ASSERT_NO_FATAL_FAILURE(clickWidget(menu()->getMenuWidget(), "btnOptions"));
        ASSERT_TRUE(until(options, DialogWindow::SHOWN));
        ASSERT_NO_FATAL_FAILURE(clickWidget(options->getWidget(), "btnReset"));
        ResetQuestionWindow* question = options->getResetQuestion();
        ASSERT_TRUE(until(question, DialogWindow::SHOWN));
        const TK::Vector2<float> accept =
            question->getScene()->findNode("btnAccept")->getWorldPosition() + TK::Vector2<float>(90.0f, 25.0f);
        const TK::Point at = toWindow(accept);
        mouse(SDL_MOUSEMOTION, at.x, at.y);
        mouse(SDL_MOUSEBUTTONDOWN, at.x, at.y);
        ASSERT_TRUE(question->isHolding());
        for (int second = 0; second < 4 && question->getState() == DialogWindow::SHOWN; ++second) {
            gCalendar += 1;
            steps(30);
        }
        mouse(SDL_MOUSEBUTTONUP, at.x, at.y);
        ASSERT_TRUE(until(question, DialogWindow::HIDDEN));
        EXPECT_EQ(question->getResult(), 0) << "the hold confirmed the reset";
        ASSERT_NO_FATAL_FAILURE(clickWidget(options->getWidget(), "btnClose"));
        ASSERT_TRUE(until(options, DialogWindow::HIDDEN));
    }

    testsupport::Image drawnFrame() {
        frame(kStep);
        TK::RenderSystem* device = TK::RenderSystem::getInstance();
        const TK::GL::Framebuffer& target = device->getFrameTarget();
        return testsupport::readFramebuffer(target.getName(), target.getWidth(), target.getHeight(), false);
    }

    // Frames (drawn while the level loads) until the level has begun and its moves are shown.
    bool untilLevelBegun() {
        for (int i = 0; i < 2000; ++i) {
            GameLevel* l = GameLevel::current();
            if (l && l->getMode() == mode() && mode()->isLevelBegun() && mode()->getLimitHelper() &&
                mode()->getLimitHelper()->getState() == 2 && !l->isInputLocked() && !l->isFading() &&
                currentState() == GameLevel::kStateName)
                return true;
            if (l && l->isInitialised())
                step();
            else
                frame(kStep);
        }
        return false;
    }
    // The first level's button, its start window's Play, and frames until the level has begun.
    void enterFirstLevel() {
        ASSERT_NO_FATAL_FAILURE(clickNode(buttonAt(0, 0)));
        ASSERT_TRUE(until(mode()->getPlayLevelWindow(), DialogWindow::SHOWN));
        ASSERT_NO_FATAL_FAILURE(clickWidget(mode()->getPlayLevelWindow()->getWidget(), "btnPlay"));
        ASSERT_TRUE(untilLevelBegun());
    }
    // The levels before `level` (0-based, counted over the map's parts) won, their parts and the
    // level's opened, the map shown again with the player at it, and its button clicked: frames
    // until its start window has grown in.
    PlayLevelWindow* openStartWindow(size_t level) {
        size_t before = 0, partAt = 0, levelAt = 0;
        bool found = false;
        const auto& parts = map()->getParts();
        for (size_t p = 0; p < parts.size() && !found; ++p) {
            MapPart* part = parts[p].part;
            if (!part)
                continue;
            part->locked = false;
            for (size_t i = 0; i < part->levels.size() && !found; ++i, ++before) {
                found = before == level;
                partAt = p;
                levelAt = i;
                part->levels[i]->finished = !found;
                part->levels[i]->bestScore = found ? 0 : part->levels[i]->stars[0];
            }
        }
        EXPECT_TRUE(found) << "the map has level " << level + 1;
        if (!found)
            return nullptr;
        mode()->updateCurrentLevel();
        map()->showEpisode(0);
        EXPECT_TRUE(untilState(MainModeMapState::kName));
        AE::ISceneNode* button = buttonAt(partAt, levelAt);
        centreOn(button);
        PlayLevelWindow* start = mode()->getPlayLevelWindow();
        clickNode(button);
        EXPECT_TRUE(until(start, DialogWindow::SHOWN));
        steps(10);  // the stars and the widgets have come in
        step(true);  // the pictures it asked for are uploaded at the end of a drawn frame
        return start;
    }

    // The level is played by the mode's own automatic moves until it is won.
    bool playToWin() {
        for (int i = 0; i < 20000 && mode()->getOutcome() == MainMode::Outcome::kNone; ++i) {
            if (!mode()->getMoveLimitHelper()->isExhausted())
                mode()->autoMove();
            step();
        }
        return mode()->getOutcome() == MainMode::Outcome::kWon;
    }

    testsupport::LogCapture* logged = nullptr;  // owned by the log system
};

// A level as testsupport::spendMovesOnSmallestGroups plays it, one frame of the test a step.
struct SpendingPlayer {
    GameLevel* level;
    MainMode* mode;
    MapApplication* test;
    bool ready() const {
        GameField* f = level->getField();
        return !f->isSettling() && !f->getTaskManager()->hasTasks() && !f->hasFallingChips() &&
               !level->isInputLocked();
    }
    void step() { test->step(); }
};

}  // namespace maptest

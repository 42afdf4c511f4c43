// Every bundled dialog window full screen on a 1920 x 1080 display, in the whole game application:
// each part a window draws, and each of its buttons, lies inside one of the window's panels and
// on the screen, and nothing stray shows beside it. The windows of a level are opened as a player
// opens them (the booster's buy window from a click on the booster's button, the limit's from its
// buy button, the friends' lists with the social session open); the others through their own
// opening calls in the running application. Where a fault shows only in the picture, the frame is
// read back: each centred label in the middle of its own box, what each button, card and panel
// holds in the middle of what holds it, and each window's content in the middle of its panel, at
// both full screen sizes (support/WindowContents.h, support/PanelContent.h).
#include "course/WindowCheckFixture.h"

#include <gtest/gtest-spi.h>

#include <filesystem>
#include <set>
#include <fstream>
#include <sstream>

#include "RenderSystem.h"
#include "ScenePointer.h"
#include "VertexBuffer.h"
#include "VertexFormat.h"
#include "animationeditor/SpriteSceneNode.h"
#include "animationeditor/TextSceneNode.h"
#include "dialogs/AuthorsWindow.h"
#include "dialogs/BlockerMessageWindow.h"
#include "dialogs/BuyBonusWindow.h"
#include "dialogs/BuyHeartWindow.h"
#include "dialogs/BuyMovesTimeWindow.h"
#include "dialogs/BuyValutaWindow.h"
#include "dialogs/ConfirmWindow.h"
#include "dialogs/EverydayBonusWindow.h"
#include "dialogs/HelpWindow.h"
#include "dialogs/HolidayPurchaseWindow.h"
#include "dialogs/InfoPassiveBonusWindow.h"
#include "dialogs/IngameMenuWindow.h"
#include "dialogs/MapMenuWindow.h"
#include "dialogs/ResetQuestionWindow.h"
#include "dialogs/SaveFailedWindow.h"
#include "dialogs/SideBySide.h"
#include "facebook/FacebookMessageWnd.h"
#include "facebook/FacebookRequestWnd.h"
#include "facebook/FriendPassedWnd.h"
#include "facebook/HelpRandomFriendsWnd.h"
#include "game_helpers/Bonus.h"
#include "game_helpers/BonusGoldHelper.h"
#include "game_helpers/ProgressHelper.h"
#include "modes/MapEpisode.h"
#include "ui/UISceneList.h"
#include "ui/UISceneListItem.h"
#include "support/CentredLabels.h"
#include "support/TempContent.h"
#include "support/FramePixels.h"
#include "support/PanelContent.h"
#include "support/WindowContents.h"
#include "tutorial/TutorialWindow.h"

using namespace coursetest;
using testsupport::Held;

namespace {

constexpr float kDesignWidth = 1280.0f, kDesignHeight = 720.0f;
// The room the player sees between a pointer's tip and what it points at, in design units (7.5
// pixels of a 1920 x 1080 screen).
constexpr float kSeenPointerGap = 5.0f;

struct Box {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool inside(const Box& o) const {
        const float e = 0.5f;
        return left >= o.left - e && top >= o.top - e && right <= o.right + e && bottom <= o.bottom + e;
    }
    bool coversScreen() const { return left <= 0 && top <= 0 && right >= kDesignWidth && bottom >= kDesignHeight; }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.left << ", " << b.top << ") - (" << b.right << ", " << b.bottom << ")";
}

// The boxes of the draws handed to the device that show something: a vertex with alpha above 0.
struct VisibleDraws {
    std::vector<Box> boxes;
    static void observe(const TK::RenderData* data, void* context) {
        const TK::VertexBuffer* vb = data->getVertexBuffer();
        if (!vb || vb->getCount() == 0)
            return;
        const bool coloured = (vb->getFormatMask() & TK::VertexFormat::DIFFUSE) != 0;
        bool shows = !coloured;
        Box box{1e9f, 1e9f, -1e9f, -1e9f};
        for (uint32_t i = 0; i < vb->getCount(); ++i) {
            const float* p = vb->position(i);
            box.left = std::min(box.left, p[0]);
            box.top = std::min(box.top, p[1]);
            box.right = std::max(box.right, p[0]);
            box.bottom = std::max(box.bottom, p[1]);
            if (coloured && (*vb->color(i) >> 24) != 0)
                shows = true;
        }
        if (shows)
            static_cast<VisibleDraws*>(context)->boxes.push_back(box);
    }
};

void gatherPanels(AE::ISceneNode* node, float scaleX, float scaleY, std::vector<Box>& out) {
    scaleX *= node->getScaleX();
    scaleY *= node->getScaleY();
    const std::string& name = node->getName();
    const bool named = name == "panel" || (name.size() > 5 && name.ends_with("Panel"));
    if (auto* sprite = dynamic_cast<AE::SpriteSceneNode*>(node); sprite && named && node->isEnabled() &&
                                                                 node->getDerivedColor().getAlpha() > 0) {
        const TK::Vector2<float> at = node->getWorldPosition();
        const TK::Vector2<float> size = sprite->getSize();
        out.push_back(Box{at.x, at.y, at.x + size.x * scaleX, at.y + size.y * scaleY});
    }
    for (AE::ISceneNode* child : node->getChildren())
        gatherPanels(child, scaleX, scaleY, out);
}

// The panels a window shows: its sprite nodes named "panel" or "...Panel" that are drawn.
std::vector<Box> panelsOf(DialogWindow* window) {
    std::vector<Box> panels;
    if (window->getScene())
        gatherPanels(window->getScene(), 1.0f, 1.0f, panels);
    return panels;
}

// The visible draws of the window's own tree in one frame's drawing.
std::vector<Box> drawsOf(DialogWindow* window) {
    VisibleDraws draws;
    TK::RenderSystem::setDrawObserver(&VisibleDraws::observe, &draws);
    window->getWidget()->draw(false);
    TK::RenderSystem::setDrawObserver(nullptr, nullptr);
    window->getWidget()->resetDrawn();
    return draws.boxes;
}

// The visible buttons (and check boxes) of the window's tree with their boxes.
void gatherButtons(TK::UIWidget* widget, std::vector<std::pair<std::string, Box>>& out) {
    if (!widget->isVisible())
        return;
    const TK::Rect area = widget->getCustomContentRect();
    if (area.right > area.left && area.bottom > area.top && widget->getName() != "gui") {
        const TK::Vector2<float> at = widget->getAbsolutePosition();
        const Box box{at.x + area.left, at.y + area.top, at.x + area.right, at.y + area.bottom};
        if (!box.coversScreen())
            out.emplace_back(widget->getName(), box);
    }
    for (TK::UIWidget* child : widget->getChildren())
        gatherButtons(child, out);
}

bool insideAny(const Box& box, const std::vector<Box>& panels) {
    return std::any_of(panels.begin(), panels.end(), [&](const Box& p) { return box.inside(p); });
}

const Box kScreen{0, 0, kDesignWidth, kDesignHeight};

// The longest run of digits each text that shows a player's number can show, by its node's name:
// a level's number, a score (five digits), a score goal (four), the silver a win brings, the
// minutes and seconds to the next heart, the moves a limit announces; the goal's count of a score
// over its goal whole. Empty: the content's own numbers (prices, amounts, days), checked as shown.
const std::map<std::string, std::string> kLongestTexts = {
    {"#levelNum", "99"},        {"#score", "99999"},        {"#score_target_text", "9999"},
    {"#user_score", "99999"},   {"#leader_score", "99999"}, {"#money", "9999"},
    {"#timeText", "59"},        {"#limit_text", "99"},      {"#textNode", "99"},
    {"#score_text", "99999/9999"}, {"#heart_price", ""},    {"day", ""},
    {"#amount", ""},            {"#amount_s", ""},          {"#amount_g", ""},
    {"#price", ""},             {"#today_1", ""},           {"#today_2:silver", ""},
    {"#today_2:gold", ""},
};

// The box a sprite node covers: its world place and its size by every scale down to it.
Box spriteBox(AE::ISceneNode* node) {
    float scaleX = 1.0f, scaleY = 1.0f;
    for (AE::ISceneNode* n = node; n; n = n->getParent()) {
        scaleX *= n->getScaleX();
        scaleY *= n->getScaleY();
    }
    const TK::Vector2<float> at = node->getWorldPosition();
    const TK::Vector2<float> size = dynamic_cast<AE::SpriteSceneNode*>(node)->getSize();
    return Box{at.x, at.y, at.x + size.x * scaleX, at.y + size.y * scaleY};
}

// The pixels of the design-sized frame inside the box that `is` takes.
template <class Is>
int pixelsIn(const testsupport::Image& image, const Box& box, Is is) {
    int count = 0;
    for (int y = std::max(0, int(box.top)); y < std::min(image.height, int(box.bottom)); ++y)
        for (int x = std::max(0, int(box.left)); x < std::min(image.width, int(box.right)); ++x)
            count += is(image.at(x, y)) ? 1 : 0;
    return count;
}

// The drop of the passive bonus "Colour drain": a strong magenta no other picture of the windows has.
bool drainMagenta(const uint8_t* p) { return p[0] > 200 && p[1] < 110 && p[2] > 170; }

// The window, asked to show at once.
DialogWindow* showing(DialogWindow* window) {
    window->show(false);
    return window;
}

// A mode without hearts, so that the heart shop stays open.
struct NoHearts : HeartKeeper {
    uint32_t getHearts() override { return 0; }
    void addHeart() override {}
    int64_t secondsToNextHeart() override { return 600; }
    void setPendingMoves(int32_t) override {}
};

class WindowLayout : public WindowCheckFixture {
public:
    void SetUp() override {
        windowWidth = 1920;
        windowHeight = 1080;
        WindowCheckFixture::SetUp();
    }

    // Frames until the window has shown (its show marker ended).
    bool untilShown(DialogWindow* window) {
        for (int i = 0; i < 600 && window->getState() != DialogWindow::SHOWN; ++i)
            frame(kStep);
        return window->getState() == DialogWindow::SHOWN;
    }
    // The window shown: every part it draws (but the screen-wide dimmer) and every button inside
    // one of its panels, each panel on the screen.
    void expectInsideItsPanels(DialogWindow* window, const std::string& name) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(untilShown(window));
        const std::vector<Box> panels = panelsOf(window);
        ASSERT_FALSE(panels.empty()) << "a window without a panel";
        for (const Box& panel : panels)
            EXPECT_TRUE(panel.inside(kScreen)) << "a panel off the screen: " << panel;
        const std::vector<Box> draws = drawsOf(window);
        EXPECT_GT(draws.size(), panels.size()) << "the window draws its parts";
        for (const Box& draw : draws) {
            if (draw.coversScreen())
                continue;
            EXPECT_TRUE(insideAny(draw, panels)) << "a part outside the panels: " << draw;
        }
        std::vector<std::pair<std::string, Box>> buttons;
        gatherButtons(window->getWidget(), buttons);
        for (const auto& [button, box] : buttons)
            EXPECT_TRUE(insideAny(box, panels)) << "the button " << button << " outside the panels: " << box;
    }
    // A window opened over another (which stays shown) covers every part of it but its dimmer.
    void expectCovers(DialogWindow* over, DialogWindow* under, const std::string& name) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(untilShown(over));
        ASSERT_EQ(under->getState(), DialogWindow::SHOWN) << "the window beneath stays";
        const std::vector<Box> panels = panelsOf(over);
        for (const Box& draw : drawsOf(under)) {
            if (draw.coversScreen())
                continue;
            EXPECT_TRUE(insideAny(draw, panels)) << "the window beneath shows beside the one over it: " << draw;
        }
    }
    // Lets a window go and runs the time its hiding takes, undrawn (step): a window's show, its
    // fades and its hiding run on the updates, and the checks draw the frames they read.
    void letGo(DialogWindow* window) {
        window->hide();
        for (int i = 0; i < 200 && window->getState() != DialogWindow::HIDDEN; ++i)
            step();
        window->markForDeletion();
        frame(kStep);
    }
    // The course's level of that script.
    LevelInfo* levelByFile(const std::string& file) const {
        for (const auto& episode : mode->getEpisodes())
            for (const auto& part : episode->parts)
                for (const auto& info : part->levels)
                    if (info->file == file)
                        return info.get();
        return nullptr;
    }
    // The first level begun and ready, every passive bonus unlocked for the start windows opened
    // over it.
    void playWithEveryPassiveBonus() {
        ASSERT_NO_FATAL_FAILURE(startCourse());
        ASSERT_NO_FATAL_FAILURE(playFirstLevel());
        PlayerProfile* profile = GameProperties::getInstance()->getProfile();
        for (uint32_t kind = 0; kind < PlayerProfile::kPassiveBonusCount; ++kind)
            profile->unlockPassiveBonus(kind);
    }
    // Two frames drawn (textures first drawn in the first are uploaded at its end), the second
    // read back.
    testsupport::Image drawnFrame() {
        frame(kStep);
        frame(kStep);
        return lastFrame();
    }
    // The frame the device drew last, as drawn into the design-sized target, read back.
    static testsupport::Image lastFrame() {
        TK::RenderSystem* device = TK::RenderSystem::getInstance();
        device->flush();
        const TK::GL::Framebuffer& target = device->getFrameTarget();
        return testsupport::readFramebuffer(target.getName(), target.getWidth(), target.getHeight(), false);
    }

    // The start window of the first level (reopened for a replay or not), shown, and the passive
    // bonus window of its first slot opened over it by a click and shown.
    void openFirstPassiveBonus(bool replay, PlayLevelWindow*& start, InfoPassiveBonusWindow*& info) {
        start = new PlayLevelWindow();
        start->loadLevelInfo(mode->findLevel(0), replay);
        ASSERT_NO_FATAL_FAILURE(settleShown(start, "the start window"));
        clickButton(start, "btnBonusBuy1");
        info = start->getInfoWindow();
        ASSERT_NE(info, nullptr);
        ASSERT_NO_FATAL_FAILURE(settleShown(info, "the passive bonus window"));
    }
    // Lets a window go as the game's windows are let go: the options and the shop stay.
    void hideAndFree(DialogWindow* window) {
        window->hide();
        for (int i = 0; i < 200 && window->getState() != DialogWindow::HIDDEN; ++i)
            step();
        if (window != OptionsWindow::getInstance() && window != BuyValutaWindowSingleton::getInstance())
            window->markForDeletion();
        frame(kStep);
    }

    // The game's windows beside those of a level, each with its own opening call.
    struct WindowCase {
        const char* name;
        std::function<DialogWindow*()> open;
    };
    std::vector<WindowCase> otherWindows() {
        return {
            {"the options", [] {
                 OptionsWindow* w = OptionsWindow::getInstance();
                 w->open(false, false);
                 return w;
             }},
            {"the reset question", [] { return showing(new ResetQuestionWindow()); }},
            {"the authors", [] {
                 auto* w = new AuthorsWindow();
                 w->open();
                 return w;
             }},
            {"the help", [] {
                 auto* w = new HelpWindow();
                 w->open();
                 return w;
             }},
            {"the map menu", [] {
                 auto* w = new MapMenuWindow();
                 w->open();
                 return w;
             }},
            {"the question before leaving the game", [] { return showing(new ConfirmWindow("exit_question_window_ui", "ExitQuestionWindow")); }},
            {"the blocker message", [] { return showing(new BlockerMessageWindow()); }},
            {"the message that the progress could not be saved", [] { return showing(new SaveFailedWindow()); }},
            {"the buy lives window", [this] { return showing(new BuyHeartWindow(&noHearts)); }},
            {"the daily reward of day 1", [] { return dailyReward(1); }},
            {"the daily reward of day 2", [] { return dailyReward(2); }},
            {"the daily reward of day 3", [] { return dailyReward(3); }},
            {"the daily reward of day 4", [] { return dailyReward(4); }},
            {"the daily reward of day 5", [] { return dailyReward(5); }},
            {"the daily reward of day 6", [] { return dailyReward(6); }},
            {"the daily reward of day 7", [] { return dailyReward(7); }},
            {"the holiday purchase", [] {
                 auto offer = std::make_unique<TimedOffer>();
                 offer->name = "holiday";
                 const std::time_t now = std::time(nullptr), begin = now - 3600, end = now + 86400;
                 offer->beginDate = *std::localtime(&begin);
                 offer->endDate = *std::localtime(&end);
                 auto contents = std::make_unique<HolidayOfferContents>();
                 contents->items = {{1, 100}, {2, 200}, {3, 300}};
                 contents->price = "4.99";
                 contents->priceCurrency = "EUR";
                 offer->contents = std::move(contents);
                 Store::getInstance()->addOffer(std::move(offer));
                 auto* w = new HolidayPurchaseWindow();
                 w->show(false);
                 return w;
             }},
            {"the star shop", [] {
                 BuyValutaWindowSingleton* w = BuyValutaWindowSingleton::getInstance();
                 w->fillOffers(BuyValutaWindow::kStarsPage, false);
                 return static_cast<DialogWindow*>(w);
             }},
            {"the social message", [] { return socialMessage(FacebookMessageWnd::kConnected); }},
            {"the social message that the connection failed", [] { return socialMessage(FacebookMessageWnd::kFailed); }},
            {"the social message asking to log out", [] { return socialMessage(FacebookMessageWnd::kLogoutQuestion); }},
            {"the social message that the session ended", [] { return socialMessage(FacebookMessageWnd::kDisconnected); }},
            {"a friend passed", [this] {
                 auto* w = new FriendPassedWnd();
                 std::vector<FacebookUser*>& friends = FacebookIntegration::getInstance()->getFriends();
                 EXPECT_FALSE(friends.empty()) << "the offline session has friends";
                 w->show(mode->findLevel(0), 500, {friends.empty() ? 0 : friends.front()->id, 400});
                 return w;
             }},
            {"the friends' requests", [] { return showing(new FacebookRequestWnd()); }},
            {"the friends' gifts", [] {
                 // The gifts the offline session holds, as the mail brings them.
                 std::vector<FacebookRequest> gifts;
                 struct Catcher : FacebookMessageListener {
                     std::vector<FacebookRequest>* out;
                     explicit Catcher(std::vector<FacebookRequest>* o) : FacebookMessageListener(true), out(o) {}
                     void onMessage(const FacebookMessage* m) override {
                         if (m->kind == FacebookMessage::kRequestsLoaded)
                             *out = *m->requests;
                     }
                 } catcher(&gifts);
                 FacebookIntegration::getInstance()->loadRequests();
                 EXPECT_GE(gifts.size(), 2u) << "the offline session holds gifts";
                 auto* w = new FacebookRequestWnd();
                 w->fillRequests(gifts);
                 return showing(w);
             }},
            {"the friends to ask for help", [] {
                 auto* w = new HelpRandomFriendsWnd();
                 w->fillFriends();
                 w->show(false);
                 return w;
             }},
        };
    }

    // The level's own dialogs, on windows of their own so that the mode does not react to them:
    // the start window of a timed level reopened for a replay (its silver panel shows), the win
    // and fail windows and the windows that offer more moves or more time.
    std::vector<WindowCase> levelWindows() {
        return {
            {"the start window of a timed level, reopened", [this] {
                 LevelInfo* timed = levelByFile("course_05");
                 EXPECT_NE(timed, nullptr);
                 auto* w = new PlayLevelWindow();
                 w->loadLevelInfo(timed ? timed : mode->findLevel(0), true);
                 return static_cast<DialogWindow*>(w);
             }},
            {"the win window", [this] {
                 auto* w = new WinLevelWindow();
                 w->showResult(mode->findLevel(0), 1234, 50);
                 return static_cast<DialogWindow*>(w);
             }},
            {"the fail window", [this] {
                 auto* w = new FailLevelWindow();
                 w->open(321, mode->findLevel(0));
                 return static_cast<DialogWindow*>(w);
             }},
            {"out of moves", [] { return outOfLimit(false); }},
            {"out of time", [] { return outOfLimit(true); }},
        };
    }
    static DialogWindow* socialMessage(FacebookMessageWnd::Mode mode) {
        auto* w = new FacebookMessageWnd();
        w->setMode(mode);
        w->show(false);
        return w;
    }
    static DialogWindow* dailyReward(int32_t day) {
        auto* w = new EverydayBonusWindow();
        w->fill(day);
        w->show(false);
        return w;
    }
    static DialogWindow* outOfLimit(bool time) {
        auto* w = new NomovesLevelWindow();
        LevelInfo first;
        first.title = "1";
        w->setLevelTitle(first);
        w->setGoals(1, 3, 2, 4, 0);
        w->setLimitKind(time);
        w->showProgress(1, 2);
        return w;
    }

    // The game on a full screen display of the other size (1920 x 1080 and 1366 x 768), the
    // windows as they stand: the device takes a window of that size as a player's resized one.
    void showOnTheOtherScreen() {
        const int width = windowWidth == 1920 ? 1366 : 1920, height = windowWidth == 1920 ? 768 : 1080;
        SDL_Window* old = window;
        window = testsupport::createHiddenWindow("game application test", width, height);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        app->getWindowInfo()->window = TK::platform::toNativeWindow(window);
        app->getWindowInfo()->clientWidth = windowWidth = width;
        app->getWindowInfo()->clientHeight = windowHeight = height;
        TK::RenderSystem::getInstance()->reset();
        SDL_DestroyWindow(old);
        frame(0.0);
    }

    // Opens every window in turn and hands each, shown, to the check.
    void forEveryWindow(const std::function<void(DialogWindow*, const std::string&)>& check);
    // Shows the message box of every lesson, as its lesson shows it (its arrow's direction, its
    // close button), over the level, and hands each, shown, to the check.
    void forEveryLessonWindow(const std::function<void(TutorialWindow*, const std::string&)>& check);
    // The window's content in the middle of its panel on the screen it is shown on, then on the
    // other full screen size where its frame differs.
    void expectContentOnBothScreens(TK::UIWidget* root, AE::ISceneNode* scene, const std::string& name);
    // The first level begun and ready, with the social session open and the comet unlocked.
    void playFirstLevelInTheSession();
    // Every window's content (EveryWindowsContentStandsInTheMiddleOfWhatHoldsIt) in the game as
    // it is started.
    void expectEveryWindowsContentInTheMiddle();

    NoHearts noHearts;  // outlives the heart shop, which the manager frees after the test's end
};

// The windows of the level screen, met during a level with the social session open.
TEST_F(WindowLayout, TheLevelsWindowsKeepTheirPartsInsideTheirPanels) {
    ASSERT_NO_FATAL_FAILURE(startCourse());
    FacebookIntegration::getInstance()->openSession();
    PlayerProfile* profile = GameProperties::getInstance()->getProfile();
    profile->unlockBooster(Bonus::kComet);
    for (uint32_t kind = 0; kind < PlayerProfile::kPassiveBonusCount; ++kind)
        profile->unlockPassiveBonus(kind);
    // A passive bonus of the start window, from a click on its slot: the window's pointer points at
    // the slot's picture.
    PlayLevelWindow* start = mode->getPlayLevelWindow();
    start->loadLevelInfo(mode->findLevel(0), false);
    ASSERT_TRUE(untilShown(start));
    expectInsideItsPanels(start, "the start window from the map");
    clickButton(start, "btnBonusBuy1");
    InfoPassiveBonusWindow* info = start->getInfoWindow();
    ASSERT_NE(info, nullptr);
    expectInsideItsPanels(info, "a passive bonus of the start window");
    {
        // The picture stays in sight beside the window, and the window's pointer stops the small
        // room of every pointer below it, level with its middle.
        AE::ISceneNode* slot = start->getScene()->findNode("#bonus0");
        ASSERT_NE(slot, nullptr);
        TK::Rect picture;
        ASSERT_TRUE(shownInWorld(slot->findNode("regular"), picture));
        for (const Box& p : panelsOf(info))
            EXPECT_TRUE(p.right <= picture.left || p.left >= picture.right || p.bottom <= picture.top ||
                        p.top >= picture.bottom)
                << "the window " << p << " covers the picture";
        AE::ISceneNode* pointer = info->getScene()->findNode("pointerArrow");
        ASSERT_NE(pointer, nullptr);
        TK::Vector2<float> tip, direction;
        ASSERT_TRUE(arrowTip(pointer, tip, direction));
        EXPECT_NEAR(tip.x, (picture.left + picture.right) / 2.0f, 1.0f);
        EXPECT_NEAR(tip.y, picture.bottom + kSeenPointerGap, 1.0f) << "the pointer stops short of the picture";
        EXPECT_LT(direction.y, -0.99f) << "the pointer points up at it";
    }
    clickButton(info, "btnClose");
    ASSERT_TRUE(until(info, DialogWindow::HIDDEN));
    clickButton(start, "btnPlay");
    ASSERT_TRUE(untilBegun());
    for (int i = 0; i < 600 && !ready(); ++i)
        step();

    // The booster's buy window, from a click on the comet's button (none held).
    BonusGoldHelper* panel = mode->getBoosterPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_GE(panel->findSlot(Bonus::kComet), 0);
    ASSERT_EQ(profile->getBoosterCount(Bonus::kComet), 0);
    clickDesignPoint(panel->getButtonCenter(Bonus::kComet));
    BuyBonusWindow* booster = mode->getBoosterBuyWindow();
    ASSERT_EQ(booster->getState() == DialogWindow::SHOWING || booster->getState() == DialogWindow::SHOWN, true)
        << "the click on the comet offers it";
    expectInsideItsPanels(booster, "the comet's buy window");
    clickButton(booster, "btnClose");
    ASSERT_TRUE(until(booster, DialogWindow::HIDDEN));

    // The limit's buy window, from its buy button.
    mode->getLimitHelper()->onBuyClicked();
    BuyMovesTimeWindow* moves = mode->getLimitBuyWindow();
    expectInsideItsPanels(moves, "the extra moves' buy window");
    clickButton(moves, "btnClose");
    ASSERT_TRUE(until(moves, DialogWindow::HIDDEN));

    // The in-game menu, then the question before leaving, which covers the whole menu.
    IngameMenuWindow* menu = mode->getIngameMenu();
    menu->open();
    expectInsideItsPanels(menu, "the in-game menu");
    clickButton(menu, "btnMap");
    ConfirmWindow* question = menu->getConfirmWindow();
    expectInsideItsPanels(question, "the question before leaving the level");
    expectCovers(question, menu, "the question over the in-game menu");
    clickButton(question, "btnReject");
    ASSERT_TRUE(until(question, DialogWindow::HIDDEN));
    clickButton(menu, "btnHelp");
    HelpWindow* help = menu->getHelpWindow();  // the menu's own
    expectInsideItsPanels(help, "the help from the in-game menu");
    expectCovers(help, menu, "the help over the in-game menu");
    help->hide();
    ASSERT_TRUE(until(help, DialogWindow::HIDDEN));

    for (const WindowCase& c : levelWindows()) {
        DialogWindow* window = c.open();
        expectInsideItsPanels(window, c.name);
        letGo(window);
    }
}

// The start window of a timed level: the clock is clear of the close button, the silver balance of
// a replay lies on the panel; with the social session open the friends' titles sit on the panels
// of their lists.
TEST_F(WindowLayout, TheStartWindowsClockAndBalanceAndFriendsTitlesLieOnItsPanels) {
    ASSERT_NO_FATAL_FAILURE(startCourse());
    FacebookIntegration::getInstance()->openSession();
    PlayLevelWindow* start = mode->getPlayLevelWindow();
    LevelInfo* timed = levelByFile("course_05");
    ASSERT_NE(timed, nullptr);
    start->loadLevelInfo(timed, true);
    ASSERT_TRUE(untilShown(start));
    steps(30);  // the silver panel's fade

    AE::ISceneNode* scene = start->getScene();
    const TK::UIWidget* close = start->getWidget()->findChild("btnClose");
    ASSERT_NE(close, nullptr);
    const Box closeBox{close->getAbsolutePosition().x, close->getAbsolutePosition().y,
                       close->getAbsolutePosition().x + close->getCustomContentRect().right,
                       close->getAbsolutePosition().y + close->getCustomContentRect().bottom};
    AE::ISceneNode* clock = scene->findNode("#time_limit_icon");
    ASSERT_NE(clock, nullptr);
    EXPECT_TRUE(clock->isEnabled()) << "a timed level shows the clock";
    const TK::Vector2<float> c = clock->getWorldPosition();
    const Box clockBox{c.x, c.y, c.x + clock->getSize().x, c.y + clock->getSize().y};
    EXPECT_TRUE(clockBox.right <= closeBox.left || clockBox.left >= closeBox.right ||
                clockBox.bottom <= closeBox.top || clockBox.top >= closeBox.bottom)
        << "the clock " << clockBox << " under the close button " << closeBox;

    const std::vector<Box> panels = panelsOf(start);
    for (const char* node : {"valuta", "#silver", "#left_list_title", "#bottom_list_title"}) {
        AE::ISceneNode* part = scene->findNode(node);
        ASSERT_NE(part, nullptr) << node;
        EXPECT_TRUE(part->isEnabled()) << node;
        const TK::Vector2<float> at = part->getWorldPosition();
        EXPECT_TRUE(insideAny(Box{at.x, at.y, at.x + 1, at.y + 1}, panels)) << node << " off the panels at " << at.x
                                                                               << ", " << at.y;
    }
    // Each title above its list, on the list's panel.
    for (const auto& [title, list] : {std::pair{"#left_list_title", "leftListFriends"},
                                      std::pair{"#bottom_list_title", "bottomListFriends"}}) {
        SCOPED_TRACE(title);
        TK::UIWidget* widget = start->getWidget()->findChild(list);
        ASSERT_NE(widget, nullptr) << "the window has the list";
        AE::ISceneNode* heading = scene->findNode(title);
        std::vector<Box> own;
        gatherPanels(heading, 1.0f, 1.0f, own);
        ASSERT_EQ(own.size(), 1u) << "the title carries its list's panel";
        const TK::Vector2<float> at = widget->getAbsolutePosition();
        const TK::Vector2<float> size = widget->getSize();
        EXPECT_GT(size.x, 90.0f);
        EXPECT_GT(size.y, 70.0f);
        const Box listBox{at.x, at.y, at.x + size.x, at.y + size.y};
        EXPECT_TRUE(insideAny(listBox, own)) << "the list " << listBox << " lies on the title's panel " << own[0];
        EXPECT_TRUE(widget->hitTest(TK::Vector2<float>((listBox.left + listBox.right) / 2, (listBox.top + listBox.bottom) / 2)))
            << "the list takes the pointer over its middle";
        EXPECT_LT(heading->getWorldPosition().y, at.y) << "the title is above its list";
    }
}

// The yellow pointer of the buy window's group is gone: the description of the extra-moves window
// holds only the panel and white text.
TEST_F(WindowLayout, TheExtraMovesDescriptionShowsNoYellowDot) {
    ASSERT_NO_FATAL_FAILURE(startCourse());
    ASSERT_NO_FATAL_FAILURE(playFirstLevel());
    mode->getLimitHelper()->onBuyClicked();
    BuyMovesTimeWindow* moves = mode->getLimitBuyWindow();
    ASSERT_TRUE(untilShown(moves));
    AE::ISceneNode* description = moves->getScene()->findNode("#desc");
    ASSERT_NE(description, nullptr);
    const TK::Vector2<float> at = description->getWorldPosition();
    const TK::Vector2<float> size = description->getSize();
    ASSERT_GT(size.x, 100.0f);
    ASSERT_GT(size.y, 40.0f);
    // Yellow in any of several frames running: a dot that shows in some frames only is one too.
    auto isYellow = [](const uint8_t* p) { return p[0] > 150 && p[1] > 110 && p[2] < 110 && p[0] - p[2] > 90; };
    frame(kStep);  // textures first drawn here are uploaded at its end
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        frame(kStep);
        const testsupport::Image image = lastFrame();
        int yellow = 0;
        for (int y = int(at.y); y < int(at.y + size.y); ++y)
            for (int x = int(at.x); x < int(at.x + size.x); ++x)
                yellow += isYellow(image.at(x, y)) ? 1 : 0;
        if (yellow > 0)
            testsupport::writePng(image, testsupport::currentTestName());
        EXPECT_EQ(yellow, 0) << "yellow pixels on the description";
    }
}

// The booster's buy window, opened as a player opens it, shows the red round close button the other
// windows show, over its panel: a red face with a light cross filling the button's area.
TEST_F(WindowLayout, TheBoostersBuyWindowShowsItsRedCloseButtonOverThePanel) {
    ASSERT_NO_FATAL_FAILURE(startCourse());
    GameProperties::getInstance()->getProfile()->unlockBooster(Bonus::kComet);
    ASSERT_NO_FATAL_FAILURE(playFirstLevel());
    BonusGoldHelper* panel = mode->getBoosterPanel();
    ASSERT_NE(panel, nullptr);
    clickDesignPoint(panel->getButtonCenter(Bonus::kComet));
    BuyBonusWindow* booster = mode->getBoosterBuyWindow();
    ASSERT_TRUE(untilShown(booster));
    const TK::UIWidget* close = booster->getWidget()->findChild("btnClose");
    ASSERT_NE(close, nullptr);
    const TK::Vector2<float> at = close->getAbsolutePosition();
    const TK::Rect area = close->getCustomContentRect();
    const Box box{at.x + area.left, at.y + area.top, at.x + area.right, at.y + area.bottom};
    const testsupport::Image image = drawnFrame();
    const int red = pixelsIn(image, box, [](const uint8_t* p) { return p[0] > 150 && p[1] < 90 && p[2] < 90; });
    const int light = pixelsIn(image, box, [](const uint8_t* p) { return p[0] > 220 && p[1] > 200 && p[2] > 200; });
    const int all = int((box.right - box.left) * (box.bottom - box.top));
    EXPECT_GT(red, all / 5) << "the red face of the button " << box;
    EXPECT_GT(light, 20) << "the cross on the face";
    if (HasFailure())
        testsupport::writePng(image, testsupport::currentTestName());
}

// The passive bonus "Colour drain" shows a picture of its own, a drop of colour draining (not the
// empty rating star), in the start window's slot and in its info window (a start window opened
// over a level, as a replay opens it).
TEST_F(WindowLayout, TheColourDrainShowsItsDropInTheStartWindowAndItsInfoWindow) {
    ASSERT_NO_FATAL_FAILURE(playWithEveryPassiveBonus());
    auto* start = new PlayLevelWindow();
    start->loadLevelInfo(mode->findLevel(0), true);
    ASSERT_TRUE(untilShown(start));
    AE::ISceneNode* slot = start->findPassiveBonusNode(0);
    ASSERT_NE(slot, nullptr) << "the colour drain has a slot";
    AE::ISceneNode* regular = slot->findNode("regular");
    ASSERT_NE(regular, nullptr);
    const Box slotBox = spriteBox(regular);
    const testsupport::Image image = drawnFrame();
    EXPECT_GT(pixelsIn(image, slotBox, drainMagenta), 40) << "the drop in the slot " << slotBox;
    if (HasFailure())
        testsupport::writePng(image, testsupport::currentTestName() + ".start");

    const std::string& name = slot->getName();  // "#bonus<i>", its button "btnBonusBuy<i + 1>"
    clickButton(start, "btnBonusBuy" + std::to_string(std::stoi(name.substr(6)) + 1));
    InfoPassiveBonusWindow* info = start->getInfoWindow();
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(untilShown(info));
    AE::ISceneNode* icon = info->getScene()->findNode("#icon");
    ASSERT_NE(icon, nullptr);
    const Box iconBox = spriteBox(icon);
    const testsupport::Image shown = drawnFrame();
    EXPECT_GT(pixelsIn(shown, iconBox, drainMagenta), 150) << "the drop in the info window " << iconBox;
    if (HasFailure())
        testsupport::writePng(shown, testsupport::currentTestName() + ".info");
    clickButton(info, "btnClose");
    ASSERT_TRUE(until(info, DialogWindow::HIDDEN));
    letGo(start);
}

// Every other window of the bundled content, opened in the running application.
TEST_F(WindowLayout, TheGamesOtherWindowsKeepTheirPartsInsideTheirPanels) {
    ASSERT_NO_FATAL_FAILURE(startCourse());
    FacebookIntegration::getInstance()->openSession();
    // The windows that open over the options and over the level map's menu, which stay beneath.
    OptionsWindow* options = OptionsWindow::getInstance();
    options->open(false, false);
    ASSERT_TRUE(untilShown(options));
    clickButton(options, "btnReset");
    expectCovers(options->getResetQuestion(), options, "the reset question over the options");
    clickButton(options->getResetQuestion(), "btnReject");
    ASSERT_TRUE(until(options->getResetQuestion(), DialogWindow::HIDDEN));
    clickButton(options, "btnAuthors");
    expectCovers(options->getAuthorsWindow(), options, "the authors over the options");
    clickButton(options->getAuthorsWindow(), "btnClose");
    ASSERT_TRUE(until(options->getAuthorsWindow(), DialogWindow::HIDDEN));
    options->hide();
    ASSERT_TRUE(until(options, DialogWindow::HIDDEN));
    auto* mapMenu = new MapMenuWindow();
    mapMenu->open();
    ASSERT_TRUE(untilShown(mapMenu));
    for (const char* button : {"btnHelp", "btnAuthors"}) {
        clickButton(mapMenu, button);
        DialogWindow* over = button == std::string("btnHelp") ? static_cast<DialogWindow*>(mapMenu->getHelpWindow())
                                                               : mapMenu->getAuthorsWindow();
        expectCovers(over, mapMenu, std::string("over the map menu: ") + button);
        over->hide();
        ASSERT_TRUE(until(over, DialogWindow::HIDDEN));
    }
    letGo(mapMenu);

    for (const WindowCase& c : otherWindows()) {
        DialogWindow* window = c.open();
        ASSERT_NE(window, nullptr) << c.name;
        expectInsideItsPanels(window, c.name);
        hideAndFree(window);
    }
}

// Every window of the game, met over a level (the recording map draws nothing) with the social
// session open: the level's own as a player meets them, the others through their own opening
// calls. Each is handed shown, its fades over, to `check` with its name, then let go.
void WindowLayout::forEveryWindow(const std::function<void(DialogWindow*, const std::string&)>& check) {
    PlayerProfile* profile = GameProperties::getInstance()->getProfile();
    for (uint32_t kind = 0; kind < PlayerProfile::kPassiveBonusCount; ++kind)
        profile->unlockPassiveBonus(kind);
    const auto shown = [&](DialogWindow* window, const std::string& name) {
        ASSERT_NO_FATAL_FAILURE(settleShown(window, name));
        check(window, name);
    };
    clickDesignPoint(mode->getBoosterPanel()->getButtonCenter(Bonus::kComet));
    BuyBonusWindow* booster = mode->getBoosterBuyWindow();
    shown(booster, "the comet's buy window");
    clickButton(booster, "btnClose");
    ASSERT_TRUE(until(booster, DialogWindow::HIDDEN));
    // The other boosters' titles, descriptions and prices in the same window.
    for (int32_t bonus = 0; bonus < 5; ++bonus) {
        booster->setBonus(bonus, "panel", false);
        booster->setOrigin(mode->getBoosterPanel()->getButtonCenter(Bonus::kComet));
        shown(booster, "the buy window of booster " + std::to_string(bonus));
        clickButton(booster, "btnClose");
        ASSERT_TRUE(until(booster, DialogWindow::HIDDEN));
    }
    BuyMovesTimeWindow* limit = mode->getLimitBuyWindow();
    for (const int32_t kind : {BuyMovesTimeWindow::kMoves, BuyMovesTimeWindow::kTime}) {
        limit->open(kind);
        shown(limit, kind == BuyMovesTimeWindow::kMoves ? "extra moves" : "extra time");
        clickButton(limit, "btnClose");
        ASSERT_TRUE(until(limit, DialogWindow::HIDDEN));
    }
    IngameMenuWindow* menu = mode->getIngameMenu();
    menu->open();
    shown(menu, "the in-game menu");
    clickButton(menu, "btnMap");
    shown(menu->getConfirmWindow(), "the question before leaving the level");
    clickButton(menu->getConfirmWindow(), "btnReject");
    ASSERT_TRUE(until(menu->getConfirmWindow(), DialogWindow::HIDDEN));
    clickButton(menu, "btnHelp");
    shown(menu->getHelpWindow(), "the help from the in-game menu");
    menu->getHelpWindow()->hide();
    ASSERT_TRUE(until(menu->getHelpWindow(), DialogWindow::HIDDEN));
    menu->hide();
    ASSERT_TRUE(until(menu, DialogWindow::HIDDEN));

    // The start window of every level of the course and of the first level reopened for a
    // replay; each passive bonus of the first level's slots, and the bonus of a timed level's
    // second slot (more time, where the others' brings more moves).
    LevelInfo* first = mode->findLevel(0);
    LevelInfo* timed = levelByFile("course_05");
    ASSERT_NE(timed, nullptr);
    std::vector<std::pair<LevelInfo*, bool>> starts;
    for (const auto& episode : mode->getEpisodes())
        for (const auto& part : episode->parts)
            for (const auto& info : part->levels)
                starts.emplace_back(info.get(), false);
    starts.emplace_back(first, true);
    for (const auto& [level, replay] : starts) {
        auto* start = new PlayLevelWindow();
        start->loadLevelInfo(level, replay);
        const std::string name = level == first && !replay ? std::string("the start window")
                                                           : "the start window of " + level->file + (replay ? ", reopened" : "");
        shown(start, name);
        const std::vector<int> slots = level == first && !replay ? std::vector<int>{1, 2, 3}
                                       : level == timed && !replay ? std::vector<int>{2}
                                                                   : std::vector<int>{};
        for (const int slot : slots) {
            clickButton(start, "btnBonusBuy" + std::to_string(slot));
            ASSERT_NE(start->getInfoWindow(), nullptr);
            shown(start->getInfoWindow(), slot == 1 && level == first ? std::string("a passive bonus of the start window")
                                                                      : "the passive bonus of slot " + std::to_string(slot) +
                                                                            " of " + level->file);
            clickButton(start->getInfoWindow(), "btnClose");
            ASSERT_TRUE(until(start->getInfoWindow(), DialogWindow::HIDDEN));
        }
        letGo(start);
    }

    for (const WindowCase& c : levelWindows()) {
        DialogWindow* window = c.open();
        shown(window, c.name);
        letGo(window);
    }
    for (const WindowCase& c : otherWindows()) {
        DialogWindow* window = c.open();
        ASSERT_NE(window, nullptr) << c.name;
        shown(window, c.name);
        hideAndFree(window);
    }
}

void WindowLayout::forEveryLessonWindow(const std::function<void(TutorialWindow*, const std::string&)>& check) {
    struct Lesson {
        const char* text;
        const char* arrow;  // the arrow's direction, as its lesson's script gives it
        bool close;
    };
    TutorialWindowListener listener;
    for (const Lesson& lesson : {Lesson{"TUTORIAL_CLICK", "90", false}, Lesson{"TUTORIAL_MOVES", "180", true},
                                 Lesson{"TUTORIAL_GOALS", "180", true}, Lesson{"TUTORIAL_BOOSTER_BUY", "0", false},
                                 Lesson{"TUTORIAL_BOOSTER_USE", "0", false},
                                 Lesson{"TUTORIAL_PASSIVE_BONUS", "270", true}}) {
        auto window = std::make_unique<TutorialWindow>(true, lesson.close, &listener);
        window->setArrowMarkers(lesson.arrow, lesson.arrow);
        window->setText(lesson.text);
        window->show(TK::Vector2<float>(kDesignWidth / 2, kDesignHeight / 2));
        for (int i = 0; i < 9; ++i)
            step(0.1);
        frame(0.1);
        ASSERT_TRUE(window->isShown()) << lesson.text;
        check(window.get(), std::string("the lesson window ") + lesson.text);
        window->hide();
        for (int i = 0; i < 10; ++i)
            step(0.1);
    }
}

// Every label of every window that its own alignment centres, across or down, drawn with the
// longest text it can show: its ink stands in the middle of its own box, to 3 pixels of a
// 1920 x 1080 screen, and inside its box and the window's panel. The level's own labels are read
// first: the limit's card while it is announced, then the goals, the limit, the score bar and the
// boosters' panel once the level has begun.
TEST_F(WindowLayout, EveryCentredLabelStandsInTheMiddleOfItsOwnBox) {
    ASSERT_NO_FATAL_FAILURE(startCourse());
    FacebookIntegration::getInstance()->openSession();
    GameProperties::getInstance()->getProfile()->unlockBooster(Bonus::kComet);
    PlayLevelWindow* first = mode->getPlayLevelWindow();
    first->loadLevelInfo(mode->findLevel(0), false);
    ASSERT_TRUE(untilShown(first));
    clickButton(first, "btnPlay");
    const auto announcing = [this] {
        LimitHelper* limit = GameLevel::current() ? mode->getLimitHelper() : nullptr;
        return limit && limit->getState() == 0 && limit->getPreview() && limit->getPreview()->isEnabled();
    };
    ASSERT_TRUE(untilLevelBegins(announcing, [this] { step(); }));
    steps(14);  // the card has grown in and holds
    ASSERT_TRUE(announcing());
    EXPECT_GE(testsupport::expectCentredLabels(*this, {mode->getLimitHelper()->getPreview()}, nullptr, kLongestTexts,
                                               "the limit's card"),
              1);
    ASSERT_TRUE(untilBegun());
    for (int i = 0; i < 600 && !ready(); ++i)
        step();
    // The goal panel centres its rows on the counts it writes: the score goal's longest count is
    // written by the helper, and the level's own goal is given back after the check.
    GoalsHelper* goals = mode->getGoalsHelper();
    const int32_t scoreGoal = goals->getGoal(2).target, score = goals->getGoal(2).done;
    goals->setScoreGoal(9999);
    goals->addScore(99999);
    goals->update(1.0f);
    EXPECT_GE(testsupport::expectCentredLabels(*this,
                                               {mode->getGoalsHelper()->getScene(), mode->getLimitHelper()->getScene(),
                                                mode->getProgressHelper()->getScene(),
                                                mode->getBoosterPanel()->getScene()},
                                               GameLevel::current()->getInterface(), kLongestTexts, "the level screen"),
              1);
    goals->setScoreGoal(scoreGoal);
    goals->addScore(score);
    goals->update(1.0f);
    forEveryWindow([this](DialogWindow* window, const std::string& name) {
        EXPECT_GE(testsupport::expectCentredLabels(*this, window, kLongestTexts, name), 1)
            << name << " shows a centred label";
    });
}

// What the content check leaves as it is in the windows, by window, each with the reason; a
// level's window with its friends' lists shown leaves them (withFriendsLists).
testsupport::PlacedOtherwise balanceInTheCorner() {
    const char* reason = "the player's balance, not part of the offer, stands in the panel's top corner";
    return {{{"#silver", reason}, {"silverIcon", reason}}, {}};
}
// A level's window with the friends' lists beside it.
testsupport::PlacedOtherwise withFriendsLists(testsupport::PlacedOtherwise placed) {
    const char* reason = "the friends' lists stand beside the window on panels of their own";
    placed.parts.emplace("#left_list_title", reason);
    placed.parts.emplace("#bottom_list_title", reason);
    return placed;
}
const std::map<std::string, testsupport::PlacedOtherwise> kPlacedOtherwise = {
    {"the friends to ask for help",
     {{}, {{{"thumbBox", "#thumb"}, "the tick of \"select all\" is drawn over its box"}}}},
    {"the lesson window TUTORIAL_CLICK", {{{"#aura", "the glow around the panel"}}, {}}},
    {"the lesson window TUTORIAL_MOVES", {{{"#aura", "the glow around the panel"}}, {}}},
    {"the lesson window TUTORIAL_GOALS", {{{"#aura", "the glow around the panel"}}, {}}},
    {"the lesson window TUTORIAL_BOOSTER_BUY", {{{"#aura", "the glow around the panel"}}, {}}},
    {"the lesson window TUTORIAL_BOOSTER_USE", {{{"#aura", "the glow around the panel"}}, {}}},
    {"the lesson window TUTORIAL_PASSIVE_BONUS", {{{"#aura", "the glow around the panel"}}, {}}},
    {"the comet's buy window", balanceInTheCorner()},
    {"the buy window of booster 0", balanceInTheCorner()},
    {"the buy window of booster 1", balanceInTheCorner()},
    {"the buy window of booster 2", balanceInTheCorner()},
    {"the buy window of booster 3", balanceInTheCorner()},
    {"the buy window of booster 4", balanceInTheCorner()},
    {"extra moves", balanceInTheCorner()},
    {"extra time", balanceInTheCorner()},
    {"the win window",
     {{},
      {{{"star1", "starOff1"}, "a star won is drawn over its empty place"},
       {{"star2", "starOff2"}, "a star won is drawn over its empty place"},
       {{"star3", "starOff3"}, "a star won is drawn over its empty place"}}}},
    {"a friend passed",
     {{{"#user_photo", "the player's photo heads the left column"},
       {"you", "the player's name stands under the player's photo"},
       {"#user_score", "the player's score stands in the player's column"},
       {"#leader_photo", "the friend's photo heads the right column"},
       {"#leader_score", "the friend's score stands in the friend's column"}},
      {}}},
};

testsupport::PlacedOtherwise placedOtherwiseIn(AE::ISceneNode* scene, const std::string& name) {
    const auto found = kPlacedOtherwise.find(name);
    testsupport::PlacedOtherwise placed = found == kPlacedOtherwise.end() ? testsupport::PlacedOtherwise{} : found->second;
    // What a start window shows beside its offer where it shows it.
    const auto drawn = [scene](const char* node) {
        AE::ISceneNode* found = scene ? scene->findNode(node) : nullptr;
        return found && !testsupport::drawnNodes(found).empty();
    };
    if (drawn("#left_list_title"))
        placed = withFriendsLists(placed);
    if (drawn("#time_limit_icon"))
        placed.parts.emplace("#time_limit_icon", "a timed level's clock marks the window in its top left corner");
    if (drawn("valuta"))
        placed.parts.emplace("valuta", "the silver balance of a replay stands in the panel's bottom left corner");
    return placed;
}

void WindowLayout::expectContentOnBothScreens(TK::UIWidget* root, AE::ISceneNode* scene, const std::string& name) {
    const testsupport::PlacedOtherwise placed = placedOtherwiseIn(scene, name);
    const auto where = [&] { return name + " at " + std::to_string(windowWidth) + " x " + std::to_string(windowHeight); };
    testsupport::expectContentInTheMiddleOfItsPanel(*this, root, scene, where(), placed);
    // On the other screen the window is judged again where its frame differs from this one's.
    const testsupport::Image seen = renderedFrame();
    ASSERT_NO_FATAL_FAILURE(showOnTheOtherScreen());
    const testsupport::Image other = renderedFrame();
    if (other.width != seen.width || other.height != seen.height || other.rgba != seen.rgba)
        testsupport::expectContentInTheMiddleOfItsPanel(*this, root, scene, where(), placed);
}

void WindowLayout::playFirstLevelInTheSession() {
    ASSERT_NO_FATAL_FAILURE(startCourse());
    FacebookIntegration::getInstance()->openSession();
    GameProperties::getInstance()->getProfile()->unlockBooster(Bonus::kComet);
    ASSERT_NO_FATAL_FAILURE(playFirstLevel());
}

void WindowLayout::expectEveryWindowsContentInTheMiddle() {
    ASSERT_NO_FATAL_FAILURE(playFirstLevelInTheSession());
    // Each window's content read on the screen it meets, then on the other.
    forEveryWindow([this](DialogWindow* window, const std::string& name) {
        std::vector<Held> held = testsupport::heldByButtons(window);
        for (const std::vector<Held>& more : {testsupport::heldByCards(window), testsupport::heldByPictures(window)})
            held.insert(held.end(), more.begin(), more.end());
        testsupport::expectHeldInTheMiddle(*this, held, name);
        testsupport::expectLikeRowsKeepTheirMargins(*this, window, name);
        expectContentOnBothScreens(window->getWidget(), window->getScene(), name);
    });
    forEveryLessonWindow([this](TutorialWindow* window, const std::string& name) {
        expectContentOnBothScreens(window->getWidget(), window->getScene(), name);
    });
}

// The social message offers its log-out button only with the question it answers: in every other
// face a button that would do nothing is not drawn, and the close button alone stands on the middle
// of the panel, as the pair does under the question. While it connects it shows neither.
TEST_F(WindowLayout, TheSocialMessageShowsLogOutOnlyWithItsQuestion) {
    ASSERT_NO_FATAL_FAILURE(playFirstLevelInTheSession());
    const auto middle = [](const testsupport::DrawnRect& r) { return (r.left + r.right) / 2.0; };
    for (const FacebookMessageWnd::Mode face :
         {FacebookMessageWnd::kWaiting, FacebookMessageWnd::kConnected, FacebookMessageWnd::kFailed,
          FacebookMessageWnd::kLogoutQuestion, FacebookMessageWnd::kDisconnected}) {
        SCOPED_TRACE("face " + std::to_string(face));
        DialogWindow* window = socialMessage(face);
        ASSERT_NO_FATAL_FAILURE(settleShown(window, "the social message"));
        AE::ISceneNode* panel = window->getScene()->findNode("window");
        TK::UIWidget* logout = window->getWidget()->findChild("btnLogout");
        TK::UIWidget* close = window->getWidget()->findChild("btn_close");
        ASSERT_TRUE(panel && logout && close);
        const testsupport::DrawnRect panelInk = drawnRect(panel);
        const testsupport::DrawnRect logoutInk = drawnRect(logout);
        const testsupport::DrawnRect closeInk = drawnRect(close);
        ASSERT_FALSE(panelInk.empty());
        EXPECT_EQ(logoutInk.empty(), face != FacebookMessageWnd::kLogoutQuestion) << logoutInk.text();
        EXPECT_EQ(closeInk.empty(), face == FacebookMessageWnd::kWaiting) << closeInk.text();
        if (!closeInk.empty()) {
            const testsupport::DrawnRect buttons =
                logoutInk.empty() ? closeInk
                                  : testsupport::DrawnRect{logoutInk.left, std::min(logoutInk.top, closeInk.top),
                                                           closeInk.right, std::max(logoutInk.bottom, closeInk.bottom)};
            EXPECT_NEAR(middle(buttons), middle(panelInk), testsupport::kRowOnPanelMiddleOff)
                << "the buttons " << buttons.text() << " on the panel " << panelInk.text();
        }
        hideAndFree(window);
    }
}

// What every window holds, drawn as the window shows it at rest:
// - what every button holds (its caption, a coin and its price, a tick) stands in the middle of the
//   button's face, both ways, to 1.5 pixels of a 1920 x 1080 screen, and a check box's label level
//   with its box; a number beside its coin level with the coin; what a card or a panel holds as a
//   centred group in the middle of the card or panel;
// - on full screen displays of 1920 x 1080 and 1366 x 768, the window's content stands in the
//   middle of its panel (support/PanelContent.h): each row with like margins to what holds it,
//   each part level with the rest of its row, the gaps of a row alike or clearly apart, the whole
//   with its top and bottom margins alike, to 3 pixels of a 1920 x 1080 screen; a close button in
//   the corner keeps alike margins to its two edges; no part's ink lies under another's;
// - the passive bonus window's pointer points at the middle of its slot, the first slot's and the
//   third's.
TEST_F(WindowLayout, EveryWindowsContentStandsInTheMiddleOfWhatHoldsIt) {
    ASSERT_NO_FATAL_FAILURE(expectEveryWindowsContentInTheMiddle());
    auto* start = new PlayLevelWindow();
    start->loadLevelInfo(mode->findLevel(0), false);
    ASSERT_NO_FATAL_FAILURE(settleShown(start, "the start window"));
    for (const int slot : {1, 3}) {
        clickButton(start, "btnBonusBuy" + std::to_string(slot));
        InfoPassiveBonusWindow* info = start->getInfoWindow();
        ASSERT_NE(info, nullptr);
        ASSERT_NO_FATAL_FAILURE(settleShown(info, "the passive bonus window"));
        AE::ISceneNode* target = start->getScene()->findNode("#bonus" + std::to_string(slot - 1));
        ASSERT_NE(target, nullptr);
        testsupport::expectPointerOverItsTarget(*this, info->getScene()->findNode("pointer"), target,
                                                "the pointer of passive bonus " + std::to_string(slot));
        clickButton(info, "btnClose");
        ASSERT_TRUE(until(info, DialogWindow::HIDDEN));
    }
    letGo(start);
}

// The moves of a window's content the content check does not see, by window: each a part alone
// in its row moved up or down, where the rows above and below it stand at unlike gaps and the
// block keeps like margins to the panel all the same. A part's name alone is its move up and its
// move down; "<part> up" or "<part> down" is one of them (the other takes the block's margins
// past the check's room).
const std::map<std::string, std::set<std::string>> kMovesUpOrDownUnseen = {
    {"the comet's buy window", {"#title", "#desc"}},
    {"the buy window of booster 0", {"#title", "#desc"}},
    {"the buy window of booster 1", {"#title", "#desc"}},
    {"the buy window of booster 2", {"#title", "#desc"}},
    {"the buy window of booster 3", {"#title", "#desc"}},
    {"the buy window of booster 4", {"#title", "#desc"}},
    {"extra moves", {"#title", "#desc"}},
    {"extra time", {"#title", "#desc"}},
    {"the question before leaving the level", {"text"}},
    {"the help from the in-game menu", {"text"}},
    {"the start window", {"#score_target_text", "bonusTitle"}},
    {"a passive bonus of the start window", {"#desc"}},
    {"the passive bonus of slot 2 of course_01", {"#desc"}},
    {"the passive bonus of slot 3 of course_01", {"#desc"}},
    {"the start window of course_02", {"#target1", "bonusTitle"}},
    {"the start window of course_03", {"#target1", "bonusTitle"}},
    {"the start window of course_04", {"#target1", "bonusTitle"}},
    {"the start window of course_05", {"#target1", "bonusTitle"}},
    {"the passive bonus of slot 2 of course_05", {"#desc"}},
    {"the start window of course_06", {"#score_target_text", "bonusTitle"}},
    {"the start window of course_07", {"bonusTitle"}},
    {"the start window of course_08", {"#score_target_text", "bonusTitle"}},
    {"the start window of course_09", {"#target1", "bonusTitle"}},
    {"the start window of course_01, reopened", {"#score_target_text", "bonusTitle"}},
    {"the start window of a timed level, reopened", {"#target1", "bonusTitle"}},
    {"the win window", {"scoreTitle", "#score", "moneyTitle", "#money"}},
    {"the fail window", {"failTitle", "#score", "#levelNum down"}},
    {"out of moves", {"#levelNum", "offer"}},
    {"out of time", {"#levelNum", "offer"}},
    {"the reset question", {"text"}},
    {"the authors", {"text"}},
    {"the help", {"text"}},
    {"the question before leaving the game", {"text"}},
    {"the blocker message", {"text"}},
    {"the message that the progress could not be saved", {"text", "title down", "btnClose down"}},
    {"the buy lives window", {"heart", "#timeTextTitle", "#timeText"}},
    {"the daily reward of day 1", {"#award"}},
    {"the daily reward of day 2", {"#award"}},
    {"the daily reward of day 3", {"#award"}},
    {"the daily reward of day 4", {"#award"}},
    {"the daily reward of day 5", {"#award"}},
    {"the daily reward of day 6", {"#award"}},
    {"the daily reward of day 7", {"#award"}},
    {"the holiday purchase", {"#image", "title down"}},
    {"the social message", {"success_mode", "badge"}},
    {"the social message that the connection failed", {"failed_mode", "badge"}},
    {"the social message asking to log out", {"close_connection_question", "badge"}},
    {"the social message that the session ended", {"connection_closed", "badge"}},
    {"a friend passed", {"text"}},
};

// Each part of every window's content (a node beside its panel, a widget of its tree) moved by
// kClearlyMoved frame pixels (6 pixels of a 1920 x 1080 screen) to the left, right, up and down,
// one at a time and drawn where it went: the content check fails on every move but those named
// above, and on every move across. Every window passes the check as it stands, so that a move is
// seen by a failure of its own.
TEST_F(WindowLayout, EveryPartOfEveryWindowMovedOffItsPlaceIsSeen) {
    ASSERT_NO_FATAL_FAILURE(playFirstLevelInTheSession());
    int judged = 0;
    std::set<std::string> windows;
    const auto moveEachPart = [&](TK::UIWidget* root, AE::ISceneNode* scene, const std::string& name) {
        windows.insert(name);
        const testsupport::ContentMoves moves =
            testsupport::moveEachPartOfTheContent(*this, root, scene, placedOtherwiseIn(scene, name));
        EXPECT_GT(moves.judged, 0) << name;
        EXPECT_EQ(moves.asItStands, std::vector<std::string>{}) << name << " fails the check as it stands";
        judged += moves.judged;
        // Each move unseen by its part and direction ("<part> <ink> moved <direction> to <ink>").
        std::set<std::string> unseen;
        std::string listed;
        for (const std::string& move : moves.unseen) {
            const size_t moved = move.find(" moved ");
            const std::string direction = move.substr(moved + 7, move.find(' ', moved + 7) - moved - 7);
            unseen.insert(move.substr(0, move.find(' ')) + " " + direction);
            listed += "\n  " + move;
        }
        std::set<std::string> named;
        const auto found = kMovesUpOrDownUnseen.find(name);
        if (found != kMovesUpOrDownUnseen.end())
            for (const std::string& move : found->second) {
                if (move.find(' ') != std::string::npos) {
                    named.insert(move);
                } else {
                    named.insert(move + " up");
                    named.insert(move + " down");
                }
            }
        EXPECT_EQ(unseen, named) << name << ": " << moves.unseen.size() << " of " << moves.judged
                                 << " moves pass the check:" << listed;
    };
    forEveryWindow([&](DialogWindow* window, const std::string& name) {
        moveEachPart(window->getWidget(), window->getScene(), name);
    });
    forEveryLessonWindow([&](TutorialWindow* window, const std::string& name) {
        moveEachPart(window->getWidget(), window->getScene(), name);
    });
    EXPECT_GT(judged, 0);
    for (const auto& [window, moves] : kMovesUpOrDownUnseen)
        EXPECT_EQ(windows.count(window), 1u) << "no window " << window << " was met";
}

// The same in Russian: the game started on a copy of the bundled content whose configuration
// names Russian, as a Russian build is packed.
TEST_F(WindowLayout, EveryWindowsContentStandsInTheMiddleOfWhatHoldsItInRussian) {
    testsupport::TempContent russian("window_layout_ru");
    ASSERT_NO_FATAL_FAILURE(testsupport::copyMediaWith(russian, "/config.lua", {{"currentLanguage = \"en\"", "currentLanguage = \"ru\""}}));
    ASSERT_NO_FATAL_FAILURE(expectEveryWindowsContentInTheMiddle());
    EXPECT_EQ(TK::ConfigManager::getInstance()->getCurrentLanguage(), "ru");
}

// The passive bonus window lays its picture and title out by what they show, whatever the title
// holds: letters that all reach below the line and none above it, short letters and a comma, a
// word in brackets. Each title stands with the picture in the middle of the panel across and
// level with the picture, at both screen sizes.
TEST_F(WindowLayout, ThePassiveBonusWindowStandsAnyTitleInTheMiddle) {
    testsupport::TempContent content("passive_titles");
    ASSERT_NO_FATAL_FAILURE(testsupport::copyMediaWith(content, "/strings/en/strings0.xml",
                                          {{"COLOR_TITLE</text><translate>Colour drain<", "COLOR_TITLE</text><translate>gypsy pug<"},
                                           {"BONUS_MOVES_TITLE</text><translate>Extra moves<", "BONUS_MOVES_TITLE</text><translate>wave, move<"},
                                           {"BOOM_BONUS_TITLE</text><translate>Blast<", "BOOM_BONUS_TITLE</text><translate>(Blast)<"}}));
    ASSERT_NO_FATAL_FAILURE(playWithEveryPassiveBonus());
    auto* start = new PlayLevelWindow();
    start->loadLevelInfo(mode->findLevel(0), false);
    ASSERT_NO_FATAL_FAILURE(settleShown(start, "the start window"));
    for (const int slot : {1, 2, 3}) {
        clickButton(start, "btnBonusBuy" + std::to_string(slot));
        InfoPassiveBonusWindow* info = start->getInfoWindow();
        ASSERT_NE(info, nullptr);
        ASSERT_NO_FATAL_FAILURE(settleShown(info, "the passive bonus window"));
        const auto* title = dynamic_cast<const AE::TextSceneNode*>(info->getScene()->findNode("#title"));
        ASSERT_NE(title, nullptr);
        const std::u16string shown = title->textToShow();
        const std::string name = "the passive bonus of slot " + std::to_string(slot) + " titled \"" +
                                 std::string(shown.begin(), shown.end()) + "\"";
        EXPECT_TRUE(shown == u"gypsy pug" || shown == u"wave, move" || shown == u"(Blast)") << name;
        expectContentOnBothScreens(info->getWidget(), info->getScene(), name);
        clickButton(info, "btnClose");
        ASSERT_TRUE(until(info, DialogWindow::HIDDEN));
    }
    letGo(start);
}

// The failures a check reports, kept from the running test.
std::vector<std::string> failuresOf(const std::function<void()>& check) {
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        check();
    }
    std::vector<std::string> out;
    for (int i = 0; i < results.size(); ++i)
        if (results.GetTestPartResult(i).failed())
            out.push_back(results.GetTestPartResult(i).message());
    return out;
}

bool anyHolds(const std::vector<std::string>& failures, const std::string& words) {
    return std::any_of(failures.begin(), failures.end(),
                       [&](const std::string& f) { return f.find(words) != std::string::npos; });
}

// The content check sees any one part of a row moved by kClearlyMoved frame pixels (6 pixels of a
// 1920 x 1080 screen) to the left, right, up or down: each of the in-game menu's buttons (three in
// a row, and Close under them), and in the passive bonus window its picture and title side by
// side, its coin and price, its two buttons. (The window as it stands may fail elsewhere: a move
// is seen by a failure of its own.)
TEST_F(WindowLayout, APartOfARowMovedAloneIsSeen) {
    ASSERT_NO_FATAL_FAILURE(playWithEveryPassiveBonus());
    const auto expectEveryMoveSeen = [&](DialogWindow* window, const std::string& name,
                                         const std::vector<std::string>& parts) {
        SCOPED_TRACE(name);
        const testsupport::ContentMoves moves =
            testsupport::moveEachPartOfTheContent(*this, window->getWidget(), window->getScene());
        EXPECT_GE(moves.judged, int(4 * parts.size()));
        for (const std::string& move : moves.unseen)
            EXPECT_EQ(std::count(parts.begin(), parts.end(), move.substr(0, move.find(' '))), 0)
                << "the check passes " << move;
    };
    IngameMenuWindow* menu = mode->getIngameMenu();
    menu->open();
    ASSERT_NO_FATAL_FAILURE(settleShown(menu, "the in-game menu"));
    expectEveryMoveSeen(menu, "the in-game menu", {"btnHelp", "btnMap", "btnAccept", "btnClose"});
    menu->hide();
    ASSERT_TRUE(until(menu, DialogWindow::HIDDEN));
    PlayLevelWindow* start = nullptr;
    InfoPassiveBonusWindow* info = nullptr;
    ASSERT_NO_FATAL_FAILURE(openFirstPassiveBonus(false, start, info));
    expectEveryMoveSeen(info, "the passive bonus window", {"#icon", "#title", "#priceIcon", "#price", "btnBuy", "btnClose"});
    clickButton(info, "btnClose");
    ASSERT_TRUE(until(info, DialogWindow::HIDDEN));
    letGo(start);
}

// The checks see content moved off its place: in the passive bonus window, the title moved down
// in its row beside the picture, the price moved off the panel, the coin moved into the picture's
// box; in the friends' gifts, a row's title and message moved down in their row, and a row moved
// down whole. The window as it stands passes.
TEST_F(WindowLayout, TheContentChecksSeeContentMovedOffItsPlace) {
    ASSERT_NO_FATAL_FAILURE(playWithEveryPassiveBonus());
    FacebookIntegration::getInstance()->openSession();
    PlayLevelWindow* start = nullptr;
    InfoPassiveBonusWindow* info = nullptr;
    ASSERT_NO_FATAL_FAILURE(openFirstPassiveBonus(true, start, info));
    const auto content = [&] { testsupport::expectContentInTheMiddleOfItsPanel(*this, info, "the passive bonus"); };
    EXPECT_EQ(failuresOf(content), std::vector<std::string>{}) << "the window as it stands";
    struct Move {
        const char* what;
        const char* node;
        std::function<TK::Vector2<float>()> by;
        const char* seen;
    };
    AE::ISceneNode* scene = info->getScene();
    const auto toPicture = [scene] {
        // The coin's middle on the picture's middle.
        return pictureMiddle(scene->findNode("#icon")) - pictureMiddle(scene->findNode("#priceIcon"));
    };
    for (const Move& move : {Move{"the title 6 pixels down", "#title", [] { return TK::Vector2<float>(0, 6); },
                                  "below the level of the rest of their row"},
                             Move{"the price off the panel", "#price", [] { return TK::Vector2<float>(300, 0); },
                                  "stands off the panel"},
                             Move{"the coin into the picture", "#priceIcon", toPicture, "share"}}) {
        SCOPED_TRACE(move.what);
        AE::ISceneNode* node = scene->findNode(move.node);
        ASSERT_NE(node, nullptr);
        const TK::Vector2<float> was = node->getPosition();
        node->setPosition(was + move.by());
        node->update(0.0f);
        const std::vector<std::string> failures = failuresOf(content);
        node->setPosition(was);
        node->update(0.0f);
        EXPECT_TRUE(anyHolds(failures, move.seen)) << failures.size() << " failures, none says \"" << move.seen << "\"";
    }
    clickButton(info, "btnClose");
    ASSERT_TRUE(until(info, DialogWindow::HIDDEN));
    letGo(start);

    // A row of the gifts.
    std::vector<WindowCase> others = otherWindows();
    const auto gifts = std::find_if(others.begin(), others.end(),
                                    [](const WindowCase& c) { return c.name == std::string("the friends' gifts"); });
    ASSERT_NE(gifts, others.end());
    DialogWindow* window = gifts->open();
    ASSERT_NO_FATAL_FAILURE(settleShown(window, gifts->name));
    const auto rows = [&] { testsupport::expectHeldInTheMiddle(*this, testsupport::heldByCards(window), "the gifts"); };
    EXPECT_EQ(failuresOf(rows), std::vector<std::string>{}) << "the window as it stands";
    auto* list = dynamic_cast<TK::UISceneList*>(window->getWidget()->findChild("requests_list"));
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->getItemCount(), 0);
    AE::ISceneNode* row = list->getItem(0)->getNode();
    std::vector<std::pair<AE::ISceneNode*, TK::Vector2<float>>> moved;
    for (const char* line : {"#text:title", "#text:text"}) {
        AE::ISceneNode* node = row->findNode(line);
        ASSERT_NE(node, nullptr);
        moved.emplace_back(node, node->getPosition());
        node->setPosition(node->getPosition() + TK::Vector2<float>(0, 6));
        node->update(0.0f);
    }
    const std::vector<std::string> failures = failuresOf(rows);
    for (const auto& [node, was] : moved) {
        node->setPosition(was);
        node->update(0.0f);
    }
    EXPECT_TRUE(anyHolds(failures, "of row 0 of requests_list")) << failures.size() << " failures, none of row 0";
    // And the second row whole.
    const auto alike = [&] { testsupport::expectLikeRowsKeepTheirMargins(*this, window, "the gifts"); };
    EXPECT_EQ(failuresOf(alike), std::vector<std::string>{}) << "the window as it stands";
    ASSERT_GT(list->getItemCount(), 2);
    AE::ISceneNode* second = list->getItem(1)->getNode();
    const TK::Vector2<float> was = second->getPosition();
    second->setPosition(was + TK::Vector2<float>(0, 6));
    second->update(0.0f);
    const std::vector<std::string> rowFailures = failuresOf(alike);
    second->setPosition(was);
    second->update(0.0f);
    EXPECT_TRUE(anyHolds(rowFailures, "pixels between the backs of rows"))
        << rowFailures.size() << " failures: " << (rowFailures.empty() ? std::string() : rowFailures.front());
    hideAndFree(window);
}

}  // namespace

// The level start, win, fail and no-moves dialogs built from the bundled content on the real
// device: filled, shown, clicked, and closed with their results; the profile they charge.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "../textures/TextureTestSupport.h"
#include "DialogTestSupport.h"
#include "GameProperties.h"
#include "PlayerProfile.h"
#include "SaveFile.h"
#include "animationeditor/SpriteSceneNode.h"
#include "animationeditor/markers/Marker.h"
#include "dialogs/FailLevelWindow.h"
#include "dialogs/InfoPassiveBonusWindow.h"
#include "dialogs/NomovesLevelWindow.h"
#include "dialogs/PlayLevelWindow.h"
#include "dialogs/WinLevelWindow.h"
#include "modes/LevelInfo.h"
#include "store/Store.h"
#include "support/DrawnInks.h"
#include "support/HeldContent.h"
#include "support/TempDir.h"
#include "tutorial/TutorialList.h"
#include "ui/UISceneNode.h"

using namespace dialogtest;

namespace {

// Adds to the dialog fixture what the level dialogs read and charge: a save folder of its own, the
// store, the game properties with the player's profile, and a level to show. The level's star
// limits are 400, 800 and 1400, so 900 points make two stars, and 400 is the score named when a
// level has no other goal.
class LevelDialogs : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        saves = std::make_unique<testsupport::TempDir>("pelloran_dialogs");
        // The folder is set before the store and the properties are made, so that anything they
        // read or write there stays inside this test.
        setSaveFolder(saves->path().string() + "/");
        store = std::make_unique<Store>();
        properties = std::make_unique<GameProperties>();
        profile = properties->getProfile();
        // The file system serves the whole program while the fixture is made anew for each test.
        // The static flag keeps a further reader from being added every time. Level files written
        // by addLevel lie outside the bundled content and are reached by path.
        if (!sReaderAdded) {
            TK::FileSystem::getInstance()->addReader(new textest::AbsolutePathReader());
            sReaderAdded = true;
        }
        level.id = 3;
        level.file = "course_01";
        level.title = "Level 3";
        level.stars = {400, 800, 1400};
    }
    void TearDown() override {
        // The device is shared with the tests that follow, so the language and the window size are
        // put back. Only useLanguage sets the flag; a test that changes just the window size has
        // to set it too.
        if (otherDevice) {
            DeviceEnvironment::get()->setLanguage("en");
            DeviceEnvironment::get()->setWindowSize(kWidth, kHeight);
        }
        // The properties own the profile, so the profile pointer is dead from here on. The save
        // folder is unset and deleted only after the properties and the store are gone.
        properties.reset();
        store.reset();
        setSaveFolder("");
        saves.reset();
        // The tutorial list is a single instance for the program; without this a sequence added by
        // one test would still hear the events of the next.
        TutorialList::destroyInstance();
        DialogTest::TearDown();
    }
    // A level file of the test under the key "<name>_lua".
    void addLevel(const std::string& name, const std::string& gameField) {
        // "goals_none" becomes the file goals_none.lua in the temporary folder under the key
        // "goals_none_lua". A LevelInfo names it by "goals_none" alone.
        const std::filesystem::path path = saves->path() / (name + ".lua");
        testsupport::writeFile(path, "GameField = " + gameField + "\n");
        TK::FileSystem::getInstance()->setFileLocation(name + "_lua", path.string(), "default");
    }
    std::string show(DialogWindow* window) {
        settle({window});
        return std::to_string(window->getState());
    }
    static bool enabled(DialogWindow* window, const std::string& node) {
        AE::ISceneNode* n = window->getScene()->findNode(node);
        // An absent node counts as not enabled, so a false answer does not tell a switched-off
        // node from one that the scene lacks.
        return n && n->isEnabled();
    }
    // Drawn: enabled and not faded out (colours of the node and its parents, as last updated).
    static bool visible(AE::ISceneNode* node) {
        return node && node->isEnabled() && node->getDerivedColor().getAlpha() > 0;
    }
    static std::string spriteOf(AE::ISceneNode* node) {
        // A null node and a node of another type both end as "(none)", so callers can pass the
        // result of findNode straight in.
        auto* sprite = dynamic_cast<AE::SpriteSceneNode*>(node);
        return sprite ? sprite->getResourceName() : "(none)";
    }
    // Texts of another language (read by windows made from now on), until the test ends.
    void useLanguage(const std::string& language) {
        DeviceEnvironment::get()->setLanguage(language);
        // The language has to be set before load reads the texts, and the old manager is released
        // before the new one is made, so the two never exist side by side.
        mTexts.reset();
        mTexts = std::make_unique<TK::TextManager>();
        mTexts->load();
        otherDevice = true;
    }
    // A part of a shown window: a node beside its panel or one of its buttons, with its ink on the
    // frame (drawn with and without it).
    struct ShownPart {
        std::string name;
        testsupport::DrawnRect ink;
    };
    // Gathers the candidates from two places, the scene nodes beside the panel and the window's
    // child widgets. Each gets an area to look in and a switch that turns it off and on, and
    // inksOf uses these to find its ink in the frame. The names and the parts are added in step,
    // so index i means the same part in the names, the parts and the inks.
    std::vector<ShownPart> partsOf(DialogWindow* window, const testsupport::Image& shown) {
        AE::ISceneNode* panel = window->getScene()->findNode("panel");
        std::vector<std::string> names;
        std::vector<testsupport::InkPart> parts;
        for (AE::ISceneNode* child : panel->getParent()->getChildren()) {
            // The box grows over all drawn nodes below the child. A child that draws nothing keeps
            // an empty box and is skipped, and so is the panel, since it is the ground the other
            // parts are measured against.
            testsupport::DrawnRect box;
            for (AE::ISceneNode* node : testsupport::drawnNodes(child))
                box = testsupport::unionOf(box, testsupport::nodeBox(node));
            if (child == panel || box.empty())
                continue;
            names.push_back(child->getName());
            // The search reaches 24 pixels beyond the box, so ink that runs over the node's own
            // bounds is found as well.
            parts.push_back({testsupport::aroundOf(box, 24), [child](bool on) { child->setEnabled(on); }});
        }
        for (TK::UIWidget* button : window->getWidget()->getChildren()) {
            const TK::Rect area = button->getCustomContentRect();
            const TK::Vector2<float> at = button->getAbsolutePosition();
            // One of the child widgets carries the window's whole scene. Switching it off would
            // blank the complete dialog and not a single part, so it is left out along with hidden
            // widgets and those without width.
            const auto* scene = dynamic_cast<TK::UISceneNode*>(button);
            if (!button->isVisible() || area.right <= area.left || (scene && scene->getNode() == window->getScene()))
                continue;
            // The right and bottom edges are the last pixels inside: a button at x 100 with an
            // area from 0 to 80 covers 100 to 179.
            const testsupport::DrawnRect face{int(at.x + area.left), int(at.y + area.top), int(at.x + area.right) - 1,
                                              int(at.y + area.bottom) - 1};
            names.push_back(button->getName());
            parts.push_back({testsupport::aroundOf(face, 24), [button](bool on) { button->setVisible(on); }});
        }
        const std::vector<testsupport::DrawnRect> inks =
            testsupport::inksOf([this] { return drawFrame(); }, shown, parts);
        std::vector<ShownPart> out;
        // A part that changes no pixel has no ink and is dropped, so a caller that looks for it by
        // name won't find it.
        for (size_t i = 0; i < names.size(); ++i)
            if (!inks[i].empty())
                out.push_back({names[i], inks[i]});
        return out;
    }

    static inline bool sReaderAdded = false;
    bool otherDevice = false;  // the language or the screen changed
    std::unique_ptr<testsupport::TempDir> saves;
    std::unique_ptr<Store> store;
    std::unique_ptr<GameProperties> properties;
    PlayerProfile* profile = nullptr;
    LevelInfo level;
};

// ---- fail

TEST_F(LevelDialogs, TheFailDialogShowsTheScoreAndAnswersReplayOrClose) {
    auto* fail = new FailLevelWindow();
    RecordingListener mode(&journal, "mode");
    fail->addListener(&mode);
    EXPECT_EQ(lines->count("ERROR:"), 0);
    // The same window is opened twice, so the second round also shows that a closed dialog can be
    // filled and shown again.
    for (const auto& [button, result] : {std::pair<const char*, int>{"btnReplay", 0}, {"btnClose", 1}}) {
        SCOPED_TRACE(button);
        fail->open(1234, &level);
        EXPECT_EQ(textOf(fail, "#score"), "You scored 1234 points");
        EXPECT_EQ(textOf(fail, "#levelNum"), "Level 3");
        // 1234 points lie above the second star limit of 800, yet a failed level plays the marker
        // for no stars.
        EXPECT_TRUE(hasPlayed(fail, "stars0"));
        EXPECT_FALSE(enabled(fail, "#left_list_title")) << "no social session on this platform";
        frame();
        click(fail, "btnReplay");  // still showing: nothing
        EXPECT_EQ(fail->getState(), DialogWindow::SHOWING);
        settle({fail});
        click(fail, button);
        settle({fail});
        EXPECT_EQ(journal.back(), "mode hidden window result " + std::to_string(result));
    }
    // No frame follows, so the window stays marked until the manager itself goes in TearDown and
    // frees it.
    fail->markForDeletion();
}

// ---- no moves

TEST_F(LevelDialogs, TheNoMovesDialogLaysOutGoalsAndShowsTheirProgress) {
    // Reuses one window for four sets of goals, so each round also has to undo what the round
    // before left behind: slots switched on, icons, check marks and the score line.
    auto* nomoves = new NomovesLevelWindow();
    EXPECT_EQ(lines->count("ERROR:"), 0);
    struct Case {
        const char* what;
        int kind1, kind2, done1, done2;
        int goals;
        const char* icon1;
        const char* text1;
        bool check1;
        bool scoreTarget;
    };
    const Case cases[] = {
        {"two goals", 1, 3, 10, 4, 2, "s_walls_ui_p_psd", "10/10", true, false},
        {"a goal above its total is not done", 2, 0, 12, 0, 1, "s_tiles_ui_p_psd", "12/10", false, false},
        {"the first kind 0: one slot for the second", 0, 3, 2, 0, 1, "s_falling_ui_p_psd", "2/10", false, false},
        {"no goal: the score to reach", 0, 0, 0, 0, 0, "", "", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The icon is remembered before setGoals, because the check below wants another node in
        // its place and not the old one with a new picture.
        AE::ISceneNode* before = nomoves->getScene()->findNode("target1")->findNode("icon");
        // Both totals are 10 and kind 0 means no goal, so kinds 0 and 3 give one slot and a count
        // of 1.
        nomoves->setGoals(c.kind1, 10, c.kind2, 10, 400);
        EXPECT_EQ(nomoves->getGoalCount(), c.goals);
        EXPECT_EQ(enabled(nomoves, "#score_target_text"), c.scoreTarget);
        if (c.scoreTarget) {
            EXPECT_EQ(textOf(nomoves, "#score_target_text"), "Score 400 points");
        }
        EXPECT_EQ(enabled(nomoves, "target1"), c.goals >= 1);
        EXPECT_EQ(enabled(nomoves, "target2"), c.goals == 2);
        // The first number belongs to the first slot in use and not to the first kind: with kinds
        // 0 and 3 and progress 2 and 0, the slot for kind 3 reads "2/10". The check mark needs the
        // exact total, so 10 of 10 is checked and 12 of 10 is not.
        nomoves->showProgress(c.done1, c.done2);
        if (c.goals >= 1) {
            AE::ISceneNode* slot = nomoves->getScene()->findNode("target1");
            AE::ISceneNode* icon = slot->findNode("icon");
            EXPECT_NE(icon, before) << "a fresh icon node";
            EXPECT_EQ(spriteOf(icon), c.icon1);
            EXPECT_EQ(textOf(nomoves, "text"), c.text1);
            EXPECT_EQ(slot->findNode("check")->isEnabled(), c.check1);
            EXPECT_EQ(slot->findNode("uncheck")->isEnabled(), !c.check1);
            EXPECT_EQ(hasPlayed(nomoves, c.goals == 2 ? "goals2" : "goals1"), true);
        }
        // hide does nothing to a window that is still showing, so each round waits for the show to
        // end first. The second wait makes the next round start from a hidden window.
        settle({nomoves});
        nomoves->hide();
        settle({nomoves});
    }
    nomoves->markForDeletion();
}

TEST_F(LevelDialogs, TheNoMovesOfferStandsAboveTheButtonsAndEveryAmountBesideItsCoin) {
    auto* nomoves = new NomovesLevelWindow();
    profile->setSilver(1234);
    nomoves->setLevelTitle(level);
    nomoves->setGoals(1, 10, 3, 10, 400);
    AE::ISceneNode* scene = nomoves->getScene();
    // Starts at the bottom of the screen and ends as the upper edge of the higher button. Heights
    // grow downwards, so whatever has to stand above the buttons must end at or before this value.
    float buttonsTop = float(kHeight);
    for (const char* button : {"btnContinue", "btnEndLevel"})
        buttonsTop = std::min(buttonsTop, nomoves->getWidget()->findChild(button)->getAbsolutePosition().y);
    // An amount is no bare number: a coin of its currency stands on its line, its picture reaching
    // the amount's line (its top, or its middle where it is centred down on it).
    const auto coinBeside = [&](const char* text, const char* coin) {
        // Looks among the nodes beside the amount for a visible one with the coin's picture. The
        // amount's line may lie from 8 pixels above the coin's top down to its scaled bottom: a
        // coin at 100, 40 high at scale 0.5, accepts lines from 92 to 120.
        AE::ISceneNode* amount = scene->findNode(text);
        const auto& siblings = amount->getParent()->getChildren();
        const float line = amount->getPosition().y;
        return std::any_of(siblings.begin(), siblings.end(), [&](AE::ISceneNode* sibling) {
            const float top = sibling->getPosition().y;
            return visible(sibling) && spriteOf(sibling) == coin && line >= top - 8.0f &&
                   line <= top + sibling->getSize().y * sibling->getScaleY();
        });
    };
    for (bool time : {false, true}) {
        SCOPED_TRACE(time ? "time" : "moves");
        nomoves->setLimitKind(time);
        nomoves->showProgress(4, 10);
        settle({nomoves});
        frame();
        EXPECT_TRUE(coinBeside("#price", "s_bonus_valuta_silver_ui_p_psd")) << "the continue is paid in silver";
        EXPECT_TRUE(coinBeside("#silver", "s_bonus_valuta_silver_ui_p_psd"));
        EXPECT_TRUE(coinBeside("#gold", "s_bonus_valuta_gold_ui_p_psd"));
        // What a continue gives and its price stand above the buttons, not under them.
        for (const char* name : {"#limit_icon", "priceIcon"}) {
            AE::ISceneNode* node = scene->findNode(name);
            // The lower edge is the position plus the height after scaling. The unscaled height
            // would be wrong for icons that the scene draws smaller or larger.
            EXPECT_LE(node->getWorldPosition().y + node->getSize().y * node->getScaleY(), buttonsTop) << name;
        }
        // The price is text, and 20 pixels are allowed for its line in place of a measured height.
        EXPECT_LE(scene->findNode("#price")->getWorldPosition().y + 20.0f, buttonsTop);
        // The offer's line is drawn centred in the dialog, inside its panel.
        const testsupport::Image shown = drawFrame();
        // Scans 20 rows from the offer's line across the full width and keeps the leftmost and
        // rightmost bright pixels. Ink from 500 to 780 has its middle at 640, the centre of the
        // 1280 wide screen. If nothing bright is found, right stays at -1 and the assertion below
        // stops the test before a middle is worked out.
        const float line = scene->findNode("offer")->getWorldPosition().y;
        int left = kWidth, right = -1;
        for (int y = int(line); y < int(line) + 20; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint8_t* p = shown.at(x, y);
                if (p[0] >= 200 && p[1] >= 200 && p[2] >= 200) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        ASSERT_GE(right, 0) << "the offer is drawn";
        EXPECT_NEAR((left + right) / 2.0, 640.0, 10.0) << "the offer spans " << left << ".." << right;
        nomoves->hide();
        settle({nomoves});
    }
    nomoves->markForDeletion();
}

TEST_F(LevelDialogs, TheNoMovesContinueCostsSilverByTheLimitKind) {
    auto* nomoves = new NomovesLevelWindow();
    RecordingListener mode(&journal, "mode");
    nomoves->addListener(&mode);
    nomoves->setGoals(0, 0, 0, 0, 400);
    struct Case {
        const char* what;
        bool isTime;
        int silver;
        int silverAfter;
        int granted;  // -1: nothing bought, the dialog stays
        const char* price;
        const char* title;
    };
    // A continue for moves costs 250 and grants 5, one for time costs 4 and grants 15. So 250
    // silver falls to 0, 249 is refused and stays untouched, and 10 falls to 6.
    const Case cases[] = {
        {"moves with exactly the price", false, 250, 0, 5, "250", "NOMOVES_TITLE"},
        {"moves one short", false, 249, 249, -1, "250", "NOMOVES_TITLE"},
        {"time", true, 10, 6, 15, "4", "NOTIME_TITLE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        journal.clear();
        nomoves->setLimitKind(c.isTime);
        EXPECT_EQ(textOf(nomoves, "#price"), c.price);
        EXPECT_EQ(textOf(nomoves, "#title"), c.title);
        EXPECT_EQ(spriteOf(nomoves->getScene()->findNode("#limit_icon")),
                  c.isTime ? "s_plus_5_time_icon_ui_p_psd" : "s_plus_5_icon_ui_p_psd");
        profile->setSilver(c.silver);
        // The result of the last round would otherwise still be there; set to 0, a result of 1 can
        // only come from a purchase in this round.
        nomoves->setResult(0);
        nomoves->showProgress(0, 0);
        settle({nomoves});
        // Cleared a second time because the show has just written its own notice. An empty journal
        // after the click then means that the dialog did not close.
        journal.clear();
        EXPECT_EQ(textOf(nomoves, "#silver"), std::to_string(c.silver)) << "the balances follow every frame";
        click(nomoves, "btnContinue");
        settle({nomoves});
        EXPECT_EQ(profile->getSilver(), c.silverAfter);
        // A refused purchase leaves the dialog open. It is closed with the other button, so that
        // the next round starts from a hidden window.
        if (c.granted < 0) {
            EXPECT_EQ(nomoves->getState(), DialogWindow::SHOWN);
            EXPECT_TRUE(journal.empty());
            click(nomoves, "btnEndLevel");
            settle({nomoves});
            EXPECT_EQ(journal.back(), "mode hidden window result 0");
        } else {
            EXPECT_EQ(nomoves->getGrantedAmount(), c.granted);
            EXPECT_EQ(journal.back(), "mode hidden window result 1");
        }
    }
    nomoves->markForDeletion();
}

// The out-of-moves and out-of-time windows as a player who runs short meets them, in each language
// and on two screens: the amount a continue grants is written beside its picture (the amount the
// continue then adds), and the level's number stands in a line that says it is the level's. Each
// part is read from the frame drawn with and without it: inside the panel, clear of every other.
TEST_F(LevelDialogs, TheOutOfLimitWindowSaysWhatAContinueGrantsAndWhichLevelItIs) {
    struct Language {
        const char* name;
        const char* levelLine;
        const char* amount[2];  // moves, time
    };
    const Language languages[] = {
        {"en", "Level 3", {"+5 moves", "+15 seconds"}},
        {"ru", "Уровень 3", {"+5 ходов", "+15 секунд"}},
    };
    const std::pair<int, int> screens[] = {{1366, 768}, {1920, 1080}};
    // The title is the bare number here. The word before it in the expected line has to come from
    // the window's own text in the current language.
    level.title = "3";
    for (const Language& language : languages) {
        // Set before the windows of this language are made, since a window keeps the texts it was
        // built with.
        useLanguage(language.name);
        for (const auto& [width, height] : screens) {
            DeviceEnvironment::get()->setWindowSize(width, height);
            for (bool time : {false, true}) {
                const std::string what = std::string(language.name) + " " + std::to_string(width) + "x" +
                                         std::to_string(height) + (time ? " time" : " moves");
                SCOPED_TRACE(what);
                // The count is taken first so that the picture is written only when this
                // combination of language, screen and limit adds a failure.
                const int failures = testsupport::failureCount();
                profile->setSilver(1000);
                // A new window for each combination, so that it is built under the language and
                // the screen size just set.
                auto* nomoves = new NomovesLevelWindow();
                nomoves->setLevelTitle(level);
                nomoves->setGoals(1, 10, 3, 10, 400);
                nomoves->setLimitKind(time);
                nomoves->showProgress(4, 10);
                settle({nomoves});
                frame();
                EXPECT_EQ(textOf(nomoves, "#levelNum"), language.levelLine);
                const std::string amount = textOf(nomoves, "#amount");
                EXPECT_EQ(amount, language.amount[time]);

                drawFrame();  // a font's letters for this screen's scale are uploaded as it is first drawn
                const testsupport::Image shown = drawFrame();
                const std::vector<ShownPart> parts = partsOf(nomoves, shown);
                const auto inkOf = [&](const std::string& name) {
                    const auto found = std::find_if(parts.begin(), parts.end(),
                                                    [&](const ShownPart& part) { return part.name == name; });
                    // A part that drew nothing gives an empty rectangle, which the assertions
                    // below report before any distance is measured from it.
                    return found == parts.end() ? testsupport::DrawnRect{} : found->ink;
                };
                const testsupport::DrawnRect panel = testsupport::nodeBox(nomoves->getScene()->findNode("panel"));
                for (const ShownPart& part : parts) {
                    EXPECT_TRUE(panel.holds(part.ink))
                        << part.name << " " << part.ink.text() << " runs out of the panel " << panel.text();
                    for (const ShownPart& other : parts)
                        if (&other < &part) {
                            EXPECT_FALSE(part.ink.meets(other.ink))
                                << part.name << " " << part.ink.text() << " lies over " << other.name << " "
                                << other.ink.text();
                        }
                }
                // The amount beside its picture, level with it; the level's line under the title.
                const testsupport::DrawnRect written = inkOf("#amount"), picture = inkOf("#limit_icon");
                ASSERT_FALSE(written.empty()) << "the amount is drawn";
                ASSERT_FALSE(picture.empty());
                // A picture that ends at pixel 200 lets the amount start anywhere from 201 to 216.
                // Zero or less would mean that they touch the same column or overlap.
                const int gap = written.left - picture.right;
                EXPECT_TRUE(gap > 0 && gap <= 16) << "the amount " << written.text() << " stands " << gap
                                                  << " pixels right of its picture " << picture.text();
                // Only the middle of the text has to fall within the picture's height, so the two
                // may differ in size.
                const int middle = (written.top + written.bottom) / 2;
                EXPECT_TRUE(middle >= picture.top && middle <= picture.bottom)
                    << "the amount " << written.text() << " is level with its picture " << picture.text();
                const testsupport::DrawnRect levelLine = inkOf("#levelNum"), title = inkOf("#title");
                ASSERT_FALSE(levelLine.empty()) << "the level's line is drawn";
                EXPECT_GT(levelLine.top, title.bottom) << "the level's line stands under the title";
                testsupport::writeOnNewFailures(failures, shown, "", what);

                // What the window says is what the continue adds (its button's action: the click's
                // place on this screen is another test's).
                nomoves->continueClicked();
                settle({nomoves});
                ASSERT_EQ(nomoves->getResult(), 1);
                // The text up to its first space is compared: "+5 moves" is cut to "+5" and has to
                // equal a plus sign with the granted 5. This ties the written promise to the
                // amount really added in both languages.
                EXPECT_EQ(amount.substr(0, amount.find(' ')), "+" + std::to_string(nomoves->getGrantedAmount()));
                nomoves->markForDeletion();
                // This frame lets the manager free the marked window before the next one is built,
                // perhaps in another language or on another screen.
                frame();
            }
        }
    }
}

// ---- win

TEST_F(LevelDialogs, TheWinDialogPlaysTheStarsThenCountsScoreAndReward) {
    // Follows one result through the dialog's phases: 0 until the stars have played, 1 while score
    // and reward are counted up, 2 when the final numbers stand. The dialog is then closed through
    // "Next", which answers 1.
    auto* win = new WinLevelWindow();
    RecordingListener mode(&journal, "mode");
    win->addListener(&mode);
    EXPECT_EQ(lines->count("ERROR:"), 0);
    EXPECT_EQ(win->getEffectCount(), 3) << "from the \"#effectCount:3\" marker";
    win->showResult(&level, 900, 95);
    // 900 points pass the limits of 400 and 800 but not 1400.
    EXPECT_EQ(win->getStars(), 2);
    EXPECT_EQ(textOf(win, "#score"), "0");
    EXPECT_EQ(textOf(win, "#levelNum"), "Level 3");
    settle({win});
    EXPECT_TRUE(journal.empty()) << "the dialog ends its show itself: no shown notice";
    EXPECT_TRUE(hasPlayed(win, "stars2"));
    EXPECT_EQ(win->getPhase(), 0);
    // The frame limit turns a phase that never ends into a failed assertion instead of an endless
    // loop.
    for (int i = 0; i < 120 && win->getPhase() == 0; ++i)
        frame();
    ASSERT_EQ(win->getPhase(), 1) << "the count starts when the stars have played";
    std::vector<int> shown;
    while (win->getPhase() == 1) {
        const int before = win->getRewardShown();
        frame();
        // Only changes are kept, since several frames can pass with the same number on show.
        if (win->getRewardShown() != before)
            shown.push_back(win->getRewardShown());
    }
    EXPECT_EQ(textOf(win, "#score"), "900");
    EXPECT_EQ(textOf(win, "#money"), "95");
    // Each step of the count adds at least 10, except a last one that is cut to land on the
    // reward: going from 90 to 95 is allowed, going from 80 to 85 is not.
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_TRUE(shown[i] - shown[i - 1] >= 10 || shown[i] == 95) << shown[i];
    EXPECT_EQ(shown.back(), 95);
    EXPECT_TRUE(hasPlayed(win, "silverEffect[0]"));
    click(win, "btnNext");
    settle({win});
    EXPECT_EQ(journal, (std::vector<std::string>{"mode hidden window result 1"}));
    win->markForDeletion();
}

// After "Next" the win dialog's buttons fade out with its panel and are gone when it is. Read back
// from the frames drawn while it hides: at a point of each button's face and at a point of the
// panel, each followed where the shrinking panel takes it, how much of the shown ink is left (0
// gone, 1 full strength).
TEST_F(LevelDialogs, TheWinDialogsButtonsFadeOutWithItsPanel) {
    auto* win = new WinLevelWindow();
    win->showResult(&level, 900, 95);
    settle({win});
    // Waits for the finished phase, so the numbers stand still and the frames taken later differ
    // from this one through the hide alone.
    for (int i = 0; i < 200 && win->getPhase() != 2; ++i)
        frame();
    const testsupport::Image shown = drawFrame();
    struct Spot {
        const char* what;
        int x, y;
    };
    // The panel left of the numbers (inside it also at the hide's smallest scale); the left part
    // of each face, clear of its caption.
    const Spot panel{"panel", 540, 310};
    const Spot buttons[] = {{"btnNext", 672, 435}, {"btnClose", 452, 435}};
    AE::ISceneNode* panelNode = win->getScene()->findNode("window");
    ASSERT_NE(panelNode, nullptr);
    // Leads from a point on the shown screen back into the panel's own coordinates. It has to be
    // taken at rest, before the click starts to shrink the panel.
    const TK::Matrix3 atRest = panelNode->getWorldMatrix().inverse();
    click(win, "btnNext");
    ASSERT_EQ(win->getState(), DialogWindow::HIDING);
    std::vector<testsupport::Image> hiding;
    std::vector<TK::Matrix3> moved;  // from the shown frame to each hiding frame
    for (int i = 0; i < 120 && win->getState() == DialogWindow::HIDING; ++i) {
        // The frame is drawn and its matrix stored before time moves on, so index i of both lists
        // describes the same moment.
        hiding.push_back(drawFrame());
        // The inverse goes first: a shown point is taken into the panel and then out to where the
        // panel now puts it. If the panel were at half size around (640, 360), the point (540,
        // 310) would be looked up at (590, 335).
        moved.push_back(atRest * panelNode->getWorldMatrix());
        frame();
    }
    ASSERT_EQ(win->getState(), DialogWindow::HIDDEN);
    ASSERT_GE(hiding.size(), 4u) << "the hide plays over frames";
    // With the dialog hidden this is the bare background, the zero that the remaining ink is
    // measured against.
    const testsupport::Image gone = drawFrame();
    // Adds up the differences in red, green and blue and leaves alpha out, so equal colours give 0
    // and black against white gives 765.
    const auto distance = [](const uint8_t* a, const uint8_t* b) {
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
    };
    const auto left = [&](size_t frame, const Spot& spot) {
        const TK::Vector2<float> to = moved[frame].transformPoint(TK::Vector2<float>(float(spot.x), float(spot.y)));
        const int x = int(std::lround(to.x)), y = int(std::lround(to.y));
        // The share of ink left is the distance to the background now, divided by the distance
        // when shown: 75 against 300 gives 0.25. The background is read at the moved point for the
        // hiding frame and at the original point for the shown one.
        return float(distance(hiding[frame].at(x, y), gone.at(x, y))) /
               float(distance(shown.at(spot.x, spot.y), gone.at(spot.x, spot.y)));
    };
    // Besides proving that each spot is drawn, this keeps the divisor above well away from zero.
    for (const Spot& spot : {panel, buttons[0], buttons[1]})
        ASSERT_GT(distance(shown.at(spot.x, spot.y), gone.at(spot.x, spot.y)), 60) << spot.what << " drawn when shown";
    for (size_t i = 0; i < hiding.size(); ++i) {
        const float panelLeft = left(i, panel);
        for (const Spot& button : buttons) {
            const float buttonLeft = left(i, button);
            // A button may trail the panel a little, up to 0.7 while the panel is at 0.5. Once the
            // panel is below 0.15 the fixed limit of 0.3 applies as well, so a button can't linger
            // on after the panel.
            EXPECT_LE(buttonLeft, panelLeft + 0.2f) << button.what << ", hiding frame " << i << ": the panel keeps "
                                                     << panelLeft << " of its ink, the button " << buttonLeft;
            if (panelLeft < 0.15f) {
                EXPECT_LT(buttonLeft, 0.3f) << button.what << ", hiding frame " << i << ": the panel is gone";
            }
        }
    }
    // Pictures are written only after a failure: the shown frame and the one from the middle of
    // the hide.
    if (HasFailure()) {
        testsupport::writePng(shown, testsupport::currentTestName() + ".shown");
        testsupport::writePng(hiding[hiding.size() / 2], testsupport::currentTestName() + ".hiding");
    }
    win->markForDeletion();
}

TEST_F(LevelDialogs, ClosingTheWinDialogEarlyShowsTheFinalNumbers) {
    auto* win = new WinLevelWindow();
    struct Case {
        const char* what;
        int score, reward;
        const char* money;
    };
    // The first reward is smaller than one counting step of 10 and the second leaves nothing to
    // count, so neither can rely on the count passing through the final number.
    const Case cases[] = {
        {"a small reward", 900, 7, "7"},
        {"no reward", 1400, 0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        win->showResult(&level, c.score, c.reward);
        settle({win});
        // The show has ended but the stars are still to play, which is the moment this test is
        // about. In the second round it also proves that showResult starts again from phase 0.
        ASSERT_EQ(win->getPhase(), 0);
        click(win, "btnClose");  // before the stars have played
        EXPECT_EQ(win->getResult(), 0);
        settle({win});
        // Closing jumps straight to the finished phase and skips the count, so both texts must
        // already hold the final numbers.
        EXPECT_EQ(win->getPhase(), 2);
        EXPECT_EQ(textOf(win, "#score"), std::to_string(c.score));
        EXPECT_EQ(textOf(win, "#money"), c.money);
    }
    win->markForDeletion();
}

TEST_F(LevelDialogs, TheWinDialogShowsSilverCoinsOnlyWhileSilverIsCounted) {
    auto* win = new WinLevelWindow();
    ASSERT_EQ(win->getEffectCount(), 3);
    std::vector<AE::ISceneNode*> coins;
    for (int i = 0; i < win->getEffectCount(); ++i) {
        // One coin node belongs to each effect, "coin0" to "coin2". They are looked up once and
        // watched through both rounds, so the test relies on showResult keeping these nodes.
        coins.push_back(win->getScene()->findNode("coin" + std::to_string(i)));
        ASSERT_NE(coins.back(), nullptr);
        EXPECT_EQ(spriteOf(coins.back()), "coin_silver") << "the silver effect shows silver coins";
    }
    const auto anyCoinShown = [&] {
        return std::any_of(coins.begin(), coins.end(), [](AE::ISceneNode* coin) { return visible(coin); });
    };
    struct Case {
        const char* what;
        int reward;
        bool coins;  // some coin shows while the reward is counted
    };
    const Case cases[] = {
        {"no silver won: no coin at any time", 0, false},
        {"silver won: coins rise as it is counted", 95, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        win->showResult(&level, 900, c.reward);
        bool seen = false;
        for (int i = 0; i < 400 && win->getPhase() != 2; ++i) {
            frame();
            // Once a coin has been seen the answer stays true, so a coin that shows for a single
            // frame is enough to fail the round without silver.
            seen = seen || anyCoinShown();
        }
        ASSERT_EQ(win->getPhase(), 2);
        EXPECT_EQ(seen, c.coins);
        // The count can finish while the last coin is still on its way, so half a second passes
        // before the dialog has to be free of coins.
        frames(30);  // the last effect has run out
        EXPECT_FALSE(anyCoinShown()) << "no coin stays on the finished dialog";
        win->hide();
        settle({win});
    }
    win->markForDeletion();
}

// ---- level start

TEST_F(LevelDialogs, TheTakeAlongHeadingShowsOnlyAboveBonusesToTake) {
    auto* start = new PlayLevelWindow();
    AE::ISceneNode* heading = start->getScene()->findNode("bonusTitle");
    ASSERT_NE(heading, nullptr);
    struct Case {
        const char* what;
        // The profile keeps what earlier rounds unlocked, so the counts build up: nothing, then
        // kind 1, then kinds 0 and 2 on top of it, which fills three slots.
        std::vector<uint32_t> unlock;  // added to the profile's unlocked bonuses
        int slots;
    };
    const Case cases[] = {
        {"nothing unlocked: no heading over empty space", {}, 0},
        {"one bonus to take", {1}, 1},
        {"all three", {0, 2}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (uint32_t kind : c.unlock)
            profile->unlockPassiveBonus(kind);
        start->loadLevelInfo(&level, false);
        settle({start});
        EXPECT_EQ(visible(heading), c.slots > 0);
        // Drawn, the heading is white text centred over the dialog (the slots lie below its band).
        const testsupport::Image shown = drawFrame();
        // The band begins 10 pixels above the heading's position and is 36 rows high: a heading at
        // 300 is searched from 290 to 325. The columns 320 to 959 are the middle half of the
        // screen.
        const int band = int(heading->getWorldPosition().y) - 10;
        int white = 0, left = kWidth, right = -1;
        for (int y = band; y < band + 36; ++y)
            for (int x = 320; x < 960; ++x) {
                const uint8_t* p = shown.at(x, y);
                // A pixel counts as white only when all three colours reach 200, so coloured or
                // dim parts of the dialog in the band are passed over.
                if (p[0] < 200 || p[1] < 200 || p[2] < 200)
                    continue;
                ++white;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        // Checks the drawn frame as well as the node's state, since a heading could be enabled and
        // still not reach the screen.
        EXPECT_EQ(white > 0, c.slots > 0);
        if (white > 0) {
            EXPECT_NEAR((left + right) / 2.0, 640.0, 8.0) << "the heading spans " << left << ".." << right;
        }
        for (int i = 0; i < PlayLevelWindow::kSlotCount; ++i)
            EXPECT_EQ(enabled(start, "#bonus" + std::to_string(i)), i < c.slots) << i;
        start->hide();
        settle({start});
    }
    start->markForDeletion();
}

TEST_F(LevelDialogs, TheStartDialogReadsTheGoalsFromTheLevelFile) {
    // Kind 1 asks for walls and kind 3 for falling chips. Two of the three wall chips listed count
    // as walls, and the falling goal adds the one FallingGoal chip to TargetChips, 4 + 1 = 5. The
    // ChipUp2 entry adds nothing because no goal asks for chips to raise. Limit type 1 switches
    // the clock on.
    addLevel("goals_walls_falling",
             "{ LevelGoals = { 1, 3 }, TargetChips = 4, LevelLimitType = 1, "
             "Chips = { { Type = \"Wall\" }, { Type = \"DWall\" }, { Type = \"StrongWall\" }, { Type = \"FallingGoal\" }, "
             "{ Type = \"ChipUp2\" } } }");
    // Kind 4 is the score and takes no slot. With no chips listed, the falling goal is TargetChips
    // alone, which is 2, and without a limit type there is no clock.
    addLevel("goals_falling_score", "{ LevelGoals = { 3, 4 }, TargetChips = 2 }");
    // The goals are listed as 6 and then 2, but the dialog puts the tiles of kind 2 first. Two of
    // the four cells count as tiles, and the single ChipUp gives the one chip to raise.
    addLevel("goals_tiles_up",
             "{ LevelGoals = { 6, 2 }, Chips = { { Type = \"ChipUp\" }, { Type = \"StrongWall\" } }, "
             "Grid = { Cells = { { Solidity = 1 }, { Solidity = 2 }, { Solidity = 3 }, { Solidity = 0 } } } }");
    addLevel("goals_none", "{ LevelLimitType = 0 }");
    // The text lands after "GameField = ", so the table is nil and the file is still valid Lua
    // with another global in it.
    addLevel("no_field", "nil\nOther = 1");
    auto* start = new PlayLevelWindow();
    EXPECT_EQ(lines->count("ERROR:"), 0);
    struct Case {
        const char* what;
        const char* file;
        std::vector<std::string> texts;  // of "#target1", "#target2" in order
        std::vector<std::string> icons;
        bool clock;
    };
    const Case cases[] = {
        {"walls and falling chips", "goals_walls_falling", {"Walls: 2", "Bring down: 5"},
         {"s_walls_ui_p_psd", "s_falling_ui_p_psd"}, true},
        {"the score kind is never a slot", "goals_falling_score", {"Bring down: 2"}, {"s_falling_ui_p_psd"}, false},
        {"tiles before chips to raise", "goals_tiles_up", {"Tiles: 2", "Raise: 1"},
         {"s_tiles_ui_p_psd", "s_chip_up_ui_p_psd"}, false},
        {"no goals: the score to reach", "goals_none", {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelInfo info = level;
        info.file = c.file;
        start->loadLevelInfo(&info, false);
        for (size_t i = 0; i < 2; ++i) {
            const std::string slot = "#target" + std::to_string(i + 1);
            EXPECT_EQ(enabled(start, slot), i < c.texts.size()) << slot;
            if (i >= c.texts.size())
                continue;
            AE::ISceneNode* node = start->getScene()->findNode(slot);
            // Searched below the slot and not in the whole scene, because each slot has a "#text"
            // of its own.
            auto* text = dynamic_cast<AE::TextSceneNode*>(node->findNode("#text"));
            EXPECT_EQ(TK::wideToUtf8(text->getText()), c.texts[i]);
            EXPECT_EQ(spriteOf(node->findNode("#icon")), c.icons[i]);
        }
        EXPECT_EQ(enabled(start, "#score_target_text"), c.texts.empty());
        if (c.texts.empty()) {
            EXPECT_EQ(textOf(start, "#score_target_text"), "Score 400 points");
        }
        if (!c.texts.empty()) {
            EXPECT_TRUE(hasPlayed(start, c.texts.size() == 2 ? "goals2" : "goals1"));
        }
        EXPECT_EQ(enabled(start, "#time_limit_icon"), c.clock);
        // The start dialog hands the kind of limit on to its info window, so the two must agree
        // for each level.
        EXPECT_EQ(start->getInfoWindow()->isTimeLimited(), c.clock);
        settle({start});
        start->hide();
        settle({start});
    }
    // A level without "GameField" is not shown.
    LevelInfo bare = level;
    bare.file = "no_field";
    start->loadLevelInfo(&bare, false);
    // The window was hidden at the end of the last round and has to stay so. The manager must not
    // be left with a pending request for it either.
    EXPECT_EQ(start->getState(), DialogWindow::HIDDEN);
    EXPECT_FALSE(mDialogs->isBusy());
    start->markForDeletion();
}

TEST_F(LevelDialogs, TheStartDialogTellsTheTutorialAndPlaysTheLevelOnPlay) {
    // A tutorial sequence with a single lesson serves as a probe: the lesson notes which window
    // each start dialog event names.
    auto* sequence = new TutorialSequence("watch", TutorialSequence::Empty{});
    struct Lesson : TutorialLesson {
        using TutorialLesson::TutorialLesson;
        void onEvent(GameEvent* e) override {
            if (auto* shown = dynamic_cast<PlayLevelWindowGameEvent*>(e))
                windows.push_back(shown->getWindow());
        }
        std::vector<PlayLevelWindow*> windows;
    };
    auto* lesson = new Lesson(sequence);
    sequence->addLesson(lesson);
    TutorialList::getInstance()->add(sequence);

    auto* start = new PlayLevelWindow();
    RecordingListener mode(&journal, "mode");
    start->addListener(&mode);
    level.bestScore = 900;
    profile->setSilver(123);
    start->loadLevelInfo(&level, true);  // the bundled first course level
    // The stars come from the best score: 900 lies between the limits of 800 and 1400.
    EXPECT_EQ(start->getStars(), 2);
    EXPECT_TRUE(hasPlayed(start, "show_valuta_panel"));
    EXPECT_EQ(textOf(start, "#levelNum"), "Level 3");
    settle({start});
    // Exactly one entry, so the event is sent once for a show and names this very window.
    EXPECT_EQ(lesson->windows, std::vector<PlayLevelWindow*>{start});
    EXPECT_TRUE(hasPlayed(start, "stars2"));
    EXPECT_EQ(textOf(start, "#silver"), "123");
    // As with the win dialog, a finished show brings the listener no shown notice; only the hide
    // is reported.
    EXPECT_TRUE(journal.empty());
    click(start, "btnPlay");
    // Checked before settling: the silver panel's own hide has already started when the click
    // returns, along with the dialog's.
    EXPECT_TRUE(hasPlayed(start, "hide_valuta_panel"));
    settle({start});
    EXPECT_EQ(journal, (std::vector<std::string>{"mode hidden window result 1"}));
    // Closed without playing: result 0.
    start->loadLevelInfo(&level, false);
    settle({start});
    click(start, "btnClose");
    settle({start});
    EXPECT_EQ(journal.back(), "mode hidden window result 0");
    start->markForDeletion();
}

TEST_F(LevelDialogs, PassiveBonusSlotsSellBackAtTheFullPriceAndOpenTheInfoWindow) {
    // Kinds 2 (boom, silver), 0 (colour, silver) and 1 (moves, silver) unlocked in that order,
    // plus a kind from a damaged profile that is never shown.
    for (uint32_t kind : {2u, 7u, 0u, 1u})
        profile->unlockPassiveBonus(kind);
    profile->changePassiveBonus(0, true, false);  // colour taken
    // Taken from the store, so the test holds for whatever price the content sets.
    const int32_t colourPrice = store->passiveBonusPrice(0).amount;
    auto* start = new PlayLevelWindow();
    start->loadLevelInfo(&level, false);
    std::vector<int> kinds;
    for (int i = 0; i < PlayLevelWindow::kSlotCount; ++i)
        kinds.push_back(start->getSlotKind(i));
    // The slots follow the order of unlocking and not the number of the kind. Kind 7 is dropped
    // without leaving a gap, so 2, 7, 0, 1 becomes 2, 0, 1.
    EXPECT_EQ(kinds, (std::vector<int>{2, 0, 1}));
    // Kind 0 was the second valid one to be unlocked and therefore sits in slot 1. A kind that was
    // not unlocked has no node.
    EXPECT_EQ(start->findPassiveBonusNode(0), start->getScene()->findNode("#bonus1"));
    EXPECT_EQ(start->findPassiveBonusNode(3), nullptr);
    EXPECT_EQ(spriteOf(start->getScene()->findNode("#bonus2")->findNode("regular")), "s_bonus_plus_step_ui_p_psd");
    EXPECT_TRUE(hasPlayed(start, "bonuses3"));

    // Slots are counted from 0 here, while the buttons count from 1: slot 1 is "btnBonusBuy2" and
    // holds kind 0. Called directly, it also shows that the window itself refuses while showing,
    // and not just its disabled button.
    start->slotClicked(1);  // still showing: nothing
    EXPECT_TRUE(profile->isPassiveBonusActive(0));
    settle({start});
    // Both values are read before the sale, so the checks afterwards measure only what this one
    // click changed.
    const int silver = profile->getSilver();
    const int32_t purchases = profile->getPassiveBonusPurchase(0).count;
    click(start, "btnBonusBuy2");  // the taken colour bonus: sold back
    EXPECT_FALSE(profile->isPassiveBonusActive(0));
    EXPECT_EQ(profile->getSilver(), silver + colourPrice);
    // Selling back undoes the purchase in the records too: the count falls by one together with
    // the refund.
    EXPECT_EQ(profile->getPassiveBonusPurchase(0).count, purchases - 1);
    EXPECT_EQ(start->getInfoWindow()->getState(), DialogWindow::HIDDEN);

    click(start, "btnBonusBuy3");  // not taken: the info window for it, aligned right
    InfoPassiveBonusWindow* info = start->getInfoWindow();
    EXPECT_EQ(info->getState(), DialogWindow::SHOWING);
    // The third button is slot 2, which holds kind 1 by the order of unlocking above.
    EXPECT_EQ(info->getKind(), 1);
    EXPECT_EQ(info->getPlacement(), "right");
    AE::ISceneNode* regular = start->getScene()->findNode("#bonus2")->findNode("regular");
    // The info window lines up with the icon of the clicked slot: same height, and its origin lies
    // further to the right.
    EXPECT_FLOAT_EQ(info->getOrigin().y, regular->getWorldPosition().y);
    EXPECT_GT(info->getOrigin().x, regular->getWorldPosition().x);
    AE::Marker* buy = start->getScene()->findNode("#bonus2")->findMarker("buy");
    ASSERT_NE(buy, nullptr);
    // Stopped first, so that finding it playing later can only mean that closing the info window
    // with result 1 started it.
    buy->stop(true);
    settle({info});
    info->setResult(1);  // bought in the info window
    info->hide();
    settle({info});
    EXPECT_EQ(buy->getState(), AE::Marker::PLAYING);
    // Hidden before it is marked, so the dialog ends in the ordinary way and both windows are at
    // rest when they are freed.
    start->hide();
    settle({start});
    start->markForDeletion();
    frame();  // the start dialog and its info window are freed together
    // The test marked only the start dialog. An empty list shows that its info window, which is
    // registered with the manager too, went with it.
    EXPECT_TRUE(mDialogs->getWindows().empty());
}

}  // namespace

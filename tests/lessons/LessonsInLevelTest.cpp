// The bundled tutorial played in the whole game application: the first level's multi lesson
// (a group pointed at and only its cells clickable, then the moves counter pointed at with every
// board click held back until the window is closed, its spotlight lighting the whole counter), a
// level won before that skips its lessons, the goals lesson of the fourth level, the passive-bonus
// lesson on the level start dialog, and the places the profile keeps, which a restart of the game
// resumes.
#include "GameProperties.h"
#include "PlayerProfile.h"
#include "animationeditor/SceneNode.h"
#include "dialogs/PlayLevelWindow.h"
#include "game_helpers/LimitHelper.h"
#include "lessons/LessonSession.h"
#include "support/FramePixels.h"
#include "tutorial/Blackout.h"
#include "tutorial/DestroyChipTutorialLesson.h"
#include "tutorial/InfoTutorialLesson.h"
#include "tutorial/MultiTutorialLesson.h"
#include "tutorial/PassiveBonusTutorialLesson.h"
#include "tutorial/TutorialLessonFactory.h"
#include "LuaScript2.h"

using namespace lessontest;

namespace {

class LessonsInLevel : public LessonSession {
public:
    // The first level's multi lesson and its two sub-lessons.
    void takeFirstLevelLessons() {
        basics = sequence("tutorial_basics_lua");
        ASSERT_NE(basics, nullptr);
        multi = dynamic_cast<MultiTutorialLesson*>(basics->getLesson(0));
        ASSERT_NE(multi, nullptr);
        ASSERT_EQ(multi->getLessonCount(), 2);
        destroy = dynamic_cast<DestroyChipTutorialLesson*>(multi->getLesson(0));
        info = dynamic_cast<InfoTutorialLesson*>(multi->getLesson(1));
        ASSERT_NE(destroy, nullptr);
        ASSERT_NE(info, nullptr);
    }
    bool untilShowing(TutorialLesson* lesson) {
        for (int i = 0; i < 300 && lesson->getState() != TutorialLesson::SHOWING; ++i)
            step();
        return lesson->getState() == TutorialLesson::SHOWING;
    }
    int32_t movesLeft() const { return mode->getMoveLimitHelper()->getMovesLeft(); }
    // A cell of a group of two or more outside the given row; (-1, -1) when there is none.
    TK::Point groupCellOutsideRow(int row) {
        GameField* f = level->getField();
        TK::Point found(-1, -1);
        for (int y = 1; y <= f->getGridHeight() && found.x < 0; ++y)
            for (int x = 0; x < f->getGridWidth() && found.x < 0; ++x) {
                Cell* cell = f->getCell(x, y);
                if (y != row && cell && cell->chip && f->selectGroupAt(TK::Point(x, y), false) >= 2)
                    found = TK::Point(x, y);
            }
        f->updateSelection(false);
        return found;
    }

    TutorialSequence* basics = nullptr;
    MultiTutorialLesson* multi = nullptr;
    DestroyChipTutorialLesson* destroy = nullptr;
    InfoTutorialLesson* info = nullptr;
};

TEST_F(LessonsInLevel, TheFirstLevelLetsOnlyThePointedGroupBeClickedThenHoldsTheBoardWhileTheMovesAreShown) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_NO_FATAL_FAILURE(takeFirstLevelLessons());
    EXPECT_EQ(basics->getCurrentIndex(), 0);
    ASSERT_NO_FATAL_FAILURE(playLevel(0, 0));

    // The destroy-chip lesson shows once the level takes input; the multi lesson mirrors it.
    ASSERT_TRUE(untilShowing(destroy));
    EXPECT_EQ(multi->getState(), TutorialLesson::SHOWING);
    EXPECT_TRUE(TutorialList::getInstance()->isLessonActive());
    TutorialWindow* window = destroy->getWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isShown());
    const TK::Vector2<float> centre = level->getField()->cellToScreen(TK::Vector2<float>(9.5f, 12.5f));
    EXPECT_EQ(window->getTarget(), centre) << "the window points at the first listed chip";
    auto* mask = dynamic_cast<MaskBlackout*>(window->getBlackoutRenderer()->getBlackout());
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->getTarget(), level->getField()->cellToScreen(TK::Vector2<float>(9.0f, 12.0f)))
        << "the mask sits at the group's corner";
    EXPECT_FALSE(level->getInterface()->isEnabled());

    // A click beside the group is ignored by the board.
    untilSettled();
    const int32_t moves = movesLeft();
    const TK::Point beside = groupCellOutsideRow(12);
    ASSERT_GE(beside.x, 0);
    Chip* besideChip = level->getField()->getCell(beside.x, beside.y)->chip;
    clickCell(beside.x, beside.y);
    steps(10);
    EXPECT_EQ(movesLeft(), moves);
    EXPECT_EQ(level->getField()->getCell(beside.x, beside.y)->chip, besideChip);
    EXPECT_EQ(destroy->getState(), TutorialLesson::SHOWING);

    // A click on the group destroys it; the window hides and the lesson ends.
    clickCell(10, 12);
    ASSERT_NO_FATAL_FAILURE(untilWindowGone(destroy));
    EXPECT_EQ(movesLeft(), moves - 1);
    EXPECT_EQ(destroy->getState(), TutorialLesson::FINISHED);

    // The info lesson follows at once, pointing at the moves counter with a close button.
    EXPECT_EQ(multi->getCurrentIndex(), 1);
    ASSERT_EQ(info->getState(), TutorialLesson::SHOWING);
    EXPECT_EQ(multi->getState(), TutorialLesson::SHOWING);
    ASSERT_NE(info->getWindow(), nullptr);
    // The right edge of the counter at the level's "moves" anchor.
    EXPECT_EQ(info->getWindow()->getTarget(), level->getLayoutPoint("moves").position + TK::Vector2<float>(160, 40));
    EXPECT_NE(dynamic_cast<MaskBlackout*>(info->getWindow()->getBlackoutRenderer()->getBlackout()), nullptr);
    EXPECT_FALSE(level->getInterface()->isEnabled());
    EXPECT_EQ(basics->getCurrentIndex(), 0) << "the multi lesson is still the sequence's step";

    // A click anywhere closes it (its close button covers the screen) and does not reach the
    // board, even on a group: the press is the button's alone. A right click, which the button
    // does not act on, is the button's all the same: it neither closes the window nor reaches the
    // board.
    untilSettled();
    steps(30);  // the show marker has played
    const TK::Point group = groupCellOutsideRow(-1);
    ASSERT_GE(group.x, 0);
    Chip* groupChip = level->getField()->getCell(group.x, group.y)->chip;
    const TK::Point clickedBefore = level->getField()->getLastClickedCell();
    clickCell(group.x, group.y, SDL_BUTTON_RIGHT);
    steps(10);
    EXPECT_EQ(level->getField()->getLastClickedCell(), clickedBefore) << "the board took a right click on the button";
    ASSERT_NE(info->getWindow(), nullptr) << "a right click closed the window";
    clickCell(group.x, group.y);
    EXPECT_EQ(level->getField()->getLastClickedCell(), clickedBefore) << "the board took the close button's click";
    ASSERT_NO_FATAL_FAILURE(untilWindowGone(info));
    untilSettled();
    EXPECT_EQ(movesLeft(), moves - 1);
    EXPECT_EQ(level->getField()->getCell(group.x, group.y)->chip, groupChip);
    EXPECT_EQ(info->getState(), TutorialLesson::FINISHED);
    EXPECT_EQ(multi->getState(), TutorialLesson::FINISHED);
    EXPECT_EQ(basics->getCurrentIndex(), 1);
    EXPECT_FALSE(TutorialList::getInstance()->isLessonActive());
    EXPECT_TRUE(level->getInterface()->isEnabled());

    // The board takes clicks again.
    untilSettled();
    const TK::Point free = groupCellOutsideRow(-1);
    ASSERT_GE(free.x, 0);
    clickCell(free.x, free.y);
    steps(10);
    EXPECT_EQ(movesLeft(), moves - 2);

    // The profile keeps the place.
    ASSERT_TRUE(GameProperties::getInstance()->saveProfile());
    EXPECT_EQ(savedPlace("tutorial_basics_lua"), 1);
}

// The moves lesson's spotlight lights the whole moves counter: its title, its count and its buy
// button ("+") show undimmed through the hole. Each part is measured on the drawn frame without the
// blackout (drawn with and without the part), then compared pixel by pixel with the frame drawn
// with the blackout.
TEST_F(LessonsInLevel, TheMovesLessonsSpotlightLightsTheWholeCounter) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_NO_FATAL_FAILURE(takeFirstLevelLessons());
    ASSERT_NO_FATAL_FAILURE(playLevel(0, 0));
    ASSERT_TRUE(untilShowing(destroy));
    untilSettled();
    steps(30);  // the show marker has played: the group takes the click
    clickCell(10, 12);
    ASSERT_NO_FATAL_FAILURE(untilWindowGone(destroy));
    ASSERT_EQ(info->getState(), TutorialLesson::SHOWING);
    steps(30);  // the show marker has played
    TutorialWindow::BlackoutRenderer* blackout = info->getWindow()->getBlackoutRenderer();
    LimitHelper* limit = mode->getLimitHelper();
    ASSERT_NE(limit, nullptr);

    blackout->setVisible(false);
    const struct {
        const char* name;
        testsupport::DrawnRect rect;
    } parts[] = {{"the title", drawnRect(limit->getScene()->findNode("#title"))},
                 {"the count", drawnRect(limit->getScene()->findNode("#textNode"))},
                 {"the buy button", drawnRect(limit->getWindow()->findChild("btnBuy"))}};
    const testsupport::Image unlit = renderedFrame();
    blackout->setVisible(true);
    const testsupport::Image lit = renderedFrame();
    for (const auto& part : parts) {
        ASSERT_FALSE(part.rect.empty()) << part.name;
        int dimmed = 0;
        for (int y = part.rect.top; y <= part.rect.bottom; ++y)
            for (int x = part.rect.left; x <= part.rect.right; ++x) {
                const uint8_t* a = lit.at(x, y);
                const uint8_t* b = unlit.at(x, y);
                dimmed += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 30 ? 1 : 0;
            }
        EXPECT_EQ(dimmed, 0) << part.name << " " << part.rect.text() << " lies partly under the blackout (" << dimmed
                             << " pixels dimmed)";
    }
    if (HasFailure())
        testsupport::writePng(lit, testsupport::currentTestName());
}

TEST_F(LessonsInLevel, ALevelWonBeforeSkipsItsLessonsWithoutShowingThem) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_NO_FATAL_FAILURE(takeFirstLevelLessons());
    mode->findLevel(0)->finished = true;
    ASSERT_NO_FATAL_FAILURE(playLevel(0, 0));
    steps(30);
    EXPECT_EQ(destroy->getState(), TutorialLesson::FINISHED);
    EXPECT_EQ(info->getState(), TutorialLesson::FINISHED);
    EXPECT_EQ(destroy->getWindow(), nullptr);
    EXPECT_EQ(info->getWindow(), nullptr);
    EXPECT_EQ(basics->getCurrentIndex(), 1);
    EXPECT_TRUE(level->getInterface()->isEnabled());
    EXPECT_FALSE(TutorialList::getInstance()->isLessonActive());
}

TEST_F(LessonsInLevel, ARestartResumesTheTutorialWhereItsPlaceWasSaved) {
    // The first step is done on the first level: the place is 1.
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_NO_FATAL_FAILURE(takeFirstLevelLessons());
    mode->findLevel(0)->finished = true;
    ASSERT_NO_FATAL_FAILURE(playLevel(0, 0));
    steps(5);
    ASSERT_EQ(basics->getCurrentIndex(), 1);

    ASSERT_NO_FATAL_FAILURE(restartGame());
    ASSERT_NO_FATAL_FAILURE(takeFirstLevelLessons());
    EXPECT_EQ(basics->getCurrentIndex(), 1) << "the place came back with the profile";
    EXPECT_TRUE(mode->findLevel(0)->finished);

    // The first level shows nothing any more, even when it is played as new.
    mode->findLevel(0)->finished = false;
    ASSERT_NO_FATAL_FAILURE(playLevel(0, 0));
    steps(30);
    EXPECT_EQ(destroy->getState(), TutorialLesson::WAITING);
    EXPECT_FALSE(TutorialList::getInstance()->isLessonActive());

    // The fourth level points at its goals; closing ends the sequence.
    ASSERT_NO_FATAL_FAILURE(playLevel(0, 3));
    auto* goals = dynamic_cast<InfoTutorialLesson*>(basics->getCurrentLesson());
    ASSERT_NE(goals, nullptr);
    ASSERT_TRUE(untilShowing(goals));
    EXPECT_EQ(goals->getWindow()->getTarget(), level->getLayoutPoint("goals").position + TK::Vector2<float>(160, 47));
    steps(30);
    clickWidget(goals->getWindow()->getWidget()->findChild("btnClose"));
    ASSERT_NO_FATAL_FAILURE(untilWindowGone(goals));
    EXPECT_TRUE(basics->isComplete());
    ASSERT_TRUE(GameProperties::getInstance()->saveProfile());
    EXPECT_EQ(savedPlace("tutorial_basics_lua"), 2);

    // A place saved inside the multi lesson (before its end) starts it from its first sub-lesson.
    basics->setCurrentIndex(0);
    ASSERT_NO_FATAL_FAILURE(restartGame());
    ASSERT_NO_FATAL_FAILURE(takeFirstLevelLessons());
    EXPECT_EQ(basics->getCurrentIndex(), 0);
    ASSERT_NO_FATAL_FAILURE(playLevel(0, 0));
    EXPECT_TRUE(untilShowing(destroy));
    EXPECT_EQ(multi->getCurrentIndex(), 0);
}

TEST_F(LessonsInLevel, ANewlyUnlockedPassiveBonusIsPointedAtOnceInTheLevelStartDialog) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    TutorialSequence* passive = sequence("tutorial_passive_lua");
    ASSERT_NE(passive, nullptr);
    auto* lesson = dynamic_cast<PassiveBonusTutorialLesson*>(passive->getCurrentLesson());
    ASSERT_NE(lesson, nullptr);
    EXPECT_EQ(lesson->getBonusKind(), 1);
    PlayerProfile* profile = GameProperties::getInstance()->getProfile();

    // Before the bonus is unlocked the dialog shows without the lesson.
    PlayLevelWindow* dialog = mode->getPlayLevelWindow();
    ASSERT_NE(dialog, nullptr);
    dialog->loadLevelInfo(mode->findLevel(0), false);
    ASSERT_TRUE(until(dialog, DialogWindow::SHOWN));
    EXPECT_EQ(lesson->getState(), TutorialLesson::WAITING);
    dialog->hide();
    ASSERT_TRUE(until(dialog, DialogWindow::HIDDEN));

    // Unlocked (as a won level does): the next dialog points at its slot.
    profile->unlockPassiveBonus(1);
    ASSERT_EQ(profile->getPassiveBonusUnlockedFlag(), 1);
    dialog->loadLevelInfo(mode->findLevel(0), false);
    ASSERT_TRUE(until(dialog, DialogWindow::SHOWN));
    ASSERT_EQ(lesson->getState(), TutorialLesson::SHOWING);
    TutorialWindow* window = lesson->getWindow();
    ASSERT_NE(window, nullptr);
    AE::ISceneNode* regular = dialog->findPassiveBonusNode(1)->findNode("regular");
    ASSERT_NE(regular, nullptr);
    // The middle of the picture as drawn (scaled), within what its texels leave empty.
    const TK::Vector2<float> middle = regular->getWorldMatrix().transformPoint(regular->getSize() * 0.5f);
    EXPECT_NEAR(window->getTarget().x, middle.x, 1.0f);
    EXPECT_NEAR(window->getTarget().y, middle.y, 1.0f);
    auto* mask = dynamic_cast<MaskBlackout*>(window->getBlackoutRenderer()->getBlackout());
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->getTarget(), window->getTarget());

    // Closing clears the flag and ends the lesson for good.
    steps(30);
    clickWidget(window->getWidget()->findChild("btnClose"));
    ASSERT_NO_FATAL_FAILURE(untilWindowGone(lesson));
    EXPECT_EQ(lesson->getState(), TutorialLesson::FINISHED);
    EXPECT_EQ(profile->getPassiveBonusUnlockedFlag(), 0);
    EXPECT_TRUE(passive->isComplete());
    ASSERT_TRUE(GameProperties::getInstance()->saveProfile());
    EXPECT_EQ(savedPlace("tutorial_passive_lua"), 1);
}

TEST_F(LessonsInLevel, APassiveBonusUnlockedWithoutItsFlagEndsTheLessonWithoutShowing) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    TutorialSequence* passive = sequence("tutorial_passive_lua");
    ASSERT_NE(passive, nullptr);
    auto* lesson = dynamic_cast<PassiveBonusTutorialLesson*>(passive->getCurrentLesson());
    ASSERT_NE(lesson, nullptr);
    PlayerProfile* profile = GameProperties::getInstance()->getProfile();
    profile->unlockPassiveBonus(1);
    profile->setPassiveBonusUnlockedFlag(0);
    PlayLevelWindow* dialog = mode->getPlayLevelWindow();
    dialog->loadLevelInfo(mode->findLevel(0), false);
    ASSERT_TRUE(until(dialog, DialogWindow::SHOWN));
    EXPECT_EQ(lesson->getState(), TutorialLesson::FINISHED);
    EXPECT_EQ(lesson->getWindow(), nullptr);
    EXPECT_TRUE(passive->isComplete());
}

TEST_F(LessonsInLevel, AResultTakenOverFromElsewhereEndsThePassiveBonusLessonOnlyOnceItsBonusIsUnlocked) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    TutorialSequence* passive = sequence("tutorial_passive_lua");
    ASSERT_NE(passive, nullptr);
    TutorialLesson* lesson = passive->getCurrentLesson();
    ASSERT_NE(lesson, nullptr);
    PlayerProfile* profile = GameProperties::getInstance()->getProfile();

    TutorialList::getInstance()->postEvent(new LevelFinishedEvent("course_03_lua"));
    EXPECT_EQ(lesson->getState(), TutorialLesson::WAITING) << "the bonus is not unlocked yet";

    profile->unlockPassiveBonus(1);
    TutorialList::getInstance()->postEvent(new LevelFinishedEvent("course_03_lua"));
    EXPECT_EQ(lesson->getState(), TutorialLesson::FINISHED);
    EXPECT_EQ(profile->getPassiveBonusUnlockedFlag(), 0) << "nothing is left to point at";
    EXPECT_TRUE(passive->isComplete());
}

// Info lessons of test data on the second level, each in a sequence of its own: one pointing at a
// board cell, one at a screen point per orientation, one at nothing, one at a layout slot.
TEST_F(LessonsInLevel, AnInfoLessonPointsAtACellAPointOrNothingAndFollowsTheTurnedScreen) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    completeTutorials();
    const char* const data[] = {
        R"({ level = "course_02_lua", isCell = true, target = { 8, 9 }, text = "TUTORIAL_WALLS",
             maskFile = "tutorial_sprites", maskTable = "mask_round", maskOffset = { -64, -64 } })",
        R"({ level = "course_02_lua", targetH = { 100, 200 }, targetV = { 300, 400 }, text = "TUTORIAL_WALLS",
             maskFile = "tutorial_sprites", maskTable = "mask_round", horMaskOffset = { -64, -64 },
             verMaskOffset = { -10, -10 } })",
        R"({ level = "course_02_lua", text = "TUTORIAL_WALLS" })",
        R"({ level = "course_02_lua", slot = "score", text = "TUTORIAL_WALLS", maskFile = "tutorial_sprites",
             maskTable = "mask_round" })",
    };
    std::vector<InfoTutorialLesson*> infos;
    for (const char* table : data) {
        auto* own = new TutorialSequence("test_info", TutorialSequence::Empty{});
        TK::LuaScript2 script;
        const std::string text = std::string("data = ") + table;
        ASSERT_TRUE(script.loadBuffer(text.data(), text.size(), "lesson"));
        ASSERT_TRUE(script.openTable("data"));
        own->addLesson(createTutorialLesson("InfoLesson", script, own));
        script.closeTable();
        infos.push_back(dynamic_cast<InfoTutorialLesson*>(own->getCurrentLesson()));
        ASSERT_NE(infos.back(), nullptr);
        TutorialList::getInstance()->add(own);
    }
    ASSERT_NO_FATAL_FAILURE(playLevel(0, 1));
    for (InfoTutorialLesson* info : infos) {
        ASSERT_EQ(info->getState(), TutorialLesson::SHOWING);
        ASSERT_NE(info->getWindow(), nullptr);
    }
    const TK::Vector2<float> cell = level->getField()->cellToScreen(TK::Vector2<float>(8.5f, 9.5f));
    EXPECT_EQ(infos[0]->getWindow()->getTarget(), cell);
    EXPECT_EQ(infos[1]->getWindow()->getTarget(), TK::Vector2<float>(100.0f, 200.0f));
    auto* mask = dynamic_cast<MaskBlackout*>(infos[1]->getWindow()->getBlackoutRenderer()->getBlackout());
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->getTarget(), TK::Vector2<float>(100.0f, 200.0f));
    // Pointing at nothing: the screen darkened evenly, no arrow, the window in the middle.
    EXPECT_NE(dynamic_cast<SolidBlackout*>(infos[2]->getWindow()->getBlackoutRenderer()->getBlackout()), nullptr);
    const TK::Vector2<float> screen = Blackout::designSize();
    EXPECT_EQ(infos[2]->getWindow()->getWidget()->getPosition(), TK::Vector2<float>(screen.x / 2, screen.y / 2));

    EXPECT_EQ(infos[3]->getWindow()->getTarget(), level->getLayoutPoint("score").position);

    // The screen turns upright: the point of the portrait orientation is taken.
    app->getStateManager()->onOrientationChanged(1);
    TutorialList::getInstance()->postEvent(new GameEvent(GameEvent::kOrientationChanged));
    EXPECT_EQ(infos[1]->getWindow()->getTarget(), TK::Vector2<float>(300.0f, 400.0f));
    EXPECT_EQ(infos[1]->getWindow()->getArrowMarker(1), "90") << "no \"ver\": the default arrow";
    app->getStateManager()->onOrientationChanged(0);
    TutorialList::getInstance()->postEvent(new GameEvent(GameEvent::kOrientationChanged));
    EXPECT_EQ(infos[1]->getWindow()->getTarget(), TK::Vector2<float>(100.0f, 200.0f));
}

}  // namespace

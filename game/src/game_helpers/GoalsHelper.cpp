/*
 * Tracks the goals of a level and shows them on the goal dial: up to two board goals in the first
 * two slots and the score in the third. Data from the level is read by load, then reset counts the
 * targets on the board and sets up the rows. Destroyed chips, reduced cells and points raise the
 * done counts, while update rolls the displayed numbers towards them. Falling goal chips that are
 * not yet on the board are queued as places become free.
 */
#include "game_helpers/GoalsHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "Behavior.h"
#include "Cell.h"
#include "Chip.h"
#include "ChipManager.h"
#include "GameField.h"
#include "SceneRow.h"
#include "SpriteNodeSwap.h"
#include "LuaObject.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/SceneXmlLoader.h"
#include "animationeditor/SpriteSceneNode.h"
#include "animationeditor/TextSceneNode.h"
#include "game_helpers/HelperLog.h"
#include "game_level/GameLevel.h"

namespace {

const char* iconSprite(int32_t kind) {
    switch (kind) {
    case kGoalTiles:
        return "s_tiles_ui_p_psd";
    case kGoalFallingChips:
        return "s_falling_ui_p_psd";
    case kGoalStrongWalls:
        return "s_strong_wall_ui_p_psd";
    case kGoalChipsUp:
        return "s_chip_up_ui_p_psd";
    default:
        return "s_walls_ui_p_psd";
    }
}

std::string format(const char* pattern, int value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// A whole number of a level entry within [low, high]; anything else is an "ERROR:" line and the
// fallback.
int32_t readBoundedInt(const TK::LuaObject& value, const char* name, int32_t low, int32_t high, int32_t fallback) {
    // A value that is not a number becomes NAN, which fails the test below and so takes the error
    // path.
    const float number = value.isNumber() ? value.toNumber() : NAN;
    // The upper test allows fractions, which are then cut off: with a range of 0 to 5, 5.7 is read
    // as 5, while 6 and -0.5 are refused.
    if (std::isfinite(number) && number >= float(low) && number < float(high) + 1.0f)
        return static_cast<int32_t>(number);
    helperError("the level's \"%s\" is not a number from %d to %d", name, low, high);
    return fallback;
}

}  // namespace

// The order decides for chips that fit several kinds: a falling goal that is also a strong wall
// counts as falling. Both reset and onChipDestroyed go through here, so a chip is counted off
// under the kind it was counted in.
int32_t GoalsHelper::goalKindOfTypes(bool hasGoal, bool falling, bool strongWall, bool chipUp) {
    if (!hasGoal)
        return kGoalNone;
    if (falling)
        return kGoalFallingChips;
    if (strongWall)
        return kGoalStrongWalls;
    if (chipUp)
        return kGoalChipsUp;
    return kGoalWalls;
}

GoalsHelper::GoalsHelper(const std::string& sceneKey) : mScene(AE::loadScene(sceneKey)) {
    if (!mScene) {
        helperError("the goal dial \"%s\" cannot be loaded", sceneKey.c_str());
        return;
    }
    // These pointers refer to nodes inside mScene and are valid only as long as it is. A text that
    // is missing stays null and its goal is still counted.
    for (int i = 0; i < 2; ++i)
        mGoals[i].text = dynamic_cast<AE::TextSceneNode*>(mScene->findNode(format("#text%d", i)));
    mGoals[2].text = dynamic_cast<AE::TextSceneNode*>(mScene->findNode("#score_text"));
    for (Goal& goal : mGoals)
        if (goal.text)
            goal.text->setLocalized(false);
}

GoalsHelper::~GoalsHelper() = default;

GameField* GoalsHelper::field() const { return getLevel() ? getLevel()->getField() : nullptr; }

void GoalsHelper::load(const TK::LuaObject& gameField) {
    mFallingToCome = 0;
    mLevelGoals = {kGoalNone, kGoalNone};
    TK::LuaObject goals = gameField["LevelGoals"];
    if (!goals.isNil()) {
        if (!goals.isTable()) {
            helperError("the level's \"LevelGoals\" is not a list");
        } else {
            // An entry that is missing counts as 0; one that is not a goal kind is an error and 0.
            for (int i = 0; i < 2; ++i) {
                // Lua lists start at 1, so slot 0 reads entry 1.
                TK::LuaObject entry = goals[i + 1];
                if (!entry.isNil())
                    mLevelGoals[i] = readBoundedInt(entry, "LevelGoals", kGoalNone, kGoalChipsUp, kGoalNone);
            }
        }
    }
    TK::LuaObject toCome = gameField["TargetChips"];
    // Without falling chips to come, the allowed number on the board keeps its present value.
    if (toCome.isNil())
        return;
    mFallingToCome = readBoundedInt(toCome, "TargetChips", 0, kMaxTargetChips, 0);
    TK::LuaObject allowed = gameField["TargetsInField"];
    if (!allowed.isNil())
        // At least one falling chip must be allowed on the board, or the goal could never finish.
        mFallingAllowed = readBoundedInt(allowed, "TargetsInField", 1, kMaxTargetsInField, mFallingAllowed);
}

void GoalsHelper::setScoreGoal(int32_t target) {
    Goal& score = mGoals[2];
    score.kind = kGoalScore;
    score.target = target;
    score.done = 0;
    score.shown = 0;
    // A timer of 0 means nothing to draw, so a negative one forces a write: update clamps it to 0
    // and puts out the final number at once, without rolling.
    score.timer = -1.0f;
    update(0.0f);
}

void GoalsHelper::reset() {
    // Indexed by goal kind.
    std::array<int32_t, 7> counts{};
    GameField* board = field();
    if (board) {
        for (int y = 0; board->hasCells() && y < board->getRowCount(); ++y)
            for (int x = 0; x < board->getGridWidth(); ++x)
                if (const Cell* cell = board->getCell(x, y); cell && cell->solidity > 1)
                    ++counts[kGoalTiles];
        if (ChipManager* chips = board->getChipManager())
            for (size_t i = 0; i < chips->getChipCount(); ++i) {
                const Chip* chip = chips->getChip(i);
                if (chip->destroyed || chip->behaviors.countLevelGoals() == 0)
                    continue;
                ++counts[goalKindOfTypes(true, chip->hasBehaviorType(BT_FALLING_LEVEL_GOAL),
                                         chip->hasBehaviorType(BT_STRONG_WALL), chip->hasBehaviorType(BT_CHIP_UP))];
            }
    }
    // Must be set before the loop below, as supplyFallingChips fills up from this number.
    mFallingOnBoard = counts[kGoalFallingChips];

    int set = 0;
    for (; set < 2; ++set) {
        // The first empty entry ends the list, so a goal after it is not used.
        const int32_t kind = mLevelGoals[set];
        if (kind == kGoalNone || kind == kGoalScore)
            break;
        replaceIcon(set, kind);
        Goal& goal = mGoals[set];
        goal.kind = kind;
        goal.done = 0;
        goal.shown = 0;
        goal.timer = -1.0f;
        if (goal.text)
            goal.text->setEnabled(true);
        goal.target = counts[kind];
        if (kind == kGoalFallingChips) {
            // Chips on the board plus those still to come: 2 and 3 make a target of 5. This has to
            // come before the supply call, which lowers mFallingToCome.
            goal.target += mFallingToCome;
            supplyFallingChips();
        }
    }
    // The marker is chosen by the number of goals in use, from "goals0" to "goals2".
    if (mScene)
        mScene->playMarker(format("goals%d", set), true);
    for (int i = set; i < 2; ++i)
        mGoals[i].kind = kGoalNone;
    if (mScene) {
        for (int i = 0; i < 2; ++i)
            if (AE::ISceneNode* node = mScene->findNode(format("goal%d", i + 1)))
                node->setEnabled(mGoals[i].kind != kGoalNone);
        if (AE::ISceneNode* node = mScene->findNode("#score"))
            node->setEnabled(hasNoGoals());
    }
    // The timers set to -1 above make this call write the starting numbers; only then do the rows
    // have their final width for centring.
    update(0.0f);
    centreRows();
}

void GoalsHelper::replaceIcon(int index, int32_t kind) {
    if (!mScene)
        return;
    if (TK::SpriteManager<TK::Sprite>::instancePointer())
        replaceWithSpriteNode(mScene->findNode(format("#icon%d", index)), "targets_sprites", iconSprite(kind));
}

void GoalsHelper::step(Goal& goal) {
    ++goal.done;
    // A roll already running keeps its timer and simply heads for the higher number.
    if (goal.timer == 0.0f)
        goal.timer = mDuration;
    if (goal.kind == kGoalFallingChips) {
        // The collected chip frees a place on the board, which the supply call may fill at once.
        mFallingOnBoard = std::max(mFallingOnBoard - 1, 0);
        supplyFallingChips();
    }
}

void GoalsHelper::supplyFallingChips() {
    GameField* board = field();
    ChipManager* chips = board ? board->getChipManager() : nullptr;
    // With 2 allowed, 1 on the board and 3 to come, one chip is queued and 2 remain. A chip counts
    // as on the board from the moment it is queued, so the loop cannot ask for too many.
    while (mFallingToCome > 0 && mFallingOnBoard < mFallingAllowed) {
        if (chips)
            chips->queueForcedChip("FallingLevelGoal");
        --mFallingToCome;
        ++mFallingOnBoard;
    }
}

void GoalsHelper::onChipDestroyed(const DestroyedChipInfo& record) {
    if (record.levelGoals == 0)
        return;
    const int32_t kind = goalKindOfTypes(true, record.hasAnyType({BT_FALLING_LEVEL_GOAL}),
                                         record.hasAnyType({BT_STRONG_WALL}), record.hasAnyType({BT_CHIP_UP}));
    // One destroyed chip advances one slot only, the first if both have the same kind.
    if (mGoals[0].kind == kind)
        step(mGoals[0]);
    else if (mGoals[1].kind == kind)
        step(mGoals[1]);
}

void GoalsHelper::onCellReduced(const Cell* cell) {
    // Called after the reduction; a cell still above 1 has layers left and is not finished.
    if (!cell || cell->solidity != 1)
        return;
    for (int i = 0; i < 2; ++i)
        if (mGoals[i].kind == kGoalTiles) {
            step(mGoals[i]);
            return;
        }
}

void GoalsHelper::addScore(int32_t points) {
    Goal& score = mGoals[2];
    score.done += points;
    if (score.timer == 0.0f)
        score.timer = mDuration;
}

// Looks at the real counts, not at the rolling display. The score may pass its target, while board
// goals must match theirs exactly.
bool GoalsHelper::isComplete() const {
    if (hasNoGoals())
        return mGoals[2].done >= mGoals[2].target;
    for (int i = 0; i < 2; ++i)
        if (mGoals[i].kind != kGoalNone && mGoals[i].done != mGoals[i].target)
            return false;
    return true;
}

void GoalsHelper::update(float dt) {
    bool written = false;
    for (Goal& goal : mGoals) {
        if (goal.kind == kGoalNone || goal.timer == 0.0f)
            continue;
        goal.timer = std::max(goal.timer - dt, 0.0f);
        const float r = goal.timer / mDuration;
        // The part still missing shrinks with the timer: going from 0 to 10 with half the time
        // left, 10 - trunc(5.5) shows 5. At 0 the missing part is trunc(0.5), so the exact count
        // appears.
        const int32_t value = goal.done - static_cast<int32_t>(std::trunc((goal.done - goal.shown) * r + 0.5f));
        // The starting number changes only when the display has caught up; moving it during the
        // roll would distort the steps that follow.
        if (value == goal.done)
            goal.shown = value;
        if (goal.text) {
            char text[64];
            std::snprintf(text, sizeof text, "%d/%d", value, goal.target);
            goal.text->setText(text);
            written = true;
        }
    }
    // New digits can change a row's width, so the rows are centred again.
    if (written)
        centreRows();
    if (mScene)
        mScene->update(dt);
}

void GoalsHelper::centreRows() {
    if (!mScene)
        return;
    TK::Rect panel;
    if (!drawnExtent(mScene->findNode("panel"), panel))
        return;
    // Each row's count stands level with its picture in a text box taller than its digits: the
    // pictures give the rows' height, by what they show of their boxes (the goals' pictures leave
    // different margins); all of each row its width.
    std::vector<AE::ISceneNode*> rows;
    TK::Rect block, pictures;
    bool anyPicture = false;
    for (const auto& [name, picture] : {std::pair("goal1", "#icon0"), std::pair("goal2", "#icon1"),
                                        std::pair("#score", "score_icon")}) {
        AE::ISceneNode* row = mScene->findNode(name);
        if (!row || !row->isEnabled())
            continue;
        rows.push_back(row);
        // The rows are plain holders that only move.
        TK::Rect part;
        if (!shownExtent(row->findNode(picture), part))
            continue;
        // The extent is relative to the row, so the row's position is added to make pictures of
        // different rows comparable.
        part = {part.left + row->getPosition().x, part.top + row->getPosition().y,
                part.right + row->getPosition().x, part.bottom + row->getPosition().y};
        // The first picture starts the box, so that the unset rectangle is not merged into it.
        pictures = anyPicture ? TK::Rect(std::min(pictures.left, part.left), std::min(pictures.top, part.top),
                                         std::max(pictures.right, part.right), std::max(pictures.bottom, part.bottom))
                              : part;
        anyPicture = true;
    }
    if (!rowExtent(rows, block))
        return;
    // If no picture could be measured, the height of the whole rows is used.
    if (anyPicture) {
        block.top = pictures.top;
        block.bottom = pictures.bottom;
    }
    centreBlockIn(rows, block, panel);
}

void GoalsHelper::drawAboveField() {
    if (mScene)
        mScene->render();
}

void GoalsHelper::setPosition(const TK::Vector2<float>& position) {
    if (mScene)
        mScene->setPosition(position);
}

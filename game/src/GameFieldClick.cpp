// Clicks on the board, chip selection and destruction, cell reduction, shakes and board effects.
#include <cmath>
#include <vector>

#include "BoardRules.h"
#include "ChipAppearence.h"
#include "ChipManager.h"
#include "ChipSelector.h"
#include "Drawable.h"
#include "FieldHint.h"
#include "GameField.h"
#include "GameFieldRenderer.h"
#include "TaskManager.h"
#include "TesterHooks.h"
#include "tutorial/LessonRouter.h"


// Turns a board pixel into a cell by dividing by the cell size and truncating: with cellSize 43,
// point (100, 50) gives cell (2, 1).
void GameField::clickAt(const TK::Vector2<float>& point, bool left) {
    // The comparisons are negated so that a NaN coordinate, which fails every comparison, is
    // rejected too. The upper limit keeps the casts to int below within range.
    if (!(point.x >= 0.0f && point.y >= 0.0f) || !(point.x < 1.0e6f && point.y < 1.0e6f))
        return;
    const float size = static_cast<float>(mParams.cellSize);
    onCellClicked(TK::Point(static_cast<int>(point.x / size), static_cast<int>(point.y / size)), left);
}

bool GameField::isDrawnAt(const TK::Point& local) const {
    const int size = mParams.cellSize;
    // Negative points must go before the division: integer division truncates toward zero, so -5 /
    // 43 would give 0 and pass as column 0.
    if (local.x < 0 || local.y < 0 || size <= 0)
        return false;
    const int x = local.x / size, y = local.y / size;
    return isInside(x, y) && getSolidity(x, y) >= 1;
}

// Runs one move: selects the group under the click, then either answers a wrong click or destroys
// the group, and reports the outcome to the mode. The early returns before the selection leave the
// chips and the idle time untouched.
void GameField::onCellClicked(const TK::Point& at, bool left) {
    if (!takesClicks())
        return;
    // updateSelection reads this member rather than a parameter, so it must be set before the
    // selection is made. A click outside the played rows is stored as well.
    mLastClickedCell = at;
    // The hidden spawn row is not part of the board the player sees.
    if (!isInside(at.x, at.y))
        return;
    Cell* cell = getCell(at.x, at.y);
    if (LessonRouter* tutorial = LessonRouter::current())
        if (!tutorial->isClickAllowed(at))
            return;
    mIdleTime = 0.0f;
    updateSelection(true);
    if (!left && testerHooks().boardRightClick && testerHooks().boardRightClick(*this, cell))
        return;
    BoardRules* mode = getRules();
    std::vector<DestroyedChipInfo> records;
    // With nothing selected the chip only shakes and the wrong-click sound plays. The mode still
    // gets onMoveMade below, with an empty record list.
    if (mSelectedChipsNum < 1) {
        if (cell->chip && cell->chip->behaviors.canIterateWithGroup())
            shakeCell(at.x, at.y, TK::Vector2<float>(0.3f, 0.1f), 0.23f);
        playSound(kWrongClickSound);
    } else {
        // The chips are gathered before any is destroyed, because destroyChip clears selected
        // flags while the group is being worked through.
        std::vector<Chip*> chips;
        for (size_t i = 0; i < mChipManager->getChipCount(); ++i) {
            Chip* chip = mChipManager->getChip(i);
            if (chip->selected)
                chips.push_back(chip);
        }
        // When the mode makes a bonus chip of the group it takes over the move: no chip is
        // destroyed here, no delay is added and onMoveMade is not called.
        if (mode && mode->createBonusChip(cell, chips))
            return;
        for (Chip* chip : chips) {
            // The record is taken first, since destroyChip strips the behaviors it describes.
            records.emplace_back(*chip);
            destroyChip(chip, true, false);
        }
        // takesClicks refuses clicks while a task runs, so this holds off the next move for half a
        // second.
        mTasks->add(new DelayTask(0.5f));
    }
    if (mode)
        mode->onMoveMade(records, cell);
}

void GameField::updateSelection(bool all) {
    if (hasCells())
        mSelectedChipsNum = selectGroupAt(mLastClickedCell, all);
}

// Clears every chip's flag, lets the clicked chip's own selector mark its group, then counts the
// marked chips that are not destroyed. An empty cell or a chip without a selector gives 0. The
// count is returned, and it is updateSelection that stores it.
int GameField::selectGroupAt(const TK::Point& at, bool all) {
    if (!hasCells())
        return 0;
    for (size_t i = 0; i < mChipManager->getChipCount(); ++i)
        mChipManager->getChip(i)->selected = 0;
    mSelectedChipsNum = 0;
    Cell* cell = getCell(at.x, at.y);
    if (cell && cell->chip && cell->chip->selector)
        cell->chip->selector->select(this, cell->chip, all);
    int count = 0;
    for (size_t i = 0; i < mChipManager->getChipCount(); ++i) {
        const Chip* chip = mChipManager->getChip(i);
        count += chip->selected && !chip->destroyed ? 1 : 0;
    }
    return count;
}

// Takes one layer off the chip. Only when no behavior is left is the chip marked destroyed, its
// tile reduced and the mode told. A chip already processed is left alone, so one pass cannot strip
// it twice.
void GameField::destroyChip(Chip* chip, bool withNeighbours, bool force) {
    if (!chip || chip->destroyed || chip->processed)
        return;
    startDestroyEffects(chip);
    // A chip on its last layer adds one distortion if that layer's type lies between BT_BOMB and
    // BT_SUPER_CROSS. The loop relies on those enum values staying contiguous.
    if (chip->behaviors.size() == 1 && mRenderer)
        for (int32_t type = BT_BOMB; type <= BT_SUPER_CROSS; ++type)
            if (chip->hasBehaviorType(type)) {
                mRenderer->addDistortion(chip->position * static_cast<float>(mParams.cellSize),
                                         TK::Vector2<float>(0.1f, 0.1f), 0.5f, 0);
                break;
            }
    // Copied before the pop, because the tile check and the report to the mode below need the
    // types the chip had.
    DestroyedChipInfo record(*chip);
    const BehaviorKey key = chip->behaviors.popTopBehavior(this, chip, force);
    mHint->reset();
    BoardRules* mode = getRules();
    if (mode)
        mode->addScore(key, chip->position);
    // Set before the neighbours are hit, so that a hit coming back to this chip is ignored by
    // hitNeighbour.
    chip->processed = 1;
    if (withNeighbours)
        hitNeighbours(chip);
    if (!chip->behaviors.empty())
        return;
    chip->destroyed = 1;
    chip->selected = 0;
    // A moving chip counts for the cell it is heading to, not the one it is passing over.
    Cell* cell = getCellAt(chip->moveState != 0 ? chip->target : chip->position);
    if (!record.types.empty() && !record.hasAnyType({BT_WALL, BT_STRONG_WALL}) && cell) {
        reduceCell(cell);
        // The cell may hold a different chip by now, so the link is cleared only if it still
        // points to this one.
        if (cell->chip == chip)
            cell->chip = nullptr;
    }
    chip->behaviors.clear();
    chip->processed = 1;
    mIdleTime = 0.0f;
    if (!record.types.empty() && mode)
        mode->onChipDestroyed(record);
}

// Pops a layer without itself scoring, hitting neighbours, reducing the tile or reporting to the
// mode. Unlike destroyChip it does not check the processed flag and leaves the cell's chip pointer
// as it is.
void GameField::destroyChipQuietly(Chip* chip, bool force, bool withEffects) {
    if (!chip)
        return;
    if (withEffects)
        startDestroyEffects(chip);
    chip->behaviors.popTopBehavior(this, chip, force);
    mHint->reset();
    if (chip->behaviors.empty()) {
        chip->destroyed = 1;
        chip->selected = 0;
        chip->processed = 1;
        chip->behaviors.clear();
    }
}

void GameField::hitNeighbours(Chip* chip) {
    const TK::Point at = chip->position.toPoint();
    const TK::Point around[4] = {{at.x, at.y - 1}, {at.x - 1, at.y}, {at.x + 1, at.y}, {at.x, at.y + 1}};
    for (const TK::Point& p : around) {
        if (!isInside(p.x, p.y))
            continue;
        if (Chip* other = getCell(p.x, p.y)->chip)
            hitNeighbour(chip, other, false);
    }
}

// The mode is asked first, and wall layers are handled here only if it declines. Without force,
// the hitting chip must have lost its last behavior, which is why destroyChip pops before it calls
// hitNeighbours.
void GameField::hitNeighbour(Chip* hitting, Chip* hit, bool force) {
    if (!hitting || !hit || hit->processed)
        return;
    DestroyedChipInfo record(*hit);
    BoardRules* mode = getRules();
    const bool handled = mode && mode->onNeighbourHit(hitting, hit);
    if (!handled && (force || hitting->behaviors.empty())) {
        const std::vector<Behavior*>& layers = hit->behaviors.objects();
        for (size_t i = layers.size(); i-- > 0;) {
            const int32_t type = layers[i]->type;
            if (type != BT_WALL && type != BT_DWALL && type != BT_CWALL)
                continue;
            // A BT_CWALL layer gives way only to a chip of its own group; for another group the
            // search ends with nothing removed.
            if (type == BT_CWALL && hitting->group != hit->group)
                break;
            startDestroyEffects(hit);
            const BehaviorKey key = hit->behaviors.popTopBehavior(this, hit, true);
            if (mode)
                mode->addScore(key, hit->position);
            // Marks the chip so that another neighbour destroyed in the same pass does not take a
            // second layer.
            hit->processed = 1;
            break;
        }
    }
    // A chip the mode's handler destroyed outright was reported by that destruction already.
    if (hit->behaviors.empty() && !hit->destroyed && mode)
        mode->onChipDestroyed(record);
}

void GameField::reduceCell(Cell* cell) {
    // Solidity goes 3, 2, 1 and stops there, so reduction never turns a tile into a hole, and a
    // hole (0) is left alone.
    if (!cell || cell->solidity <= 1)
        return;
    cell->solidity = std::max(1, cell->solidity - 1);
    if (BoardRules* mode = getRules())
        mode->onCellReduced(cell);
    if (mRenderer)
        mRenderer->addCrackEffect(TK::Point(cell->x * mParams.cellSize, cell->y * mParams.cellSize));
    // The flag lets several tiles cracking together make one sound.
    if (!mTileSoundPlayed) {
        mTileSoundPlayed = true;
        playSound(kTileDestroySound);
    }
}

void GameField::queueDestroyChipInCell(float delay, int x, int y) {
    if (!isInside(x, y))
        return;
    Chip* chip = getCell(x, y)->chip;
    if (chip && !chip->hasBehaviorType(BT_FALLING_LEVEL_GOAL))
        mTasks->add(new DestroyChipInCellTask(this, x, y, delay));
}

void GameField::shakeCell(int x, int y, const TK::Vector2<float>& amplitude, float duration) {
    if (!isInside(x, y))
        return;
    if (Chip* chip = getCell(x, y)->chip) {
        chip->shakeAmplitude = amplitude;
        chip->shakeDuration = duration;
        chip->shakeTimeLeft = duration;
    }
}

// Must run before popTopBehavior, as it clones the destroy drawables of the layer about to go. The
// board owns the clones.
void GameField::startDestroyEffects(Chip* chip) {
    const Behavior* top = chip ? chip->behaviors.top() : nullptr;
    if (!top)
        return;
    const float size = static_cast<float>(mParams.cellSize);
    const float half = static_cast<float>(mParams.cellSize / 2);
    for (const Drawable* drawable : top->OnDestroyDrawables.objects()) {
        FieldEntry entry;
        entry.drawable.reset(drawable->clone());
        // Moves from the chip's centre to its cell's corner: at x 2.5 with cellSize 43 this is
        // 107.5 - 21 = 86.5.
        entry.x = size * chip->position.x - half;
        entry.y = size * chip->position.y - half;
        entry.layer = drawable->getLayer();
        mEffects.push_back(std::move(entry));
    }
}

void GameField::spawnWaveEffect(const Cell* cell, int kind) {
    if (!cell || kind < 0 || kind >= static_cast<int>(mWaveDrawables.size()))
        return;
    const Drawable* wave = mWaveDrawables[static_cast<size_t>(kind)].get();
    if (!wave)
        return;
    const int size = mParams.cellSize;
    FieldEntry entry;
    entry.drawable.reset(wave->clone());
    // The centre in whole pixels: column 2 with cellSize 43 gives 3 * 43 - 21 = 108.
    entry.x = static_cast<float>((cell->x + 1) * size - size / 2);
    entry.y = static_cast<float>((cell->y + 1) * size - size / 2);
    entry.layer = wave->getLayer();
    mEffects.push_back(std::move(entry));
}

bool GameField::chipHasBehaviorType(const Chip* chip, int32_t type) const {
    return chip && chip->hasBehaviorType(type);
}

bool GameField::isPlainSimpleChip(const Chip* chip) const {
    return chip && chip->behaviors.size() == 1 && chip->hasBehaviorType(BT_SIMPLE);
}

bool GameField::mixChipsForMove() {
    if (!hasCells())
        return false;
    int counts[6] = {};
    for (int y = 1; y <= mParams.gridHeight; ++y)
        for (int x = 0; x < mParams.gridWidth; ++x) {
            const Chip* chip = getCell(x, y)->chip;
            // The group test keeps the index inside counts; chips of group 6 and above take no
            // part.
            if (isPlainSimpleChip(chip) && chip->group < 6)
                ++counts[chip->group];
        }
    // The first group (in group order) with two plain chips.
    int group = -1;
    for (int g = 0; g < 6 && group < 0; ++g)
        if (counts[g] >= 2)
            group = g;
    if (group < 0)
        return false;
    // Tested after the count, so a board without a pair returns false even while chips move.
    if (!mAppearance->isFinished() || mChipsMoving)
        return true;
    // The queue is emptied first so that ChipMixing is the only appearance chooseRandom can pick.
    mAppearance->clear();
    mAppearance->add(new ChipMixing(group, kAppearanceTimeFactor));
    mAppearance->chooseRandom();
    mAppearance->start();
    mIdleTime = 0.0f;
    mHint->reset();
    return true;
}

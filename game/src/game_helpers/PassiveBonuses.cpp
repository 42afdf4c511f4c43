/*
 * Holds what the three bonuses do once their scenes have ended. The colour bonus marks the chips
 * of one colour and leaves their removal to a delayed task, which calls back to end the turn; the
 * moves bonus hands its amount to the move limit, and the bomb bonus replaces random chips with
 * bombs, both ending the turn at once. Ending a turn means releasing the input lock taken in
 * apply, letting a held board run again and calling finish.
 */
#include "game_helpers/PassiveBonuses.h"

#include <algorithm>

#include "Behavior.h"
#include "Cell.h"
#include "Chip.h"
#include "ChipManager.h"
#include "GameField.h"
#include "GameFieldRenderer.h"
#include "ParticleSystem.h"
#include "Random.h"
#include "TaskManager.h"
#include "game_helpers/BonusGoldHelper.h"
#include "game_helpers/LimitHelper.h"
#include "game_level/EffectList.h"
#include "modes/Mode.h"

namespace {

// Hits a chip takes at most while it is taken apart layer by layer.
constexpr int kMaxLayers = 32;

// Does nothing when the owner, the mode or the panel is missing, since the cast of a null helper
// gives null.
void enablePanel(PassiveBonusHelper* owner, bool enabled) {
    Mode* mode = owner ? owner->mode() : nullptr;
    if (auto* panel = dynamic_cast<BonusGoldHelper*>(mode ? mode->getHelper(kHelperBoosterPanel) : nullptr))
        panel->setEnabled(enabled);
}

bool hasAnyType(const Chip* chip, std::initializer_list<int32_t> types) {
    for (int32_t type : types)
        if (chip->hasBehaviorType(type))
            return true;
    return false;
}

}  // namespace

// --- colour ---

int32_t ColorPassiveBonus::chooseColour() const {
    GameField* board = owner() ? owner()->field() : nullptr;
    ChipManager* chips = board ? board->getChipManager() : nullptr;
    // Colours form the outer loop, so the lowest one present wins, whatever the order of the
    // chips: with groups 4 and 2 on the board the result is 2. Without a matchable chip of colours
    // 0 to 5 it is 6.
    for (int32_t colour = 0; colour < 6; ++colour)
        for (size_t i = 0; chips && i < chips->getChipCount(); ++i) {
            const Chip* chip = chips->getChip(i);
            if (!chip->destroyed && chip->group == colour && chip->behaviors.hasMatchableBehavior())
                return colour;
        }
    return 6;
}

void ColorPassiveBonus::act() {
    GameField* board = owner() ? owner()->field() : nullptr;
    if (!board) {
        finish();
        return;
    }
    const int32_t colour = chooseColour();
    const float cell = static_cast<float>(board->getCellSize());
    EffectList* effects = board->getEffectList();
    TK::ParticleSystem* particles = TK::ParticleSystem::instancePointer();
    std::vector<Chip*> removal;
    ChipManager* chips = board->getChipManager();
    for (size_t i = 0; i < chips->getChipCount(); ++i) {
        Chip* chip = chips->getChip(i);
        if (chip->destroyed || chip->group != colour || hasAnyType(chip, {BT_WALL, BT_DWALL, BT_FALLING_LEVEL_GOAL}))
            continue;
        removal.push_back(chip);
        // The mark is decoration: without effects or particles the chip is still removed. It gets
        // the same kRemoveDelay as the task, and half a cell is added to centre it, so a chip at
        // (3, 2) with cells of 64 is marked at (224, 160).
        if (effects && particles)
            if (TK::ParticleFX* mark = particles->createParticleFX("remove_mark_effect_fx", false))
                effects->add(new ParticleEffect(1500, mark, kRemoveDelay,
                                                (chip->position + TK::Vector2<float>(0.5f, 0.5f)) * cell));
    }
    auto* task = new RemoveColorTask(board, std::move(removal), this);
    task->delay = kRemoveDelay;
    board->getTaskManager()->add(task);
    enablePanel(owner(), false);
}

// Gives back what apply, start and act held: the input, the board's flow and the booster panel.
// The task calls it even when no chip was removed, otherwise the level would stay locked.
void ColorPassiveBonus::onRemoved() {
    if (PassiveBonusHelper* helper = owner()) {
        helper->unlockLevelInput();
        enablePanel(helper, true);
        helper->setBoardRunning(true);
    }
    finish();
}

RemoveColorTask::RemoveColorTask(GameField* field, std::vector<Chip*> chips, ColorPassiveBonus* owner)
    : mField(field), mChips(std::move(chips)), mOwner(owner) {
    // The loop reads the member because the parameter has been moved from. The generations let run
    // recognise a chip object that came to stand for another chip during the delay.
    for (const Chip* chip : mChips)
        mGenerations.push_back(chip->generation);
}

bool RemoveColorTask::run(float) {
    for (size_t i = 0; i < mChips.size() && mField; ++i) {
        Chip* chip = mChips[i];
        if (chip->generation != mGenerations[i])
            continue;
        // The conditions are tested anew before each hit, since a hit can change the chip's
        // behaviours. The limit of kMaxLayers ends the loop for a chip that survives its hits.
        for (int hit = 0; hit < kMaxLayers && !chip->destroyed && !chip->processed &&
                          (chip->behaviors.hasMatchableBehavior() || chip->hasBehaviorType(BT_CWALL));
             ++hit)
            mField->destroyChip(chip, true, false);
    }
    if (mOwner)
        mOwner->onRemoved();
    return true;
}

// --- moves ---

void MovesPassiveBonus::act() {
    // If the level's allowance is still being announced, addMoves joins both amounts into one
    // announcement. Without a move limit nothing is added, but the turn still ends.
    if (auto* moves = dynamic_cast<MoveLimitHelper*>(mLimit); moves && mLimit->kind() == kHelperMoveLimit)
        moves->addMoves(kExtraMoves);
    (void)mGoals;
    if (owner())
        owner()->unlockLevelInput();
    finish();
}

// --- bomb ---

void BoomPassiveBonus::act() {
    GameField* board = owner() ? owner()->field() : nullptr;
    ChipManager* chips = board ? board->getChipManager() : nullptr;
    std::vector<Chip*> candidates;
    for (size_t i = 0; chips && i < chips->getChipCount(); ++i) {
        Chip* chip = chips->getChip(i);
        bool excluded = chip->destroyed != 0;
        for (int32_t type : chip->behaviors.types())
            excluded = excluded || (type >= BT_STRONG_WALL && type <= BT_SUPER_WAVE_HOR) || type == BT_STAR ||
                       type == BT_SUPER_STAR || type == BT_STORM || type == BT_CHIP_GENERATOR;
        if (!excluded)
            candidates.push_back(chip);
    }
    // A level may make no or more than six kinds available: the colour stays a real one.
    const int kinds = chips ? static_cast<int>(std::min<size_t>(chips->getAvailableCount(), 6)) : 0;
    // Without a board there are no candidates, so the loop body can use board and chips unchecked.
    // Fewer candidates than kBombs give fewer bombs.
    for (int n = 0; n < kBombs && !candidates.empty(); ++n) {
        const size_t pick = static_cast<size_t>(TK::rand()) % candidates.size();
        Chip* chip = candidates[pick];
        // A picked chip leaves the list, so it cannot be chosen twice.
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
        int colour = chip->group;
        // The bomb keeps the chip's own colour where it has a usable one. The result must lie
        // within 0 to 5, because it indexes the colour letters below.
        if (!chip->behaviors.canIterateWithGroup() || colour < 0 || colour >= 6)
            colour = kinds > 0 ? TK::rand() % kinds : 0;
        const TK::Point at = chip->position.toPoint();
        if (chip->behaviors.countLevelGoals() == 0) {
            // Every layer goes, so that nothing is left beneath the bomb.
            for (int hit = 0; hit < kMaxLayers && !chip->destroyed; ++hit)
                board->destroyChipQuietly(chip, true, false);
        } else {
            for (int hit = 0; hit < kMaxLayers && !chip->destroyed; ++hit) {
                // The mark is cleared before each hit so that one left by the hit before does not
                // stand in the way of the next layer.
                chip->processed = 0;
                board->destroyChip(chip, false, true);
            }
        }
        Cell* cell = board->getCell(at.x, at.y);
        const std::string name = std::string("Bomb_") + Chip::kColourLetters[colour];
        if (Chip* bomb = cell ? chips->createChip(name, at.x, at.y, 1, ChipAttributes()) : nullptr) {
            // The cell must point to the new bomb, and its target is the centre of that cell: (3,
            // 2) gives (3.5, 2.5).
            cell->chip = bomb;
            bomb->moveState = 1;
            bomb->target = TK::Vector2<float>(at.x + 0.5f, at.y + 0.5f);
        }
    }
    if (PassiveBonusHelper* helper = owner()) {
        helper->unlockLevelInput();
        helper->setBoardRunning(true);
    }
    finish();
}

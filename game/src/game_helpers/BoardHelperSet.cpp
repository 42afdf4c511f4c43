/*
 * Passes level events on to the helpers it owns, with the limit's own count as the dividing line
 * within a move. beginLevel() applies the bonuses that preparePassiveBonuses() added, so it has to
 * come after it. Chain bombs can be counted from two sources, moves on an untimed level and
 * falling timer values on a timed one, and the timerLevel flag picks one so that they are not
 * counted twice.
 */
#include "game_helpers/BoardHelperSet.h"

#include "GameProperties.h"
#include "game_helpers/BonusChipHelper.h"
#include "game_helpers/ChainBombHelper.h"
#include "game_helpers/ChipGeneratorHelper.h"
#include "game_helpers/ChipUpHelper.h"
#include "game_helpers/IceHelper.h"
#include "game_helpers/LimitHelper.h"
#include "game_helpers/PassiveBonuses.h"
#include "game_helpers/RotateWaveHelper.h"
#include "game_level/GameLevel.h"

BoardHelperSet::BoardHelperSet(GameLevel* level, bool withFusion)
    : mBonus(withFusion ? std::make_unique<BonusChipHelper>(kBonusRules) : nullptr),
      mRotateWave(std::make_unique<RotateWaveHelper>()),
      mPassive(std::make_unique<PassiveBonusHelper>()),
      mIce(std::make_unique<IceHelper>()),
      mChainBombs(std::make_unique<ChainBombHelper>()),
      mGenerators(std::make_unique<ChipGeneratorHelper>()),
      mChipUp(std::make_unique<ChipUpHelper>()) {
    if (!level)
        return;
    // The level receives plain pointers while the unique_ptr members keep the ownership, so the
    // helpers live exactly as long as this set.
    if (mBonus)
        level->addHelper(mBonus.get());
    level->addHelper(mRotateWave.get());
    level->addHelper(mPassive.get());
    level->addHelper(mIce.get());
    level->addHelper(mChainBombs.get());
    level->addHelper(mGenerators.get());
    level->addHelper(mChipUp.get());
}

// Defined here because the header only forward-declares the helpers, and unique_ptr needs their
// complete types to delete them.
BoardHelperSet::~BoardHelperSet() = default;

bool BoardHelperSet::fusionUnlocked() {
    GameProperties* properties = GameProperties::instancePointer();
    PlayerProfile* profile = properties ? properties->getProfile() : nullptr;
    return profile && profile->getHasFinishedLevel() != 0;
}

void BoardHelperSet::loadLevel(TK::LuaScript& script) { mIce->load(script); }

void BoardHelperSet::listenToLimit(LimitHelper* limit) {
    if (limit && limit->kind() == kHelperTimer)
        limit->addListener(mIce.get());
}

void BoardHelperSet::prepareLevel() {
    mChainBombs->collectBombs();
    mGenerators->collectGenerators();
}

void BoardHelperSet::preparePassiveBonuses(LimitHelper* limit, GoalsHelper* goals) {
    // The reset comes before the profile check, so it also runs when there is no profile to read
    // bonuses from.
    mPassive->reset();
    GameProperties* properties = GameProperties::instancePointer();
    PlayerProfile* profile = properties ? properties->getProfile() : nullptr;
    if (!profile)
        return;
    if (profile->isPassiveBonusActive(PassiveBonus::kColor))
        mPassive->add(new ColorPassiveBonus());
    if (profile->isPassiveBonusActive(PassiveBonus::kMoves) && limit)
        mPassive->add(new MovesPassiveBonus(limit, goals));
    if (profile->isPassiveBonusActive(PassiveBonus::kBomb))
        mPassive->add(new BoomPassiveBonus());
}

void BoardHelperSet::beginLevel() {
    mPassive->applyAll();
    mChipUp->collectRisingChips();
}

void BoardHelperSet::onMoveBeforeLimit(const std::vector<DestroyedChipInfo>& records, Cell* cell, bool timerLevel) {
    if (records.empty())
        return;
    mRotateWave->onMove(records, cell);
    // On a timed level the bombs are driven by onLimitValueChanged() instead, and the generators
    // get no move from here.
    if (!timerLevel) {
        mChainBombs->onMove();
        mGenerators->onMove();
    }
}

void BoardHelperSet::onMoveAfterLimit(const std::vector<DestroyedChipInfo>& records) {
    if (records.empty())
        return;
    mPassive->onMove();
    mIce->onMove(records);
    mChipUp->onMove();
}

void BoardHelperSet::onChipDestroyed(const DestroyedChipInfo& record) {
    mChipUp->onChipDestroyed(record);
    mChainBombs->onChipDestroyed(record);
}

bool BoardHelperSet::onNeighbourHit(Chip* source, Chip* hit) {
    return mIce->onNeighbourHit(source, hit) || mGenerators->onNeighbourHit(source, hit);
}

bool BoardHelperSet::createBonusChip(Cell* cell, const std::vector<Chip*>& group) {
    // Without fusion mBonus is null and the answer is false, the same as when no rule accepts the
    // group.
    return mBonus && mBonus->createBonusChip(cell, group);
}

void BoardHelperSet::onLimitValueChanged(int32_t oldValue, int32_t newValue, bool timerLevel) {
    // Only a falling value counts, and one call counts once: 30 to 29 is one step for the bombs,
    // while a rise from 10 to 15 is none.
    if (timerLevel && oldValue > newValue)
        mChainBombs->onMove();
}

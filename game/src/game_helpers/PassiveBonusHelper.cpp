/*
 * Runs the bonuses' turns at the start of a level. applyAll locks the input for each unused bonus;
 * the first to start blocks the others, which stay pending. A started bonus plays its scene
 * through the board's effect list, acts when the scene reports its end, and finish unblocks the
 * others, so that a later update starts the next one. The lock taken in apply is not released
 * here: the bonus's own act has to see to that.
 */
#include "game_helpers/PassiveBonusHelper.h"

#include <algorithm>

#include "GameField.h"
#include "GameFieldRenderer.h"
#include "GameProperties.h"
#include "TaskManager.h"
#include "game_level/EffectList.h"

// --- PassiveBonus ---

PassiveBonus::~PassiveBonus() {
    GameField* board = mOwner ? mOwner->field() : nullptr;
    EffectList* effects = board ? board->getEffectList() : nullptr;
    // The list may have dropped the scene already, so mEffect is used only after the list confirms
    // that it still holds it.
    if (mEffect && effects && effects->contains(mEffect))
        mEffect->removeListener(this);
}

bool PassiveBonus::boardAtRest() const {
    GameField* board = mOwner ? mOwner->field() : nullptr;
    return board && !board->isSettling() && !board->hasFallingChips();
}

void PassiveBonus::apply() {
    if (mOwner)
        mOwner->lockLevelInput();
    if (mBlocked)
        mPending = true;
    else
        start();
}

void PassiveBonus::update(float) {
    if (mUsed || mBlocked)
        return;
    // A postponed bonus waits for a board at rest here, whatever needsRest says.
    if (mPending && boardAtRest()) {
        mPending = false;
        start();
    }
}

void PassiveBonus::start() {
    if (!mOwner)
        return;
    // The turn is taken before the rest check, so a bonus waiting for the board keeps the others
    // back meanwhile. Update calls start again later, and blocking twice does no harm.
    mOwner->blockOthers(this);
    if (needsRest() && !boardAtRest()) {
        mPending = true;
        return;
    }
    GameField* board = mOwner->field();
    EffectList* effects = board ? board->getEffectList() : nullptr;
    if (holdsBoard()) {
        mOwner->setBoardRunning(false);
        mPlaying = true;
    }
    // Without an effect list no scene could report its end, so the bonus acts at once.
    if (!effects) {
        act();
        return;
    }
    mEffect = new SceneEffect(kSceneLayer, kScene, mOwner->fieldCentre(), 0.0f, marker());
    mEffect->addListener(this);
    effects->add(mEffect);
}

void PassiveBonus::onSceneEffectFinished(SceneEffect* effect) {
    if (effect != mEffect || mUsed)
        return;
    mEffect = nullptr;
    act();
}

void PassiveBonus::finish() {
    if (GameProperties* properties = GameProperties::instancePointer())
        if (PlayerProfile* profile = properties->getProfile())
            profile->changePassiveBonus(kind(), false, false);
    mUsed = true;
    mPlaying = false;
    // All others are unblocked together, but the first pending one that starts in update blocks
    // the rest again before their turn in the loop.
    if (mOwner)
        mOwner->unblockOthers(this);
}

// --- PassiveBonusHelper ---

PassiveBonusHelper::~PassiveBonusHelper() { mBonuses.clear(); }

void PassiveBonusHelper::add(PassiveBonus* bonus) {
    std::unique_ptr<PassiveBonus> owned(bonus);
    if (!owned || mBonuses.size() >= kMaxBonuses)
        return;
    owned->setOwner(this);
    mBonuses.push_back(std::move(owned));
    layout();
}

void PassiveBonusHelper::setPosition(const TK::Vector2<float>& position) {
    mPanelPosition = position;
    layout();
}

void PassiveBonusHelper::layout() {
    float total = 0.0f;
    for (const auto& bonus : mBonuses)
        total += bonus->getSize().x;
    // The empty case is kept apart because size() - 1 would wrap around. Widths 40 and 60 with a
    // gap of 10 make 110, so the row starts at -55 and the second bonus at -5.
    total += kRowGap * static_cast<float>(mBonuses.empty() ? 0 : mBonuses.size() - 1);
    float x = -total / 2.0f;
    for (const auto& bonus : mBonuses) {
        bonus->setPosition(mPanelPosition + TK::Vector2<float>(x, 0.0f));
        x += bonus->getSize().x + kRowGap;
    }
}

void PassiveBonusHelper::applyAll() {
    if (!mEnabled)
        return;
    for (const auto& bonus : mBonuses)
        if (!bonus->isUsed())
            bonus->apply();
}

void PassiveBonusHelper::onMove() {
    if (!mEnabled)
        return;
    for (const auto& bonus : mBonuses)
        if (!bonus->isUsed())
            bonus->onMove();
}

bool PassiveBonusHelper::isPlaying() const {
    return std::any_of(mBonuses.begin(), mBonuses.end(), [](const auto& b) { return b->isPlaying(); });
}

void PassiveBonusHelper::blockOthers(PassiveBonus* bonus) {
    for (const auto& other : mBonuses)
        if (other.get() != bonus)
            other->setBlocked(true);
}

void PassiveBonusHelper::unblockOthers(PassiveBonus* bonus) {
    for (const auto& other : mBonuses)
        if (other.get() != bonus)
            other->setBlocked(false);
}

void PassiveBonusHelper::update(float dt) {
    // By index: a bonus may finish and unblock the others meanwhile.
    for (size_t i = 0; i < mBonuses.size(); ++i)
        mBonuses[i]->update(dt);
}

void PassiveBonusHelper::drawAboveField() {
    for (const auto& bonus : mBonuses)
        bonus->draw();
}

void PassiveBonusHelper::reset() {
    mEnabled = true;
    // The bonuses' destructors detach their scenes through this helper's board, so the field must
    // still be reachable here.
    mBonuses.clear();
    releaseLocks();
}

TK::Vector2<float> PassiveBonusHelper::fieldCentre() const {
    GameField* board = field();
    if (!board)
        return {};
    const float cell = static_cast<float>(board->getCellSize());
    const int rows = board->getRowCount();
    // An odd row count moves the centre down by a whole cell: with cells of 64, 8 rows give y =
    // 256 and 9 rows give 288 + 64 = 352.
    return TK::Vector2<float>(static_cast<float>(board->getGridWidth()) * cell / 2.0f,
                              static_cast<float>(rows) * cell / 2.0f + (rows % 2 != 0 ? cell : 0.0f));
}

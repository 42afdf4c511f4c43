/*
 * Watches the board's idle time and, when the player waits long enough, marks the chips of one
 * clickable group with a shared particle effect. Each update first checks that the board is at
 * rest, then searches for a group, reports a board without moves to the rules, and finally records
 * the chip positions that draw uses. The search works through the board's own chip selection.
 * Calling reset ends the hint and starts the wait again.
 */
#include "FieldHint.h"

#include "BoardHost.h"
#include "BoardRules.h"
#include "Chip.h"
#include "ChipManager.h"
#include "GameField.h"
#include "GameFieldRenderer.h"
#include "LogSystem.h"
#include "ParticleFX.h"
#include "ParticleSystem.h"

FieldHint::FieldHint(GameField* field) : mField(field) {
    mPositions.reserve(kPositionCapacity);
    if (TK::ParticleSystem* particles = TK::ParticleSystem::instancePointer()) {
        mEffect = particles->createParticleFX("hint_fx", false);
        if (!mEffect)
            TK::logLine("ERROR: Fail to load particle from hint_fx; the move hint is not shown");
    }
    reset();
}

FieldHint::~FieldHint() {
    if (mEffect)
        if (TK::ParticleSystem* particles = TK::ParticleSystem::instancePointer())
            particles->releaseParticleFX(mEffect);
}

void FieldHint::reset() {
    mShown = false;
    mPositions.clear();
    if (mField)
        mField->setIdleTime(0.0f);
    mAsked = false;
}

// The hint also stands still while input is locked or chips are falling or settling, since
// recorded positions would not follow moving chips.
bool FieldHint::canRun() const {
    if (!mField || !mField->isAppearanceFinished() || !mField->isUpdateEnabled())
        return false;
    if (const BoardHost* host = mField->getHost(); host && host->isInputLocked())
        return false;
    return !mField->hasFallingChips() && !mField->isSettling();
}

void FieldHint::update(float dt) {
    if (!canRun())
        return;
    if (mShown && mEffect)
        mEffect->update(dt);
    // Nothing is searched during the first second of idling, nor once a hint is shown.
    if (!(mField->getIdleTime() > 1.0f) || mShown || mField->isSuspended())
        return;

    Result found;
    if (mPositions.empty()) {
        found = findBestGroup(false);
        // The first search of a quiet spell doubles as the check for a dead board. The reset
        // zeroes the idle time, so the rules can be asked again after more than another second.
        if (!mAsked) {
            mAsked = true;
            if (found.count < 1) {
                if (BoardRules* rules = mField->getRules())
                    rules->checkNoPossibleMoves();
                reset();
                return;
            }
        }
    }
    if (mField->getIdleTime() < mField->getParameters().hintPeriod)
        return;
    if (found.count >= 2) {
        // Selecting the group again sets the selected flags that the loop below reads.
        mField->selectGroupAt(found.cell, false);
        const float cellSize = static_cast<float>(mField->getCellSize());
        ChipManager* chips = mField->getChipManager();
        for (size_t i = 0; chips && i < chips->getChipCount(); ++i) {
            const Chip* chip = chips->getChip(i);
            // Chip positions are in cells: 2.5 with 40-pixel cells becomes 100 pixels.
            if (chip->selected)
                mPositions.push_back(chip->position * cellSize);
        }
    }
    if (!mPositions.empty()) {
        mShown = true;
        if (mEffect)
            mEffect->restart();
    }
}

FieldHint::Result FieldHint::findBestGroup(bool exhaustive) {
    Result best;
    if (!mField || !mField->hasCells())
        return best;
    for (int y = mField->getGridHeight(); y >= 1; --y)
        for (int x = 0; x < mField->getGridWidth(); ++x) {
            const Cell* cell = mField->getCell(x, y);
            if (!cell || !cell->chip)
                continue;
            const int n = mField->selectGroupAt(TK::Point(x, y), false);
            // The strict comparison keeps the first of equal groups: sizes 3, 5, 5 give the first
            // 5.
            if (n > 1 && n > best.count) {
                best.count = n;
                best.cell = TK::Point(x, y);
                if (!exhaustive)
                    return best;
            }
        }
    return best;
}

void FieldHint::draw() {
    if (!mShown || !mEffect)
        return;
    const float alpha = GameFieldRenderer::getScreenAlpha();
    // One effect is moved and rendered once per chip, so the copies stay in step.
    for (const TK::Vector2<float>& position : mPositions) {
        mEffect->setPosition(position);
        mEffect->setAlpha(alpha);
        mEffect->render();
    }
}

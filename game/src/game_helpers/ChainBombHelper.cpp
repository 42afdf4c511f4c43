/*
 * Counts chain bombs down and turns each expired count into chains that fly to random chips. The
 * bombs are gathered once, then each counted move lowers their "left" attribute; at zero,
 * throwChains starts one flying effect per chain and registers this helper as its listener. A
 * finished flight comes back through its callback, which puts the chain on the chip it was aimed
 * at. Chips are held by plain pointer together with their generation, so a destroyed or reused
 * record is recognised before it is touched. Input and board flow stay held until the flights are
 * over.
 */
#include "game_helpers/ChainBombHelper.h"

#include <algorithm>
#include <cstdio>

#include "Behavior.h"
#include "Chip.h"
#include "ChipManager.h"
#include "Drawables.h"
#include "GameField.h"
#include "GameFieldRenderer.h"
#include "Random.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/SceneXmlLoader.h"
#include "animationeditor/TextSceneNode.h"
#include "game_helpers/HelperLog.h"
#include "game_level/EffectList.h"

namespace {

// Live chips with at most one behaviour that have one of the types, in chip-manager order.
std::vector<Chip*> singleLayerChips(const ChipManager* chips, std::initializer_list<int32_t> types) {
    std::vector<Chip*> out;
    for (size_t i = 0; chips && i < chips->getChipCount(); ++i) {
        Chip* chip = chips->getChip(i);
        // A landed chain is added as a further behaviour, so a chip that already carries one
        // beside its own is passed over here.
        if (chip->destroyed || chip->behaviors.size() > 1)
            continue;
        for (int32_t type : types)
            if (chip->hasBehaviorType(type)) {
                out.push_back(chip);
                // One match is enough; going on could list a chip twice, and it could then be
                // picked for two chains.
                break;
            }
    }
    return out;
}

}  // namespace

ChainBombHelper::ChainBombHelper() : mDestroyScene(AE::loadScene("chain_bomb_destroy_scene_xml")) {}

ChainBombHelper::~ChainBombHelper() { forgetFlights(); }

void ChainBombHelper::forgetFlights() {
    // Flights still in the board's effect list must not call back into a helper that is gone.
    EffectList* effects = field() ? field()->getEffectList() : nullptr;
    // The map keys may point to effects that have ended, so the list is asked whether it still
    // holds the pointer before the pointer is used.
    for (auto& [effect, flight] : mChainFlights)
        if (effects && effects->contains(effect))
            effect->removeListener(this);
    for (auto& [effect, origin] : mDestroyOrigins)
        if (effects && effects->contains(effect))
            effect->removeListener(this);
    mChainFlights.clear();
    mDestroyOrigins.clear();
}

void ChainBombHelper::reset() {
    mBombs.clear();
    mBombGenerations.clear();
    forgetFlights();
    // Forgotten flights never reach the callback that returns their input lock, so the locks are
    // given up here together.
    releaseLocks();
}

void ChainBombHelper::collectBombs() {
    reset();
    GameField* board = field();
    ChipManager* chips = board ? board->getChipManager() : nullptr;
    for (size_t i = 0; chips && i < chips->getChipCount(); ++i) {
        Chip* chip = chips->getChip(i);
        if (chip->destroyed || !chip->hasBehaviorType(BT_CHAIN_BOMB))
            continue;
        mBombs.push_back(chip);
        // Entry i belongs to mBombs[i]; the two vectors must grow and shrink together.
        mBombGenerations.push_back(chip->generation);
        const int32_t left = chip->getAttribute("limit");
        chip->setAttribute("left", left);
        showCounter(chip, left);
    }
}

void ChainBombHelper::showCounter(Chip* bomb, int32_t left) {
    // The count itself lives in the "left" attribute, so a bomb without an idle scene or a
    // "#limit" text still counts, only unseen.
    const Behavior* behavior = bomb->behaviors.findByType(BT_CHAIN_BOMB);
    if (!behavior || behavior->OnIdleDrawables.empty())
        return;
    auto* scene = dynamic_cast<SceneDrawable*>(behavior->OnIdleDrawables.at(0));
    AE::ISceneNode* node = scene && scene->getRoot() ? scene->getRoot()->findNode("#limit") : nullptr;
    if (auto* text = dynamic_cast<AE::TextSceneNode*>(node)) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%d", left);
        text->setText(digits);
    }
}

void ChainBombHelper::onMove() {
    GameField* board = field();
    if (!board)
        return;
    // Built once and shared by all bombs of this move: throwChains removes what it picks, so two
    // bombs going off together cannot aim at the same chip.
    std::vector<Chip*> candidates = singleLayerChips(board->getChipManager(), {BT_SIMPLE});
    const float cell = static_cast<float>(board->getCellSize());
    for (size_t i = 0; i < mBombs.size(); ++i) {
        Chip* bomb = mBombs[i];
        if (bomb->destroyed || bomb->generation != mBombGenerations[i])
            continue;
        // With a limit of 3 the moves give 2, 1 and 0; the third throws the chains and the counter
        // shows 3 again.
        int32_t left = bomb->getAttribute("left") - 1;
        if (left == 0) {
            throwChains(bomb->getAttribute("chains"), bomb->position * cell, candidates);
            left = bomb->getAttribute("limit");
        }
        showCounter(bomb, left);
        bomb->setAttribute("left", left);
    }
}

void ChainBombHelper::onChipDestroyed(const DestroyedChipInfo& record) {
    // Runs backwards so that erasing an entry does not shift those still to be looked at.
    for (size_t i = mBombs.size(); i-- > 0;)
        if (mBombs[i] == record.chip) {
            mBombs.erase(mBombs.begin() + static_cast<std::ptrdiff_t>(i));
            mBombGenerations.erase(mBombGenerations.begin() + static_cast<std::ptrdiff_t>(i));
        }
}

void ChainBombHelper::throwChains(int32_t count, const TK::Vector2<float>& origin, std::vector<Chip*>& candidates) {
    GameField* board = field();
    GameFieldRenderer* renderer = board ? board->getRenderer() : nullptr;
    EffectList* effects = renderer ? renderer->getEffectList() : nullptr;
    if (!effects)
        return;
    const float cell = static_cast<float>(board->getCellSize());
    // A negative count is raised to 0 before the cast, which would otherwise make it huge. A count
    // of 5 with 3 candidates gives 3 throws, and no candidates gives none, so the modulo below
    // never divides by zero.
    const size_t throws = std::min(static_cast<size_t>(std::max(count, 0)), candidates.size());
    for (size_t i = 0; i < throws; ++i) {
        const size_t pick = static_cast<size_t>(TK::rand()) % candidates.size();
        Chip* target = candidates[pick];
        auto* flight = new SceneFlyingEffect(kFlightLayer, "chain_twining_scene_xml", origin, target->position * cell,
                                             "init");
        flight->addListener(this);
        effects->add(flight);
        mChainFlights[flight] = Flight{target, target->generation};
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
        // One lock per flight, matched by one unlock when that flight finishes.
        lockInput();
    }
    updateBoardFlow();
}

void ChainBombHelper::onSceneFlyingEffectFinished(SceneFlyingEffect* effect) {
    auto it = mChainFlights.find(effect);
    if (it == mChainFlights.end())
        return;
    unlockInput();
    Chip* target = it->second.chip;
    // A chip destroyed while the chain flew (its record perhaps reused) is left alone.
    if (!target->destroyed && target->generation == it->second.generation) {
        if (isBehaviorRegistered(BT_CHAIN))
            target->behaviors.add(createBehavior(BT_CHAIN, target->group));
        else
            helperError("No chip prototype has a Chain behaviour; a chain bomb's chain lands without effect");
    }
    // Only now, because the iterator was still needed for the target and its generation; the flow
    // update below must already see the flight gone.
    mChainFlights.erase(it);
    updateBoardFlow();
}

void ChainBombHelper::onSceneEffectFinished(SceneEffect* effect) {
    unlockInput();
    GameField* board = field();
    auto it = mDestroyOrigins.find(effect);
    if (!board || it == mDestroyOrigins.end())
        return;
    const TK::Vector2<float> origin = it->second * static_cast<float>(board->getCellSize());
    // Erased after the origin is copied out and before the throw, so that the flow update in
    // throwChains no longer counts this scene.
    mDestroyOrigins.erase(it);
    std::vector<Chip*> candidates =
        singleLayerChips(board->getChipManager(), {BT_SIMPLE, BT_WALL, BT_DWALL, BT_CWALL, BT_BOMB, BT_WAVE_DSIDE,
                                                   BT_WAVE_VER, BT_WAVE_HOR, BT_CROSS});
    throwChains(static_cast<int32_t>(std::min(kDestroyChains, candidates.size())), origin, candidates);
}

// Falling and refilling resume only when both maps are empty, so of several flights the last to
// land releases the board.
void ChainBombHelper::updateBoardFlow() { setBoardFlow(mChainFlights.empty() && mDestroyOrigins.empty()); }

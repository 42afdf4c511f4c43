/*
 * Keeps a sorted list of owned effects and copes with changes made while it is being updated.
 * update walks a copy, since add may sort or grow the real list during the pass, and mClears tells
 * it whether clear was called meanwhile. Deletion waits until the pass is over.
 */
#include "game_level/EffectList.h"

#include <algorithm>

void EffectList::add(GameFieldEffect* effect) {
    if (!effect || contains(effect))
        return;
    mEffects.push_back(effect);
    std::sort(mEffects.begin(), mEffects.end(),
              [](const GameFieldEffect* a, const GameFieldEffect* b) { return a->getLayer() > b->getLayer(); });
}

bool EffectList::contains(const GameFieldEffect* effect) const {
    return std::find(mEffects.begin(), mEffects.end(), effect) != mEffects.end();
}

void EffectList::update(float dt) {
    if (!mRunning)
        return;
    const std::vector<GameFieldEffect*> pass = mEffects;
    // A count is compared, not emptiness: a listener may clear the list and add new effects in the
    // same call.
    const unsigned clears = mClears;
    mUpdating = true;
    for (GameFieldEffect* effect : pass) {
        effect->update(dt);
        if (mClears != clears)
            break;  // a listener cleared the list: the rest of the pass is gone
    }
    mUpdating = false;
    if (mClears != clears) {
        std::vector<GameFieldEffect*> cleared;
        cleared.swap(mCleared);
        for (GameFieldEffect* effect : cleared)
            delete effect;
        return;
    }
    auto kept = mEffects.begin();
    // Survivors are moved forward in their present order, so no new sort is needed.
    for (GameFieldEffect* effect : mEffects) {
        if (effect->isFinished())
            delete effect;
        else
            *kept++ = effect;
    }
    mEffects.erase(kept, mEffects.end());
}

void EffectList::draw() {
    for (GameFieldEffect* effect : mEffects)
        effect->draw();
}

void EffectList::clear() {
    ++mClears;
    std::vector<GameFieldEffect*> effects;
    effects.swap(mEffects);
    if (mUpdating) {
        mCleared.insert(mCleared.end(), effects.begin(), effects.end());
        return;
    }
    for (GameFieldEffect* effect : effects)
        delete effect;
}

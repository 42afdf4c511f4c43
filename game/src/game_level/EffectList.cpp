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
    const unsigned clears = mClears;
    for (GameFieldEffect* effect : pass) {
        effect->update(dt);
        if (mClears != clears)
            return;  // a listener cleared the list: the rest of the pass is gone
    }
    auto kept = mEffects.begin();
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
    for (GameFieldEffect* effect : effects)
        delete effect;
}

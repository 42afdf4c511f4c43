/*
 * Implements the effects that play over the board: each advances in update and calls finish when
 * it is done, upon which the list that owns it deletes it. Positions are in board pixels, except
 * the chip's and the ring's, which are in cells and are scaled by the cell size. Flights count
 * mRemaining down to exactly 0 and place the object with lerpBack. SceneEffect and
 * SceneFlyingEffect also wait for a marker and report to listeners through end.
 */
#include "game_level/FieldEffects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Behavior.h"
#include "BoardHost.h"
#include "Cell.h"
#include "Chip.h"
#include "GameField.h"
#include "LogSystem.h"
#include "ParticleFX.h"
#include "ParticleSystem.h"
#include "Rect.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/SceneXmlLoader.h"
#include "sound_system/SoundManager.h"

namespace {

GameField* currentField() {
    BoardHost* host = BoardHost::current();
    return host ? host->getField() : nullptr;
}

void releaseParticles(TK::ParticleFX* particles) {
    if (!particles)
        return;
    if (TK::ParticleSystem* system = TK::ParticleSystem::instancePointer())
        system->releaseParticleFX(particles);
}

TK::Vector2<float> lerpBack(const TK::Vector2<float>& from, const TK::Vector2<float>& to, float remaining,
                            float total) {
    const float k = total > 0.0f ? remaining / total : 0.0f;
    return to - (to - from) * k;
}

}  // namespace

// --- SoundEffect ---

SoundEffect::SoundEffect(int soundResourceId, float delay) : GameFieldEffect(0), mSound(soundResourceId), mDelay(delay) {}

void SoundEffect::update(float dt) {
    // The delay is reduced before the test, so a delay of 0 plays in the first update. One of 0.1
    // s at steps of 0.04 s plays in the third, when it reaches -0.02.
    mDelay -= dt;
    if (mDelay > 0.0f)
        return;
    finish();
    if (TK::SoundManager* sounds = TK::SoundManager::instancePointer())
        sounds->playSound(mSound);
}

// --- ChipSceneEffect ---

ChipSceneEffect::ChipSceneEffect(const TK::Vector2<float>& start, float flightTime, AE::ISceneNode* node, Chip* target,
                                 int32_t layer)
    : GameFieldEffect(layer), mFlightTime(flightTime), mRemaining(flightTime), mStart(start), mNode(node),
      mTarget(target), mTargetGeneration(target ? target->generation : 0) {
    if (mNode)
        mNode->playMarkerIfExists("init", true);
}

ChipSceneEffect::~ChipSceneEffect() { delete mNode; }

void ChipSceneEffect::update(float dt) {
    // A pooled chip record that was reused for another chip counts as destroyed.
    if (!mTarget || mTarget->destroyed || mTarget->generation != mTargetGeneration) {
        finish();
        return;
    }
    GameField* field = currentField();
    const float size = field ? static_cast<float>(field->getCellSize()) : 0.0f;
    // Read anew in each frame, so the flight bends towards a chip that moves, and after arrival
    // the scene stays on it until the chip goes.
    const TK::Vector2<float> target = mTarget->position * size;
    if (!mNode)
        return;
    if (!mArrived) {
        mRemaining = std::max(0.0f, mRemaining - dt);
        mArrived = mRemaining == 0.0f;
    }
    mNode->setPosition(mArrived ? target : lerpBack(mStart, target, mRemaining, mFlightTime));
    // Applies the new position to the node's transform (a step of 0 advances no animation).
    mNode->update(0.0f);
}

void ChipSceneEffect::draw() {
    if (mNode)
        mNode->render();
}

// --- FlyingEffect ---

FlyingEffect::FlyingEffect(TK::ParticleFX* particles, const TK::Vector2<float>& from, const TK::Vector2<float>& to,
                           float flightTime, float delay, int32_t layer)
    : GameFieldEffect(layer), mParticles(particles), mFrom(from), mTo(to), mFlightTime(flightTime),
      mRemaining(flightTime), mDelay(delay) {
    if (mParticles) {
        mParticles->setPosition(from);
        mParticles->restart();
        mParticles->setActive(true);
    }
}

FlyingEffect::~FlyingEffect() { releaseParticles(mParticles); }

void FlyingEffect::update(float dt) {
    if (mDelay > 0.0f) {
        mDelay -= dt;
        return;
    }
    mRemaining = std::max(0.0f, mRemaining - dt);
    mCurrent = lerpBack(mFrom, mTo, mRemaining, mFlightTime);
    if (mParticles)
        mParticles->update(dt);
    if (mRemaining == 0.0f)
        finish();
}

void FlyingEffect::draw() {
    if (!mParticles)
        return;
    mParticles->setPosition(mCurrent);
    mParticles->render();
    mParticles->render();
}

// --- FreezingRingEffect ---

FreezingRingEffect::FreezingRingEffect(const TK::Vector2<float>& centre, float radius)
    : GameFieldEffect(1000), mCentre(centre), mRadius(radius) {
    // Without the sprite nothing is drawn, but the effect still runs its time and finishes.
    if (auto* sprites = TK::SpriteManager<TK::Sprite>::instancePointer()) {
        mSprite = sprites->tryCreateSpriteFromScript("freezing_ring_sprites", "s_freezing_ring", "default");
        if (mSprite) {
            // The pieces are cut from the sprite's own rectangle of its atlas.
            mFrame = mSprite->getFrameRect(0);
            mSpriteWidth = mFrame.right - mFrame.left;
        }
    }
}

FreezingRingEffect::~FreezingRingEffect() {
    if (mSprite)
        if (auto* sprites = TK::SpriteManager<TK::Sprite>::instancePointer())
            sprites->destroySprite(mSprite);
}

void FreezingRingEffect::update(float dt) {
    // Clamped to kDuration so that the equality below is sure to be met.
    mElapsed = std::min(mElapsed + dt, kDuration);
    if (mElapsed == kDuration)
        finish();
}

// Cuts the square around the growing ring into one rectangle per cell, paired with the matching
// part of the sprite. This way each part can take its cell's colour, and cells with a solidity
// below 1 or a chip in ice are left out.
std::vector<FreezingRingEffect::Piece> FreezingRingEffect::pieces() const {
    std::vector<Piece> out;
    GameField* field = currentField();
    if (!field || !field->hasCells())
        return out;
    const float s = static_cast<float>(field->getCellSize());
    const float r = s * mRadius * (mElapsed / kDuration);
    // Nothing is covered while the ring has no size (and the texel scale would divide by zero).
    if (!(r > 0.0f))
        return out;
    // Texels per board pixel: the sprite's width spans the ring's diameter. A width of 128 gives 1
    // at r = 64 and 2 at r = 32.
    const float k = mSpriteWidth / (2.0f * r);
    const TK::Vector2<float> c = mCentre * s;
    const TK::Rect ring(c.x - r, c.y - r, c.x + r, c.y + r);
    auto cellOf = [&](float x, float y, int& cx, int& cy) {
        // Corners of the ring that lie off the board are pulled to its nearest cell, so the loops
        // below stay inside the grid.
        cx = std::clamp(static_cast<int>(std::trunc(x)), 0, field->getGridWidth() - 1);
        cy = std::clamp(static_cast<int>(std::trunc(y)), 0, field->getRowCount());
    };
    int x0, y0, x1, y1;
    cellOf(mCentre.x - r / s, mCentre.y - r / s, x0, y0);
    cellOf(mCentre.x + r / s, mCentre.y + r / s, x1, y1);
    // Of the four sorted ends of two overlapping intervals, the middle two bound the overlap. A
    // cell from 64 to 128 and a ring from 100 to 200 sort to 64, 100, 128, 200 and give 100 to
    // 128.
    auto middle = [](float a, float b, float c2, float d, float& lo, float& hi) {
        float v[4] = {a, b, c2, d};
        std::sort(v, v + 4);
        lo = v[1];
        hi = v[2];
    };
    for (int y = y0; y <= y1; ++y) {
        if (y == 0)
            continue;
        for (int x = x0; x <= x1; ++x) {
            const Cell* cell = field->getCell(x, y);
            if (!cell || cell->solidity < 1 || (cell->chip && cell->chip->hasBehaviorType(BT_ICE)))
                continue;
            Piece p{};
            middle(x * s, (x + 1) * s, ring.left, ring.right, p.left, p.right);
            middle(y * s, (y + 1) * s, ring.top, ring.bottom, p.top, p.bottom);
            if (!(p.right > p.left) || !(p.bottom > p.top))
                continue;  // the ring only touches the cell's edge
            // Offsets from the ring's top left corner, in texels: a piece starting 20 pixels to
            // the right of it with k = 2 starts at texel 40.
            p.srcLeft = (p.left - ring.left) * k;
            p.srcTop = (p.top - ring.top) * k;
            p.srcRight = (p.right - ring.left) * k;
            p.srcBottom = (p.bottom - ring.top) * k;
            p.cellX = x;
            p.cellY = y;
            out.push_back(p);
        }
    }
    return out;
}

void FreezingRingEffect::draw() {
    if (!mSprite)
        return;
    GameField* field = currentField();
    BoardHost* host = BoardHost::current();
    const float fade = host ? host->getFade() : 1.0f;
    // Fades out as the ring grows: after half the duration alpha is 0.5 times the host's fade.
    const float alpha = (1.0f - mElapsed / kDuration) * fade;
    for (const Piece& p : pieces()) {
        // field needs no check here: pieces() is empty when there is no field.
        const Cell* cell = field->getCell(p.cellX, p.cellY);
        const TK::Color colour(cell->color.getRedFloat(), cell->color.getGreenFloat(), cell->color.getBlueFloat(),
                               alpha);
        // The offsets are relative to the sprite, so the corner of its atlas rectangle is added.
        // mFrame keeps the full rectangle, because setFrameRect replaces the sprite's own.
        mSprite->setFrameRect(TK::Rect(mFrame.left + p.srcLeft, mFrame.top + p.srcTop, mFrame.left + p.srcRight,
                                       mFrame.top + p.srcBottom),
                              0, true);
        mSprite->setSize(p.right - p.left, p.bottom - p.top);
        mSprite->setPosition(p.left, p.top);
        mSprite->setColor(colour);
        mSprite->render();
    }
}

// --- ParticleEffect ---

ParticleEffect::ParticleEffect(int32_t layer, TK::ParticleFX* particles, float lifetime,
                               const TK::Vector2<float>& position)
    : GameFieldEffect(layer), mParticles(particles), mLifetime(lifetime), mPosition(position) {
    if (mParticles) {
        mParticles->restart();
        mParticles->setActive(true);
    }
}

ParticleEffect::~ParticleEffect() { releaseParticles(mParticles); }

void ParticleEffect::update(float dt) {
    if (mLifetime > 0.0f) {
        mLifetime -= dt;
        if (mParticles) {
            mParticles->setPosition(mPosition);
            mParticles->update(dt);
        }
    }
    // Spent: given back with the next list update instead of lingering until the level ends.
    if (mLifetime <= 0.0f)
        finish();
}

void ParticleEffect::draw() {
    if (mParticles && mLifetime > 0.0f)
        mParticles->render();
}

// --- SceneEffect ---

SceneEffect::SceneEffect(int32_t layer, const std::string& sceneKey, const TK::Vector2<float>& position, float delay,
                         const std::string& marker)
    : GameFieldEffect(layer), mNode(AE::loadScene(sceneKey)), mDelay(delay) {
    // Not fatal: with no node there is no marker, so the first update ends the effect and the
    // listeners are still told.
    if (!mNode)
        TK::logf("ERROR: Scene effect '%s' could not be loaded", sceneKey.c_str());
    start(position, marker);
}

SceneEffect::SceneEffect(int32_t layer, AE::ISceneNode* node, const TK::Vector2<float>& position, float delay,
                         const std::string& marker)
    : GameFieldEffect(layer), mNode(node), mDelay(delay) {
    start(position, marker);
}

void SceneEffect::start(const TK::Vector2<float>& position, const std::string& marker) {
    if (!mNode)
        return;
    mNode->setPosition(position);
    mMarker = mNode->getMarker(marker);
    if (mMarker) {
        mMarker->addListener(this);
        mMarker->play(true);
    }
}

// Deletion tells no listener: an effect removed by a list clear ends without
// onSceneEffectFinished.
SceneEffect::~SceneEffect() { delete mNode; }

void SceneEffect::update(float dt) {
    if (isFinished())
        return;
    // No marker whose end could come: tell the listeners now rather than leave them waiting.
    if (!mMarker) {
        end();
        return;
    }
    // The marker was started at construction, but the scene gets no time until the delay is over,
    // so it waits at its beginning.
    if (mDelay > 0.0f) {
        mDelay -= dt;
        return;
    }
    mNode->update(dt);
}

void SceneEffect::draw() {
    if (mNode && mDelay <= 0.0f && !isFinished())
        mNode->render();
}

void SceneEffect::onMarker(AE::Marker* marker) {
    if (marker == mMarker && !isFinished())
        end();
}

void SceneEffect::end() {
    // A copy is walked because a listener may remove itself or others during the call. finish
    // comes last, so isFinished is still false for the listeners.
    const std::vector<SceneEffectListener*> listeners = mListeners;
    for (SceneEffectListener* listener : listeners)
        listener->onSceneEffectFinished(this);
    finish();
}

void SceneEffect::addListener(SceneEffectListener* listener) {
    if (listener && std::find(mListeners.begin(), mListeners.end(), listener) == mListeners.end())
        mListeners.push_back(listener);
}

void SceneEffect::removeListener(SceneEffectListener* listener) {
    mListeners.erase(std::remove(mListeners.begin(), mListeners.end(), listener), mListeners.end());
}

// --- SceneFlyingEffect ---

SceneFlyingEffect::SceneFlyingEffect(int32_t layer, const std::string& sceneKey, const TK::Vector2<float>& from,
                                     const TK::Vector2<float>& to, const std::string& startMarker)
    : GameFieldEffect(layer), mNode(AE::loadScene(sceneKey)), mFrom(from), mTo(to) {
    if (!mNode) {
        TK::logf("ERROR: Flying scene '%s' could not be loaded", sceneKey.c_str());
        return;
    }
    mNode->playMarkerIfExists(startMarker, true);
    bool timed = false;
    // Looks for the flight time in the first marker whose name starts with "#time:". From
    // "#time:0.8" the text after the six characters is read as 0.8 s.
    for (int i = 0; i < mNode->getMarkerCount(); ++i) {
        const std::string& name = mNode->getMarkerAt(i)->getName();
        if (name.rfind("#time:", 0) != 0)
            continue;
        const std::string text = name.substr(6, 31);
        char* end = nullptr;
        const float seconds = std::strtof(text.c_str(), &end);
        // Refuses text without a number as well as infinite, NaN, zero and negative times; the
        // default then stays.
        if (end != text.c_str() && std::isfinite(seconds) && seconds > 0.0f) {
            mFlightTime = seconds;
            timed = true;
        }
        // Later "#time:" markers are not tried, even when this one was unusable.
        break;
    }
    if (!timed)
        TK::logf("ERROR: Flying scene '%s' has no usable '#time:' marker; it flies for %.1f s", sceneKey.c_str(),
                 kDefaultFlightTime);
    mRemaining = mFlightTime;
    mEndMarker = mNode->findMarker("end");
}

SceneFlyingEffect::~SceneFlyingEffect() { delete mNode; }

// Two phases: the flight, then the end marker played on the spot at mTo. A scene without an end
// marker finishes on arrival, one that failed to load in the first update.
void SceneFlyingEffect::update(float dt) {
    if (isFinished())
        return;
    if (!mNode) {
        end();
        return;
    }
    if (mRemaining != 0.0f) {
        mRemaining = std::max(0.0f, mRemaining - dt);
        mNode->setPosition(lerpBack(mFrom, mTo, mRemaining, mFlightTime));
        if (mRemaining == 0.0f) {
            if (mEndMarker) {
                mEndMarker->addListener(this);
                mEndMarker->play(true);
            } else {
                end();
                return;
            }
        }
    }
    mNode->update(dt);
}

void SceneFlyingEffect::draw() {
    if (mNode)
        mNode->render();
}

void SceneFlyingEffect::onMarker(AE::Marker* marker) {
    // The check of isFinished keeps the listeners from being told again after the end.
    if (marker == mEndMarker && !isFinished())
        end();
}

void SceneFlyingEffect::end() {
    const std::vector<SceneFlyingEffectListener*> listeners = mListeners;
    for (SceneFlyingEffectListener* listener : listeners)
        listener->onSceneFlyingEffectFinished(this);
    finish();
}

void SceneFlyingEffect::addListener(SceneFlyingEffectListener* listener) {
    if (listener && std::find(mListeners.begin(), mListeners.end(), listener) == mListeners.end())
        mListeners.push_back(listener);
}

void SceneFlyingEffect::removeListener(SceneFlyingEffectListener* listener) {
    mListeners.erase(std::remove(mListeners.begin(), mListeners.end(), listener), mListeners.end());
}

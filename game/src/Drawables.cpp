/*
 * Implements the drawables over resources that managers or scenes provide: a sprite is borrowed
 * from the sprite manager, an effect from the particle system, and a scene root is owned outright.
 * Control comes from outside in three steps per frame: setVisible records the old and new
 * visibility, update advances time, and draw pushes position and alpha into the resource and
 * renders it. Draw also reacts to a visibility change by rewinding an animation or restarting an
 * effect, so setVisible has to run first. A missing resource turns drawing into a no-op, and a
 * clone gets a resource of its own.
 */
#include "Drawables.h"

#include <algorithm>
#include <cstdlib>

#include "Color.h"
#include "LogSystem.h"
#include "ParticleFX.h"
#include "ParticleSystem.h"
#include "Sprite.h"
#include "SpriteAnimation.h"
#include "SpriteManager.h"
#include "animationeditor/SceneNode.h"

namespace {

TK::SpriteManager<TK::Sprite>* spriteManager() { return TK::SpriteManager<TK::Sprite>::instancePointer(); }

// Sprites go back through the manager instead of being deleted; once the manager is gone, nothing
// is done.
void giveBack(TK::Sprite* sprite) {
    if (!sprite)
        return;
    if (TK::SpriteManager<TK::Sprite>* manager = spriteManager())
        manager->destroySprite(sprite);
}

// Gives null without a sprite or a manager. A clone built on that null is still a valid drawable
// that draws nothing.
TK::Sprite* copySprite(const TK::Sprite* sprite) {
    TK::SpriteManager<TK::Sprite>* manager = spriteManager();
    return sprite && manager ? manager->createSpriteCopy(*sprite) : nullptr;
}

// Replaces every literal "%s" with the suffix; nothing else of the name is interpreted.
std::string withSuffix(const std::string& name, const std::string& suffix) {
    std::string out;
    out.reserve(name.size() + suffix.size());
    // One pass over the name, so a "%s" inside the suffix itself is not expanded again. "glow%s"
    // with "_red" gives "glow_red"; a '%' followed by anything else, or at the end, is copied as
    // it is.
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '%' && i + 1 < name.size() && name[i + 1] == 's') {
            out += suffix;
            ++i;
        } else {
            out += name[i];
        }
    }
    return out;
}

}  // namespace

// --- SpriteDrawable ---

SpriteDrawable::SpriteDrawable(TK::Sprite* sprite, int layer) : mSprite(sprite) { mLayer = layer; }

SpriteDrawable::~SpriteDrawable() { giveBack(mSprite); }

void SpriteDrawable::drawSprite(float x, float y) {
    if (!mSprite)
        return;
    // Size, colour and position are set on each draw, so a new cell size or alpha takes effect
    // without touching existing drawables.
    const float size = static_cast<float>(getCellSize());
    mSprite->setSize(size, size);
    mSprite->setColor(TK::Color(1.0f, 1.0f, 1.0f, mAlpha));
    mSprite->setPosition(x, y);
    mSprite->render();
}

void SpriteDrawable::draw(float x, float y) { drawSprite(x, y); }

Drawable* SpriteDrawable::clone() const {
    auto* copy = new SpriteDrawable(copySprite(mSprite), mLayer);
    copy->copySettings(*this);
    return copy;
}

// --- AnimSpriteDrawable ---

AnimSpriteDrawable::AnimSpriteDrawable(TK::Sprite* sprite, std::unique_ptr<TK::SpriteAnimation> animation, int layer)
    : SpriteDrawable(sprite, layer), mAnimation(std::move(animation)) {
    // An empty animation stands in for a missing one, because the other methods use mAnimation
    // without a null check.
    if (!mAnimation)
        mAnimation = std::make_unique<TK::SpriteAnimation>();
    mAnimation->setLoop(true);
    mAnimation->play();
}

// Defined here, where SpriteAnimation is a complete type, as the unique_ptr needs for deletion.
// The animation is destroyed before the base destructor gives the sprite back.
AnimSpriteDrawable::~AnimSpriteDrawable() = default;

void AnimSpriteDrawable::draw(float x, float y) {
    // visibilityChanged stays true until the next setVisible, so a second draw before that rewinds
    // again. The zero update after setTime applies time 0 without advancing the animation.
    if (mRestartOnShow && visibilityChanged()) {
        mAnimation->setTime(0.0f);
        mAnimation->update(0.0f);
        if (mVisible)
            mAnimation->play();
        else
            mAnimation->stop();
    }
    drawSprite(x, y);
}

Drawable* AnimSpriteDrawable::clone() const {
    TK::Sprite* sprite = copySprite(mSprite);
    // The copied animation must be bound to the copied sprite, so that the clone runs
    // independently of the original. Without a sprite it stays unbound, and drawing does nothing.
    auto animation = std::make_unique<TK::SpriteAnimation>(*mAnimation);
    if (sprite)
        sprite->bindAnimation(*animation);
    auto* copy = new AnimSpriteDrawable(sprite, std::move(animation), mLayer);
    copy->copySettings(*this);
    return copy;
}

void AnimSpriteDrawable::update(float dt) { mAnimation->update(dt); }

// --- ParticleFXDrawable ---

ParticleFXDrawable::ParticleFXDrawable(const std::string& key, int layer) : mKey(key) {
    mLayer = layer;
    ensureEffect();
}

// mEffect is deliberately not copied: two drawables holding one effect would both release it. The
// copy makes its own from the key at the first draw, isAlive or visible update.
ParticleFXDrawable::ParticleFXDrawable(const ParticleFXDrawable& other) : Drawable(), mKey(other.mKey) {
    copySettings(other);
}

ParticleFXDrawable::~ParticleFXDrawable() {
    if (mEffect)
        if (TK::ParticleSystem* system = TK::ParticleSystem::instancePointer())
            system->releaseParticleFX(mEffect);
}

// Const with a mutable mEffect so that isAlive can create the effect too. A failure is not
// remembered, so the next call tries again.
bool ParticleFXDrawable::ensureEffect() const {
    if (mEffect)
        return true;
    TK::ParticleSystem* system = TK::ParticleSystem::instancePointer();
    if (!system || mKey.empty())
        return false;
    mEffect = system->createParticleFX(mKey, false);
    return mEffect != nullptr;
}

void ParticleFXDrawable::draw(float x, float y) {
    if (!ensureEffect())
        return;
    // Restarts on becoming visible, before the render, so that the old end state of a finished
    // effect is not shown again.
    if (mVisible && visibilityChanged())
        mEffect->restart();
    mEffect->setPosition(x, y);
    mEffect->setAlpha(mAlpha);
    mEffect->render();
}

Drawable* ParticleFXDrawable::clone() const { return new ParticleFXDrawable(*this); }

bool ParticleFXDrawable::isAlive() const {
    if (!ensureEffect())
        return false;  // nothing can ever be shown
    return !mEffect->isFinished();
}

void ParticleFXDrawable::update(float dt) {
    // Visibility is tested first, so a hidden copy does not create its effect here.
    if (mVisible && ensureEffect())
        mEffect->update(dt);
}

// --- SceneDrawable ---

SceneDrawable::SceneDrawable(AE::ISceneNode* root, const std::string& markers, const std::string& suffix, int layer)
    : mRoot(root), mMarkers(parseMarkers(markers, suffix)) {
    mLayer = layer;
    // Keeps the latest start time, at least 0, which tells update when it can stop looking for
    // markers.
    for (const Marker& marker : mMarkers)
        mLastStartTime = std::max(mLastStartTime, marker.startTime);
}

SceneDrawable::~SceneDrawable() { delete mRoot; }

// With the suffix "_a", "idle%s(0.5);blink" gives {"idle_a", 0.5} and {"blink", 0}. Each pass
// consumes at least one character, a name, a '(' or a ';', so the loop ends for any text.
std::vector<SceneDrawable::Marker> SceneDrawable::parseMarkers(const std::string& text, const std::string& suffix) {
    std::vector<Marker> markers;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        size_t end = i;
        while (end < n && text[end] != ';' && text[end] != '(')
            ++end;
        Marker marker;
        marker.name = withSuffix(text.substr(i, end - i), suffix);
        i = end;
        if (i < n && text[i] == '(') {
            ++i;
            size_t digits = i;
            while (digits < n && ((text[digits] >= '0' && text[digits] <= '9') || text[digits] == '.'))
                ++digits;
            const std::string number = text.substr(i, digits - i);
            marker.startTime = number.empty() ? 0.0f : std::strtof(number.c_str(), nullptr);
            i = digits;
            if (i < n && text[i] == ')')
                ++i;
        }
        if (i < n && text[i] == ';')
            ++i;
        if (!marker.name.empty())
            markers.push_back(std::move(marker));
    }
    return markers;
}

void SceneDrawable::draw(float x, float y) {
    if (!mRoot)
        return;
    mRoot->setPosition(TK::Vector2<float>(x, y));
    mRoot->setColor(TK::Color(1.0f, 1.0f, 1.0f, mAlpha));
    // A step of zero, so drawing does not advance the scene's time; update does that.
    mRoot->update(0.0f);
    mRoot->render();
}

// Unlike the other clones, this one also carries visibility and alpha. Its elapsed time starts at
// 0 whatever the original's is.
Drawable* SceneDrawable::clone() const {
    auto* copy = new SceneDrawable();
    copy->mRoot = mRoot ? mRoot->clone(nullptr) : nullptr;
    copy->mVisible = mVisible;
    copy->mLayer = mLayer;
    copy->mRestartOnShow = mRestartOnShow;
    copy->mAlpha = mAlpha;
    copy->mMarkers = mMarkers;
    for (Marker& marker : copy->mMarkers)
        marker.played = false;
    copy->mLastStartTime = mLastStartTime;
    copy->update(0.0f);
    return copy;
}

void SceneDrawable::update(float dt) {
    if (!mRoot)
        return;
    // The test uses the time before the step. With the last marker at 0.5 and 0.4 elapsed, a step
    // of 0.2 reaches 0.6 and plays it; the next update finds 0.5 < 0.6 and skips the scan. From
    // then on mElapsed stands still, while the scene itself keeps running. A long step that passes
    // several start times plays those markers in list order.
    if (mLastStartTime >= mElapsed) {
        mElapsed += dt;
        for (Marker& marker : mMarkers)
            if (!marker.played && marker.startTime <= mElapsed) {
                mRoot->playMarker(marker.name, true);
                marker.played = true;
            }
    }
    mRoot->update(dt);
}

void SceneDrawable::playMarker(const std::string& name) {
    if (mRoot)
        mRoot->playMarkerIfExists(name, true);
}

/*
 * Simulates a pool of particles and draws them through one sprite. reset prepares the pool, the
 * sprite and the affectors, then ends in restart, which links the slots into a free list threaded
 * through the particles by index. An update advances the clock, emits into slots taken from that
 * list, ages the living particles and lets the affectors change them. Particles that die go back
 * to the list, and render draws the slots still in use.
 */
#include "ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "LogSystem.h"
#include "ParticleAffector.h"
#include "ParticleChecks.h"
#include "ParticleFX.h"
#include "ParticleTail.h"
#include "Sprite.h"
#include "SpriteManager.h"

namespace TK {

namespace {

// The interval used when the rate is not positive: the float nearest 1e11, so nothing is emitted.
constexpr float kNoEmission = 99999997952.0f;

}  // namespace

// Lets the affector header size its state while it knows ParticleEmitter only by forward
// declaration.
int emitterPoolSize(const ParticleEmitter* emitter) { return emitter ? emitter->mMaxParticlesCount : 0; }

ParticleEmitter::ParticleEmitter() = default;

// Copies the same settings that serializeFields stores, but not the particles, the clock, the
// owner, mAlpha or mEmitCoefficient. The copy needs its own reset to get a pool and attached
// affectors.
ParticleEmitter::ParticleEmitter(const ParticleEmitter& other)
    : FactoryObject(),
      mMinParticlesCount(other.mMinParticlesCount),
      mMaxParticlesCount(other.mMaxParticlesCount),
      mPosition(other.mPosition),
      mEmitRate(other.mEmitRate),
      mSpriteFileName(other.mSpriteFileName),
      mSpriteTableName(other.mSpriteTableName),
      mInitialLifeTime(other.mInitialLifeTime),
      mParticleColor(other.mParticleColor),
      mInitialScaleX(other.mInitialScaleX),
      mInitialScaleY(other.mInitialScaleY),
      mEmitterLifeTime(other.mEmitterLifeTime),
      mLooped(other.mLooped),
      mEmitterDelay(other.mEmitterDelay),
      mBlendMode(other.mBlendMode),
      mGlobalCoords(other.mGlobalCoords),
      mUseTails(other.mUseTails),
      mHeadSizeTex(other.mHeadSizeTex),
      mMaxSegments(other.mMaxSegments),
      mFadeSpeed(other.mFadeSpeed),
      mMinDistSegments(other.mMinDistSegments),
      mHeadSize(other.mHeadSize) {
    // The copy needs a sprite of its own: the destructor hands mSprite back to the manager, so a
    // shared one would be returned twice.
    if (other.mSprite) {
        if (auto* sprites = SpriteManager<Sprite>::instancePointer())
            mSprite = sprites->createSpriteCopy(*other.mSprite);
    }
    ObjectFactory* factory = ObjectFactory::instancePointer();
    for (const ParticleAffector* affector : other.mParticleAffectors) {
        if (!affector)
            continue;
        // The factory copies by dynamic type. Without a factory or a registered creator, the
        // fallback is a plain ParticleAffector, which has no effect on particles. Null entries are
        // skipped, so the new list can be shorter.
        FactoryObject* copy = factory ? factory->clone(*affector) : nullptr;
        ParticleAffector* clone = dynamic_cast<ParticleAffector*>(copy);
        if (!clone) {
            delete copy;
            clone = new ParticleAffector(*affector);
        }
        mParticleAffectors.push_back(clone);
    }
}

ParticleEmitter::~ParticleEmitter() {
    for (ParticleAffector* affector : mParticleAffectors)
        delete affector;
    mParticleAffectors.clear();
    // Particles hold their tails by plain pointer, so the tails must go before the vector is
    // cleared.
    deleteTails(0);
    mParticles.clear();
    // The sprite belongs to the sprite manager; give it back while the manager still exists, so
    // that effects made and deleted over a session do not leave their sprites behind.
    if (mSprite) {
        if (auto* sprites = SpriteManager<Sprite>::instancePointer())
            sprites->destroySprite(mSprite);
        mSprite = nullptr;
    }
}

// Reading and writing share this one list, so names and order cannot drift apart. The quoted names
// are what files are matched by: changing one changes the format.
template <class Archive>
void ParticleEmitter::serializeFields(Archive& ar) {
    ar & make_nvp("mMinParticlesCount", mMinParticlesCount);
    ar & make_nvp("mMaxParticlesCount", mMaxParticlesCount);
    ar & make_nvp("mPosition", mPosition);
    ar & make_nvp("mEmitRate", mEmitRate);
    ar & make_nvp("mSpriteFileName", mSpriteFileName);
    ar & make_nvp("mSpriteTableName", mSpriteTableName);
    ar & make_nvp("mInitialLifeTime", mInitialLifeTime);
    ar & make_nvp("mParticleColor", mParticleColor);
    ar & make_nvp("mInitialScaleX", mInitialScaleX);
    ar & make_nvp("mInitialScaleY", mInitialScaleY);
    ar & make_nvp("mParticleAffectors", mParticleAffectors);
    ar & make_nvp("mEmitterLifeTime", mEmitterLifeTime);
    ar & make_nvp("mLooped", mLooped);
    ar & make_nvp("mEmitterDelay", mEmitterDelay);
    ar & make_nvp("mBlendMode", mBlendMode);
    ar & make_nvp("mGlobalCoords", mGlobalCoords);
    ar & make_nvp("mUseTails", mUseTails);
    ar & make_nvp("mHeadSizeTex", mHeadSizeTex);
    ar & make_nvp("mMaxSegments", mMaxSegments);
    ar & make_nvp("mFadeSpeed", mFadeSpeed);
    ar & make_nvp("mMinDistSegments", mMinDistSegments);
    ar & make_nvp("mHeadSize", mHeadSize);
}

// The template body is visible only in this source file, so both archive versions are instantiated
// here for other callers to link against.
template void ParticleEmitter::serializeFields<XmlIArchive>(XmlIArchive&);
template void ParticleEmitter::serializeFields<XmlOArchive>(XmlOArchive&);

bool ParticleEmitter::validate() const {
    bool ok = true;
    if (mMaxParticlesCount < 0 || mMaxParticlesCount > kMaxPoolSize) {
        logf("ERROR: Particle emitter pool size %d is outside 0..%d", mMaxParticlesCount, kMaxPoolSize);
        ok = false;
    }
    if (mMaxSegments < 0 || mMaxSegments > kMaxTailSegments) {
        logf("ERROR: Particle emitter tail length %d is outside 0..%d", mMaxSegments, kMaxTailSegments);
        ok = false;
    }
    // The check stands before "&& ok" so that it runs even after an earlier failure, and one pass
    // logs the problems of all the curves.
    ok = curveIsUsable(mEmitRate, "mEmitRate") && ok;
    ok = curveIsUsable(mInitialLifeTime, "mInitialLifeTime") && ok;
    ok = curveIsUsable(mParticleColor, "mParticleColor") && ok;
    ok = curveIsUsable(mInitialScaleX, "mInitialScaleX") && ok;
    ok = curveIsUsable(mInitialScaleY, "mInitialScaleY") && ok;
    for (size_t i = 0; i < mParticleAffectors.size(); ++i) {
        if (!mParticleAffectors[i]) {
            logf("ERROR: Particle emitter affector e%zu has an unknown class_name", i);
            ok = false;
        } else if (!mParticleAffectors[i]->validate()) {
            ok = false;
        }
    }
    return ok;
}

Vector2<float> ParticleEmitter::getGlobalPosition() const {
    return mOwner ? mOwner->mPosition + mPosition : mPosition;
}

// With a lifetime of 6, a time of 1.5 gives 25. Without a positive lifetime the scale is fixed at
// ten per time unit, so 1.5 gives 15 and a time of 12 gives 120: the result is not capped at 100.
int ParticleEmitter::getTimePercent() const {
    if (mEmitterLifeTime > 0.0f)
        return static_cast<int>(mTime * 100.0f / mEmitterLifeTime);
    return static_cast<int>(mTime * 10.0f);
}

// Frees the tails from the given slot to the end. Clearing the pointers makes a repeated call
// harmless.
void ParticleEmitter::deleteTails(size_t from) {
    for (size_t i = from; i < mParticles.size(); ++i) {
        delete mParticles[i].tail;
        mParticles[i].tail = nullptr;
    }
}

void ParticleEmitter::reset() {
    // Must come before the assign below, which overwrites the tail pointers.
    deleteTails(0);
    // Only a sound count reaches here from a file; a count set in code is held to the same range.
    mMaxParticlesCount = std::clamp(mMaxParticlesCount, 0, kMaxPoolSize);
    mMaxSegments = std::clamp(mMaxSegments, 0, kMaxTailSegments);
    mParticles.assign(static_cast<size_t>(mMaxParticlesCount), Particle());
    // The sprite is made once and kept over later resets, so changing the file or table name
    // afterwards does not replace it.
    if (!mSprite && !mSpriteFileName.empty() && !mSpriteTableName.empty()) {
        if (auto* sprites = SpriteManager<Sprite>::instancePointer())
            mSprite = sprites->tryCreateSpriteFromScript(mSpriteFileName, mSpriteTableName, "default");
    }
    // Affectors with state size it from mMaxParticlesCount in attach, so the count has to be
    // clamped by now.
    for (ParticleAffector* affector : mParticleAffectors)
        affector->attach(this);
    restart();
}

void ParticleEmitter::rebuildFreeList() {
    mFreeHead = -1;
    // Walking down puts the lowest free slot at the head: with slots 0 and 3 free, 3 links to -1,
    // 0 links to 3, and the head is 0.
    for (int i = static_cast<int>(mParticles.size()) - 1; i >= 0; --i) {
        if (!mParticles[i].free)
            continue;
        mParticles[i].nextFree = mFreeHead;
        mFreeHead = i;
    }
}

void ParticleEmitter::buildTails() {
    // The tails are given a pointer to this one block, so it is filled before any of them is
    // initialised.
    mTailBlock.capacity = mMaxSegments + 7;
    mTailBlock.headSizeTex = mHeadSizeTex;
    mTailBlock.headSize = mHeadSize;
    mTailBlock.maxSegments = mMaxSegments;
    mTailBlock.fadeSpeed = mFadeSpeed;
    mTailBlock.minDistance = mMinDistSegments;
    for (Particle& p : mParticles) {
        if (!p.tail)
            p.tail = new ParticleTail();
        p.tail->init(mSprite, &mTailBlock);
    }
}

void ParticleEmitter::restart() {
    mTime = 0.0f;
    mAccumulator = 0.0f;
    if (mSprite)
        mSprite->updateMeshPositions();
    if (mUseTails)
        for (Particle& p : mParticles)
            if (p.tail)
                p.tail->reset();
    for (Particle& p : mParticles) {
        // The tail pointer is carried across the assignment, which would otherwise lose the only
        // reference to it.
        ParticleTail* tail = p.tail;
        p = Particle();
        p.tail = tail;
    }
    // Three slots link as 0 to 1, 1 to 2 and 2 to -1; an empty pool gets the head -1.
    for (size_t i = 0; i < mParticles.size(); ++i)
        mParticles[i].nextFree = i + 1 < mParticles.size() ? static_cast<int>(i + 1) : -1;
    mFreeHead = mParticles.empty() ? -1 : 0;
    if (mUseTails) {
        if (mSprite) {
            const Rect frame = mSprite->getFrameRect(0);
            mTailBlock.frameSize = Vector2<float>(frame.right - frame.left, frame.bottom - frame.top);
            mTailBlock.frameOrigin = Vector2<float>(frame.left, frame.top);
        }
        buildTails();
        mTailsBuiltWith = mMaxSegments;
    } else {
        deleteTails(0);
    }
    mLiveCount = 0;
    // A step of zero ages nothing, but applies a pool size changed since the last reset and counts
    // the living.
    updateParticles(0.0f);
}

void ParticleEmitter::update(float dt) {
    mTime += dt;
    // The excess is dropped: with a lifetime of 2, a time of 2.1 becomes 0, not 0.1. As the clock
    // starts over, mEmitterDelay holds back emission in each loop.
    if (mEmitterLifeTime > 0.0f && mLooped && mTime > mEmitterLifeTime)
        mTime = 0.0f;
    // A finished owner stops new particles only; those alive still age and die below.
    const bool ownerFinished = mOwner && mOwner->isFinished();
    if (!ownerFinished && mTime > mEmitterDelay && (mLooped || mTime < mEmitterLifeTime))
        emit(dt);
    updateParticles(dt);
    for (ParticleAffector* affector : mParticleAffectors)
        affector->update(dt);
}

void ParticleEmitter::emit(float dt) {
    // A lifetime of zero therefore emits nothing, even when looped, while a negative one combined
    // with mLooped emits without end.
    if (mEmitterLifeTime >= 0.0f && mTime >= mEmitterLifeTime)
        return;
    // Time left over carries into the next call: at a rate of 10 the interval is 0.1, so a step of
    // 0.25 emits two particles and keeps 0.05.
    mAccumulator += dt;
    const float rate = mEmitRate.getAverageValue(getTimePercent()) * mEmitCoefficient;
    const float interval = rate > 0.0f ? 1.0f / rate : kNoEmission;
    while (interval < mAccumulator) {
        // mLiveCount dates from the last updateParticles and does not grow in this loop, so within
        // one call the free list is the real limit. With two slots free, an interval of 0.1 and
        // 0.55 accumulated, two particles are born, 0.35 remains, and the empty list cuts it to
        // 0.05.
        if (mLiveCount >= mMaxParticlesCount) {
            mAccumulator = 0.0f;
            return;
        }
        if (mFreeHead < 0) {
            // Every slot is taken: the steps still due are lost, as with a full pool. Taken at once,
            // not step by step: at a rate read from a file the steps can be too many to count, or
            // smaller than the accumulator's precision.
            mAccumulator = interval > 0.0f ? std::fmod(mAccumulator, interval) : 0.0f;
            return;
        }
        const int index = mFreeHead;
        // The link must be read before initParticle, which sets it to -1.
        mFreeHead = mParticles[index].nextFree;
        initParticle(index);
        placeParticle(index);
        for (ParticleAffector* affector : mParticleAffectors)
            affector->initParticle(index);
        // The world offset is fixed at birth, so a global-coordinate particle does not follow an
        // owner that moves later.
        if (mGlobalCoords)
            mParticles[index].position += getGlobalPosition();
        mAccumulator -= interval;
    }
}

void ParticleEmitter::initParticle(int index) {
    Particle& p = mParticles[static_cast<size_t>(index)];
    p.free = false;
    p.age = 0.0f;
    p.angle = 0.0f;
    p.nextFree = -1;
    // Life is looked up at the emitter's current time, whereas colour and scale start from the
    // beginning of their curves, because those run over the particle's own life.
    p.life = mInitialLifeTime.getAverageValue(getTimePercent());
    p.color = mParticleColor.getAverageValue(0);
    p.scale = Vector2<float>(mInitialScaleX.getAverageValue(0), mInitialScaleY.getAverageValue(0));
    p.position = mPosition;
    // A reused slot still has the tail of its previous particle, which would otherwise join the
    // old place to the new one.
    if (mUseTails && p.tail)
        p.tail->reset();
}

// Runs right after emit within update, so a newborn particle ages by the whole step. Size changes
// are applied first because the loop below relies on a matching pool.
void ParticleEmitter::updateParticles(float dt) {
    if (getCapacity() != mMaxParticlesCount)
        resizePool();
    if (mUseTails && mMaxSegments != mTailsBuiltWith) {
        mMaxSegments = std::clamp(mMaxSegments, 0, kMaxTailSegments);
        buildTails();
    }
    mLiveCount = 0;
    const Vector2<float> origin = getGlobalPosition();
    const int count = getCapacity();
    for (int i = 0; i < count; ++i) {
        Particle& p = mParticles[static_cast<size_t>(i)];
        if (p.free)
            continue;
        p.age += dt;
        p.life -= dt;
        const int t = p.lifePercent();
        p.color = mParticleColor.getValue(0, t);
        p.scale = Vector2<float>(mInitialScaleX.getValue(0, t), mInitialScaleY.getValue(0, t));
        if (p.life <= 0.0f) {
            // The slot goes to the head of the list, so the last one to die is the first reused.
            // Its tail still gets this step's update below.
            p.free = true;
            p.nextFree = mFreeHead;
            mFreeHead = i;
        }
        if (mUseTails && p.tail) {
            // Width follows the vertical scale: 0.5 on a frame 32 high gives 16. Tail points are
            // kept in world space, so a local particle has the emitter's origin added.
            p.tail->setWidth(p.scale.y * mTailBlock.frameSize.y);
            p.tail->update(dt, mGlobalCoords ? p.position : origin + p.position);
        }
        if (!p.free)
            ++mLiveCount;
    }
    mTailsBuiltWith = mMaxSegments;
}

// A looped emitter does not finish; another one finishes when its lifetime is over and its last
// particle has died.
bool ParticleEmitter::isFinished() const {
    if (mLooped || mTime < mEmitterLifeTime)
        return false;
    for (const Particle& p : mParticles)
        if (!p.free)
            return false;
    return true;
}

void ParticleEmitter::resizePool() {
    // A negative count is treated as no change and replaced by the present size.
    if (mMaxParticlesCount < 0) {
        mMaxParticlesCount = getCapacity();
        return;
    }
    mMaxParticlesCount = std::min(mMaxParticlesCount, kMaxPoolSize);
    const size_t size = static_cast<size_t>(mMaxParticlesCount);
    // Shrinking discards living particles in the slots cut off, and their tails must be freed
    // while the pointers still exist.
    deleteTails(size);
    mParticles.resize(size);
    for (ParticleAffector* affector : mParticleAffectors)
        affector->resize(mMaxParticlesCount);
    // Old links may lead to slots that are gone, such as 6 after shrinking from 8 to 4, and new
    // slots are not linked yet.
    rebuildFreeList();
}

void ParticleEmitter::render(const Vector2<float>& effectPosition) {
    if (!mSprite)
        return;
    const Vector2<float> size = mSprite->getSize();
    const Vector2<float> offset = effectPosition + mPosition;
    for (Particle& p : mParticles) {
        if (p.free)
            continue;
        const Vector2<float> at = (mUseTails || mGlobalCoords) ? p.position : offset + p.position;
        // Half the scaled size, so the sprite is centred on the particle: scale 2 and size 32 give
        // 32, and a particle at 100 is drawn from 68.
        const Vector2<float> centre = mUseTails ? Vector2<float>() : p.scale * 0.5f * size;
        // Colour alpha 0.5 with mAlpha 1 gives 127. The mask below keeps the low eight bits and
        // does not clamp, so the product should stay within 0 to 255.
        const int alpha = static_cast<int>(p.color.getAlphaFloat() * 255.0f * mAlpha);
        mSprite->setBlendMode(mBlendMode);
        mSprite->setColor(Color(p.color.getRed(), p.color.getGreen(), p.color.getBlue(), alpha & 0xFF));
        mSprite->setRotationCenter(centre);
        mSprite->setPosition(at - centre);
        mSprite->setScale(p.scale);
        mSprite->setAngle(p.angle);
        if (!mUseTails) {
            mSprite->render();
        } else {
            // The particle's scale is already part of the tail width set in updateParticles, so it
            // must not be applied again.
            mSprite->setScale(1.0f, 1.0f);
            if (p.tail)
                p.tail->render(mSprite);
        }
    }
}

}  // namespace TK

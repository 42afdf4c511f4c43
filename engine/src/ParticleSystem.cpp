/*
 * Keeps the life cycle of effects: a file becomes a prototype that is copied but not played,
 * copies enter the in-use list, and released ones wait in a pool under their name until the same
 * file is asked for again. Each frame the layer list is handled first, then the in-use list. A
 * layer effect normally stands in both lists, so code that deletes or pools an effect must clear
 * it from both. One mutex guards all four containers.
 */
#include "ParticleSystem.h"

#include <algorithm>
#include <set>

#include "LogSystem.h"
#include "ObjectFactory.h"
#include "ParticleEmitter.h"
#include "ParticleEmitterShapes.h"
#include "ParticleFX.h"
#include "SpriteAnimation.h"
#include "TimerManager.h"
#include "XmlIArchive.h"
#include "particle_affectors/particle_auto_rotate_affector.h"
#include "particle_affectors/particle_graphic_move_affector.h"
#include "particle_affectors/particle_gravity_affector.h"
#include "particle_affectors/particle_gravity_point_affector.h"
#include "particle_affectors/particle_linear_movement_affector.h"
#include "particle_affectors/particle_rotate_affector.h"
#include "particle_affectors/particle_rotate_sprite_affector.h"

namespace TK {

ParticleSystem::ParticleSystem() {
    // Locks nest on one thread: createParticleFX calls trackInUse and update reaches
    // releaseParticleFX while mMutex is held, so it must allow its holder to lock it again.
    mMutex.init(1);
    ObjectFactory* factory = ObjectFactory::getInstance();
    // These names have to be registered before the first effect file is read. An emitter whose
    // class is unknown arrives as null and makes validate reject the whole effect.
    factory->registerClass<ParticlePointEmitter>("ParticlePointEmitter");
    factory->registerClass<ParticleBoxEmitter>("ParticleBoxEmitter");
    factory->registerClass<ParticleQuadEmitter>("ParticleQuadEmitter");
    factory->registerClass<ParticleCircleEmitter>("ParticleCircleEmitter");
    factory->registerClass<ParticleLinearMovementAffector>("ParticleLinearMovementAffector");
    factory->registerClass<ParticleGraphicMoveAffector>("ParticleGraphicMoveAffector");
    factory->registerClass<ParticleRotateAffector>("ParticleRotateAffector");
    factory->registerClass<ParticleRotateSpriteAffector>("ParticleRotateSpriteAffector");
    factory->registerClass<ParticleGravityAffector>("ParticleGravityAffector");
    factory->registerClass<ParticleGravityPointAffector>("ParticleGravityPointAffector");
    factory->registerClass<ParticleAutoRotateAffector>("ParticleAutoRotateAffector");
}

ParticleSystem::~ParticleSystem() {
    // An effect may sit in two of the lists (a layer effect is in use too): delete each once.
    std::set<ParticleFX*> deleted;
    auto deleteOnce = [&deleted](ParticleFX* effect) {
        if (deleted.insert(effect).second)
            delete effect;
    };
    {
        ScopedLock lock(&mMutex);
        for (auto& entry : mPool)
            deleteOnce(entry.second);
        mPool.clear();
    }
    {
        ScopedLock lock(&mMutex);
        for (auto& entry : mPrototypes)
            deleteOnce(entry.second);
        mPrototypes.clear();
    }
    {
        ScopedLock lock(&mMutex);
        for (ParticleFX* effect : mInUse)
            deleteOnce(effect);
        mInUse.clear();
        for (auto& entry : mLayers)
            deleteOnce(entry.first);
        mLayers.clear();
    }
}

void ParticleSystem::setAutoUpdate(bool on) { mAutoUpdate = on; }

void ParticleSystem::trackInUse(ParticleFX* effect) {
    ScopedLock lock(&mMutex);
    // An effect listed twice would be advanced twice a frame. The search also makes it harmless to
    // track an effect that its copy constructor has already entered.
    if (std::find(mInUse.begin(), mInUse.end(), effect) == mInUse.end())
        mInUse.push_back(effect);
}

// Tries the pool first, then the prototype, then the file. The lock is released before the file is
// read, so two threads may load the same file at once; the emplace further down settles which one
// becomes the prototype.
ParticleFX* ParticleSystem::createParticleFX(const std::string& fileName, bool mustExist) {
    {
        ScopedLock lock(&mMutex);
        auto pooled = mPool.find(fileName);
        if (pooled != mPool.end()) {
            ParticleFX* effect = pooled->second;
            mPool.erase(pooled);
            trackInUse(effect);
            // A layer effect comes back without looping and animation, and any effect with the
            // alpha, emission coefficient and place its last holder gave it: make it equal to a
            // fresh copy again before it is restarted.
            auto prototype = mPrototypes.find(fileName);
            if (prototype != mPrototypes.end()) {
                const auto& fresh = prototype->second->getEmitters();
                const auto& used = effect->getEmitters();
                for (size_t i = 0; i < used.size() && i < fresh.size(); ++i) {
                    used[i]->mLooped = fresh[i]->mLooped;
                    used[i]->setAlpha(fresh[i]->getAlpha());
                    used[i]->setEmitCoefficient(fresh[i]->getEmitCoefficient());
                }
                effect->mPosition = prototype->second->mPosition;
                // updateLayers deletes the animation of a finished layer effect, so a missing
                // animation with a file name set means it has to be loaded again. init also resets
                // the emitters.
                if (!effect->getAnimation() && !effect->mAnimationFilename.empty())
                    effect->init();
            }
            effect->restart();
            return effect;
        }
        auto prototype = mPrototypes.find(fileName);
        // The copy constructor resets the emitters and enters the copy in mInUse, so nothing more
        // is needed here.
        if (prototype != mPrototypes.end())
            return new ParticleFX(*prototype->second);
    }

    // The file is read without holding the lock.
    XmlIArchive archive(fileName, "default", mustExist);
    if (!archive.isOpened())
        return nullptr;
    ParticleFX* loaded = nullptr;
    archive & make_nvp("ParticleFX", loaded);
    if (!loaded)
        logf("ERROR: Particle effect element has an unknown class_name");
    // An unknown class leaves loaded null, which is tested before validate is called on it;
    // deleting null below does nothing.
    if (!loaded || !loaded->validate()) {
        logf("ERROR: Particle effect %s is damaged and was not loaded", fileName.c_str());
        delete loaded;
        return nullptr;
    }

    ScopedLock lock(&mMutex);
    loaded->setName(fileName);
    // emplace leaves an existing entry alone and reports it in second, so a prototype already
    // stored by another thread is not replaced.
    auto inserted = mPrototypes.emplace(fileName, loaded);
    if (inserted.second) {
        loaded->init();
        return new ParticleFX(*loaded);
    }
    // Another thread stored its prototype first: copy this one, then drop it.
    ParticleFX* result = new ParticleFX(*loaded);
    delete loaded;
    return result;
}

ParticleFX* ParticleSystem::createParticleFX(const ParticleFX& source) {
    ScopedLock lock(&mMutex);
    // The copy takes over the source's name, so on release it is pooled together with effects made
    // from the same file.
    ParticleFX* effect = new ParticleFX(source);
    effect->restart();
    return effect;
}

void ParticleSystem::releaseParticleFX(ParticleFX* effect) {
    ScopedLock lock(&mMutex);
    if (!effect)
        return;
    mInUse.erase(std::remove(mInUse.begin(), mInUse.end(), effect), mInUse.end());
    // A given-back effect is no longer played by layer, and is pooled once only.
    forgetLayerEntries(effect);
    // Several effects can share a name, so the whole range is searched for this very pointer. A
    // second release would otherwise pool it twice and later hand it to two holders.
    auto range = mPool.equal_range(effect->getName());
    for (auto it = range.first; it != range.second; ++it)
        if (it->second == effect)
            return;
    // With the default limit of 16, sixteen effects of a name are kept and the next one released
    // is deleted. A negative limit keeps them all.
    if (mPoolLimit >= 0 && mPool.count(effect->getName()) >= static_cast<size_t>(mPoolLimit)) {
        delete effect;
        return;
    }
    mPool.emplace(effect->getName(), effect);
}

void ParticleSystem::update() {
    TimerManager* timer = TimerManager::instancePointer();
    // Without a timer the step is 0: nothing moves on, but finished effects are still collected.
    update(timer ? timer->getDeltaTime() : 0.0f);
}

void ParticleSystem::update(float dt) {
    ScopedLock lock(&mMutex);
    // Layers are handled even with automatic update off, since updateLayers then advances their
    // effects itself. With it on, it only checks the state left by the previous frame, and the
    // loop below does the advancing.
    updateLayers(dt);
    if (!mAutoUpdate)
        return;
    // The index moves on only when the effect stays, because erasing shifts the next effect into
    // slot i.
    for (size_t i = 0; i < mInUse.size();) {
        ParticleFX* effect = mInUse[i];
        effect->update(dt);
        if (effect->isFinished() && effect->mDestroyIfDead) {
            mInUse.erase(mInUse.begin() + static_cast<long>(i));
            // The layer list must not keep an effect deleted here.
            forgetLayerEntries(effect);
            delete effect;
            continue;
        }
        ++i;
    }
}

void ParticleSystem::updateLayers(float dt) {
    for (size_t i = 0; i < mLayers.size();) {
        ParticleFX* effect = mLayers[i].first;
        if (!mAutoUpdate)
            effect->update(dt);
        SpriteAnimation* animation = effect->getAnimation();
        if (animation && animation->isFinished())
            effect->setEmittersLooped(false);
        if (effect->isFinished()) {
            // The entry goes before the release, because releaseParticleFX also edits mLayers and
            // would otherwise leave i pointing past the entry meant here.
            mLayers.erase(mLayers.begin() + static_cast<long>(i));
            effect->deleteAnimation();
            releaseParticleFX(effect);
            continue;
        }
        ++i;
    }
}

void ParticleSystem::forgetLayerEntries(const ParticleFX* effect) {
    mLayers.erase(std::remove_if(mLayers.begin(), mLayers.end(),
                                 [effect](const std::pair<ParticleFX*, int>& e) { return e.first == effect; }),
                  mLayers.end());
}

// The effect is not added to mInUse here. With automatic update on it advances only through that
// list, so it should come from createParticleFX or the copy constructor.
void ParticleSystem::registerForLayer(ParticleFX* effect, int layer) {
    ScopedLock lock(&mMutex);
    if (effect)
        mLayers.emplace_back(effect, layer);
}

void ParticleSystem::renderLayer(int layer, float alpha) {
    ScopedLock lock(&mMutex);
    for (auto& entry : mLayers) {
        if (entry.second != layer)
            continue;
        // The alpha stays set on the effect after drawing, which is one reason a pooled effect
        // gets its prototype's alpha back.
        entry.first->setAlpha(alpha).render();
    }
}

bool ParticleSystem::isInUse(const ParticleFX* effect) {
    ScopedLock lock(&mMutex);
    return std::find(mInUse.begin(), mInUse.end(), effect) != mInUse.end();
}

size_t ParticleSystem::getPooledCount(const std::string& name) {
    ScopedLock lock(&mMutex);
    return mPool.count(name);
}

bool ParticleSystem::hasPrototype(const std::string& name) {
    ScopedLock lock(&mMutex);
    return mPrototypes.count(name) != 0;
}

size_t ParticleSystem::getLayerCount() {
    ScopedLock lock(&mMutex);
    return mLayers.size();
}

}  // namespace TK

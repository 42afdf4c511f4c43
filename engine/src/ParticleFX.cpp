/*
 * Runs one effect as a unit: the optional animation moves the shared position, then the emitters
 * are advanced, drawn and restarted together. The effect owns its emitters and its animation and
 * deletes both. Settings and emitters must be in place before init, which loads the animation and
 * resets the emitters. Emitter pointers are used unchecked after loading, so validate has to pass
 * first.
 */
#include "ParticleFX.h"

#include "LogSystem.h"
#include "ParticleEmitter.h"
#include "ParticleSystem.h"
#include "SpriteAnimation.h"

namespace TK {

ParticleFX::ParticleFX() = default;

ParticleFX::ParticleFX(const ParticleFX& other) : FactoryObject() {
    ObjectFactory* factory = ObjectFactory::instancePointer();
    for (const ParticleEmitter* emitter : other.mParticleEmitters) {
        if (!emitter)
            continue;
        // The factory keeps the emitter's real shape. If it yields no emitter, the result is
        // dropped and a plain base emitter is copied instead, without the shape's own fields.
        FactoryObject* copy = factory ? factory->clone(*emitter) : nullptr;
        ParticleEmitter* clone = dynamic_cast<ParticleEmitter*>(copy);
        if (!clone) {
            delete copy;
            clone = new ParticleEmitter(*emitter);
        }
        addEmitter(clone);
    }
    mPosition = other.mPosition;
    mDestroyIfDead = other.mDestroyIfDead;
    mAnimationFilename = other.mAnimationFilename;
    mLoopedAnimation = other.mLoopedAnimation;
    // The copied name is the key under which the particle system pools this copy when it is
    // released.
    mName = other.mName;
    ParticleFX::init();
    if (ParticleSystem* system = ParticleSystem::instancePointer())
        system->trackInUse(this);
}

// The destructor does not take the effect out of the particle system's lists, so the system
// removes its entries before deleting one.
ParticleFX::~ParticleFX() {
    for (ParticleEmitter* emitter : mParticleEmitters)
        delete emitter;
    mParticleEmitters.clear();
    deleteAnimation();
}

template <class Archive>
void ParticleFX::serializeFields(Archive& ar) {
    ar & make_nvp("mPosition", mPosition);
    ar & make_nvp("mParticleEmitters", mParticleEmitters);
    ar & make_nvp("mDestroyIfDead", mDestroyIfDead);
    ar & make_nvp("mAnimationFilename", mAnimationFilename);
    ar & make_nvp("mLoopedAnimation", mLoopedAnimation);
}

// The header's inline serialize methods call this template, but its body is only here, so both
// archive types must be instantiated explicitly.
template void ParticleFX::serializeFields<XmlIArchive>(XmlIArchive&);
template void ParticleFX::serializeFields<XmlOArchive>(XmlOArchive&);

bool ParticleFX::validate() const {
    bool ok = true;
    // The loop goes on after a failure so that each bad emitter gets its log line.
    for (size_t i = 0; i < mParticleEmitters.size(); ++i) {
        if (!mParticleEmitters[i]) {
            logf("ERROR: Particle effect emitter e%zu has an unknown class_name", i);
            ok = false;
        } else if (!mParticleEmitters[i]->validate()) {
            ok = false;
        }
    }
    return ok;
}

void ParticleFX::deleteAnimation() {
    delete mAnimation;
    mAnimation = nullptr;
}

void ParticleFX::loadAnimation() {
    deleteAnimation();
    mAnimationEnded = false;
    if (mAnimationFilename.empty())
        return;
    mAnimation = new SpriteAnimation();
    // The track is bound to this object's own mPosition, which is why a copy loads an animation of
    // its own instead of sharing the pointer.
    mAnimation->bindParameter("pos", &mPosition, true);
    if (!mAnimation->loadFromScript(mAnimationFilename, "", "default") || mAnimation->getFrameCount() == 0)
        deleteAnimation();
}

void ParticleFX::init() {
    loadAnimation();
    for (ParticleEmitter* emitter : mParticleEmitters) {
        emitter->setOwner(this);
        emitter->reset();
    }
}

void ParticleFX::addEmitter(ParticleEmitter* emitter) {
    emitter->setOwner(this);
    mParticleEmitters.push_back(emitter);
}

void ParticleFX::update(float dt) {
    if (!mActive)
        dt = 0.0f;
    // The animation goes first, so mPosition already holds this frame's place when the emitters
    // run.
    if (mAnimation) {
        mAnimation->setLoop(mLoopedAnimation);
        mAnimation->update(dt);
    }
    for (ParticleEmitter* emitter : mParticleEmitters)
        emitter->update(dt);
    if (mAnimation)
        mAnimationEnded = mAnimation->isFinished();
}

void ParticleFX::render() {
    for (ParticleEmitter* emitter : mParticleEmitters)
        emitter->render(mPosition);
}

void ParticleFX::restart() {
    if (mAnimation)
        mAnimation->setTime(0.0f);
    mAnimationEnded = false;
    for (ParticleEmitter* emitter : mParticleEmitters)
        emitter->restart();
    mActive = true;
}

// An ended animation finishes the effect even if particles are still alive. Without emitters the
// effect counts as finished at once, even while its animation runs.
bool ParticleFX::isFinished() const {
    if (mAnimationEnded)
        return true;
    for (const ParticleEmitter* emitter : mParticleEmitters)
        if (!emitter->isFinished())
            return false;
    return true;
}

ParticleFX& ParticleFX::setPosition(const Vector2<float>& position) {
    mPosition = position;
    return *this;
}

ParticleFX& ParticleFX::setAlpha(float alpha) {
    for (ParticleEmitter* emitter : mParticleEmitters)
        emitter->setAlpha(alpha);
    return *this;
}

void ParticleFX::setEmitCoefficient(float coefficient) {
    for (ParticleEmitter* emitter : mParticleEmitters)
        emitter->setEmitCoefficient(coefficient);
}

void ParticleFX::setEmittersLooped(bool looped) {
    for (ParticleEmitter* emitter : mParticleEmitters)
        emitter->mLooped = looped;
}

}  // namespace TK

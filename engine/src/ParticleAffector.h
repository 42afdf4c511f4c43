#pragma once
// What changes an emitter's particles after their birth. The emitter calls, in list order:
// attach when it is reset, initParticle for each new particle (after it was placed, before a
// global-coordinate emitter moves it into world space), update once per emitter update (after
// the particles aged), and resize when its pool changes size. The base class does nothing.
#include <algorithm>
#include <string>
#include <vector>

#include "ObjectFactory.h"
#include "XmlIArchive.h"
#include "XmlOArchive.h"

namespace TK {

class ParticleEmitter;
// The emitter's "mMaxParticlesCount" (0 for none).
int emitterPoolSize(const ParticleEmitter* emitter);

class ParticleAffector : public FactoryObject {
public:
    ParticleAffector() = default;
    ParticleAffector(const ParticleAffector&) : FactoryObject() {}
    ParticleAffector& operator=(const ParticleAffector&) = delete;
    ~ParticleAffector() override = default;

    virtual void update(float dt) { (void)dt; }
    virtual void initParticle(int index) { (void)index; }
    virtual void attach(ParticleEmitter* emitter) { mEmitter = emitter; }
    virtual void resize(int capacity) { (void)capacity; }
    virtual void serialize(XmlIArchive& ar) { (void)ar; }
    virtual void serialize(XmlOArchive& ar) { (void)ar; }
    virtual std::string getTypeName() const { return "ParticleAffector"; }

    // Checks what a file gave; false (with an "ERROR:" line) when a value would be unsafe.
    virtual bool validate() const { return true; }

    ParticleEmitter* getEmitter() const { return mEmitter; }

protected:
    ParticleEmitter* mEmitter = nullptr;
};

// An affector with one state entry S per pool slot, sized by attach and resize. S's default
// value is the entry's initial value.
template <class S>
class ParticleAffectorWithState : public ParticleAffector {
public:
    ParticleAffectorWithState() = default;
    // A copy starts without an emitter and without state.
    ParticleAffectorWithState(const ParticleAffectorWithState& other) : ParticleAffector(other) {}

    // A fresh array of the emitter's pool size, every entry at its initial value.
    void attach(ParticleEmitter* emitter) override {
        mEmitter = emitter;
        mState.assign(static_cast<size_t>(std::max(0, emitterPoolSize(emitter))), S());
    }
    // Keeps the entries of the slots that remain; new slots start at the initial value.
    void resize(int capacity) override { mState.resize(static_cast<size_t>(std::max(0, capacity))); }
    int getCapacity() const { return static_cast<int>(mState.size()); }
    const S& getState(int index) const { return mState[static_cast<size_t>(index)]; }

protected:
    std::vector<S> mState;
};

}  // namespace TK

#include "ParticleSystem.h"

namespace TK {

ParticleSystem::ParticleSystem() { mMutex.init(1); }

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::update() {
    ScopedLock lock(&mMutex);
    // No effect is in use: there is nothing to advance.
}

void ParticleSystem::setAutoUpdate(bool on) { mAutoUpdate = on; }

ParticleFX* ParticleSystem::createParticleFX(const std::string&, bool) {
    ScopedLock lock(&mMutex);
    return nullptr;
}

void ParticleSystem::releaseParticleFX(ParticleFX* effect) {
    if (!effect)
        return;
    ScopedLock lock(&mMutex);
}

}  // namespace TK

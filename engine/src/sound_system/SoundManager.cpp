#include "sound_system/SoundManager.h"

namespace TK {

// No sound device is opened yet: every operation takes the no-device path.
SoundManager::SoundManager() { mMutex.init(1); }
SoundManager::~SoundManager() = default;

void SoundManager::update() { ScopedLock lock(&mMutex); }
void SoundManager::onActivationChanged() { ScopedLock lock(&mMutex); }

int SoundManager::acquireResource(const SoundParams&) {
    ScopedLock lock(&mMutex);
    return 0;
}

int SoundManager::createResource(const SoundParams&) {
    ScopedLock lock(&mMutex);
    return 0;
}

void SoundManager::releaseResource(int) { ScopedLock lock(&mMutex); }
void SoundManager::setResourceLooped(int, bool) { ScopedLock lock(&mMutex); }

int SoundManager::playSound(int) {
    ScopedLock lock(&mMutex);
    return 0;
}

int SoundManager::stopSound(int) {
    ScopedLock lock(&mMutex);
    return 1;
}

int SoundManager::setSoundVolume(int32_t, float) {
    ScopedLock lock(&mMutex);
    return 1;
}

bool SoundManager::isPlaying(int) {
    ScopedLock lock(&mMutex);
    return false;
}

}  // namespace TK

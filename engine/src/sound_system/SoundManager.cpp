/*
 * Turns resource ids and file names into playing sounds, held in a fixed table of slots whose
 * index is the handle. A play request finds or creates the resource, takes a free slot, builds the
 * sound in pool storage, starts it and, for group 0, ranks it among the audible effects. From then
 * on update has to be called regularly: it refills the sounds and frees the slots of those that
 * have finished or stopped. Operations call each other, and sounds ask for their group volume,
 * while the lock is held, which is why the lock must be recursive.
 */
#include "sound_system/SoundManager.h"

#include <algorithm>
#include <new>

#include "AllocOperators.h"
#include "Assert.h"
#include "LogSystem.h"
#include "LuaScript2.h"
#include "sound_system/SoundDeviceOAL.h"
#include "sound_system/SoundOAL.h"
#include "sound_system/SoundResourceOAL.h"

namespace TK {

SoundManager::SoundManager()
    : mPool(sizeof(SoundOAL), kMaxSounds), mDevice(std::make_unique<SoundDeviceOAL>()) {
    mMutex.init(1);
    mEffectQueue.reserve(10);
    mInitialized = mDevice->create() == 0;
}

SoundManager::~SoundManager() {
    {
        // The inner block ends the lock before the mutex is destroyed. Sounds go first because
        // they still use their resource's chunks, and the device goes last because OpenAL sources
        // and buffers need its context to be deleted.
        ScopedLock lock(&mMutex);
        for (int handle = 0; handle < kMaxSounds; ++handle)
            releaseSlot(handle);
        for (SoundResourceOAL*& resource : mResources) {
            delete resource;
            resource = nullptr;
        }
        mNameIndex.clear();
        mDevice->destroy();
    }
    mMutex.destroy();
}

bool SoundManager::loadResources(const std::string& fileName, const std::string& package) {
    ScopedLock lock(&mMutex);
    if (!mInitialized)
        return false;
    LuaScript2 script;
    if (!script.load(fileName, package))
        return false;
    if (!script.openTable("SoundResources"))
        return false;
    for (auto it = script.begin(); it != script.end(); ++it) {
        if (!script.openCurrentTable())
            continue;
        // A key that is missing or of another type keeps the default.
        SoundResourceDesc desc;
        std::string name;
        float volume;
        int group, priority;
        bool looped;
        if (script.getString("filename", &name))
            desc.fileName = name;
        if (script.getFloat("volume", &volume))
            desc.volume = volume;
        if (script.getInt("group", &group))
            desc.group = group;
        if (script.getBool("looped", &looped))
            desc.looped = looped;
        if (script.getInt("priority", &priority))
            desc.priority = priority;
        // The returned id is dropped: a name that is already registered keeps its first entry.
        if (!desc.fileName.empty())
            createResource(desc);
        script.closeTable();
    }
    script.closeTable();
    return true;
}

SoundResourceId SoundManager::createResource(const SoundResourceDesc& desc) {
    ScopedLock lock(&mMutex);
    if (!mInitialized)
        return 0;
    // Names still being loaded count as taken, so two callers cannot register the same file twice.
    if (mNameIndex.count(desc.fileName) || mReservedNames.count(desc.fileName))
        return 0;
    int id = 0;
    // The search starts after the last id given out and wraps, so lower free ids wait until the
    // count comes round. After 1023 the first candidate is (1023 + 1) % 1024 = 0, which is skipped
    // because 0 means failure, and the next is 1.
    for (int i = 0; i < kMaxResources && id == 0; ++i) {
        const int candidate = (mLastId + 1 + i) % kMaxResources;
        if (candidate != 0 && !mResources[candidate] && !mReservedIds[size_t(candidate)])
            id = candidate;
    }
    if (id == 0)
        return 0;
    // The file is read with the lock open; the id and the name stay reserved meanwhile.
    mReservedIds.set(size_t(id));
    mReservedNames.insert(desc.fileName);
    mMutex.unlock();
    SoundResourceOAL* resource = new TK_NEW SoundResourceOAL(desc);
    mMutex.lock();
    mReservedIds.reset(size_t(id));
    mReservedNames.erase(desc.fileName);
    resource->addReference();
    mResources[id] = resource;
    mNameIndex[desc.fileName] = id;
    mLastId = id;
    return id;
}

SoundResourceId SoundManager::acquireResource(const SoundResourceDesc& desc) {
    ScopedLock lock(&mMutex);
    if (!mInitialized)
        return 0;
    auto found = mNameIndex.find(desc.fileName);
    if (found == mNameIndex.end())
        return 0;
    mResources[found->second]->addReference();
    return found->second;
}

void SoundManager::releaseResource(SoundResourceId id) {
    ScopedLock lock(&mMutex);
    if (!mInitialized || id <= 0 || id >= kMaxResources || !mResources[id])
        return;
    SoundResourceOAL* resource = mResources[id];
    if (resource->removeReference() > 0)
        return;
    // Sounds point to the resource and its chunks, so their slots are released before it is
    // deleted. Their handles become invalid at once, without waiting for update.
    for (int handle = 1; handle < kMaxSounds; ++handle)
        if (mSounds[handle] && mSounds[handle]->getResource() == resource)
            releaseSlot(handle);
    for (auto it = mNameIndex.begin(); it != mNameIndex.end();)
        it = it->second == id ? mNameIndex.erase(it) : std::next(it);
    delete resource;
    mResources[id] = nullptr;
}

void SoundManager::setResourceLooped(SoundResourceId id, bool looped) {
    ScopedLock lock(&mMutex);
    if (!mInitialized || id <= 0 || id >= kMaxResources || !mResources[id])
        return;
    mResources[id]->setLooped(looped);
}

SoundHandle SoundManager::playSound(SoundResourceId id) {
    ScopedLock lock(&mMutex);
    if (!mInitialized || id <= 0 || id >= kMaxResources)
        return 0;
    return createSound(mResources[id]);
}

SoundHandle SoundManager::playSound(const std::string& fileName) {
    ScopedLock lock(&mMutex);
    if (!mInitialized)
        return 0;
    auto found = mNameIndex.find(fileName);
    // A resource registered here keeps its creation reference, so later plays of the name find it
    // in the index. If creation fails, id 0 makes the other playSound return 0.
    const SoundResourceId id = found != mNameIndex.end() ? found->second : createResource(SoundResourceDesc(fileName, 0, 1.0f, false, 0));
    return playSound(id);
}

SoundHandle SoundManager::createSound(SoundResourceOAL* resource) {
    if (!resource) {
        logLine("WARNING: SoundManager::createSound Bad sound resource ptr!");
        return 0;
    }
    if (resource->getGroup() == 0 && !canQueueEffect(resource->getPriority(), resource->getVolume())) {
        logLine("ERROR: SoundManager::createSound Sound can not be queued");
        return 0;
    }
    int handle = 0;
    // The same wrapping search as for ids, which delays the reuse of a handle that a caller may
    // still hold: after slot 63 comes 0, which is skipped, then 1.
    for (int i = 0; i < kMaxSounds && handle == 0; ++i) {
        const int candidate = (mLastSlot + 1 + i) % kMaxSounds;
        if (candidate != 0 && !mSounds[candidate])
            handle = candidate;
    }
    if (handle == 0) {
        logLine("ERROR: SoundManager::createSound Can't play sound");
        return 0;
    }
    // There are 64 places and at most 63 handles in use, so a free handle implies a free place.
    void* place = mPool.allocate();
    if (!place)
        reportAssert("TK", "Failed to allocate Sound object on pool", __FILE__, __LINE__);
    SoundOAL* sound = new (place) SoundOAL(resource);
    mSounds[handle] = sound;
    // The sound starts before it is ranked; queueEffect then sets its volume by rank and may
    // silence a weaker sound.
    sound->play();
    mLastSlot = handle;
    queueEffect(sound);
    return handle;
}

// The score is priority times volume, so priority 0 scores 0 however loud the sound is.
float SoundManager::scoreOf(int priority, float volume) { return static_cast<float>(static_cast<unsigned>(priority)) * volume; }

float SoundManager::scoreOf(const SoundOAL* sound) { return scoreOf(sound->getResource()->getPriority(), sound->getVolume()); }

// Below five entries a sound is admitted whatever its score; after that it must beat the last
// score strictly. If the last sound has priority 10 at volume 0.2, its score is 2: priority 3 at
// volume 1.0 gets in, priority 1 does not.
bool SoundManager::canQueueEffect(int priority, float volume) {
    return mEffectQueue.size() < size_t(kAudibleEffects) || scoreOf(priority, volume) > scoreOf(mEffectQueue.back());
}

void SoundManager::queueEffect(SoundOAL* sound) {
    if (sound->getResource()->getGroup() != 0)
        return;
    mEffectQueue.erase(std::remove(mEffectQueue.begin(), mEffectQueue.end(), sound), mEffectQueue.end());
    // The newcomer enters at the front, and since only strictly higher scores move past it, it
    // stays ahead of those with an equal score.
    mEffectQueue.insert(mEffectQueue.begin(), sound);
    // Insertion sort, highest score first: equal scores keep their order.
    for (size_t i = 1; i < mEffectQueue.size(); ++i) {
        SoundOAL* moving = mEffectQueue[i];
        size_t j = i;
        for (; j > 0 && scoreOf(moving) > scoreOf(mEffectQueue[j - 1]); --j)
            mEffectQueue[j] = mEffectQueue[j - 1];
        mEffectQueue[j] = moving;
    }
    while (mEffectQueue.size() > size_t(kAudibleEffects)) {
        // The volume is zeroed before the source goes because setVolume ignores a sound without
        // one. The sound object keeps its slot until update frees it.
        SoundOAL* weakest = mEffectQueue.back();
        weakest->setVolume(0.0f);
        weakest->destroySource();
        mEffectQueue.pop_back();
    }
    setQueueVolumes();
}

void SoundManager::setQueueVolumes() {
    // Loudness follows rank, not the score itself: 1.0, 0.8, 0.6, 0.4 and 0.2 for the five ranks.
    // This replaces a volume set through setSoundVolume, and it feeds later rankings, since the
    // score reads the sound's volume.
    float volume = 1.0f;
    for (SoundOAL* sound : mEffectQueue) {
        sound->setVolume(volume);
        volume -= 0.2f;
    }
}

void SoundManager::removeFromQueue(SoundOAL* sound) {
    const size_t before = mEffectQueue.size();
    mEffectQueue.erase(std::remove(mEffectQueue.begin(), mEffectQueue.end(), sound), mEffectQueue.end());
    // The sounds behind the one that left move up the ladder.
    if (mEffectQueue.size() != before)
        setQueueVolumes();
}

void SoundManager::releaseSlot(int handle) {
    SoundOAL* sound = mSounds[handle];
    if (!sound)
        return;
    // The order matters: the queue must lose the pointer while the sound is alive, the destructor
    // is called by hand because the object was built in pool storage, and only then may the pool
    // write its free-list link over it.
    removeFromQueue(sound);
    sound->~SoundOAL();
    mPool.free(sound);
    mSounds[handle] = nullptr;
}

int SoundManager::stopSound(SoundHandle handle) {
    ScopedLock lock(&mMutex);
    if (!mInitialized || handle <= 0 || handle >= kMaxSounds || !mSounds[handle])
        return 1;
    // The slot and the effect rank are kept until the sound is released, so the handle stays valid
    // for now.
    mSounds[handle]->stop();
    return 0;
}

int SoundManager::setSoundVolume(SoundHandle handle, float volume) {
    ScopedLock lock(&mMutex);
    if (!mInitialized || handle <= 0 || handle >= kMaxSounds || !mSounds[handle])
        return 1;
    mSounds[handle]->setVolume(volume);
    return 0;
}

bool SoundManager::isPlaying(SoundHandle handle) {
    ScopedLock lock(&mMutex);
    if (!mInitialized || handle <= 0 || handle >= kMaxSounds || !mSounds[handle])
        return false;
    return mSounds[handle]->isPlaying();
}

void SoundManager::stopAll() {
    ScopedLock lock(&mMutex);
    if (!mInitialized)
        return;
    for (SoundOAL* sound : mSounds)
        if (sound)
            sound->stop();
}

void SoundManager::reapplyAllVolumes() {
    for (SoundOAL* sound : mSounds)
        if (sound)
            sound->reapplyVolume();
}

void SoundManager::setEffectsVolume(float volume) { setGroupVolume(0, volume); }
void SoundManager::setMusicVolume(float volume) { setGroupVolume(1, volume); }
void SoundManager::setGroup2Volume(float volume) { setGroupVolume(2, volume); }

void SoundManager::setGroupVolume(int group, float volume) {
    ScopedLock lock(&mMutex);
    if (!mInitialized)
        return;
    if (group >= 0 && group <= 2)
        mGroupVolumes[group] = volume;
    reapplyAllVolumes();
}

float SoundManager::getGroupVolume(int group) {
    ScopedLock lock(&mMutex);
    if (!mInitialized)
        return 0.0f;
    return group >= 0 && group <= 2 ? mGroupVolumes[group] : 1.0f;
}

float SoundManager::getMasterGain() { return isApplicationActive() ? 1.0f * mMasterVolume : 0.0f; }

void SoundManager::update() {
    ScopedLock lock(&mMutex);
    if (!mInitialized)
        return;
    mDevice->updateListenerGain();
    for (int handle = 1; handle < kMaxSounds; ++handle) {
        SoundOAL* sound = mSounds[handle];
        if (!sound)
            continue;
        // Below age 6 a sound is not released here, even when it has stopped or lost its source;
        // it is only refilled and counted.
        if (sound->getAge() >= 6 && (!sound->hasSource() || !sound->isPlaying())) {
            releaseSlot(handle);
        } else {
            sound->refill();
            sound->countUpdate();
        }
    }
}

void SoundManager::onActivationChanged() {
    ScopedLock lock(&mMutex);
    if (!mInitialized)
        return;
    mDevice->updateListenerGain();
    // Gains computed while inactive were 0: they are computed again with the new state.
    reapplyAllVolumes();
}

SoundOAL* SoundManager::getSound(SoundHandle handle) {
    ScopedLock lock(&mMutex);
    return handle > 0 && handle < kMaxSounds ? mSounds[handle] : nullptr;
}

SoundResourceOAL* SoundManager::getResource(SoundResourceId id) {
    ScopedLock lock(&mMutex);
    return id > 0 && id < kMaxResources ? mResources[id] : nullptr;
}

std::vector<SoundHandle> SoundManager::getEffectQueue() {
    ScopedLock lock(&mMutex);
    std::vector<SoundHandle> handles;
    for (SoundOAL* queued : mEffectQueue)
        for (int handle = 1; handle < kMaxSounds; ++handle)
            if (mSounds[handle] == queued)
                handles.push_back(handle);
    return handles;
}

}  // namespace TK

#pragma once
#include <bitset>
#include <memory>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Mutex.h"
#include "Singleton.h"
#include "sound_system/PoolAllocator.h"
#include "sound_system/SoundResourceDesc.h"

namespace TK {

class SoundDeviceOAL;
class SoundOAL;
class SoundResourceOAL;

using SoundResourceId = int;
using SoundHandle = int;

// The single owner of sound: resources by id (1 to 1023, by file name through the name index),
// playing sounds by handle (1 to 63), three group volumes, and the queue that keeps at most five
// group-0 sounds audible, the strongest loudest. Every operation runs under the manager's
// recursive lock; while no sound device exists every operation does nothing and returns 0 (ids,
// handles, false, volumes) or 1 (status codes).
class SoundManager : public Singleton<SoundManager> {
public:
    static constexpr int kMaxResources = 1024;
    static constexpr int kMaxSounds = 64;
    static constexpr int kAudibleEffects = 5;

    SoundManager();
    ~SoundManager() override;

    // Registers every entry of the global table "SoundResources" of the Lua file. False when the
    // file or the table is missing.
    bool loadResources(const std::string& fileName, const std::string& package);
    // New resource id with one reference, or 0 when the name is registered or no id is free.
    SoundResourceId createResource(const SoundResourceDesc& desc);
    // Id of the resource registered under the description's file name, with one more reference.
    SoundResourceId acquireResource(const SoundResourceDesc& desc);
    // One reference fewer; the last one stops the resource's sounds and deletes it.
    void releaseResource(SoundResourceId id);
    void setResourceLooped(SoundResourceId id, bool looped);

    SoundHandle playSound(SoundResourceId id);
    // Plays a sound by file name, registering it with the default description when unknown.
    SoundHandle playSound(const std::string& fileName);
    // 0 when a sound was stopped, 1 when the handle names none.
    int stopSound(SoundHandle handle);
    // 0 when set, 1 when the handle names none.
    int setSoundVolume(SoundHandle handle, float volume);
    bool isPlaying(SoundHandle handle);
    // Stops every sound; the slots are freed by update.
    void stopAll();

    void setEffectsVolume(float volume);
    void setMusicVolume(float volume);
    void setGroup2Volume(float volume);
    void setGroupVolume(int group, float volume);
    float getGroupVolume(int group);
    // The master volume while the application is active, else 0.
    float getMasterGain();

    // Once per frame: listener gain, then refill the playing sounds or free the finished ones.
    void update();
    // The application gained or lost the focus.
    void onActivationChanged();

    bool isInitialized() const { return mInitialized; }

    // Inspection (tests, diagnostics): the sound of a handle, the resource of an id (null when
    // none), and the handles of the effect queue in queue order.
    SoundOAL* getSound(SoundHandle handle);
    SoundResourceOAL* getResource(SoundResourceId id);
    std::vector<SoundHandle> getEffectQueue();

private:
    SoundHandle createSound(SoundResourceOAL* resource);
    bool canQueueEffect(int priority, float volume);
    void queueEffect(SoundOAL* sound);
    void removeFromQueue(SoundOAL* sound);
    void setQueueVolumes();
    void releaseSlot(int handle);
    void reapplyAllVolumes();
    static float scoreOf(int priority, float volume);
    static float scoreOf(const SoundOAL* sound);

    PoolAllocator mPool;
    std::unique_ptr<SoundDeviceOAL> mDevice;
    SoundOAL* mSounds[kMaxSounds] = {};
    SoundResourceOAL* mResources[kMaxResources] = {};
    bool mInitialized = false;
    std::map<std::string, SoundResourceId> mNameIndex;
    int mLastSlot = 0;
    int mLastId = 0;
    std::vector<SoundOAL*> mEffectQueue;
    float mGroupVolumes[3] = {1.0f, 1.0f, 1.0f};
    float mMasterVolume = 1.0f;
    // Ids and names held by a creation that reads its file with the lock open.
    std::bitset<kMaxResources> mReservedIds;
    std::set<std::string> mReservedNames;
    Mutex mMutex;
};

}  // namespace TK

#pragma once
#include <cstdint>
#include <string>

#include "Mutex.h"
#include "Singleton.h"

namespace TK {

// Description of a sound resource.
struct SoundParams {
    std::string fileName;
    int group = 0;
    float volume = 1.0f;
    uint8_t looped = 0;
    int priority = 0;
};

// Sound resources by id (1 to 1023) and playing sounds by handle (1 to 63). Every operation runs
// under the manager's lock; while no sound device exists it does nothing and returns 0 (ids,
// handles, booleans) or 1 (status).
class SoundManager : public Singleton<SoundManager> {
public:
    SoundManager();
    ~SoundManager() override;

    // Once per frame: re-applies the listener gain and refills the playing sounds.
    void update();
    // Listener gain 1.0 while the application is active, 0.0 otherwise.
    void onActivationChanged();

    int acquireResource(const SoundParams& params);
    int createResource(const SoundParams& params);
    void releaseResource(int id);
    void setResourceLooped(int id, bool looped);
    int playSound(int id);
    int stopSound(int handle);
    int setSoundVolume(int32_t handle, float volume);
    bool isPlaying(int handle);

    bool hasDevice() const { return mDevice != nullptr; }

private:
    Mutex mMutex;
    void* mDevice = nullptr;
};

}  // namespace TK

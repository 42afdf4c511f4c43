#pragma once
#include <AL/al.h>
#include <AL/alc.h>

namespace TK {

// Reads the OpenAL error state; when an error is pending logs
// "OpenAL Error: <code> <text> at <file>:<line>" and returns true.
bool checkALError(const char* file, int line);
#define TK_AL_FAILED() ::TK::checkALError(__FILE__, __LINE__)

// The OpenAL device, its context and the listener.
class SoundDeviceOAL {
public:
    SoundDeviceOAL() = default;
    ~SoundDeviceOAL() { destroy(); }
    SoundDeviceOAL(const SoundDeviceOAL&) = delete;
    SoundDeviceOAL& operator=(const SoundDeviceOAL&) = delete;

    // Opens the default device, makes a context current and places the listener. 0 on success,
    // 1 when no device or no context could be made.
    int create();
    void destroy();
    // Listener gain 1.0 while the application is active, 0.0 while it is not.
    void updateListenerGain();

    bool isCreated() const { return mContext != nullptr; }
    ALCdevice* getDevice() const { return mDevice; }

    // Tests: open the device of this name instead of the default one (null: the default again).
    static void setDeviceNameForTests(const char* name) { sDeviceName = name; }

private:
    ALCdevice* mDevice = nullptr;
    ALCcontext* mContext = nullptr;
    static inline const char* sDeviceName = nullptr;
};

// True while the application is active, or when there is no application object.
bool isApplicationActive();

}  // namespace TK

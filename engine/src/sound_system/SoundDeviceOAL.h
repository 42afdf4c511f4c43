#pragma once
#include <memory>

namespace TK {

// The name of an OpenAL object (a source or a buffer, ALuint there): the sound back end keeps the
// OpenAL headers in its sources, so that no header carries them into the code above.
using OALName = unsigned int;

// Reads the OpenAL error state; when an error is pending logs
// "OpenAL Error: <code> <text> at <file>:<line>" and returns true.
bool checkALError(const char* file, int line);
#define TK_AL_FAILED() ::TK::checkALError(__FILE__, __LINE__)

// The OpenAL device, its context and the listener.
class SoundDeviceOAL {
public:
    SoundDeviceOAL();
    ~SoundDeviceOAL();
    SoundDeviceOAL(const SoundDeviceOAL&) = delete;
    SoundDeviceOAL& operator=(const SoundDeviceOAL&) = delete;

    // Opens the default device, makes a context current and places the listener. 0 on success,
    // 1 when no device or no context could be made.
    int create();
    void destroy();
    // Listener gain 1.0 while the application is active, 0.0 while it is not.
    void updateListenerGain();

    bool isCreated() const;

    // Tests: open the device of this name instead of the default one (null: the default again).
    static void setDeviceNameForTests(const char* name) { sDeviceName = name; }

private:
    struct Handles;  // the OpenAL device and context
    std::unique_ptr<Handles> mHandles;
    static inline const char* sDeviceName = nullptr;
};

// True while the application is active, or when there is no application object.
bool isApplicationActive();

}  // namespace TK

/*
 * Opens the OpenAL device and context, sets up the listener and switches its gain with the
 * application's active state. The context has to be current before the listener calls, and the
 * error is read after each of them so that a failure is logged at its own line. Without an
 * application object the application counts as active, and the gain set in create stays.
 */
#include "sound_system/SoundDeviceOAL.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstring>
#include <type_traits>

#include "ApplicationHost.h"
#include "LogSystem.h"

namespace TK {

static_assert(std::is_same_v<OALName, ALuint>, "OALName stands for ALuint");

struct SoundDeviceOAL::Handles {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
};

SoundDeviceOAL::SoundDeviceOAL() : mHandles(std::make_unique<Handles>()) {}

SoundDeviceOAL::~SoundDeviceOAL() { destroy(); }

bool SoundDeviceOAL::isCreated() const { return mHandles->context != nullptr; }

bool checkALError(const char* file, int line) {
    // alGetError also resets the error, so a failure is reported once.
    const ALenum error = alGetError();
    if (error == AL_NO_ERROR)
        return false;
    const char* text = alGetString(error);
    const char* slash = file ? std::strrchr(file, '/') : nullptr;
    logf("OpenAL Error: %i %s at %s:%i", static_cast<int>(error), text ? text : "", slash ? slash + 1 : file,
         line);
    return true;
}

bool isApplicationActive() {
    const ApplicationHost* application = runningApplication();
    return !application || application->isActive();
}

int SoundDeviceOAL::create() {
    logLine("Creating AL Device...");
    mHandles->device = alcOpenDevice(sDeviceName);
    if (!mHandles->device) {
        logLine("ERROR: Failed to create AL Device");
        return 1;
    }
    logLine("Creating AL Context...");
    mHandles->context = alcCreateContext(mHandles->device, nullptr);
    if (!mHandles->context) {
        logLine("ERROR: Failed to create AL context");
        // The device stays open here until destroy closes it; isCreated is false because it tests
        // the context.
        return 1;
    }
    alcMakeContextCurrent(mHandles->context);
    const ALfloat zero[3] = {0.0f, 0.0f, 0.0f};
    const ALfloat orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
    alListenerf(AL_GAIN, 1.0f);
    TK_AL_FAILED();
    alListenerfv(AL_POSITION, zero);
    TK_AL_FAILED();
    alListenerfv(AL_VELOCITY, zero);
    TK_AL_FAILED();
    alListenerfv(AL_ORIENTATION, orientation);
    TK_AL_FAILED();
    updateListenerGain();
    return 0;
}

void SoundDeviceOAL::destroy() {
    // The context is detached, then destroyed, and the device closed last, since a device that
    // still has a context cannot be closed. The cleared pointers let destroy run again from the
    // destructor.
    if (mHandles->device || mHandles->context)
        alcMakeContextCurrent(nullptr);
    if (mHandles->context)
        alcDestroyContext(mHandles->context);
    if (mHandles->device)
        alcCloseDevice(mHandles->device);
    mHandles->context = nullptr;
    mHandles->device = nullptr;
}

void SoundDeviceOAL::updateListenerGain() {
    const ApplicationHost* application = runningApplication();
    if (!application || !mHandles->context)
        return;
    alListenerf(AL_GAIN, application->isActive() ? 1.0f : 0.0f);
    TK_AL_FAILED();
}

}  // namespace TK

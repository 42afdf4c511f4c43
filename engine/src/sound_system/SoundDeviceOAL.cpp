#include "sound_system/SoundDeviceOAL.h"

#include <cstring>

#include "ApplicationHost.h"
#include "LogSystem.h"

namespace TK {

bool checkALError(const char* file, int line) {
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
    mDevice = alcOpenDevice(sDeviceName);
    if (!mDevice) {
        logLine("ERROR: Failed to create AL Device");
        return 1;
    }
    logLine("Creating AL Context...");
    mContext = alcCreateContext(mDevice, nullptr);
    if (!mContext) {
        logLine("ERROR: Failed to create AL context");
        return 1;
    }
    alcMakeContextCurrent(mContext);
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
    if (mDevice || mContext)
        alcMakeContextCurrent(nullptr);
    if (mContext)
        alcDestroyContext(mContext);
    if (mDevice)
        alcCloseDevice(mDevice);
    mContext = nullptr;
    mDevice = nullptr;
}

void SoundDeviceOAL::updateListenerGain() {
    const ApplicationHost* application = runningApplication();
    if (!application || !mContext)
        return;
    alListenerf(AL_GAIN, application->isActive() ? 1.0f : 0.0f);
    TK_AL_FAILED();
}

}  // namespace TK

#pragma once
// Set-up shared by the sound tests: a temporary content directory with a file system over it,
// sound files encoded on the spot, and a sound manager on the device OpenAL opens by default
// (the test environment chooses OpenAL Soft's null driver).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "FileSystem.h"
#include "VorbisWriter.h"
#include "sound_system/SoundManager.h"
#include "support/LogCapture.h"
#include "support/TempContent.h"

namespace soundtest {

// Interleaved frames of a sine of the given frequency and amplitude on every channel.
inline std::vector<float> sine(int frames, int channels, int rate, double hz, double amplitude = 0.5) {
    std::vector<float> samples(size_t(frames) * size_t(channels));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[size_t(i) * channels + c] = float(amplitude * std::sin(2 * M_PI * hz * i / rate));
    return samples;
}

inline std::vector<uint8_t> oggSine(int frames, int channels = 1, int rate = 44100, double hz = 440) {
    return TK::encodeOggVorbis(sine(frames, channels, rate, hz), channels, rate);
}

class ContentFixture : public ::testing::Test {
protected:
    void SetUp() override {
        mContent = std::make_unique<testsupport::TempContent>("pelloran_sound");
        mFileSystem = std::make_unique<TK::FileSystem>();
    }
    void TearDown() override {
        mFileSystem.reset();
        mContent.reset();
    }

    // Writes the bytes as a loose file and lists it under the resource name in "default".
    template <class Bytes>
    void addFile(const std::string& name, const Bytes& bytes) {
        const std::string path = "/sounds/" + name + ".ogg";
        mContent->write(path, std::string(bytes.begin(), bytes.end()));
        mFileSystem->setFileLocation(name, path, "default");
    }
    void addSine(const std::string& name, int frames, int channels = 1, int rate = 44100, double hz = 440) {
        addFile(name, oggSine(frames, channels, rate, hz));
    }

    testsupport::LogScope mLog;
    std::unique_ptr<testsupport::TempContent> mContent;
    std::unique_ptr<TK::FileSystem> mFileSystem;
};

// A content fixture with a sound manager made after the file system.
class ManagerFixture : public ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        mManager = std::make_unique<TK::SoundManager>();
        ASSERT_TRUE(mManager->isInitialized()) << "the test environment gives OpenAL Soft's null device";
    }
    void TearDown() override {
        mManager.reset();
        ContentFixture::TearDown();
    }
    TK::SoundManager& sm() { return *mManager; }

    // Registers a resource (listed file or not) and returns its id.
    int resource(const std::string& name, int group = 0, int priority = 0, float volume = 1.0f, bool looped = false) {
        return sm().createResource(TK::SoundResourceDesc(name, group, volume, looped, priority));
    }

    std::unique_ptr<TK::SoundManager> mManager;
};

}  // namespace soundtest

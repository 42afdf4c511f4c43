// What is really heard. Each scenario runs in a child run of this test program whose OpenAL Soft
// writes its mix to a wave file (an ALSOFT_CONF file choosing the "wave" driver); the test then
// reads the file back and measures the level of every 10 ms window.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "Application.h"
#include "SoundTestSupport.h"
#include "support/TempDir.h"

namespace {

constexpr const char* kScenarioVariable = "PELLORAN_SOUND_SCENARIO";

// ---- the child side ------------------------------------------------------------------------

// The game's frame loop in small: the manager is updated every 10 ms for the given time.
void runFrames(TK::SoundManager& sm, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        sm.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Frames until the sound has ended; false when it still plays after the given time.
bool runUntilEnded(TK::SoundManager& sm, int handle, double limit) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
    while (sm.isPlaying(handle)) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        sm.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

class SoundCaptureScenario : public soundtest::ContentFixture {};

// Run only by the capture tests below, in a child process with the wave driver.
TEST_F(SoundCaptureScenario, DISABLED_Run) {
    const char* scenario = std::getenv(kScenarioVariable);
    if (!scenario)
        GTEST_SKIP() << "a scenario of the SoundCapture tests, run by them in a child process";
    // 0.3 s of a 440 Hz tone (two chunks), and a 12000-frame loop of 441 Hz (a chunk and a part).
    addSine("tone", 13230, 1, 44100, 440);
    addSine("loop", 12000, 1, 44100, 441);
    TK::SoundManager sm;
    ASSERT_TRUE(sm.isInitialized());
    const std::string name = scenario;
    if (name == "levels") {
        const int id = sm.createResource(TK::SoundResourceDesc("tone", 0, 1.0f, false, 1));
        // A sound that does not loop stops playing once its last buffer is done.
        EXPECT_TRUE(runUntilEnded(sm, sm.playSound(id), 2.0));
        runFrames(sm, 0.15);
        sm.setEffectsVolume(0.5f);
        EXPECT_TRUE(runUntilEnded(sm, sm.playSound(id), 2.0));
        runFrames(sm, 0.15);
    } else if (name == "loop") {
        const int handle = sm.playSound(sm.createResource(TK::SoundResourceDesc("loop", 1, 1.0f, true, 0)));
        runFrames(sm, 1.0);
        EXPECT_EQ(sm.stopSound(handle), 0);
        runFrames(sm, 0.3);
    } else if (name == "inactive") {
        Application app{Application::WithoutManagers{}};
        gApplication = &app;
        app.deactivate();
        sm.onActivationChanged();
        const int handle = sm.playSound(sm.createResource(TK::SoundResourceDesc("loop", 1, 1.0f, true, 0)));
        runFrames(sm, 0.4);
        app.activate();
        sm.onActivationChanged();
        runFrames(sm, 0.4);
        sm.stopSound(handle);
        runFrames(sm, 0.2);
        gApplication = nullptr;
    } else {
        FAIL() << "unknown scenario " << name;
    }
}

// ---- the parent side -----------------------------------------------------------------------

struct Capture {
    int rate = 0, channels = 0;
    std::vector<int16_t> samples;
    // Root-mean-square level (0..1) of the channel mix in windows of 10 ms.
    std::vector<double> levels;
};

uint32_t le32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}

bool readWave(const std::string& path, Capture& out) {
    std::ifstream in(path, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
        return false;
    int bits = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const size_t size = le32(b, at + 4), body = at + 8;
        if (size > b.size() - body)
            return false;
        if (id == "fmt " && size >= 16) {
            out.channels = uint8_t(b[body + 2]) | uint8_t(b[body + 3]) << 8;
            out.rate = int(le32(b, body + 4));
            bits = uint8_t(b[body + 14]) | uint8_t(b[body + 15]) << 8;
        } else if (id == "data" && bits == 16 && out.channels > 0) {
            out.samples.resize(size / 2);
            std::memcpy(out.samples.data(), b.data() + body, out.samples.size() * 2);
        }
        at = body + size + (size & 1);
    }
    if (out.samples.empty() || out.rate <= 0)
        return false;
    const size_t window = size_t(out.rate / 100) * size_t(out.channels);
    for (size_t first = 0; first + window <= out.samples.size(); first += window) {
        double sum = 0;
        for (size_t i = first; i < first + window; i += size_t(out.channels)) {
            double mix = 0;
            for (int c = 0; c < out.channels; ++c)
                mix += out.samples[i + size_t(c)] / 32768.0;
            mix /= out.channels;
            sum += mix * mix;
        }
        out.levels.push_back(std::sqrt(sum / double(out.rate / 100)));
    }
    return true;
}

// Runs of windows above the threshold, as [first, last] window indexes.
std::vector<std::pair<size_t, size_t>> sounding(const std::vector<double>& levels, double threshold) {
    std::vector<std::pair<size_t, size_t>> runs;
    for (size_t i = 0; i < levels.size(); ++i) {
        if (levels[i] < threshold)
            continue;
        if (!runs.empty() && runs.back().second + 1 == i)
            runs.back().second = i;
        else
            runs.emplace_back(i, i);
    }
    return runs;
}

// Median level of the windows of a run without its two first and last windows.
double innerLevel(const std::vector<double>& levels, std::pair<size_t, size_t> run) {
    std::vector<double> inner(levels.begin() + long(run.first) + 2, levels.begin() + long(run.second) - 1);
    if (inner.empty())
        return 0;
    std::nth_element(inner.begin(), inner.begin() + long(inner.size() / 2), inner.end());
    return inner[inner.size() / 2];
}

Capture capture(const std::string& scenario) {
    testsupport::TempDir dir("pelloran_capture");
    const std::string conf = dir.file("alsoft.conf"), wave = dir.file("out.wav");
    std::ofstream(conf) << "[general]\ndrivers = wave\nfrequency = 44100\nchannels = stereo\n"
                           "sample-type = int16\n[wave]\nfile = "
                        << wave << "\n";
    const pid_t child = fork();
    if (child == 0) {
        setenv("ALSOFT_CONF", conf.c_str(), 1);
        unsetenv("ALSOFT_DRIVERS");
        setenv(kScenarioVariable, scenario.c_str(), 1);
        execl("/proc/self/exe", "test_sound", "--gtest_filter=SoundCaptureScenario.DISABLED_Run",
              "--gtest_also_run_disabled_tests", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the scenario run failed: " << scenario;
    Capture out;
    EXPECT_TRUE(readWave(wave, out)) << "no wave file from " << scenario;
    EXPECT_EQ(out.rate, 44100);
    EXPECT_EQ(out.channels, 2);
    return out;
}

// A sine of amplitude 0.5 has the level 0.354; a centred mono source reaches each of the two
// speakers at about 0.7 of that.
constexpr double kSilence = 0.01;

TEST(SoundCapture, PlayedSoundIsMixedWholeAndTheEffectsVolumeHalvesIt) {
    const Capture c = capture("levels");
    const auto runs = sounding(c.levels, kSilence);
    ASSERT_EQ(runs.size(), 2u) << "two separate sounds";
    for (const auto& run : runs)
        EXPECT_NEAR(double(run.second - run.first + 1), 30.0, 3.0) << "all 0.3 s of the tone, both chunks";
    const double full = innerLevel(c.levels, runs[0]), half = innerLevel(c.levels, runs[1]);
    EXPECT_GT(full, 0.354 * 0.55);
    EXPECT_LT(full, 0.354 * 1.05);
    EXPECT_NEAR(half / full, 0.5, 0.05);
}

TEST(SoundCapture, LoopedStreamHasNoGapAndStopEndsIt) {
    const Capture c = capture("loop");
    const auto runs = sounding(c.levels, kSilence);
    ASSERT_EQ(runs.size(), 1u) << "one unbroken sound";
    const auto run = runs[0];
    EXPECT_GE(run.second - run.first + 1, 85u) << "about 1 s: past the chunk seam and the loop point 3 times";
    EXPECT_LE(run.second - run.first + 1, 115u);
    const double median = innerLevel(c.levels, run);
    for (size_t i = run.first + 2; i + 2 <= run.second; ++i)
        EXPECT_GT(c.levels[i], median * 0.6) << "a dip at " << i * 10 << " ms";
    EXPECT_GE(c.levels.size() - run.second, 15u) << "silence after the stop";
}

TEST(SoundCapture, SoundStartedWhileInactiveIsHeardOnceActive) {
    const Capture c = capture("inactive");
    const auto runs = sounding(c.levels, kSilence);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_GE(runs[0].first, 30u) << "silent while the application is inactive";
    EXPECT_NEAR(double(runs[0].second - runs[0].first + 1), 40.0, 12.0);
}

}  // namespace

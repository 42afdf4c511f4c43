// The main mode's profile block "MainMode" in its versions 10 to 12, over a course of two episodes
// (parts of two to four levels). A block that loads must leave a position that names a level, the
// parts' locks in order, at most five hearts, and save to a block that loads back to the same bytes.
#include <cstdlib>
#include <vector>

#include "FileSystem.h"
#include "FuzzSupport.h"
#include "SaveStream.h"
#include "modes/MainMode.h"

namespace {

constexpr const char* kCourse = R"(
episodes = {
  { parts = {
      { levels = { { file = "a1" }, { file = "a2" }, { file = "a3" }, { file = "a4" } } },
      { levels = { { file = "b1" }, { file = "b2" }, { file = "b3" } } } } },
  { parts = {
      { levels = { { file = "c1" }, { file = "c2" } } },
      { levels = { { file = "d1" }, { file = "d2" }, { file = "d3" } } } } },
}
)";

int64_t fixedClock() { return 1'800'000'000; }

std::vector<uint8_t> saved(const MainMode& mode) {
    std::vector<uint8_t> bytes;
    SaveWriter out(bytes);
    mode.save(out);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    static TK::FileSystem* files = [] {
        fuzz::writeContent("/course/main_mode.lua", kCourse);
        auto* system = new TK::FileSystem();
        system->setFileLocation("main_mode_lua", "/course/main_mode.lua", "default");
        MainMode::setCalendarClock(fixedClock);
        return system;
    }();
    (void)files;
    fuzz::run([&] {
        MainMode mode("");
        if (mode.getLevelCount() != 12)
            std::abort();  // the course itself did not load
        const std::vector<uint8_t> fresh = saved(mode);
        SaveReader in(data, size);
        if (!mode.load(in)) {
            if (saved(mode) != fresh)
                std::abort();  // a refused block changed the mode
            return;
        }
        if (!mode.levelAt(mode.getCurrentEpisode(), mode.getCurrentPart(), mode.getCurrentLevelIndex()))
            std::abort();
        if (mode.getHearts() > MainMode::kMaxHearts || mode.secondsToNextHeart() > MainMode::kHeartSeconds)
            std::abort();
        bool previousLocked = false;
        for (const auto& episode : mode.getEpisodes())
            for (const auto& part : episode->parts) {
                if (previousLocked && !part->locked)
                    std::abort();
                previousLocked = part->locked;
            }
        const std::vector<uint8_t> first = saved(mode);
        SaveReader again(first);
        if (!mode.load(again) || saved(mode) != first)
            std::abort();
        mode.updateCurrentLevel();
    });
    return 0;
}

#pragma once
// Movies made by the generator for the video checks, a hand-driven play clock and a file system
// serving test files by absolute path.
#include <cstdint>
#include <string>
#include <vector>

#include "TheoraWriter.h"
#include "sound_system/VideoSurface.h"

namespace videotest {

// A play clock that moves only when the test says so.
class ManualClock : public TK::VideoClock {
public:
    explicit ManualClock(const float* now) : mNow(now) {}
    void restart() override { mBase = *mNow; }
    float seconds() const override { return *mNow - mBase; }

private:
    const float* mNow;
    float mBase = 0.0f;
};

inline std::vector<uint8_t> movie(TK::TheoraMovieSettings settings = {}) {
    const int w = settings.width, h = settings.height;
    return TK::encodeOggTheora(settings, [w, h](int frame, int x, int y) {
        return TK::testPictureSample(frame, x, y, w, h);
    });
}

// RGB of a YUV sample as the processor path converts it.
inline void expectedRgb(const TK::YuvSample& s, int rgb[3]) {
    auto clamp = [](int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); };
    rgb[0] = clamp(s.y + (((s.v - 128) * 175) >> 7));
    rgb[1] = clamp(s.y - (((s.u - 128) * 44) >> 7) - (((s.v - 128) * 91) >> 7));
    rgb[2] = clamp(s.y + (((s.u - 128) * 226) >> 7));
}

// Byte offset of the second Ogg page (the file without its first page starts there).
inline size_t secondPageOffset(const std::vector<uint8_t>& bytes) {
    for (size_t i = 4; i + 4 <= bytes.size(); ++i)
        if (bytes[i] == 'O' && bytes[i + 1] == 'g' && bytes[i + 2] == 'g' && bytes[i + 3] == 'S')
            return i;
    return bytes.size();
}

}  // namespace videotest

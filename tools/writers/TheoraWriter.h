#pragma once
// Encodes generated pictures as an Ogg Theora stream (libtheoraenc), optionally beside a Vorbis
// stream in the same file. Used by the movie generator tool and by the video tests, which compare
// decoded frames with the pictures given here and need damaged files of known kinds.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace TK {

struct YuvSample {
    uint8_t y = 0, u = 128, v = 128;
};

struct TheoraMovieSettings {
    int width = 64;   // frame size; multiples of 16
    int height = 48;
    int fpsNumerator = 25;
    int fpsDenominator = 1;
    int frames = 25;
    int pixelFormat = 0;  // 0 4:2:0, 2 4:2:2, 3 4:4:4 (libtheora's TH_PF_* codes)
    int colorspace = 2;   // 0 unspecified, 1 Rec 470M, 2 Rec 470BG
    int quality = 63;     // 0..63
    std::vector<std::string> comments;
    // Vorbis stream multiplexed with the pictures (its beginning-of-stream page comes first).
    std::vector<uint8_t> vorbisStream;
    // Damage written into the header packets (for tests of the decoder's checks).
    bool zeroFpsNumerator = false;
    int forcedMacroblocksWide = 0;  // > 0: frame width field written as this many macroblocks
};

// The sample of the picture at (x, y) of a frame; chroma is read at even coordinates.
using PictureFunction = std::function<YuvSample(int frame, int x, int y)>;

// The file's bytes; nothing when the encoder refuses the settings.
std::vector<uint8_t> encodeOggTheora(const TheoraMovieSettings& settings, const PictureFunction& picture);

// The generated test picture: four quadrants of flat colour whose luma changes with the frame
// index (so every decoded frame can be told from its neighbours).
YuvSample testPictureSample(int frame, int x, int y, int width, int height);

}  // namespace TK

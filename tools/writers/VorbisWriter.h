#pragma once
// Encodes PCM samples as an Ogg Vorbis stream (libvorbisenc). Used by the sound generator tool
// and by tests that need sound files of exact lengths and formats.
#include <cstdint>
#include <vector>

namespace TK {

// samples: interleaved frames, each value in -1..1 (clipped); frames = samples.size() / channels.
// quality: libvorbisenc's VBR quality (-0.1 .. 1.0). The decoded stream has exactly the frames
// given. Returns the file's bytes, or nothing when the encoder refuses the format.
std::vector<uint8_t> encodeOggVorbis(const std::vector<float>& samples, int channels, int sampleRate,
                                     float quality = 0.4f, int serialNumber = 1);

}  // namespace TK

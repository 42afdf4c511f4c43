// movie_gen: draws the bundled movies' pictures and encodes them as Ogg Theora, with a Vorbis
// sound track beside each.
//   movie_gen output-folder
// Writes intro_video.ogg / intro_sound.ogg (7 s) and final_video.ogg / final_sound.ogg (4.5 s), all
// 160 x 96 at 15 frames a second, so the content and the checks stay small and fast. Each movie is
// as long as its captions (media/movies/movie_*.xml) need: every caption stays on screen at least
// 2.5 s, the time a player needs to read a short sentence, and ends before the picture does.
// Once every file is in place it prints a line for each: its name and bytes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "TheoraWriter.h"
#include "ToolMain.h"
#include "VorbisWriter.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 96;
constexpr int kFps = 15;
constexpr double kPi = 3.14159265358979323846;

TK::YuvSample yuvOf(double r, double g, double b) {
    auto byte = [](double v) { return uint8_t(std::clamp(v, 0.0, 255.0) + 0.5); };
    TK::YuvSample s;
    s.y = byte(0.299 * r + 0.587 * g + 0.114 * b);
    s.u = byte(128.0 - 0.169 * r - 0.331 * g + 0.5 * b);
    s.v = byte(128.0 + 0.5 * r - 0.419 * g - 0.081 * b);
    return s;
}

// A sky that brightens, a sun rising on an arc and a row of hills.
TK::YuvSample scene(int frame, int frames, int x, int y, bool evening) {
    const double t = double(frame) / std::max(1, frames - 1);
    const double light = evening ? 1.0 - 0.6 * t : 0.4 + 0.6 * t;
    const double sunX = 20.0 + t * (kWidth - 40), sunY = 70.0 - std::sin(t * kPi) * 45.0;
    const double hill = 72.0 + 8.0 * std::sin(x * 0.08) + 5.0 * std::sin(x * 0.19 + 1.0);
    if (y > hill)
        return yuvOf(40 * light, 120 * light, 50 * light);
    if (std::hypot(x - sunX, y - sunY) < 10.0)
        return yuvOf(255, 220 * light + 20, 80);
    const double up = 1.0 - double(y) / kHeight;
    return yuvOf(60 * light + 40 * up, 110 * light + 60 * up, 200 * light + 40 * up);
}

std::vector<float> soundTrack(double seconds, double baseHz) {
    const int rate = 22050;
    std::vector<float> out(size_t(seconds * rate) * 2);
    for (size_t i = 0; i < out.size() / 2; ++i) {
        const double t = double(i) / rate;
        const double fade = std::min({1.0, t / 0.3, (seconds - t) / 0.5});
        const double note = std::sin(2 * kPi * baseHz * t) + 0.5 * std::sin(2 * kPi * baseHz * 1.5 * t);
        out[i * 2] = float(0.25 * fade * note);
        out[i * 2 + 1] = float(0.25 * fade * std::sin(2 * kPi * baseHz * 1.25 * t));
    }
    return out;
}

// Writes the file into the staging folder and adds its line to `written`.
bool write(const std::string& folder, std::vector<std::string>& written, const std::string& file,
           const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) {
        std::fprintf(stderr, "movie_gen: cannot encode %s\n", file.c_str());
        return false;
    }
    tools::writeOutputFile(folder + "/" + file, bytes);
    written.push_back(file + ": " + std::to_string(bytes.size()) + " bytes");
    return true;
}

bool movie(const std::string& folder, std::vector<std::string>& written, const std::string& name, double seconds,
           bool evening, double baseHz) {
    TK::TheoraMovieSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.fpsNumerator = kFps;
    settings.frames = int(seconds * kFps);
    settings.quality = 40;
    settings.comments = {"TITLE=" + name};
    const int frames = settings.frames;
    const auto video = TK::encodeOggTheora(
        settings, [&](int frame, int x, int y) { return scene(frame, frames, x, y, evening); });
    const auto sound = TK::encodeOggVorbis(soundTrack(seconds, baseHz), 2, 22050, 0.1f);
    return write(folder, written, name + "_video.ogg", video) && write(folder, written, name + "_sound.ogg", sound);
}

}  // namespace

int main(int argc, char** argv) {
    return tools::runReportingFolderTool(argc, argv, "movie_gen", [](const std::string& folder,
                                                                     std::vector<std::string>& written) {
        return movie(folder, written, "intro", 7.0, false, 220.0) && movie(folder, written, "final", 4.5, true, 196.0);
    });
}

// sound_gen: synthesises the bundled sounds and writes each as an Ogg Vorbis file.
//   sound_gen output-folder
// Effects are mono at 44100 Hz: clicks, a buzz, a thud, a noise burst, chimes and sweeps.
// The music is a stereo loop of 8 s (4 bars at 120 beats a minute) whose end runs into its start.
// Once every file is in place it prints a line for each: its name, frames and bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "ToolMain.h"
#include "VorbisWriter.h"

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// A repeatable noise source (the output must not change between runs).
struct Noise {
    uint32_t state = 12345;
    double next() {
        state = state * 1664525u + 1013904223u;
        return double(state >> 8) / double(1u << 24) * 2.0 - 1.0;
    }
};

std::vector<float> mono(double seconds, const std::function<double(double)>& at) {
    std::vector<float> out(size_t(seconds * kRate));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = float(at(double(i) / kRate));
    return out;
}

// Short fade at both ends so that no sound starts or stops with a step.
double edges(double t, double length) { return std::min({1.0, t / 0.003, (length - t) / 0.01}); }

std::vector<float> click() {
    Noise noise;
    const double length = 0.04;
    return mono(length, [&](double t) {
        const double body = std::sin(2 * kPi * 2200 * t) * 0.6 + noise.next() * 0.25;
        return body * std::exp(-t * 140) * edges(t, length) * 0.9;
    });
}

std::vector<float> buzz() {
    const double length = 0.22;
    return mono(length, [&](double t) {
        const double gate = (t < 0.09 || t > 0.12) ? 1.0 : 0.0;
        const double tone = std::tanh(3 * std::sin(2 * kPi * 140 * t)) * 0.5 + std::sin(2 * kPi * 280 * t) * 0.15;
        return tone * gate * std::exp(-t * 6) * edges(t, length) * 0.7;
    });
}

std::vector<float> thud() {
    const double length = 0.15;
    return mono(length, [&](double t) {
        const double phase = 2 * kPi * (110 * t - 120 * t * t);
        return std::sin(phase) * std::exp(-t * 30) * edges(t, length) * 0.8;
    });
}

std::vector<float> burst() {
    Noise noise;
    double low = 0;
    const double length = 0.3;
    return mono(length, [&](double t) {
        low += (noise.next() - low) * 0.25;  // a soft low-pass
        const double crack = std::sin(2 * kPi * 330 * t) * std::exp(-t * 40) * 0.3;
        return (low * 1.6 + crack) * std::exp(-t * 14) * edges(t, length) * 0.8;
    });
}

// Bell-like: a few inharmonic partials, the higher ones fading faster.
double bell(double t, double f) {
    return std::sin(2 * kPi * f * t) * std::exp(-t * 5) * 0.55 + std::sin(2 * kPi * f * 2.76 * t) * std::exp(-t * 9) * 0.25 +
           std::sin(2 * kPi * f * 5.4 * t) * std::exp(-t * 16) * 0.12;
}

std::vector<float> chime(double f, double length) {
    return mono(length, [&](double t) { return bell(t, f) * edges(t, length) * 0.8; });
}

std::vector<float> chord(const std::vector<double>& notes, double spacing, double length) {
    return mono(length, [&](double t) {
        double v = 0;
        for (size_t i = 0; i < notes.size(); ++i) {
            const double start = double(i) * spacing;
            if (t >= start)
                v += bell(t - start, notes[i]) / double(notes.size()) * 1.6;
        }
        return v * edges(t, length) * 0.8;
    });
}

std::vector<float> sweep(double from, double to, double length) {
    double phase = 0;
    return mono(length, [&](double t) {
        const double f = from * std::pow(to / from, t / length);
        phase += 2 * kPi * f / kRate;
        const double env = std::min(1.0, t / 0.05) * std::exp(-t * 3);
        return (std::sin(phase) * 0.6 + std::sin(phase * 2) * 0.2) * env * edges(t, length) * 0.8;
    });
}

std::vector<float> warble(double length) {
    double phase = 0;
    return mono(length, [&](double t) {
        const double f = 520 + 180 * std::sin(2 * kPi * 7 * t) - 200 * t;
        phase += 2 * kPi * f / kRate;
        return std::sin(phase) * std::min(1.0, t / 0.03) * std::exp(-t * 4) * edges(t, length) * 0.7;
    });
}

double noteHz(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// 4 bars in A minor - F - C - G; bass on every beat, a soft pad per bar, plucked arpeggios
// alternating left and right. Every note ends inside the loop, so the loop point does not click.
std::vector<float> musicLoop() {
    const double beat = 0.5, bar = 4 * beat, length = 4 * bar;
    const size_t frames = size_t(length * kRate);
    std::vector<float> out(frames * 2, 0.0f);
    auto add = [&](double start, double seconds, double pan, const std::function<double(double)>& voice) {
        const size_t first = size_t(start * kRate), count = size_t(seconds * kRate);
        for (size_t i = 0; i < count && first + i < frames; ++i) {
            const double t = double(i) / kRate;
            const double v = voice(t) * edges(t, seconds);
            out[(first + i) * 2] += float(v * (1 - pan) * 0.5);
            out[(first + i) * 2 + 1] += float(v * (1 + pan) * 0.5);
        }
    };
    // Root notes (semitones from A4) of the four chords and their triads.
    const int roots[4] = {-12, -16, -9, -14};
    const int thirds[4] = {3, 4, 4, 4};
    for (int b = 0; b < 4; ++b) {
        const double barStart = b * bar;
        const double root = noteHz(roots[b] - 12);
        for (int k = 0; k < 4; ++k)
            add(barStart + k * beat, beat * 0.95, 0.0,
                [&](double t) { return std::sin(2 * kPi * root * t) * std::exp(-t * 4) * 0.45; });
        const double pad[3] = {noteHz(roots[b]), noteHz(roots[b] + thirds[b]), noteHz(roots[b] + 7)};
        add(barStart, bar, 0.0, [&](double t) {
            const double env = std::min({1.0, t / 0.3, (bar - t) / 0.3});
            double v = 0;
            for (double f : pad)
                v += std::sin(2 * kPi * f * t) + 0.3 * std::sin(2 * kPi * f * 2 * t);
            return v * env * 0.07;
        });
        const int steps[8] = {0, 7, 12, 7 + 12, thirds[b] + 12, 12, 7, thirds[b]};
        for (int k = 0; k < 8; ++k) {
            const double f = noteHz(roots[b] + 12 + steps[k]);
            add(barStart + k * beat / 2, beat * 0.9, (k % 2) ? 0.6 : -0.6, [&](double t) { return bell(t, f) * 0.35; });
        }
    }
    return out;
}

// Writes the sound into the staging folder and adds its line to `written`.
bool writeSound(const std::string& folder, std::vector<std::string>& written, const std::string& name,
           const std::vector<float>& samples, int channels, float quality) {
    const std::vector<uint8_t> bytes = TK::encodeOggVorbis(samples, channels, kRate, quality);
    const std::string file = name + ".ogg", path = folder + "/" + file;
    if (bytes.empty()) {
        std::fprintf(stderr, "sound_gen: cannot encode %s\n", file.c_str());
        return false;
    }
    tools::writeOutputFile(path, bytes);
    written.push_back(file + ": " + std::to_string(samples.size() / size_t(channels)) + " frames, " +
                      std::to_string(bytes.size()) + " bytes");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    return tools::runReportingFolderTool(argc, argv, "sound_gen", [](const std::string& folder,
                                                                     std::vector<std::string>& written) {
        const auto write = [&](const std::string& name, const std::vector<float>& samples, int channels,
                               float quality) { return writeSound(folder, written, name, samples, channels, quality); };
        // The first sound that cannot be written ends the run.
        bool ok = write("button_click", click(), 1, 0.3f);
        ok = ok && write("wrong_click", buzz(), 1, 0.3f);
        ok = ok && write("click_miss", thud(), 1, 0.3f);
        ok = ok && write("tile_destroy", burst(), 1, 0.3f);
        for (int n = 3; n <= 11; ++n)
            ok = ok && write("combo" + std::to_string(n), chime(noteHz(3 + 2 * (n - 3)), 0.7), 1, 0.3f);
        ok = ok && write("comet_bonus", sweep(400, 1600, 0.6), 1, 0.3f);
        ok = ok && write("light_bonus", chord({noteHz(3), noteHz(7), noteHz(10), noteHz(15)}, 0.06, 0.9), 1, 0.3f);
        ok = ok && write("fusion_chip_effect", warble(0.6), 1, 0.3f);
        ok = ok && write("flight_silver_star",
                         chord({noteHz(15), noteHz(19), noteHz(22), noteHz(27), noteHz(31)}, 0.08, 0.9), 1, 0.3f);
        ok = ok && write("ambient_loop_1", musicLoop(), 2, 0.2f);
        return ok;
    });
}

// particle_view: plays a particle effect of the content directory at a fixed seed and time step
// and saves frames as PNG.
//
//   particle_view [--seed N] [--dt SECONDS] [--frames N] [--every K] [--out PREFIX]
//                 [--at X Y] [--move DX DY] EFFECT...
//
// EFFECT is an effect's resource name ("fire_fx"); several are drawn side by side, each at the
// centre of its own column unless --at places them all. --move shifts the effects by (DX, DY)
// units per second (to show global coordinates and tails). The run lasts --frames frames of --dt
// seconds (default 120 of 1/60 s, from 0.001 up to 1) from generator seed --seed (default 1);
// every K-th frame and the last one are written as PREFIX_NNNN.png (default prefix
// "particle_view", so into the working folder); the folder PREFIX names must exist and take files,
// and one that does not stops the tool before any work, as does an effect that is not there or a
// resource that is no effect (a scene, a script). A frame that cannot be written ends the run with
// code 1; a signal (Ctrl-C, SIGTERM, SIGHUP) ends it with 128 + its number, and the window closed
// before the last frame with code 3 and a line that says so (StopSignals.h). Run from the repository
// root (content directory "./media/").
#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ImageWriter.h"
#include "ParticleFX.h"
#include "ParticleSystem.h"
#include "Random.h"
#include "RenderSystem.h"
#include "CommandLine.h"
#include "FrameCapture.h"
#include "HeadlessEngine.h"
#include "StopSignals.h"
#include "XmlResourceKind.h"

namespace {

// Why the resource `name` is no particle effect ("" when it is one): the effect reader takes a
// file that is no XML document for a broken invariant of the program, and reads any other document
// as an effect of nothing.
std::string notAnEffect(const std::string& name) {
    const tools::XmlResourceKind found = tools::xmlResourceKind(name, {"root", "ParticleFX"});
    if (found == tools::XmlResourceKind::missing)
        return "no effect " + name;
    if (found == tools::XmlResourceKind::ofTheKind)
        return "";
    return name + " " + tools::notOfTheKind(found, "a particle effect", {"root", "ParticleFX"});
}

const tools::Usage kUsage("particle_view",
                          "usage: particle_view [--seed N] [--dt SECONDS] [--frames N] [--every K] [--out PREFIX] "
                          "[--at X Y] [--move DX DY] EFFECT...\n" +
                              tools::frameStepHelp("--dt"));

}  // namespace

int main(int argc, char** argv) {
    if (tools::Usage::asked(argc, argv))
        return kUsage.help();
    uint32_t seed = 1;
    float dt = 1.0f / 60.0f;
    int frames = 120;
    int every = 0;
    std::string prefix = "particle_view";
    bool placed = false;
    TK::Vector2<float> at, move;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        auto more = [&](int n) { return i + n < argc; };
        const char* option = argv[i];
        bool ok = true;
        if (!std::strcmp(option, "--seed") && more(1)) {
            ok = kUsage.read(option, argv[++i], seed);
        } else if (!std::strcmp(option, "--dt") && more(1)) {
            ok = kUsage.readFrameStep(option, argv[++i], dt);
        } else if (!std::strcmp(option, "--frames") && more(1)) {
            ok = kUsage.read(option, argv[++i], frames, 1);
        } else if (!std::strcmp(option, "--every") && more(1)) {
            ok = kUsage.read(option, argv[++i], every, 0);
        } else if (!std::strcmp(option, "--out") && more(1)) {
            prefix = argv[++i];
        } else if (!std::strcmp(option, "--at") && more(2)) {
            placed = true;
            ok = kUsage.read(option, argv[++i], at.x) && kUsage.read(option, argv[++i], at.y);
        } else if (!std::strcmp(option, "--move") && more(2)) {
            ok = kUsage.read(option, argv[++i], move.x) && kUsage.read(option, argv[++i], move.y);
        } else if (option[0] == '-') {
            return kUsage.error();
        } else {
            names.push_back(option);
        }
        if (!ok)
            return tools::kUsageExit;
    }
    if (names.empty())
        return kUsage.error();
    if (!tools::outputFileFolderWritable("particle_view", prefix))
        return 1;

    // The window shows while the effects play.
    toolsupport::EngineOptions options;
    options.name = "particle_view";
    options.showWindow = true;
    options.particles = true;
    options.particleAutoUpdate = false;
    toolsupport::HeadlessEngine engine(options);
    if (!engine.start())
        return 1;
    const TK::Point design = engine.design();
    TK::ParticleSystem* particles = engine.particles();
    TK::RenderSystem* device = engine.device();
    WindowInfo* info = engine.window();

    TK::srand(seed);
    std::vector<TK::ParticleFX*> effects;
    for (size_t k = 0; k < names.size(); ++k) {
        // Every effect named must play: nothing is written without one of them.
        std::string problem = notAnEffect(names[k]);
        TK::ParticleFX* effect = problem.empty() ? particles->createParticleFX(names[k], false) : nullptr;
        if (!effect) {
            if (problem.empty())
                problem = names[k] + " is not a particle effect that loads";
            std::fprintf(stderr, "particle_view: %s\n", problem.c_str());
            for (TK::ParticleFX* made : effects)
                particles->releaseParticleFX(made);
            return 1;
        }
        const float column = design.x * (k + 0.5f) / names.size();
        effect->setPosition(placed ? at : TK::Vector2<float>(column, design.y * 0.5f));
        effects.push_back(effect);
    }

    int status = 0;
    for (int frame = 0; frame < frames && status == 0 && !toolsupport::stopAsked(); ++frame) {
        if (!engine.pumpEvents())
            break;
        for (TK::ParticleFX* effect : effects) {
            // An animated effect sets its own position; the shift applies to the others.
            if (!effect->getAnimation())
                effect->setPosition(effect->mPosition + move * dt);
            effect->update(dt);
        }
        engine.textures().update();
        device->beginFrame();
        for (TK::ParticleFX* effect : effects)
            effect->render();
        device->endFrame();
        if ((every > 0 && frame % every == 0) || frame == frames - 1) {
            char number[16];
            std::snprintf(number, sizeof number, "_%04d.png", frame);
            const std::string path = prefix + number;
            errno = 0;
            if (toolsupport::writeWindowPng(path, info->clientWidth, info->clientHeight, false)) {
                std::printf("wrote %s\n", path.c_str());
            } else {
                // The next frames would go the same way: the run ends at the first.
                tools::reportUnwritten("particle_view", path, errno);
                status = 1;
            }
        }
        device->present();
    }

    for (TK::ParticleFX* effect : effects)
        particles->releaseParticleFX(effect);
    return toolsupport::exitCodeOf(status);
}

// scene_view: loads a scene of the content directory, plays it and saves what it shows.
//
//   scene_view [--marker NAME] [--frames N] [--step SECONDS] [--png FILE] [--dump FILE]
//              [--data-version V] [--window] SCENE
//
// SCENE is a scene's resource name (for example "demo_scene_xml"). With --marker the scene plays
// that marker (restarted); without it every node plays forward. A scene that does not load, a
// marker it does not have, or a resource that is no scene ends the run with code 1 before anything
// is written. Each frame advances the scene by
// --step seconds (default 1/24 s, from 0.001 up to 1); N frames are drawn (default 1; with --window the default, and
// 0, mean until the window is closed, which has no last frame for --png without "%d"). --png writes
// the last frame at the design size (a FILE containing "%d" gets
// one picture per frame, numbered from 0, in the place of each "%d"; "%%" stands for a "%", and a FILE with any
// other "%" is refused); --dump writes the state of every node and marker after
// the last frame. The data version defaults to 1, as in the game; particles draw their random
// numbers from seed 1, so that runs repeat. A folder that a FILE goes into (each frame's, when
// "%d" stands in a folder's name) must exist and take files, or the tool stops before any work; a
// file that cannot be written is named and ends the run with code 1, what was at its name left as
// it was; a signal (Ctrl-C, SIGTERM, SIGHUP) ends the run where it is, writing nothing more, with
// 128 + its number, and so does the window closed before the last of N frames, with code 3 and a
// line that says so (StopSignals.h). Run from the repository root
// (content directory "./media/"); without --window no window is shown.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "FileNamePattern.h"
#include "FileReplacement.h"
#include "FrameCapture.h"
#include "HeadlessEngine.h"
#include "StopSignals.h"
#include "XmlResourceKind.h"
#include "Random.h"
#include "RenderSystem.h"
#include "Sprite.h"
#include "animationeditor/MovieCamera.h"
#include "animationeditor/SceneXmlLoader.h"
#include "animationeditor/SpriteSceneNode.h"
#include "animationeditor/SpriteXmlCache.h"
#include "animationeditor/markers/Marker.h"

namespace {

const tools::Usage kUsage("scene_view",
                          "usage: scene_view [--marker NAME] [--frames N] [--step SECONDS] [--png FILE] [--dump FILE]\n"
                          "                  [--data-version V] [--window] SCENE\n" +
                              tools::frameStepHelp("--step") +
                              "\n  --png FILE: \"%d\" in FILE stands for the frame number (a picture for every frame), "
                              "\"%%\" for a '%'");

const char* kindName(int kind) {
    static const char* names[] = {"node", "sprite", "particle", "sound", "text", "camera"};
    return kind >= 0 && kind <= 5 ? names[kind] : "?";
}

// One line per node (pre-order, indented by depth), then its markers.
void dumpNode(const AE::ISceneNode& n, int depth, std::string& out) {
    char line[512];
    const TK::Vector2<float> p = n.getPosition();
    std::snprintf(line, sizeof line,
                  "%*s%s [%s] enabled=%d playing=%d time=%.4f pos=(%.3f, %.3f) z=%.3f rot=%.3f scale=(%.3f, %.3f) "
                  "color=%08" PRIX32 " derived=%08" PRIX32,
                  depth * 2, "", n.getName().c_str(), kindName(n.getType()), n.isEnabled(), n.isPlaying(),
                  n.getAnimation()->getTime(), p.x, p.y, n.getPosZ(), n.getRotation(), n.getScaleX(), n.getScaleY(),
                  n.getColor().argb, n.getDerivedColor().argb);
    out += line;
    if (auto* s = dynamic_cast<const AE::SpriteSceneNode*>(&n)) {
        const TK::Rect& r = s->getFrameRect();
        std::snprintf(line, sizeof line, " frame=%d rect=(%.1f, %.1f, %.1f, %.1f) blend=%d stencil=%d clip=%d",
                      s->getFrameIndex(), r.left, r.top, r.right, r.bottom, s->getBlendMode(), s->getUseStencil(),
                      s->isClipEnabled());
        out += line;
    }
    if (auto* c = dynamic_cast<const AE::MovieCamera*>(&n)) {
        std::snprintf(line, sizeof line, " activation=%.4f clock=%.4f", c->getActivationTime(), c->getClock());
        out += line;
    }
    if (const AE::ISceneNode* parent = n.getParent(); !parent && n.getCamera())
        out += " camera=" + n.getCamera()->getName();
    out += "\n";
    for (int i = 0; i < n.getMarkerCount(); ++i) {
        const AE::Marker* m = n.getMarkerAt(i);
        std::snprintf(line, sizeof line, "%*s  marker %s state=%d elapsed=%.4f segments=%d\n", depth * 2, "",
                      m->getName().c_str(), m->getState(), m->getElapsed(), m->getSegmentCount());
        out += line;
    }
    for (int i = 0; i < n.getChildCount(); ++i)
        dumpNode(*n.getChild(i), depth + 1, out);
}

}  // namespace

int main(int argc, char** argv) {
    if (tools::Usage::asked(argc, argv))
        return kUsage.help();
    std::string scene, marker, dumpPath;
    tools::FileNamePattern png;
    int frames = -1;
    float step = 1.0f / 24.0f;
    int dataVersion = 1;
    bool window = false;
    for (int i = 1; i < argc; ++i) {
        auto value = [&](const char* name) -> const char* {
            if (std::strcmp(argv[i], name) || i + 1 >= argc)
                return nullptr;
            return argv[++i];
        };
        if (const char* v = value("--marker")) {
            marker = v;
        } else if (const char* v = value("--frames")) {
            if (!kUsage.read("--frames", v, frames, 0))
                return tools::kUsageExit;
        } else if (const char* v = value("--step")) {
            if (!kUsage.readFrameStep("--step", v, step))
                return tools::kUsageExit;
        } else if (const char* v = value("--png")) {
            std::string problem;
            if (!png.set(v, problem))
                return kUsage.error("--png", problem);
        } else if (const char* v = value("--dump")) {
            dumpPath = v;
        } else if (const char* v = value("--data-version")) {
            if (!kUsage.read("--data-version", v, dataVersion, 0))
                return tools::kUsageExit;
        } else if (!std::strcmp(argv[i], "--window")) {
            window = true;
        } else if (argv[i][0] == '-' || !scene.empty()) {
            return kUsage.error();
        } else {
            scene = argv[i];
        }
    }
    if (scene.empty())
        return kUsage.error();
    // Without a window nothing would ever end a run "until the window closes".
    if (frames == 0 && !window)
        return kUsage.error("--frames 0", "(until the window closes) needs --window");
    if (frames < 0)
        frames = window ? 0 : 1;
    // A run until the window closes has no last frame to write.
    if (frames == 0 && !png.empty() && !png.numbered())
        return kUsage.error("--png", "(the last frame) needs --frames N with --window");
    // Every folder the run writes into is checked before the first frame: a "%d" in a folder's name
    // gives each frame a folder of its own.
    std::vector<std::string> outputs;
    if (!png.empty()) {
        const bool folderPerFrame =
            std::filesystem::path(png.name(0)).parent_path() != std::filesystem::path(png.name(1)).parent_path();
        for (int frame = 0; frame < (folderPerFrame ? std::max(frames, 1) : 1); ++frame)
            outputs.push_back(png.name(frame));
    }
    if (!dumpPath.empty())
        outputs.push_back(dumpPath);
    if (!tools::outputFilesWritable("scene_view", outputs))
        return 1;
    toolsupport::EngineOptions options;
    options.name = "scene_view";
    options.showWindow = window;
    // Text nodes draw with the UI fonts and translate their keys through the text manager; particle
    // nodes take their effects from the particle system, as in the game.
    options.fonts = options.texts = options.particles = true;
    toolsupport::HeadlessEngine engine(options);
    if (!engine.start())
        return 1;
    TK::srand(1);
    AE::setDataVersion(dataVersion);
    TK::RenderSystem* device = engine.device();

    int status = 0;
    // The scene reader takes any XML document for a scene, one without a Scene for an empty one, and
    // says what is wrong with a file that is no XML in a line of its own that does not name the tool.
    const tools::XmlResourceKind found = tools::xmlResourceKind(scene, {"Scene"});
    std::unique_ptr<AE::ISceneNode> root;
    const std::string notAScene = tools::notOfTheKind(found, "a scene", {"Scene"});
    if (!notAScene.empty())
        std::fprintf(stderr, "scene_view: %s %s\n", scene.c_str(), notAScene.c_str());
    else
        root.reset(AE::loadScene(scene));
    if (!root) {
        if (notAScene.empty())
            std::fprintf(stderr, "scene_view: cannot load scene %s\n", scene.c_str());
        status = 1;
    } else {
        if (marker.empty()) {
            root->playForward(true);
        } else if (root->findMarker(marker)) {
            root->playMarker(marker, true);
        } else {
            std::fprintf(stderr, "scene_view: no marker %s in %s\n", marker.c_str(), scene.c_str());
            status = 1;
        }
        bool running = status == 0;
        // --frames 0 runs until the window closes; a close before the last of N frames stops the run.
        const toolsupport::WindowClose close =
            frames == 0 ? toolsupport::WindowClose::ends : toolsupport::WindowClose::stops;
        for (int frame = 0; running && !toolsupport::stopAsked() && (frames == 0 || frame < frames); ++frame) {
            if (!engine.pumpEvents(close))
                break;
            engine.textures().update();  // uploads what the scene's sprites asked for
            root->update(frame == 0 ? 0.0f : step);
            device->beginFrame();
            root->render();
            const bool last = frames > 0 && frame == frames - 1;
            if (!png.empty() && (last || png.numbered())) {
                const std::string name = png.name(frame);
                device->flush();
                const TK::GL::Framebuffer& target = device->getFrameTarget();
                errno = 0;
                if (toolsupport::writeTargetPng(target.getName(), target.getWidth(), target.getHeight(), name)) {
                    std::printf("wrote %s\n", name.c_str());
                } else {
                    // The next pictures would go the same way: one line is enough.
                    tools::reportUnwritten("scene_view", name, errno);
                    status = 1;
                    running = false;
                }
            }
            device->endFrame();
            device->present();
            if (window && frames == 0)
                SDL_Delay(16);
        }
        // A run that failed, or that was stopped, writes nothing more.
        if (status == 0 && !toolsupport::stopAsked() && !dumpPath.empty()) {
            std::string text;
            dumpNode(*root, 0, text);
            int why = 0;
            if (TK::replaceFile(dumpPath, text, &why)) {
                std::printf("wrote %s\n", dumpPath.c_str());
            } else {
                tools::reportUnwritten("scene_view", dumpPath, why);
                status = 1;
            }
        }
    }

    root.reset();
    return toolsupport::exitCodeOf(status);
}

// ui_view: builds UI descriptions of the content directory, feeds them scripted mouse and key
// input through the input manager, and saves PNG frames.
//
//   ui_view [--input FILE] [--frames N] [--out DIR] [--no-boxes] SCRIPT TABLE [TABLE ...]
//
// Each TABLE of the description script SCRIPT is loaded as a top-level tree, in the order given.
// The input file holds one command a line, "FRAME COMMAND [ARGUMENTS]" ('#' starts a comment):
//   move X Y        pointer to design coordinates (X, Y)
//   press, release  left button; rpress, rrelease: right button
//   wheel N         wheel notches (positive away from the user)
//   down KEY, up KEY  a key by its SDL name ("Return", "A", "Space", ...)
//   png NAME        after drawing that frame, writes OUT/NAME.png and prints every widget's state
// FRAME is a whole number from 0 up to 35999; a line whose frame is not one stops the tool before any
// work, naming it. Frames are 1/60 s apart; the program runs N frames (default: one past the last
// command; at most 36000, ten minutes). A script or a table that is not there, or a table that gives
// no widget, stops the tool with code 1 before anything is written. Plain
// containers draw nothing of their own, so unless --no-boxes is given each shown plain widget's hit
// area is filled with its colour and transparency, and outlined while the pointer is over it. Without
// any png command the last frame goes to OUT/ui_view.png. OUT (default ".") must exist and take
// files: a missing one, or one the tool cannot write into, stops it before any work; a picture that
// cannot be written ends the run there; a signal (Ctrl-C, SIGTERM, SIGHUP) ends it with 128 + its number,
// and the window closed before the last frame with code 3 and a line that says so (StopSignals.h). Run
// from the repository root.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "CommandLine.h"
#include "Random.h"
#include "platform/Events.h"
#include "animationeditor/SpriteXmlCache.h"
#include "FrameCapture.h"
#include "HeadlessEngine.h"
#include "StopSignals.h"
#include "ImageWriter.h"
#include "InputManager.h"
#include "LuaResourceKind.h"
#include "LuaScript2.h"
#include "RenderData.h"
#include "RenderSystem.h"
#include "TimerManager.h"
#include "VertexBuffer.h"
#include "ui/LexBindedFunctionManager.h"
#include "ui/UIDescriptionReader.h"
#include "ui/UIManager.h"
#include "ui/UIWidget.h"

namespace {

struct Command {
    int frame = 0;
    std::string verb;
    std::string argument;
    int x = 0;
    int y = 0;
};

// The most frames a run takes: ten minutes of 1/60 s.
constexpr int kMostFrames = 60 * 60 * 10;

// The frame clock: 1/60 s per frame whatever the real time.
int64_t gClock = 0;
int64_t frameClock() { return gClock; }

bool readCommands(const char* path, std::vector<Command>& out) {
    std::string whole;
    if (const std::string problem = tools::readInputFile(path, whole); !problem.empty()) {
        std::fprintf(stderr, "ui_view: the input file %s %s\n", path, problem.c_str());
        return false;
    }
    std::istringstream in(whole);
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        const std::string line = text.substr(0, text.find('#'));
        std::istringstream words(line);
        std::string frame;
        if (!(words >> frame))
            continue;  // an empty line or a comment
        Command c;
        std::string problem;
        if (!tools::readNumber("the frame", frame.c_str(), c.frame, problem, 0, kMostFrames - 1)) {
            std::fprintf(stderr, "ui_view: %s:%d: %s: '%s'\n", path, number, tools::printableText(problem).c_str(),
                         tools::printableText(text).c_str());
            return false;
        }
        words >> c.verb;
        bool ok = true;
        if (c.verb == "move")
            ok = ok && static_cast<bool>(words >> c.x >> c.y);
        else if (c.verb == "wheel")
            ok = ok && static_cast<bool>(words >> c.x);
        else if (c.verb == "down" || c.verb == "up" || c.verb == "png")
            ok = ok && static_cast<bool>(words >> c.argument);
        else
            ok = ok && (c.verb == "press" || c.verb == "release" || c.verb == "rpress" || c.verb == "rrelease");
        if (c.verb == "png")
            ok = ok && c.argument.find('/') == std::string::npos && c.argument.find("..") == std::string::npos;
        if ((c.verb == "down" || c.verb == "up") && SDL_GetScancodeFromName(c.argument.c_str()) == SDL_SCANCODE_UNKNOWN)
            ok = false;
        if (!ok) {
            std::fprintf(stderr, "ui_view: %s:%d: bad command '%s'\n", path, number, tools::printableText(text).c_str());
            return false;
        }
        out.push_back(c);
    }
    return true;
}

// Hands one command to the input manager as the SDL events the window would have seen.
void feed(TK::InputManager& input, const Command& c, int& x, int& y) {
    SDL_Event event{};
    if (c.verb == "move") {
        x = c.x;
        y = c.y;
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
    } else if (c.verb == "press" || c.verb == "release" || c.verb == "rpress" || c.verb == "rrelease") {
        const bool down = c.verb == "press" || c.verb == "rpress";
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = c.verb[0] == 'r' && c.verb != "release" ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
    } else if (c.verb == "wheel") {
        event.type = SDL_MOUSEWHEEL;
        event.wheel.y = c.x;
        event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    } else if (c.verb == "down" || c.verb == "up") {
        event.type = c.verb == "down" ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.scancode = SDL_GetScancodeFromName(c.argument.c_str());
    } else {
        return;
    }
    input.handleEvent(TK::platform::translateEvent(event));
}

// The hit area of a widget on the screen.
TK::Rect hitArea(TK::UIWidget* w) {
    const TK::Vector2<float> origin = w->getAbsolutePosition();
    if (w->isCustomContentRectEnabled()) {
        const TK::Rect& r = w->getCustomContentRect();
        return TK::Rect(origin.x + r.left, origin.y + r.top, origin.x + r.right, origin.y + r.bottom);
    }
    const TK::Vector2<float> size = w->getSize();
    return TK::Rect(origin.x, origin.y, origin.x + size.x, origin.y + size.y);
}

class BoxView {
public:
    explicit BoxView(TK::RenderSystem* device) : mDevice(device) {}

    // Draws the shown widgets' trees in drawing order, each widget once.
    void draw(const std::vector<TK::UIWidget*>& shown) {
        std::set<TK::UIWidget*> done;
        for (TK::UIWidget* w : shown)
            drawTree(w, done);
    }

private:
    void drawTree(TK::UIWidget* w, std::set<TK::UIWidget*>& done) {
        if (!w->isVisible() || !done.insert(w).second)
            return;
        // Only plain containers: every other class draws itself.
        const bool plain = typeid(*w) == typeid(TK::UIWidget);
        const TK::Rect r = plain ? hitArea(w) : TK::Rect();
        const float alpha = std::clamp(w->getTransparency(), 0.0f, 1.0f) * w->getColor().getAlphaFloat();
        if (alpha > 0.0f && r.right > r.left && r.bottom > r.top) {
            TK::Color c = w->getColor();
            const uint32_t argb = (uint32_t(alpha * 255.0f) << 24) | (c.argb & 0xFFFFFFu);
            fill(r, argb);
            if (w->isSelected()) {
                const TK::Color white(255, 255, 255, 255);
                mDevice->drawLine({r.left, r.top}, {r.right, r.top}, white);
                mDevice->drawLine({r.right, r.top}, {r.right, r.bottom}, white);
                mDevice->drawLine({r.right, r.bottom}, {r.left, r.bottom}, white);
                mDevice->drawLine({r.left, r.bottom}, {r.left, r.top}, white);
            }
        }
        for (TK::UIWidget* child : w->getChildren())
            drawTree(child, done);
    }
    void fill(const TK::Rect& r, uint32_t argb) {
        auto data = std::make_unique<TK::RenderData>();
        TK::VertexBuffer* vb = data->createVertexBuffer(4);
        const float x[4] = {r.left, r.right, r.right, r.left};
        const float y[4] = {r.top, r.top, r.bottom, r.bottom};
        for (uint32_t i = 0; i < 4; ++i) {
            vb->position(i)[0] = x[i];
            vb->position(i)[1] = y[i];
            vb->position(i)[2] = 0.0f;
            *vb->color(i) = argb;
            vb->texCoord(i)[0] = vb->texCoord(i)[1] = 0.0f;
        }
        data->addTexture(nullptr);
        mDevice->draw(data.get());
        mDevice->flush();
    }

    TK::RenderSystem* mDevice;
};

void printStates(int frame, const std::string& name, TK::UIManager& ui) {
    std::printf("frame %d %s:", frame, name.c_str());
    std::vector<TK::UIWidget*> pending(ui.getTopLevelWidgets().begin(), ui.getTopLevelWidgets().end());
    while (!pending.empty()) {
        TK::UIWidget* w = pending.front();
        pending.erase(pending.begin());
        std::printf(" %s=%s%s", w->getName().c_str(), w->getCurrentStateName().c_str(), w->isShown() ? "" : "(hidden)");
        pending.insert(pending.end(), w->getChildren().begin(), w->getChildren().end());
    }
    std::printf("\n");
}

// Why TABLE of SCRIPT is no widget description the UI manager can build ("" when it is one): the
// manager takes a script or a table that is not there for a broken invariant of the program.
std::string notAWidget(const std::string& script, const std::string& table) {
    if (const std::string notLua = tools::notALuaScript(script, "a UI script"); !notLua.empty())
        return script + " " + notLua;
    TK::LuaScript2 lua;
    if (!lua.load(script, "default"))
        return "cannot load the UI script " + script;
    if (!lua.openTable(table.c_str()))
        return "no table " + table + " in " + script;
    const TK::UIDescriptionReader reader(lua, "");
    std::string id, className;
    const bool widget = reader.getString("id", &id) && reader.getString("class", &className);
    lua.closeTable();
    return widget ? std::string() : table + " of " + script + " is no widget: it needs an id and a class";
}

const tools::Usage kUsage("ui_view",
                          "usage: ui_view [--input FILE] [--frames N] [--out DIR] [--no-boxes] SCRIPT TABLE [TABLE ...]\n"
                          "  a run is at most " + std::to_string(kMostFrames) +
                              " frames (--frames N, from 1), its commands at frames 0 up to " +
                              std::to_string(kMostFrames - 1));

}  // namespace

int main(int argc, char** argv) {
    if (tools::Usage::asked(argc, argv))
        return kUsage.help();
    const char* inputPath = nullptr;
    int frames = -1;
    std::string outDir = ".";
    bool boxes = true;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--input") && i + 1 < argc) {
            inputPath = argv[++i];
        } else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) {
            if (!kUsage.read("--frames", argv[++i], frames, 1, kMostFrames))
                return tools::kUsageExit;
        } else if (!std::strcmp(argv[i], "--out") && i + 1 < argc) {
            outDir = argv[++i];
        } else if (!std::strcmp(argv[i], "--no-boxes")) {
            boxes = false;
        } else if (argv[i][0] == '-') {
            return kUsage.error();
        } else {
            positional.push_back(argv[i]);
        }
    }
    if (positional.size() < 2)
        return kUsage.error();
    if (!tools::outputFolderWritable("ui_view", outDir))
        return 1;

    std::vector<Command> commands;
    if (inputPath && !readCommands(inputPath, commands))
        return 1;
    std::stable_sort(commands.begin(), commands.end(), [](const Command& a, const Command& b) { return a.frame < b.frame; });
    if (frames < 0)
        frames = commands.empty() ? 1 : commands.back().frame + 1;
    const bool anyPng = std::any_of(commands.begin(), commands.end(), [](const Command& c) { return c.verb == "png"; });

    // Particle widgets take their effects from the particle system; seed 1 makes runs repeat.
    toolsupport::EngineOptions options;
    options.name = "ui_view";
    options.showWindow = true;
    options.fonts = options.texts = options.particles = true;
    options.particleAutoUpdate = false;
    toolsupport::HeadlessEngine engine(options);
    if (!engine.start())
        return 1;
    TK::RenderSystem* device = engine.device();
    WindowInfo* info = engine.window();
    auto registry = std::make_unique<TK::LexBindedFunctionManager>();
    TK::TimerManager::setCounterFunction(frameClock);
    auto timer = std::make_unique<TK::TimerManager>();
    auto input = std::make_unique<TK::InputManager>();
    input->init();
    TK::srand(1);
    auto ui = std::make_unique<TK::UIManager>();

    // Every table named must give a widget before anything is drawn or written.
    for (size_t t = 1; t < positional.size(); ++t) {
        const std::string problem = notAWidget(positional[0], positional[t]);
        if (!problem.empty() || !ui->loadUI(positional[0], positional[t])) {
            std::fprintf(stderr, "ui_view: %s\n",
                         (problem.empty() ? positional[t] + " of " + positional[0] + " gives no widget" : problem).c_str());
            return 1;
        }
    }

    BoxView view(device);
    int x = 0;
    int y = 0;
    int status = 0;
    size_t next = 0;
    for (int frame = 0; frame < frames && status == 0 && !toolsupport::stopAsked(); ++frame) {
        std::vector<std::string> pngs;
        for (; next < commands.size() && commands[next].frame == frame; ++next) {
            if (commands[next].verb == "png")
                pngs.push_back(commands[next].argument);
            else
                feed(*input, commands[next], x, y);
        }
        if (!engine.pumpEvents())
            break;
        gClock += TK::TimerManager::getPerformanceFrequency() / 60;
        timer->update();
        input->update();
        ui->update();
        device->beginFrame();
        // The boxes go under the widgets that draw themselves.
        if (boxes)
            view.draw(ui->getShownWidgets());
        ui->render();
        device->endFrame();
        if (!anyPng && frame == frames - 1)
            pngs.push_back("ui_view");
        for (const std::string& name : pngs) {
            const std::string path = outDir + "/" + name + ".png";
            printStates(frame, name, *ui);
            errno = 0;
            if (!toolsupport::writeWindowPng(path, info->clientWidth, info->clientHeight, false)) {
                // The next pictures would go the same way: the run ends at the first.
                tools::reportUnwritten("ui_view", path, errno);
                status = 1;
                break;
            }
            std::printf("wrote %s\n", path.c_str());
        }
        device->present();
    }

    ui.reset();
    input.reset();
    timer.reset();
    TK::TimerManager::setCounterFunction(nullptr);
    registry.reset();
    return toolsupport::exitCodeOf(status);
}

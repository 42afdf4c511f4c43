// board_view: plays a level of the content on the real board with a scripted list of clicks and
// saves what the board shows.
//
//   board_view [--seed N] [--click X,Y]... [--clicks FILE] [--idle SECONDS] [--every N]
//              [--out DIR] [--window] LEVEL
//
// LEVEL is a level's resource name (for example "level_01_lua"). The random generator starts from
// the seed (default 1; from 0 up to 4294967295), so a run repeats exactly. The board first appears
// and comes to rest; then every click (a cell: column X, row Y, rows counted from 1 at the top) is
// made on the resting board and the board runs until it is still again; a cell outside the board
// stops the tool before the board is shown. --clicks reads further clicks from a file, one "X Y" or
// "X,Y" per line ('#' starts a comment). --idle lets the board sit for that many seconds after the
// last click (the move hint shows after the board's hint period).
// The game mode is a stand-in that only records what the board tells it.
//
// Into DIR (default "."; a missing one, or one it cannot write into, stops the tool before any
// work; the first file it cannot write ends the run, writing nothing more, and leaves what was at
// its name as it was): "step_NN.png" after the board came to rest and after each click (NN counts
// from 00, the last one after the idle time when --idle is given), "frame_NNNNN.png" every N frames
// with --every, and "board.txt": after each step the board as text and the calls the mode heard.
// Text symbols, one per cell, rows from the top:
// '#' hole, '.' empty, R G B M Y O a chip of that colour (lower case when it carries more than one
// behavior), '?' a chip of no colour, '~' a moving chip; after the row, the Solidity of reinforced
// cells.
//
// A board that does not come to rest within a minute is said and ends the run with code 1, writing
// nothing more; so does a signal (Ctrl-C, SIGTERM, SIGHUP), silently and with 128 + its number, and
// the window closed before the last step, with code 3 and a line that says so (StopSignals.h). With
// --window the board stays shown after the last step until the window closes, which ends the run.
//
// Run from the repository root (content directory "./media/"); without --window nothing is shown.
#include <SDL2/SDL.h>
#include <lua.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Behavior.h"
#include "ChipManager.h"
#include "ChipSelector.h"
#include "CommandLine.h"
#include "FieldHint.h"
#include "FileReplacement.h"
#include "FrameCapture.h"
#include "HeadlessEngine.h"
#include "StopSignals.h"
#include "LuaResourceKind.h"
#include "LuaScript.h"
#include "GameField.h"
#include "GameFieldRenderer.h"
#include "ParticleSystem.h"
#include "Random.h"
#include "RenderSystem.h"
#include "TaskManager.h"
#include "game_level/GameLevel.h"
#include "modes/Mode.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMostFramesPerStep = 60 * 60;

const tools::Usage kUsage("board_view",
                          "usage: board_view [--seed N] [--click X,Y]... [--clicks FILE] [--idle SECONDS] [--every N]\n"
                          "                  [--out DIR] [--window] LEVEL");

// The mode of the viewer: remembers what the board tells it.
class RecordingMode : public Mode {
public:
    std::string getComponentName() const override { return "RecordingMode"; }
    void save(SaveWriter&) const override {}
    bool load(SaveReader&) override { return true; }
    bool isLevelBegun() const override { return begun; }
    void beginLevel() override {
        begun = true;
        calls.push_back("beginLevel");
    }
    void onMoveMade(const std::vector<DestroyedChipInfo>& records, Cell*) override {
        calls.push_back("onMoveMade destroyed=" + std::to_string(records.size()));
    }
    void checkNoPossibleMoves() override { calls.push_back("checkNoPossibleMoves"); }
    void onCellReduced(Cell* cell) override {
        calls.push_back("onCellReduced (" + std::to_string(cell->x) + "," + std::to_string(cell->y) +
                        ") solidity=" + std::to_string(cell->solidity));
    }

    std::vector<std::string> calls;
    bool begun = false;
};

// "X,Y" or "X Y".
bool parseCell(std::string text, TK::Point& cell) {
    for (char& c : text)
        if (c == ',')
            c = ' ';
    std::istringstream words(text);
    std::string x, y, rest;
    long long column = 0, row = 0;
    const long long most = std::numeric_limits<int>::max();
    if (!(words >> x >> y) || (words >> rest) || !tools::parseInteger(x.c_str(), -most, most, column) ||
        !tools::parseInteger(y.c_str(), -most, most, row))
        return false;
    cell = TK::Point(int(column), int(row));
    return true;
}

// A click and where it was given ("--click 8,10", "clicks.txt:3"), for the line that refuses it.
struct Click {
    TK::Point cell;
    std::string given;
};

bool readClicks(const std::string& path, std::vector<Click>& clicks) {
    std::string text;
    if (const std::string problem = tools::readInputFile(path, text); !problem.empty()) {
        std::fprintf(stderr, "board_view: the clicks file %s %s\n", path.c_str(), problem.c_str());
        return false;
    }
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        line = line.substr(0, line.find('#'));
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        TK::Point cell;
        if (!parseCell(line, cell)) {
            std::fprintf(stderr, "board_view: %s:%d: not a cell: %s\n", path.c_str(), number,
                         tools::printableText(line).c_str());
            return false;
        }
        clicks.push_back({cell, path + ":" + std::to_string(number) + ": the cell " + std::to_string(cell.x) + "," +
                                    std::to_string(cell.y)});
    }
    return true;
}

char chipSymbol(const Chip* chip) {
    if (!chip)
        return '.';
    if (chip->moveState != 0)
        return '~';
    static const char kColours[] = "RGBMYO";
    const char colour = chip->group < 6 ? kColours[chip->group] : '?';
    return chip->behaviors.size() > 1 && colour != '?' ? char(colour - 'A' + 'a') : colour;
}

std::string boardText(const GameField& field) {
    std::string text;
    for (int y = 1; field.hasCells() && y <= field.getGridHeight(); ++y) {
        std::string reinforced;
        for (int x = 0; x < field.getGridWidth(); ++x) {
            const Cell* cell = field.getCell(x, y);
            text += cell->solidity <= 0 ? '#' : chipSymbol(cell->chip);
            if (cell->solidity > 1)
                reinforced += " " + std::to_string(x) + ":" + std::to_string(cell->solidity);
        }
        text += reinforced.empty() ? "\n" : "  solidity" + reinforced + "\n";
    }
    return text;
}

// The script, run, left a table of that name.
bool hasGlobalTable(TK::LuaScript& script, const char* name) {
    lua_State* lua = script.getState();
    if (!lua)
        return false;
    lua_getglobal(lua, name);
    const bool found = lua_istable(lua, -1);
    lua_pop(lua, 1);
    return found;
}

bool isStill(GameField& field) {
    return field.isLevelBegun() && !field.isSettling() && !field.getTaskManager()->hasTasks() &&
           !field.hasFallingChips() && !field.isSuspended();
}

}  // namespace

int main(int argc, char** argv) {
    if (tools::Usage::asked(argc, argv))
        return kUsage.help();
    std::string level, outDir = ".";
    std::vector<Click> clicks;
    uint32_t seed = 1;
    int every = 0;
    float idle = 0.0f;
    bool window = false;
    for (int i = 1; i < argc; ++i) {
        auto value = [&](const char* name) -> const char* {
            if (std::strcmp(argv[i], name) || i + 1 >= argc)
                return nullptr;
            return argv[++i];
        };
        TK::Point cell;
        if (const char* v = value("--seed")) {
            if (!kUsage.read("--seed", v, seed))
                return tools::kUsageExit;
        } else if (const char* v = value("--click")) {
            if (!parseCell(v, cell))
                return kUsage.error("--click", std::string("takes a cell X,Y, not '") + v + "'");
            clicks.push_back({cell, std::string("--click ") + v});
        } else if (const char* v = value("--clicks")) {
            if (!readClicks(v, clicks))
                return 1;
        } else if (const char* v = value("--idle")) {
            if (!kUsage.read("--idle", v, idle, 0.0f, 600.0f))
                return tools::kUsageExit;
        } else if (const char* v = value("--every")) {
            if (!kUsage.read("--every", v, every, 0))
                return tools::kUsageExit;
        } else if (const char* v = value("--out")) {
            outDir = v;
        } else if (!std::strcmp(argv[i], "--window")) {
            window = true;
        } else if (argv[i][0] == '-' || !level.empty()) {
            return kUsage.error();
        } else {
            level = argv[i];
        }
    }
    if (level.empty())
        return kUsage.error();
    if (!tools::outputFolderWritable("board_view", outDir))
        return 1;
    toolsupport::EngineOptions options;
    options.name = "board_view";
    options.showWindow = window;
    options.fonts = true;  // chain bombs count down in text
    options.particles = true;
    options.particleAutoUpdate = false;
    toolsupport::HeadlessEngine engine(options);
    if (!engine.start())
        return 1;
    const TK::Point design = engine.design();
    TK::ParticleSystem* particles = engine.particles();
    TK::RenderSystem* device = engine.device();

    TK::setFixedRandomSeed(seed);
    auto chips = std::make_unique<ChipManager>();
    RecordingMode mode;
    GameLevel gameLevel;
    gameLevel.setMode(&mode);
    auto field = std::make_unique<GameField>(&gameLevel);
    auto renderer = std::make_unique<GameFieldRenderer>(field.get());
    field->setRenderer(renderer.get());
    // The board centred across the screen; its top row just below the top edge.
    const int cellSize = field->getCellSize();
    renderer->setFieldOffset(
        TK::Point((design.x - field->getGridWidth() * cellSize) / 2, cellSize / 2 - cellSize));

    int status = 0;
    std::string dump;
    // A level that does not load leaves the output folder as it was; a script that is not there is
    // named once, here, not by the board as well.
    const std::string notLua = tools::notALuaScript(level, "a level");
    TK::LuaScript script;
    const bool isScript = notLua.empty() && script.load(level);
    // A script of another kind (sprites, a UI) is named as such here, not by the board as well.
    const bool isLevel = isScript && hasGlobalTable(script, "GameField");
    const bool loaded = isLevel && field->loadLevel(level);
    if (!notLua.empty()) {
        std::fprintf(stderr, "board_view: %s %s\n", level.c_str(), notLua.c_str());
        status = 1;
    } else if (isScript && !isLevel) {
        std::fprintf(stderr, "board_view: %s is not a level: it has no table GameField\n", level.c_str());
        status = 1;
    } else if (!loaded) {
        std::fprintf(stderr, "board_view: cannot load level %s\n", level.c_str());
        status = 1;
    }
    // A click outside the board would be made on nothing: the run does not start.
    for (const Click& click : clicks) {
        if (!loaded || field->isInside(click.cell.x, click.cell.y))
            continue;
        const int width = field->getGridWidth(), height = field->getGridHeight();
        std::fprintf(stderr,
                     "board_view: %s is outside the board of %s: it has %d columns (X from 0 up to %d) and %d "
                     "rows (Y from 1 up to %d)\n",
                     click.given.c_str(), level.c_str(), width, width - 1, height, height);
        status = 1;
        break;
    }

    int frameNumber = 0;
    bool running = status == 0;
    // A file that cannot be written ends the run there: the next ones would go the same way. So
    // does a board that does not come to rest: what it shows is no step of the level.
    bool failed = false;
    auto write = [&](const std::string& name) {
        errno = 0;
        if (toolsupport::writeWindowPng(outDir + name, design.x, design.y))
            return true;
        tools::reportUnwritten("board_view", outDir + name, errno);
        status = 1;
        failed = true;
        running = false;
        return false;
    };
    // Once the last step is saved, the window's close is the run's end; before, it is a stop.
    toolsupport::WindowClose close = toolsupport::WindowClose::stops;
    auto frame = [&](float dt) {
        // A stop, or the window's close, ends the run before the next frame: nothing more is drawn
        // or written.
        if (toolsupport::stopAsked() || !engine.pumpEvents(close)) {
            running = false;
            return;
        }
        field->update(dt);
        renderer->updateDistortion(dt);
        particles->update(dt);
        engine.textures().update();
        device->beginFrame();
        renderer->render();
        device->endFrame();
        if (every > 0 && frameNumber % every == 0) {
            char name[32];
            std::snprintf(name, sizeof name, "/frame_%05d.png", frameNumber);
            write(name);
        }
        device->present();
        ++frameNumber;
    };
    int step = 0;
    auto saveStep = [&](const std::string& title) {
        if (failed || toolsupport::stopAsked())
            return;
        char name[32];
        std::snprintf(name, sizeof name, "/step_%02d.png", step);
        if (!write(name))
            return;
        std::printf("wrote %s%s\n", outDir.c_str(), name);
        std::ostringstream text;
        text << "step " << step << ": " << title << " (frame " << frameNumber << ")\n" << boardText(*field);
        for (const std::string& call : mode.calls)
            text << "  mode: " << call << "\n";
        text << "  distortions: " << renderer->getDistortions().size()
             << "  hint: " << (field->getHint()->isShown() ? "shown" : "hidden") << "\n\n";
        dump += text.str();
        mode.calls.clear();
        ++step;
    };
    auto runUntilStill = [&](const char* after) {
        for (int i = 0; running && i < kMostFramesPerStep; ++i) {
            frame(kFrame);
            if (isStill(*field))
                return;
        }
        if (!running)
            return;
        std::fprintf(stderr, "board_view: the board did not come to rest within %d s%s\n", kMostFramesPerStep / 60,
                     after);
        status = 1;
        failed = true;
        running = false;
    };

    if (running) {
        runUntilStill("");
        saveStep("the level at rest");
    }
    for (const Click& click : clicks) {
        const TK::Point& cell = click.cell;
        if (!running)
            break;
        field->onCellClicked(cell, true);
        frame(kFrame);
        runUntilStill(" after the click");
        saveStep("click " + std::to_string(cell.x) + "," + std::to_string(cell.y));
    }
    if (running && idle > 0.0f) {
        for (float t = 0.0f; running && t < idle; t += kFrame)
            frame(kFrame);
        saveStep("idle for " + std::to_string(idle) + " s");
    }
    close = toolsupport::WindowClose::ends;
    while (window && running)
        frame(kFrame);

    // A run that failed, never started or was stopped writes nothing more.
    if (loaded && status == 0 && !toolsupport::stopAsked()) {
        const std::string dumpPath = outDir + "/board.txt";
        int why = 0;
        if (!TK::replaceFile(dumpPath, dump, &why)) {
            tools::reportUnwritten("board_view", dumpPath, why);
            status = 1;
        } else
            std::printf("wrote %s\n", dumpPath.c_str());
    }

    renderer.reset();
    field.reset();
    chips.reset();
    // The registered behavior prototypes hold sprites: they go while the sprite manager exists.
    clearChipSelectorCache();
    clearBehaviorRegistry();
    return toolsupport::exitCodeOf(status);
}

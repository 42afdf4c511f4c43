// The tools' command lines as a user types them: "--help" prints the usage of every tool, a value
// a tool cannot use (not a number, not whole, out of range, a file name with a "%" form other than
// "%d") stops it at once with a line that names it and the usage line, a folder to write into that
// does not exist or takes no files, or a file that cannot be read, stops it before any work with one
// line that names it, an input named on the command line that is not there, not of its kind or no
// file at all (a pipe, a device) ends it with one line and code 1 before anything is written, a
// file it cannot write ends it with one line and code 1 at the first, a tool never opens a box, and
// a movie is found by its description's file name too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "CommandLine.h"
#include "ToolRun.h"
#include "platform/MessageBox.h"
#include "support/TempDir.h"

namespace toolcommandline {
namespace {

namespace fs = std::filesystem;

bool isEmpty(const fs::path& folder) { return fs::directory_iterator(folder) == fs::directory_iterator(); }

const char* const kTools[] = {"board_art",   "board_view",  "chip_sprites", "font_gen",     "helper_art", "level_art",
                              "logo_art",    "map_art",     "movie_gen",    "movie_view",   "particle_view",
                              "portrait_art", "save_tool",  "scene_view",   "shop_art",     "sound_gen",
                              "sprite_view", "texture_gen", "tkp_pack",     "tkt_write",    "tutorial_art",
                              "ui_view",     "widget_art"};

TEST(ToolCommandLine, HelpPrintsTheUsageOfEveryToolAndDoesNothingElse) {
    for (const char* tool : kTools) {
        SCOPED_TRACE(tool);
        // Run where "--help" would be made if a tool took it for a folder or a file.
        testsupport::TempDir folder("tool_help");
        ASSERT_TRUE(folder.ok());
        const toolrun::Run run = toolrun::runTool(tool, {"--help"}, {.folder = folder.path()});
        EXPECT_EQ(run.exit, 0) << run.err;
        EXPECT_EQ(run.out.rfind(std::string("usage: ") + tool, 0), 0u) << run.out;
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(isEmpty(folder.path())) << "something was written";
    }
    // The bounds of a frame step are in the usage.
    for (const char* tool : {"particle_view", "scene_view"}) {
        SCOPED_TRACE(tool);
        const toolrun::Run run = toolrun::runTool(tool, {"--help"});
        EXPECT_NE(run.out.find("SECONDS: the time of one frame, from 0.001 up to 1\n"), std::string::npos) << run.out;
    }
}

// A command line with one value the tool cannot use; "OUT" stands for a folder of the test's own,
// where the tool would write what it makes. With the usage exit code the line is followed by the
// usage; with any other it is the only one. Unless the failure comes only after the work (a file
// that cannot be written), nothing is done: nothing on standard output. The folder holds afterwards
// what it held before: nothing, or the one file, folder (a name ending in "/"), pipe (a name
// ending in "|") or link ("NAME->TARGET") `kept`, the file with its text as it was.
struct BadValue {
    const char* tool;
    std::vector<std::string> args;
    const char* named;  // what the line names
    int exit = 2;
    bool afterWork = false;
    const char* kept = nullptr;
    const char* keptText = "the user's own\n";
};

// Whether `text` holds a byte that a terminal takes for a control (ESC, BEL, ...) but the line end.
bool holdsAControl(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\n') || byte == 0x7F;
    });
}

// Runs the tool of each row with its bad value, a few at a time, each with a folder of its own, and
// checks what it said and that it left OUT as it was. With `readOnly` OUT takes no files: its mode
// lets nobody write into it, and the tools run with an ordinary user's file rights.
void expectEachRefused(std::span<const BadValue> table, bool readOnly = false) {
    constexpr size_t kAtOnce = 3;
    struct Case {
        testsupport::TempDir out{"tool_bad_value"};
        std::vector<std::string> held;
        std::future<toolrun::Run> run;
        std::string inOut(const std::string& text) const {
            const size_t at = text.find("OUT");
            return at == std::string::npos ? text : text.substr(0, at) + out.path().string() + text.substr(at + 3);
        }
    };
    std::vector<std::unique_ptr<Case>> cases;
    for (const BadValue& bad : table) {
        if (cases.size() >= kAtOnce)
            cases[cases.size() - kAtOnce]->run.wait();
        Case& c = *cases.emplace_back(std::make_unique<Case>());
        ASSERT_TRUE(c.out.ok());
        if (bad.kept) {
            std::string name = bad.kept;
            if (const size_t arrow = name.find("->"); arrow != std::string::npos) {
                fs::create_symlink(name.substr(arrow + 2), c.out.path() / name.substr(0, arrow));
                name.resize(arrow);
            } else if (name.back() == '/') {
                name.pop_back();
                fs::create_directory(c.out.path() / name);
            } else if (name.back() == '|') {
                name.pop_back();
                ASSERT_EQ(::mkfifo((c.out.path() / name).c_str(), 0644), 0);
            } else {
                testsupport::writeFile(c.out.path() / name, std::string(bad.keptText));
            }
            c.held.push_back(name);
        }
        if (readOnly)
            fs::permissions(c.out.path(), fs::perms::owner_read | fs::perms::owner_exec);
        std::vector<std::string> args;
        for (const std::string& arg : bad.args)
            args.push_back(c.inOut(arg));
        const toolrun::Rights rights = readOnly ? toolrun::Rights::ordinary : toolrun::Rights::theTests;
        c.run = std::async(std::launch::async, [tool = bad.tool, args, rights] {
            return toolrun::runTool(tool, args, {.rights = rights});
        });
    }
    for (size_t i = 0; i < table.size(); ++i) {
        const BadValue& bad = table[i];
        const Case& c = *cases[i];
        std::string shown = bad.tool;
        for (const std::string& arg : bad.args)
            shown += " " + arg;
        SCOPED_TRACE(shown);
        const toolrun::Run run = cases[i]->run.get();
        EXPECT_EQ(run.exit, bad.exit) << run.err;
        EXPECT_NE(run.err.find(c.inOut(bad.named)), std::string::npos) << run.err;
        const bool usage = run.err.find(std::string("usage: ") + bad.tool) != std::string::npos;
        EXPECT_EQ(usage, bad.exit == 2) << run.err;
        if (bad.exit != 2) {
            EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
        } else {
            EXPECT_EQ(run.err.find(std::string("usage: ") + bad.tool), run.err.find('\n') + 1)
                << "one line, then the usage: " << run.err;
        }
        EXPECT_FALSE(holdsAControl(run.err)) << "what cannot be printed is shown escaped: " << run.err;
        if (!bad.afterWork) {
            EXPECT_EQ(run.out, "");
        }
        std::vector<std::string> found;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(c.out.path()))
            found.push_back(entry.path().lexically_relative(c.out.path()).string());
        EXPECT_EQ(found, c.held) << "the tool wrote something";
        if (bad.kept && fs::is_regular_file(fs::symlink_status(c.out.path() / c.held[0]))) {
            EXPECT_EQ(toolrun::contents(c.out.path() / c.held[0]), bad.keptText) << "the tool changed " << c.held[0];
        }
        if (bad.kept && std::string(bad.kept).back() == '|') {
            EXPECT_TRUE(fs::is_fifo(c.out.path() / c.held[0])) << "the pipe was replaced";
        }
        fs::permissions(c.out.path(), fs::perms::owner_all);
    }
}

const BadValue kBadValues[] = {
    {"scene_view", {"--frames", "abc", "--png", "OUT/scene.png", "demo_scene_xml"}, "--frames"},
    {"scene_view", {"--frames", "-5", "--png", "OUT/scene.png", "demo_scene_xml"}, "--frames"},
    // Until the window closes, with no window: it would never end.
    {"scene_view", {"--frames", "0", "--png", "OUT/scene%d.png", "demo_scene_xml"}, "--frames 0"},
    {"scene_view", {"--step", "soon", "--png", "OUT/scene.png", "demo_scene_xml"}, "--step"},
    {"scene_view", {"--step", "-0.5", "--png", "OUT/scene.png", "demo_scene_xml"}, "--step"},
    // A frame step of nothing or of more than a second.
    {"scene_view", {"--step", "0", "--png", "OUT/scene.png", "demo_scene_xml"}, "--step 0 is out of range"},
    {"scene_view", {"--step", "2", "--png", "OUT/scene.png", "demo_scene_xml"}, "--step 2 is out of range"},
    {"scene_view", {"--data-version", "1.5", "--png", "OUT/scene.png", "demo_scene_xml"}, "--data-version"},
    {"particle_view", {"--frames", "abc", "--out", "OUT/fire", "fire_fx"}, "--frames"},
    {"particle_view", {"--frames", "99999999999", "--out", "OUT/fire", "fire_fx"}, "--frames"},
    {"particle_view", {"--dt", "-0.5", "--out", "OUT/fire", "fire_fx"}, "--dt"},
    {"particle_view", {"--dt", "0x10", "--out", "OUT/fire", "fire_fx"}, "--dt"},
    {"particle_view", {"--dt", "0", "--out", "OUT/fire", "fire_fx"}, "--dt 0 is out of range"},
    {"particle_view", {"--dt", "3600", "--out", "OUT/fire", "fire_fx"}, "--dt 3600 is out of range"},
    {"particle_view", {"--seed", "7x", "--out", "OUT/fire", "fire_fx"}, "--seed"},
    {"particle_view", {"--every", "-2", "--out", "OUT/fire", "fire_fx"}, "--every"},
    {"particle_view", {"--at", "10", "y", "--out", "OUT/fire", "fire_fx"}, "--at"},
    {"particle_view", {"--move", "inf", "0", "--out", "OUT/fire", "fire_fx"}, "--move"},
    {"board_view", {"--seed", "abc", "--out", "OUT", "level_01_lua"}, "--seed"},
    {"board_view", {"--seed", "99999999999", "--out", "OUT", "level_01_lua"},
     "--seed 99999999999 is out of range: it takes a whole number from 0 up to 4294967295"},
    {"board_view", {"--seed", "-1", "--out", "OUT", "level_01_lua"}, "--seed -1 is out of range"},
    {"board_view", {"--idle", "601", "--out", "OUT", "level_01_lua"}, "--idle"},
    {"board_view", {"--every", "", "--out", "OUT", "level_01_lua"}, "--every"},
    {"board_view", {"--click", "3,x", "--out", "OUT", "level_01_lua"}, "--click"},
    {"sprite_view", {"--frames", "abc", "--png", "OUT/sprites.png"}, "--frames"},
    {"sprite_view", {"--frames", "-5", "--png", "OUT/sprites.png"}, "--frames"},
    {"ui_view", {"--frames", "abc", "--out", "OUT", "ui_gallery_ui", "UiGallery"}, "--frames"},
    {"board_art", {"OUT", "0"}, "columns"},
    {"board_art", {"OUT", "many"}, "columns"},
    {"save_tool", {"profile", "OUT/profile.dat", "--version", "11"}, "--version"},
    {"save_tool", {"profile", "OUT/profile.dat", "--platform", "pc"}, "--platform"},
    // A file to read that is not there.
    {"board_view", {"--clicks", "OUT/clicks.txt", "--out", "OUT", "level_01_lua"},
     "board_view: the clicks file OUT/clicks.txt does not exist", 1},
    {"ui_view", {"--input", "OUT", "--out", "OUT", "ui_gallery_ui", "UiGallery"},
     "ui_view: the input file OUT is a folder", 1},
    // A folder to write into that is not there: named before any work.
    {"scene_view", {"--png", "OUT/missing/scene.png", "demo_scene_xml"},
     "scene_view: the output folder OUT/missing does not exist", 1},
    {"scene_view", {"--dump", "OUT/missing/scene.txt", "demo_scene_xml"},
     "scene_view: the output folder OUT/missing does not exist", 1},
    {"sprite_view", {"--frames", "1", "--png", "OUT/missing/sprites.png"},
     "sprite_view: the output folder OUT/missing does not exist", 1},
    {"board_view", {"--out", "OUT/missing", "level_01_lua"}, "board_view: the output folder OUT/missing does not exist",
     1},
    {"ui_view", {"--out", "OUT/missing", "ui_gallery_ui", "UiGallery"},
     "ui_view: the output folder OUT/missing does not exist", 1},
    {"particle_view", {"--frames", "1", "--out", "OUT/missing/fire", "fire_fx"},
     "particle_view: the output folder OUT/missing does not exist", 1},
    // A file that cannot be written (a folder has its name): the run fails.
    {"scene_view", {"--png", "OUT", "demo_scene_xml"}, "scene_view: cannot write OUT", 1, true},
    {"scene_view", {"--dump", "OUT", "demo_scene_xml"}, "scene_view: cannot write OUT", 1, true},
};

TEST(ToolCommandLine, ABadValueStopsTheToolWithOneLineThatNamesItAndWritesNothing) {
    expectEachRefused(kBadValues);
}

// The viewers: a file name is never a format, an input named on the command line that is not there
// ends the viewer before it writes anything, a file that cannot be written ends it at the first.
const BadValue kViewerInputs[] = {
    // Only "%d" (and "%%" for a "%") in a picture's name: any other form was a format's.
    {"scene_view", {"--png", "OUT/x_%s.png", "demo_scene_xml"}, "--png takes a file name whose only '%' forms are %d"},
    {"scene_view", {"--png", "OUT/x_%s_%s.png", "demo_scene_xml"}, "not 'OUT/x_%s_%s.png'"},
    {"scene_view", {"--png", "OUT/x_%n.png", "demo_scene_xml"}, "not 'OUT/x_%n.png'"},
    {"scene_view", {"--frames", "2", "--png", "OUT/x_%04d.png", "demo_scene_xml"}, "not 'OUT/x_%04d.png'"},
    {"scene_view", {"--png", "OUT/x_%", "demo_scene_xml"}, "not 'OUT/x_%'"},
    // A scene or a marker that is not there: no picture, no dump.
    {"scene_view", {"--png", "OUT/scene.png", "nosuch_scene"}, "scene_view: cannot load scene nosuch_scene", 1},
    {"scene_view", {"--marker", "nosuch", "--dump", "OUT/scene.txt", "demo_scene_xml"},
     "scene_view: no marker nosuch in demo_scene_xml", 1},
    // A level that does not load: the board's text already there stays as it was, and nothing is
    // said written.
    {"board_view", {"--out", "OUT", "nosuch_level_lua"}, "board_view: cannot load level nosuch_level_lua", 1, false,
     "board.txt"},
    // No picture of nothing: a script or a table that is not there.
    {"sprite_view", {"--frames", "1", "--png", "OUT/x.png", "nosuch_script"},
     "sprite_view: cannot load the sprite script nosuch_script", 1},
    {"sprite_view", {"--frames", "1", "--png", "OUT/x.png", "demo_sprites", "nosuch_table"},
     "sprite_view: no sprite nosuch_table in demo_sprites", 1},
    {"particle_view", {"--frames", "1", "--out", "OUT/fire", "fire_fx", "nosuch_fx"},
     "particle_view: no effect nosuch_fx", 1},
    // The first frame's file cannot be written (a folder has its name): the run ends there, and the
    // later frames are not written.
    {"particle_view", {"--frames", "3", "--every", "1", "--out", "OUT/fire", "fire_fx"},
     "particle_view: cannot write OUT/fire_0000.png", 1, false, "fire_0000.png/"},
    {"scene_view", {"--frames", "3", "--png", "OUT/scene_%d.png", "demo_scene_xml"},
     "scene_view: cannot write OUT/scene_0.png: it is a folder", 1, false, "scene_0.png/"},
    // Nor the next steps, frames or the board's text after the first frame that fails.
    {"board_view", {"--every", "20", "--click", "8,10", "--out", "OUT", "level_01_lua"},
     "board_view: cannot write OUT/frame_00000.png: it is a folder", 1, false, "frame_00000.png/"},
    {"board_view", {"--click", "8,10", "--out", "OUT", "level_01_lua"},
     "board_view: cannot write OUT/step_00.png: it is a folder", 1, false, "step_00.png/"},
    {"ui_view", {"--input", "tools/ui_view/gallery_input.txt", "--out", "OUT", "ui_gallery_ui", "UiGallery"},
     "ui_view: cannot write OUT/gallery_rest.png: it is a folder", 1, true, "gallery_rest.png/"},
    // A resource that is no particle effect is named as such: not a black picture, not an
    // assertion.
    {"particle_view", {"--frames", "1", "--out", "OUT/fx", "demo_scene_xml"},
     "particle_view: demo_scene_xml is not a particle effect", 1},
    {"particle_view", {"--frames", "1", "--out", "OUT/fx", "fire_fx", "level_01_lua"},
     "particle_view: level_01_lua is not a particle effect", 1},
    {"scene_view", {"--png", "OUT/scene.png", "fire_fx"}, "scene_view: fire_fx is not a scene: its XML holds no Scene",
     1},
    // Nor as the engine's lines, which do not name the tool, above the tool's own: a script given
    // for a scene, a scene given for a script.
    {"scene_view", {"--png", "OUT/scene.png", "level_01_lua"},
     "scene_view: level_01_lua is not a scene: it is not an XML document", 1},
    {"sprite_view", {"--frames", "1", "--png", "OUT/x.png", "demo_scene_xml"},
     "sprite_view: demo_scene_xml is not a sprite script: it does not compile as Lua (line 1: unexpected symbol near "
     "'<')",
     1},
    {"ui_view", {"--out", "OUT", "demo_scene_xml", "UiGallery"},
     "ui_view: demo_scene_xml is not a UI script: it does not compile as Lua", 1},
    {"board_view", {"--out", "OUT", "demo_scene_xml"}, "board_view: demo_scene_xml is not a level: it does not compile as Lua",
     1, false, "board.txt"},
    // Nor the board's line above the tool's own for a script of another kind.
    {"board_view", {"--out", "OUT", "ui_gallery_ui"}, "board_view: ui_gallery_ui is not a level: it has no table GameField",
     1, false, "board.txt"},
    {"board_view", {"--out", "OUT", "demo_sprites"}, "board_view: demo_sprites is not a level: it has no table GameField",
     1},
    // A click outside the board, given or read from a file, is named with the board's size before
    // the board is shown: the board's text already there stays as it was.
    {"board_view", {"--click", "999,999", "--out", "OUT", "level_01_lua"},
     "board_view: --click 999,999 is outside the board of level_01_lua: it has 21 columns (X from 0 up to 20) and 15 "
     "rows (Y from 1 up to 15)",
     1, false, "board.txt"},
    {"board_view", {"--click", "8,10", "--click", "-1,2", "--out", "OUT", "level_01_lua"},
     "board_view: --click -1,2 is outside the board of level_01_lua", 1},
    {"board_view", {"--click", "8,10", "--clicks", "OUT/clicks.txt", "--out", "OUT", "level_01_lua"},
     "board_view: OUT/clicks.txt:2: the cell 3,16 is outside the board of level_01_lua", 1, false, "clicks.txt",
     "8 10\n3 16\n"},
    // Every folder that a frame's name gives is there before the first frame is drawn.
    {"scene_view", {"--frames", "2", "--png", "OUT/x%d/scene.png", "demo_scene_xml"},
     "scene_view: the output folder OUT/x1 does not exist; make it first", 1, false, "x0/"},
    // A picture whose name is a folder is named before any work.
    {"sprite_view", {"--frames", "1", "--png", "OUT/sprites.png"}, "sprite_view: cannot write OUT/sprites.png: it is a folder",
     1, false, "sprites.png/"},
    // A last frame to write needs a run that has one.
    {"sprite_view", {"--png", "OUT/sprites.png"}, "sprite_view: --png (the last frame) needs --frames N"},
    {"scene_view", {"--window", "--png", "OUT/scene.png", "demo_scene_xml"},
     "scene_view: --png (the last frame) needs --frames N with --window"},
    // A script or a table that is not there ends ui_view with one line, not an assertion.
    {"ui_view", {"--out", "OUT", "nosuch_ui", "UiGallery"}, "ui_view: cannot load the UI script nosuch_ui", 1},
    {"ui_view", {"--out", "OUT", "ui_gallery_ui", "NoSuchTable"}, "ui_view: no table NoSuchTable in ui_gallery_ui", 1},
    // A frame of the input that is no number, or beyond a run's most frames, is named with its line.
    {"ui_view", {"--input", "OUT/input.txt", "--out", "OUT", "ui_gallery_ui", "UiGallery"},
     "ui_view: OUT/input.txt:2: the frame takes a whole number from 0 up to 35999, not 'soon': 'soon press'", 1,
     false, "input.txt", "# the first press\nsoon press\n"},
    {"ui_view", {"--input", "OUT/input.txt", "--out", "OUT", "ui_gallery_ui", "UiGallery"},
     "ui_view: OUT/input.txt:1: the frame 2147483647 is out of range: it takes a whole number from 0 up to 35999: "
     "'2147483647 png last'",
     1, false, "input.txt", "2147483647 png last\n"},
    {"ui_view", {"--input", "OUT/input.txt", "--out", "OUT", "ui_gallery_ui", "UiGallery"},
     "ui_view: OUT/input.txt:1: the frame 36000 is out of range", 1, false, "input.txt", "36000 png last\n"},
    {"ui_view", {"--frames", "36001", "--out", "OUT", "ui_gallery_ui", "UiGallery"},
     "--frames 36001 is out of range: it takes a whole number from 1 up to 36000"},
    // A line of an input file is shown with what a terminal would take for a control escaped (here
    // the sequence that retitles it), never as its raw bytes.
    {"ui_view", {"--input", "OUT/input.txt", "--out", "OUT", "ui_gallery_ui", "UiGallery"},
     "ui_view: OUT/input.txt:1: bad command '0 \\x1b]0;TITLE\\x07 \\\\ \xd0\xbc\\xc2\\x9b'", 1, false, "input.txt",
     "0 \x1b]0;TITLE\x07 \\ \xd0\xbc\xc2\x9b\n"},
    {"ui_view", {"--input", "OUT/input.txt", "--out", "OUT", "ui_gallery_ui", "UiGallery"},
     "ui_view: OUT/input.txt:1: the frame takes a whole number from 0 up to 35999, not '\\x1b[2J\\xff': "
     "'\\x1b[2J\\xff press'",
     1, false, "input.txt", "\x1b[2J\xff press\n"},
    {"board_view", {"--clicks", "OUT/clicks.txt", "--out", "OUT", "level_01_lua"},
     "board_view: OUT/clicks.txt:2: not a cell: \\x1b]0;TITLE\\x07\\x0d", 1, false, "clicks.txt",
     "8,10\n\x1b]0;TITLE\x07\r\n"},
    // A resource that is no movie description (a level's script, a UI description, a sprite
    // script) is named as an unknown name is, with the movies there are: not an assertion.
    {"movie_view", {"level_01_lua"}, "movie_view: no movie level_01_lua; the movies are: movie_final_xml, movie_intro_xml",
     1},
    {"movie_view", {"ui_gallery_ui"}, "movie_view: no movie ui_gallery_ui; the movies are: movie_final_xml", 1},
    {"movie_view", {"movie_final", "demo_sprites"}, "movie_view: no movie demo_sprites; the movies are: movie_final_xml",
     1},
};

TEST(ToolCommandLine, AViewerRefusesAMissingInputAndANameThatIsAFormatWritingNothing) {
    expectEachRefused(kViewerInputs);
}

// The save tool: a value its field cannot hold is refused with the field's name and range, and an
// argument that is missing or not of its form is named in words, each as any argument the tool
// cannot use (followed by the usage); the file already there stays. A file to read that is no save
// file is named before anything is written.
const BadValue kSaveToolValues[] = {
    {"save_tool", {"profile", "OUT/profile.dat", "gold=4294967296"},
     "save_tool: gold 4294967296 is out of range: it takes a whole number from -2147483648 up to 2147483647", 2,
     false, "profile.dat"},
    {"save_tool", {"profile", "OUT/profile.dat", "gold=99999999999"}, "save_tool: gold 99999999999 is out of range"},
    {"save_tool", {"profile", "OUT/profile.dat", "gold=abc"}, "save_tool: gold takes a whole number", 2, false,
     "profile.dat"},
    {"save_tool", {"profile", "OUT/profile.dat", "fullscreen=300"},
     "save_tool: fullscreen 300 is out of range: it takes a whole number from 0 up to 255"},
    {"save_tool", {"profile", "OUT/profile.dat", "dailyCount=-1"},
     "save_tool: dailyCount -1 is out of range: it takes a whole number from 0 up to 4294967295"},
    {"save_tool", {"profile", "OUT/profile.dat", "id=18446744073709551616"},
     "save_tool: id 18446744073709551616 is out of range: it takes a whole number from 0 up to 18446744073709551615"},
    {"save_tool", {"profile", "OUT/profile.dat", "active=1,256"}, "save_tool: active 256 is out of range"},
    {"save_tool", {"profile", "OUT/profile.dat", "unlockedBoosters=4,-4"},
     "save_tool: unlockedBoosters -4 is out of range"},
    {"save_tool", {"profile", "OUT/profile.dat", "timedStars=1@-5"}, "save_tool: timedStars time -5 is out of range"},
    {"save_tool", {"profile", "OUT/profile.dat", "timedStars=1"}, "save_tool: a record of timedStars is count@time: 1"},
    {"save_tool", {"profile", "OUT/profile.dat", "boosterPurchases=2147483648@5"},
     "save_tool: boosterPurchases count 2147483648 is out of range"},
    {"save_tool", {"profile", "OUT/profile.dat", "music=loud"}, "save_tool: music takes a number, not 'loud'"},
    {"save_tool", {"profile", "OUT/profile.dat", "colour=5"}, "save_tool: unknown field: colour"},
    {"save_tool", {"profile", "OUT/profile.dat", "gold"}, "save_tool: expected key=value: gold"},
    {"save_tool", {"profile", "OUT/profile.dat", "marker=first"}, "save_tool: a marker is KEY:VALUE: first"},
    {"save_tool", {"profile", "OUT/profile.dat", "block=x:zz"},
     "save_tool: block x takes its bytes as pairs of hexadecimal digits, not 'zz'"},
    {"save_tool", {"profile", "OUT/profile.dat", "block=x:abc"}, "save_tool: block x takes its bytes as pairs"},
    {"save_tool", {"last", "OUT/last_profile.dat", "-1"}, "save_tool: ID -1 is out of range", 2, false,
     "last_profile.dat"},
    {"save_tool", {"social", "OUT/facebook_data.dat", "1:x"}, "save_tool: second takes a whole number"},
    {"save_tool", {"social", "OUT/facebook_data.dat", "1"}, "save_tool: an entry is first:second: 1"},
    {"save_tool", {"damage", "OUT/profile.dat", "OUT/damaged.dat", "scratch"}, "save_tool: scratch is not a damage kind",
     2, false, "profile.dat"},
    // A field of the record beside the record's raw bytes would be lost.
    {"save_tool", {"profile", "OUT/profile.dat", "gold=5", "block=profile:00"},
     "save_tool: block=profile gives the profile record's bytes, which gold=5 would be lost from", 2, false,
     "profile.dat"},
    {"save_tool", {"profile", "OUT/profile.dat", "block=profile:00", "stars=3"}, "which stars=3 would be lost from"},
    // Nor the layout it is written in; nor is an option of another command dropped.
    {"save_tool", {"profile", "OUT/profile.dat", "--version", "3", "block=profile:00"},
     "save_tool: block=profile gives the profile record's bytes, whose layout --version 3 cannot change", 2, false,
     "profile.dat"},
    {"save_tool", {"last", "OUT/last_profile.dat", "3", "--version", "3"},
     "save_tool: --version 3 is an option of profile alone"},
    {"save_tool", {"damage", "OUT/profile.dat", "OUT/damaged.dat", "flip", "--platform", "1"},
     "save_tool: --platform 1 is not an option of damage", 2, false, "profile.dat"},
    // A file of another kind is named as such, before anything of it is printed.
    {"save_tool", {"dump", "media/social/face1.png"},
     "save_tool: media/social/face1.png is not a save file: its version word 0xa1a0a0d is no save file's", 1},
    // Nor is anything written from it.
    {"save_tool", {"damage", "media/social/face1.png", "OUT/damaged.dat", "flip"},
     "save_tool: media/social/face1.png is not a save file: its version word 0xa1a0a0d is no save file's", 1, false,
     "damaged.dat"},
    {"save_tool", {"damage", "README.md", "OUT/damaged.dat", "long"}, "save_tool: README.md is not a save file", 1},
    {"save_tool", {"damage", "OUT/short.dat", "OUT/damaged.dat", "flip"},
     "save_tool: the save file OUT/short.dat: shorter than the 8-byte header", 1, false, "short.dat", "0\n"},
    // A file to read that is a folder or is not there is named as such.
    {"save_tool", {"dump", "OUT"}, "save_tool: the save file OUT is a folder", 1},
    {"save_tool", {"dump", "OUT/profile_0.dat"}, "save_tool: the save file OUT/profile_0.dat does not exist", 1},
    {"save_tool", {"dump", "OUT/profile_0.dat"}, "save_tool: the save file OUT/profile_0.dat: shorter than the 8-byte header",
     1, false, "profile_0.dat", "0\n"},
    {"save_tool", {"damage", "OUT", "OUT/damaged.dat", "flip"}, "save_tool: the save file OUT is a folder", 1},
    {"save_tool", {"profile", "OUT"}, "save_tool: cannot write OUT: it is a folder", 1},
    // An argument that is not there.
    {"save_tool", {"dump", "--platform", "0"}, "save_tool: dump takes one FILE"},
    {"save_tool", {"profile", "--version", "3"}, "save_tool: profile needs "},
    {"save_tool", {"social", "--platform", "1"}, "save_tool: social needs "},
};

TEST(ToolCommandLine, TheSaveToolRefusesAValueItsFieldCannotHoldInWords) {
    expectEachRefused(kSaveToolValues);
}

// The tools that write one file name its folder when it is missing, as the viewers do; not a file
// of their own.
const BadValue kMissingFolders[] = {
    {"tkp_pack", {"pack", "OUT/missing/ui.tkp", "tools/ui_view"},
     "tkp_pack: the output folder OUT/missing does not exist", 1},
    {"tkp_pack", {"zip", "OUT/missing/ui.zip", "tools/ui_view"}, "tkp_pack: the output folder OUT/missing does not exist",
     1},
    {"save_tool", {"profile", "OUT/missing/profile.dat"}, "save_tool: the output folder OUT/missing does not exist", 1},
    {"save_tool", {"last", "OUT/missing/last_profile.dat", "0"},
     "save_tool: the output folder OUT/missing does not exist", 1},
    {"save_tool", {"social", "OUT/missing/facebook_data.dat"}, "save_tool: the output folder OUT/missing does not exist",
     1},
    {"save_tool", {"damage", "media/config.lua", "OUT/missing/damaged.dat", "flip"},
     "save_tool: the output folder OUT/missing does not exist", 1},
    {"tkt_write", {"media/board/board_tiles.png", "OUT/missing/tiles.tkt"},
     "tkt_write: the output folder OUT/missing does not exist", 1},
    // What is to be read is named with what is wrong with it.
    {"tkt_write", {"OUT/tiles.png", "OUT/tiles.tkt"}, "tkt_write: the image OUT/tiles.png does not exist", 1},
    // A picture whose size fills no whole tiles: what its size must be, and what it is.
    {"tkt_write", {"media/board/board_tiles.png", "OUT/tiles.tkt"},
     "tkt_write: media/board/board_tiles.png: kind 2 needs a width that is a multiple of 4 and a height that is a "
     "multiple of 8: the picture is 239 x 47\n",
     1},
    {"tkt_write", {"--palette", "media/board/board_tiles.png", "OUT/tiles.tkt"},
     "tkt_write: media/board/board_tiles.png: kind 3 needs a width that is a multiple of 16 and a height that is a "
     "multiple of 8: the picture is 239 x 47\n",
     1},
    {"tkp_pack", {"list", "OUT/missing.tkp"}, "tkp_pack: the archive OUT/missing.tkp does not exist", 1},
    {"tkp_pack", {"list", "OUT"}, "tkp_pack: the archive OUT is a folder", 1},
    // A file of another kind is named as such in one line, without the engine's reader's lines.
    {"tkp_pack", {"list", "media/social/face1.png"},
     "tkp_pack: media/social/face1.png is not a package archive: its table of 218103808 entries does not fit its "
     "2456 bytes",
     1},
    {"tkp_pack", {"list", "media/config.lua"}, "tkp_pack: media/config.lua is not a package archive", 1},
    {"tkp_pack", {"list", "media/data.zip"}, "tkp_pack: media/data.zip is not a package archive", 1},
    {"tkp_pack", {"list", "OUT/short.tkp"},
     "tkp_pack: OUT/short.tkp is not a package archive: it is shorter than the 12-byte header", 1, false, "short.tkp",
     "TKP0"},
    {"font_gen", {"OUT/font.ttf", "OUT"}, "font_gen: the font file OUT/font.ttf does not exist", 1},
    {"font_gen", {"OUT/font.ttf", "OUT"}, "font_gen: the font file OUT/font.ttf is no font FreeType can open", 1, false,
     "font.ttf"},
};

TEST(ToolCommandLine, AToolThatWritesAFileNamesAMissingFolder) {
    expectEachRefused(kMissingFolders);
}

// An output folder the tool cannot write into (its mode, for an ordinary user) is named before any
// work, in one line, by every tool that writes: not a line for each file it would have written.
const BadValue kReadOnlyFolders[] = {
    {"board_view", {"--every", "20", "--out", "OUT", "level_01_lua"},
     "board_view: cannot write into the output folder OUT: Permission denied", 1},
    {"ui_view", {"--input", "tools/ui_view/gallery_input.txt", "--out", "OUT", "ui_gallery_ui", "UiGallery"},
     "ui_view: cannot write into the output folder OUT: Permission denied", 1},
    {"particle_view", {"--frames", "3", "--every", "1", "--out", "OUT/fire", "fire_fx"},
     "particle_view: cannot write into the output folder OUT", 1},
    {"scene_view", {"--frames", "3", "--png", "OUT/scene_%d.png", "demo_scene_xml"},
     "scene_view: cannot write into the output folder OUT", 1},
    {"scene_view", {"--dump", "OUT/scene.txt", "demo_scene_xml"}, "scene_view: cannot write into the output folder OUT",
     1},
    {"sprite_view", {"--frames", "2", "--png", "OUT/sprites.png"}, "sprite_view: cannot write into the output folder OUT",
     1},
    {"save_tool", {"profile", "OUT/profile.dat"}, "save_tool: cannot write into the output folder OUT", 1},
    {"tkp_pack", {"zip", "OUT/ui.zip", "tools/ui_view"}, "tkp_pack: cannot write into the output folder OUT", 1},
    {"tkt_write", {"media/board/board_tiles.png", "OUT/tiles.tkt"}, "tkt_write: cannot write into the output folder OUT",
     1},
    {"board_art", {"OUT"}, "board_art: cannot write into the output folder OUT", 1, false, "board_tiles.png"},
    {"sound_gen", {"OUT"}, "sound_gen: cannot write into the output folder OUT", 1},
};

// An input that is no file: a pipe (FIFO) with no writer, which a tool that opened it would wait on
// for ever, or a device, is refused at once in one line, as a pipe at an output's name is, whichever
// way the tool reads it. A tool that waited is ended by the runner's time limit, and fails here.
const BadValue kInputsThatAreNoFile[] = {
    {"save_tool", {"dump", "OUT/pipe"}, "save_tool: the save file OUT/pipe is a pipe (FIFO), not a file", 1, false,
     "pipe|"},
    {"save_tool", {"damage", "OUT/pipe", "OUT/damaged.dat", "flip"},
     "save_tool: the save file OUT/pipe is a pipe (FIFO), not a file", 1, false, "pipe|"},
    {"tkt_write", {"OUT/pipe", "OUT/tiles.tkt"}, "tkt_write: the image OUT/pipe is a pipe (FIFO), not a file", 1,
     false, "pipe|"},
    {"tkt_write", {"/dev/null", "OUT/tiles.tkt"}, "tkt_write: the image /dev/null is a device, not a file", 1},
    {"tkp_pack", {"list", "OUT/pipe"}, "tkp_pack: the archive OUT/pipe is a pipe (FIFO), not a file", 1, false,
     "pipe|"},
    // A pipe among the files of a folder to pack: nothing to pack from it, and nothing left out unsaid.
    {"tkp_pack", {"pack", "OUT/packed.tkp", "OUT"}, "tkp_pack: cannot pack OUT/pipe: it is a pipe (FIFO), not a file",
     1, false, "pipe|"},
    {"tkp_pack", {"zip", "OUT/packed.zip", "OUT"}, "tkp_pack: cannot pack OUT/pipe: it is a pipe (FIFO), not a file", 1,
     false, "pipe|"},
    // Nor a link there that leads to no file: one that goes round, one to what is not there.
    {"tkp_pack", {"pack", "OUT/packed.tkp", "OUT"}, "tkp_pack: cannot pack OUT/loop: it is a link that goes round\n", 1,
     false, "loop->loop"},
    {"tkp_pack", {"zip", "OUT/packed.zip", "OUT"}, "tkp_pack: cannot pack OUT/loop: it is a link that goes round\n", 1,
     false, "loop->loop"},
    {"tkp_pack", {"pack", "OUT/packed.tkp", "OUT"},
     "tkp_pack: cannot pack OUT/gone.png: it is a link that leads to nothing\n", 1, false, "gone.png->missing.png"},
    {"tkp_pack", {"zip", "OUT/packed.zip", "OUT"},
     "tkp_pack: cannot pack OUT/gone.png: it is a link that leads to nothing\n", 1, false, "gone.png->missing.png"},
    // A link to a folder that holds it would be walked for ever.
    {"tkp_pack", {"pack", "OUT/packed.tkp", "OUT"}, "tkp_pack: cannot pack OUT/up: it is a link that goes round\n", 1,
     false, "up->."},
    {"tkp_pack", {"zip", "OUT/packed.zip", "OUT"}, "tkp_pack: cannot pack OUT/up: it is a link that goes round\n", 1,
     false, "up->."},
    // A name from the folder is shown as a message shows it, whatever bytes it holds.
    {"tkp_pack", {"pack", "OUT/packed.tkp", "OUT"},
     "tkp_pack: cannot pack OUT/\\x1b[2Jloop: it is a link that goes round\n", 1, false, "\x1b[2Jloop->\x1b[2Jloop"},
    {"tkp_pack", {"zip", "OUT/packed.zip", "OUT"},
     "tkp_pack: cannot pack OUT/\\x1b[2Jgone: it is a link that leads to nothing\n", 1, false,
     "\x1b[2Jgone->missing"},
    {"board_view", {"--clicks", "OUT/pipe", "--out", "OUT", "level_01_lua"},
     "board_view: the clicks file OUT/pipe is a pipe (FIFO), not a file", 1, false, "pipe|"},
    {"ui_view", {"--input", "OUT/pipe", "--out", "OUT", "ui_gallery_ui", "UiGallery"},
     "ui_view: the input file OUT/pipe is a pipe (FIFO), not a file", 1, false, "pipe|"},
    {"font_gen", {"OUT/pipe", "OUT"}, "font_gen: the font file OUT/pipe is a pipe (FIFO), not a file", 1, false,
     "pipe|"},
};

TEST(ToolCommandLine, AnInputThatIsNoFileIsRefusedAtOnceInOneLine) {
    expectEachRefused(kInputsThatAreNoFile);
}

// What stands at a name an art tool writes and is no file to replace (a folder, a pipe) is named
// with the tool and what it is, in one line, and nothing of the run goes in.
const BadValue kArtOutputsThatAreNoFile[] = {
    {"board_art", {"OUT"}, "board_art: cannot write OUT/cells_sprites.lua: it is a folder", 1, true,
     "cells_sprites.lua/"},
    {"board_art", {"OUT"}, "board_art: cannot write OUT/board_tiles.png: it is a pipe (FIFO), not a file", 1, true,
     "board_tiles.png|"},
    {"chip_sprites", {"OUT"}, "chip_sprites: cannot write OUT/chips_sprites.png: it is a folder", 1, true,
     "chips_sprites.png/"},
};

TEST(ToolCommandLine, WhatIsNoFileAtAnArtToolsOutputNameIsNamedWithTheTool) {
    expectEachRefused(kArtOutputsThatAreNoFile);
}

TEST(ToolCommandLine, AnOutputFolderThatTakesNoFilesIsNamedOnceBeforeAnyWork) {
    expectEachRefused(kReadOnlyFolders, true);
}

// A tool never waits on a box, whatever display there is: reading its command line turns the
// boxes off (an assertion then ends it with its text on standard error).
TEST(ToolCommandLine, AToolNeverOpensABox) {
    const char* const names[] = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};
    std::vector<std::pair<std::string, const char*>> saved;
    for (const char* name : names) {
        const char* value = std::getenv(name);
        saved.push_back({value ? value : "", value ? name : nullptr});
    }
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("WAYLAND_DISPLAY");
    setenv("DISPLAY", ":0", 1);
    const bool before = TK::messageBoxesShown();
    { const tools::Usage usage("tool", "usage: tool"); }
    const bool after = TK::messageBoxesShown();
    TK::setMessageBoxesShown(true);
    for (size_t i = 0; i < saved.size(); ++i) {
        if (saved[i].second)
            setenv(names[i], saved[i].first.c_str(), 1);
        else
            unsetenv(names[i]);
    }
    EXPECT_TRUE(before) << "a display the engine would show a box on";
    EXPECT_FALSE(after) << "the tool would open a box";
}

// Text read from a file, as a message shows it: what a terminal takes for a control, and every byte
// of no whole UTF-8 character, escaped; a backslash doubled so that an escape is never ambiguous;
// letters of any language as they are.
TEST(ToolCommandLine, PrintableTextEscapesWhatATerminalWouldTakeForAControl) {
    const struct {
        std::string text, shown;
    } cases[] = {
        {"8,10 press", "8,10 press"},
        {"\x1b]0;TITLE\x07", "\\x1b]0;TITLE\\x07"},
        {std::string("a\0b\tc\x7f", 6), "a\\x00b\\x09c\\x7f"},
        {"C:\\x1b", "C:\\\\x1b"},
        // Cyrillic and a three-byte letter stay; the C1 control CSI (U+009B) does not.
        {"\xd0\xbc\xd0\xb8\xd1\x80 \xe2\x82\xac", "\xd0\xbc\xd0\xb8\xd1\x80 \xe2\x82\xac"},
        {"\xc2\x9b" "2J", "\\xc2\\x9b" "2J"},
        // Bytes of no whole character: a lone one, a cut sequence, an overlong ESC.
        {"\xff\xd0", "\\xff\\xd0"},
        {"\xe2\x82", "\\xe2\\x82"},
        {"\xc0\x9b", "\\xc0\\x9b"},
        {"\xe0\x80\x9b", "\\xe0\\x80\\x9b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tools::printableText(c.text), c.shown) << c.shown;
}

// What a tool lists of a file's own names (an archive's entries, a save file's blocks and markers)
// is shown as its messages show such text: no byte of it is taken for a control by the terminal.
TEST(ToolCommandLine, NamesAToolListsFromAFileShowTheirControlBytesEscaped) {
    testsupport::TempDir out("tool_names");
    ASSERT_TRUE(out.ok());
    const fs::path content = out.path() / "content";
    fs::create_directory(content);
    testsupport::writeFile(content / "a\x1b[31mRED\x1b[0m.txt", std::string("red"));
    const std::string archive = out.file("named.tkp"), save = out.file("profile_0.dat");
    ASSERT_EQ(toolrun::runTool("tkp_pack", {"pack", archive, content.string()}).exit, 0);
    const std::vector<std::string> fields = {"block=\x1b]0;TITLE\x07:0102", "marker=\x1b[2J:\xc2\x9b" "1m"};
    ASSERT_EQ(toolrun::runTool("save_tool", {"profile", save, fields[0], fields[1]}).exit, 0);
    const struct {
        const char* tool;
        std::vector<std::string> args;
        std::vector<std::string> lines;  // what it lists, escaped
    } cases[] = {
        {"tkp_pack", {"list", archive}, {" /a\\x1b[31mRED\\x1b[0m.txt\n"}},
        {"save_tool", {"dump", save}, {"\nblock=\\x1b]0;TITLE\\x07:2\n", "\nmarker=\\x1b[2J:\\xc2\\x9b1m\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        const toolrun::Run run = toolrun::runTool(c.tool, c.args);
        EXPECT_EQ(run.exit, 0) << run.err;
        for (const std::string& line : c.lines)
            EXPECT_NE(run.out.find(line), std::string::npos) << run.out;
        EXPECT_FALSE(holdsAControl(run.out)) << run.out;
    }
}

// save_tool dump shows the bytes after the end of every layout, which the game never writes (and
// refuses in a profile file): a save file with one byte added (its checksum fixed up: "damage long") dumps as the good one but for its size
// and checksum, with a line "trailingData=1" more, and ends with 0 as the dump of any file it can
// read; the good file's dump has no such line.
TEST(ToolCommandLine, SaveToolDumpShowsBytesAfterTheEndOfEveryLayout) {
    const struct {
        const char* file;
        std::vector<std::string> fields;  // what "save_tool KIND FILE" takes after the file's name
        const char* kind;
    } cases[] = {
        {"profile_0.dat", {"gold=5", "block=tutorial:0102"}, "profile"},
        {"last_profile.dat", {"3"}, "last"},
        {"facebook_data.dat", {"1:2", "3:4"}, "social"},
        {"facebook_data.dat", {}, "social"},
    };
    // The dump but the lines of the file's size and checksum, which the byte changes.
    const auto fields = [](const std::string& dump) {
        std::istringstream lines(dump);
        std::string kept;
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("size=", 0) != 0 && line.rfind("checksum=", 0) != 0)
                kept += line + "\n";
        return kept;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " of " + std::to_string(c.fields.size()) + " fields");
        testsupport::TempDir out("tool_trailing");
        ASSERT_TRUE(out.ok());
        const std::string good = out.file(c.file), longer = good + ".damaged";
        std::vector<std::string> make = {c.kind, good};
        make.insert(make.end(), c.fields.begin(), c.fields.end());
        ASSERT_EQ(toolrun::runTool("save_tool", make).exit, 0);
        ASSERT_EQ(toolrun::runTool("save_tool", {"damage", good, longer, "long"}).exit, 0);
        const toolrun::Run goodDump = toolrun::runTool("save_tool", {"dump", good});
        const toolrun::Run longDump = toolrun::runTool("save_tool", {"dump", longer});
        EXPECT_EQ(goodDump.exit, 0) << goodDump.err;
        EXPECT_EQ(goodDump.out.find("trailing"), std::string::npos) << goodDump.out;
        EXPECT_EQ(longDump.exit, 0) << longDump.err;
        EXPECT_EQ(longDump.err, "");
        EXPECT_EQ(fields(longDump.out), fields(goodDump.out) + "trailingData=1\n");
    }
}

// tkp_pack packs a folder reached through a link as it packs a linked file: what it leads to, under
// the link's name. The archive it writes into the folder it packs is left out: a run again over the
// same folder packs the same files into an archive of the same size, each time.
TEST(ToolCommandLine, TkpPackPacksALinkedFolderAndNotItsOwnArchive) {
    testsupport::TempDir base("tool_linked");
    ASSERT_TRUE(base.ok());
    const fs::path content = base.path() / "content", elsewhere = base.path() / "elsewhere";
    fs::create_directories(content);
    fs::create_directories(elsewhere / "deeper");
    testsupport::writeFile(content / "a.txt", std::string("a"));
    testsupport::writeFile(elsewhere / "b.txt", std::string("b"));
    testsupport::writeFile(elsewhere / "deeper" / "c.txt", std::string("c"));
    fs::create_directory_symlink("../elsewhere", content / "linked");
    fs::create_symlink("../elsewhere/b.txt", content / "b_link.txt");
    const std::string names[] = {"/a.txt", "/b_link.txt", "/linked/b.txt", "/linked/deeper/c.txt"};
    const struct {
        const char* mode;
        const char* archive;
        const char* said;
    } cases[] = {{"pack", "content.tkp", "4 files packed into "}, {"zip", "content.zip", "4 files zipped into "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const std::string archive = (content / c.archive).string();
        std::vector<uintmax_t> sizes;
        for (int run = 0; run < 3; ++run) {
            const toolrun::Run packed = toolrun::runTool("tkp_pack", {c.mode, archive, content.string()});
            EXPECT_EQ(packed.exit, 0) << packed.err;
            EXPECT_EQ(packed.out, "tkp_pack: " + std::string(c.said) + archive + "\n");
            sizes.push_back(fs::file_size(archive));
        }
        EXPECT_EQ(sizes, std::vector<uintmax_t>(3, sizes[0])) << "the archive packed into itself";
        if (std::string(c.mode) == "pack") {
            const toolrun::Run list = toolrun::runTool("tkp_pack", {"list", archive});
            EXPECT_EQ(list.exit, 0) << list.err;
            EXPECT_EQ(list.out.rfind("4 entries\n", 0), 0u) << list.out;
            for (const std::string& name : names)
                EXPECT_NE(list.out.find(" " + name + "\n"), std::string::npos) << name << " is not packed: " << list.out;
        }
        fs::remove(archive);
    }
}

TEST(ToolCommandLine, MovieViewTakesTheDescriptionsFileNameAndNamesTheMoviesThereAre) {
    const toolrun::Run unknown = toolrun::runTool("movie_view", {"movie_intr"});
    EXPECT_EQ(unknown.exit, 1);
    EXPECT_NE(unknown.err.find("movie_intr"), std::string::npos) << unknown.err;
    EXPECT_NE(unknown.err.find("movie_final_xml, movie_intro_xml"), std::string::npos) << unknown.err;
    EXPECT_EQ(unknown.out, "") << "nothing played";
    // Nor when a movie that is there comes after it.
    const toolrun::Run oneUnknown = toolrun::runTool("movie_view", {"movie_intr", "movie_final"});
    EXPECT_EQ(oneUnknown.exit, 1);
    EXPECT_EQ(oneUnknown.err.find('\n'), oneUnknown.err.size() - 1) << "one line: " << oneUnknown.err;
    EXPECT_EQ(oneUnknown.out.find("playing"), std::string::npos) << oneUnknown.out;

    // The shorter movie by its file's name: it plays to its end.
    const toolrun::Run byFile = toolrun::runTool("movie_view", {"movie_final"});
    EXPECT_EQ(byFile.exit, 0) << byFile.err;
    EXPECT_NE(byFile.out.find("playing final_video"), std::string::npos) << byFile.out;
    EXPECT_NE(byFile.out.find("movie ended after"), std::string::npos) << byFile.out;
}

}  // namespace
}  // namespace toolcommandline

// The art tools' output folder: a run replaces a tool's pictures and descriptions together, or,
// when it cannot write one of them, leaves the folder as it was (never a new picture beside old
// descriptions) and no staging folder behind; a folder that does not exist is named before any work.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "ToolRun.h"
#include "support/TempDir.h"

namespace arttooloutput {
namespace {

namespace fs = std::filesystem;

// A tool, a picture it writes and a description file it writes after the picture.
struct ArtTool {
    const char* name;
    const char* picture;
    const char* descriptions;
};

const ArtTool kTools[] = {
    {"map_art", "map_atlas.png", "map_sprites.lua"},
    {"chip_sprites", "chips_sprites.png", "chips_sprites.lua"},
    {"helper_art", "helpers_atlas.png", "ui_sprites.lua"},
    {"board_art", "board_tiles.png", "game_field_sprites.lua"},
    {"portrait_art", "social_atlas.png", "social_sprites.lua"},
    {"texture_gen", "particle_atlas.png", "particle_sprites.lua"},
    {"tutorial_art", "tutorial_atlas.png", "tutorial_sprites.lua"},
};

int runTool(const std::string& tool, const fs::path& folder) { return toolrun::runTool(tool, {folder.string()}).exit; }

using toolrun::contents;

void write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

std::set<std::string> entries(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(ArtToolOutput, ARunThatCannotWriteItsDescriptionsLeavesTheOldPictureAndNothingElse) {
    for (const ArtTool& tool : kTools) {
        SCOPED_TRACE(tool.name);
        testsupport::TempDir folder("art_tool_output");
        ASSERT_TRUE(folder.ok());
        write(folder.path() / tool.picture, "the old picture");
        // A folder where the descriptions go: they cannot be written there.
        fs::create_directories(folder.path() / tool.descriptions / "kept");
        EXPECT_EQ(runTool(tool.name, folder.path()), 1);
        EXPECT_TRUE(contents(folder.path() / tool.picture) == "the old picture") << "a new picture beside no descriptions";
        EXPECT_TRUE(fs::is_directory(folder.path() / tool.descriptions / "kept"));
        EXPECT_EQ(entries(folder.path()), (std::set<std::string>{tool.picture, tool.descriptions}))
            << "nothing written beside them, no staging folder left";
    }
}

TEST(ArtToolOutput, ARunReplacesThePicturesAndDescriptionsAndLeavesNoStagingFolder) {
    for (const ArtTool& tool : kTools) {
        SCOPED_TRACE(tool.name);
        testsupport::TempDir folder("art_tool_output");
        ASSERT_TRUE(folder.ok());
        write(folder.path() / tool.picture, "the old picture");
        write(folder.path() / tool.descriptions, "the old descriptions");
        write(folder.path() / "unrelated.txt", "stays");
        ASSERT_EQ(runTool(tool.name, folder.path()), 0);
        EXPECT_EQ(contents(folder.path() / tool.picture).substr(1, 3), "PNG");
        EXPECT_NE(contents(folder.path() / tool.descriptions).find("SrcRect0"), std::string::npos);
        EXPECT_EQ(contents(folder.path() / "unrelated.txt"), "stays");
        for (const std::string& name : entries(folder.path()))
            EXPECT_NE(name.front(), '.') << name << " left behind";
    }
}

// Every tool that writes into an output folder, with the arguments before the folder.
struct FolderTool {
    const char* name;
    std::vector<std::string> before;
};

const FolderTool kFolderTools[] = {
    {"texture_gen", {}}, {"board_art", {}},    {"chip_sprites", {}}, {"logo_art", {}}, {"map_art", {}},
    {"helper_art", {}},  {"portrait_art", {}}, {"tutorial_art", {}}, {"shop_art", {}}, {"level_art", {}},
    {"widget_art", {}},  {"movie_gen", {}},    {"sound_gen", {}},    {"font_gen", {"font.ttf"}},
};

TEST(ArtToolOutput, AMissingOutputFolderIsNamedInOneLineBeforeAnyWork) {
    for (const FolderTool& tool : kFolderTools) {
        SCOPED_TRACE(tool.name);
        testsupport::TempDir base("art_tool_output");
        ASSERT_TRUE(base.ok());
        const std::string missing = (base.path() / "missing").string();
        std::vector<std::string> args = tool.before;
        args.push_back(missing);
        const toolrun::Run run = toolrun::runTool(tool.name, args);
        EXPECT_EQ(run.exit, 1);
        EXPECT_EQ(run.out, "") << "no work done";
        EXPECT_EQ(run.err, std::string(tool.name) + ": the output folder " + missing + " does not exist; make it first\n");
        EXPECT_TRUE(entries(base.path()).empty());
    }
}

}  // namespace
}  // namespace arttooloutput

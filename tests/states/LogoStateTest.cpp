// The logo screen through the game-state manager: the bundled list with its three ways of finding
// a picture, the pictures on the real device, the fade, skipping by clicks, the hand-over to the
// main menu, and lists that are missing, damaged or name files that are no plain names.
#include <cmath>
#include <string>

#include <fstream>
#include <sstream>
#include <vector>

#include "FileSystem.h"
#include "ImageWriter.h"
#include "PngImage.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "StatesTestSupport.h"
#include "states/LogoGameState.h"

using namespace statestest;

namespace {

constexpr float kStep = 0.125f;  // exact in binary: sums of steps are exact

// Drives the logo state through whole frames and watches it from outside: the index of the current
// logo, the pending state, the log and the device's fade level. Each test supplies its own list
// and pictures before it enters the state.
class LogoTest : public StatesTest {
protected:
    // The logo state, current, with a main menu registered beside it.
    LogoGameState& enterLogos() {
        // Both states are registered before the switch, so the logo state can find its successor
        // by name. The first setState() takes effect within the call: tests read the loaded list
        // right after it, without a frame in between. The later hand-over stays pending until the
        // next frame.
        logo = new LogoGameState();
        states().addState(logo);
        menu = new NamedState("MainMenu");
        states().addState(menu);
        states().setState("LogoGameState");
        return *logo;
    }
    void addBundledLogos() {
        addMediaFile("logo_xml", "/game/logo.xml");
        addMediaFile("logo_sprites", "/game/logo_sprites.lua");
        addMediaFile("logo_studio_img", "/logos/logo_studio.png");
        addMediaFile("logo_engine", "/logos/logo_engine.png");
        // This picture is written as a loose file and gets no name in the file system, so only the
        // search in "logo_ch" can find it. Binary mode keeps its bytes unchanged.
        std::ifstream in(std::string(PELLORAN_SOURCE_DIR) + "/media/logo_ch/pelloran.png", std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        // A source file that cannot be opened leaves the buffer empty and is caught here. The
        // assertion leaves only this helper; the calling test goes on.
        ASSERT_FALSE(bytes.str().empty());
        writeLoose("/logo_ch/pelloran.png", bytes.str());
    }
    // The entries go into the root element as they are, so an empty string gives a well-formed
    // list without logos.
    void addList(const std::string& entries) {
        addFile("logo_xml", "/logo.xml", "<?xml version=\"1.0\"?>\n<root>" + entries + "</root>");
    }
    // A tiny opaque PNG of one colour.
    static std::string png(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
        // The cast comes first so that the whole product is computed as size_t. Four bytes per
        // pixel, in the order red, green, blue, alpha.
        std::vector<uint8_t> rgba(size_t(width) * height * 4);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = r;
            rgba[i + 1] = g;
            rgba[i + 2] = b;
            rgba[i + 3] = 255;
        }
        std::vector<uint8_t> out;
        TK::ImageWriter::writePngRgba(rgba.data(), uint32_t(width), uint32_t(height), out);
        // Built from iterators, not from a C string, because PNG data contains zero bytes that
        // would cut it short.
        return std::string(out.begin(), out.end());
    }

    // Both are set by enterLogos() and are null until then.
    LogoGameState* logo = nullptr;
    NamedState* menu = nullptr;
};

TEST_F(LogoTest, TheBundledLogosFindTheirPicturesAndFillTheScreenInTurn) {
    addBundledLogos();
    LogoGameState& logos = enterLogos();
    ASSERT_TRUE(logos.isInitialised());
    ASSERT_EQ(logos.getLogoCount(), 3u);
    // A sprite of a sprite table, an image of the package, a PNG found in "logo_ch".
    for (uint32_t i = 0; i < 3; ++i)
        ASSERT_NE(logos.getLogo(i).sprite, nullptr) << i;
    EXPECT_EQ(logos.getLogo(0).skippable, 0u);
    EXPECT_FLOAT_EQ(logos.getLogo(0).duration, 2.5f);
    const TK::Sprite* title = logos.getLogo(2).sprite;
    EXPECT_EQ(title->getSize(), TK::Vector2<float>(485.0f, 273.0f)) << "the picture's own size, not the padded one";
    EXPECT_EQ(title->getTexture(0)->getWidth(), 512u);

    // 12 * 0.125 = 1.5 s. The fade-in ended at 1.0 s and the fade-out of a 2.5 s logo begins at
    // 2.5 - 1.0 = 1.5 s, so this is the last moment at full view.
    frames(12, kStep);  // 1.5 s into the studio's logo: fully shown
    testsupport::Image shot = drawFrame();
    EXPECT_FLOAT_EQ(device()->getFadeLevel(), 1.0f);
    // 512 x 288 drawn at 256 x 144: the night-blue corner and the top of the pale ring.
    EXPECT_TRUE(testsupport::pixelNear(shot, 2, 2, {13, 18, 46, -1}, 6));
    EXPECT_TRUE(testsupport::pixelNear(shot, 128, 30, {217, 230, 255, -1}, 40));

    // 12 + 8 = 20 steps land exactly on 2.5 s and the logo is still current: it passes only when
    // its time exceeds the duration, which takes the 21st step.
    frames(8, kStep);
    EXPECT_EQ(logos.getCurrentLogo(), 0u);
    frame(kStep);  // past 2.5 s: the engine's logo
    EXPECT_EQ(logos.getCurrentLogo(), 1u);
    frames(17, kStep);
    EXPECT_EQ(logos.getCurrentLogo(), 2u);
    // One second into the third logo, when its fade-in is complete and the colours can be
    // compared.
    frames(8, kStep);
    shot = drawFrame();
    // 485 x 273 drawn 256 wide: the bottom-right corner shows the picture, not the padding.
    EXPECT_TRUE(testsupport::pixelNear(shot, 252, 140, {92, 31, 87, -1}, 12));
    // The scale comes from the picture's own width, not from the 512 of its texture; the height
    // follows as 273 * 256 / 485, about 144.
    EXPECT_NEAR(title->getScale().x, 256.0f / 485.0f, 1e-5f);

    // When the last logo runs out, the index moves one past the end and nothing else happens in
    // that frame. The next frame asks for the menu, and the one after it makes the switch.
    frames(17, kStep);
    EXPECT_EQ(logos.getCurrentLogo(), 3u);
    EXPECT_EQ(states().getPendingState(), nullptr);
    frame(kStep);
    EXPECT_EQ(states().getPendingState(), menu) << "every logo shown: the main menu is asked for";
    frame(kStep);
    EXPECT_EQ(currentName(), "MainMenu");
    // The pointer is still valid because the manager keeps the state after leaving it. Its sprites
    // are gone, and the fade level is back at 1 so that the menu is not drawn dimmed.
    EXPECT_FALSE(logos.isInitialised()) << "leaving unloads";
    EXPECT_FLOAT_EQ(device()->getFadeLevel(), 1.0f);
    EXPECT_EQ(mSprites->getSpriteCount(), 0u);
    EXPECT_TRUE(log().has("", "void LogoGameState::onDeactivate()"));
}

TEST_F(LogoTest, EachLogoFadesInOverItsFirstSecondAndOutOverItsLast) {
    // The expected values are the product of two ramps, each capped at 1: the time elapsed and the
    // time left. At 1.5 of 2.0 s that is 1 * 0.5 = 0.5; at 0.25 of 0.5 s it is 0.25 * 0.25 =
    // 0.0625.
    struct Case {
        float elapsed, duration, alpha;
    } cases[] = {{0.5f, 2.0f, 0.5f}, {1.0f, 2.0f, 1.0f}, {1.5f, 2.0f, 0.5f}, {1.2f, 3.0f, 1.0f},
                 {0.25f, 0.5f, 0.0625f}, {0.0f, 2.0f, 0.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(LogoGameState::fadeAlpha(c.elapsed, c.duration), c.alpha) << c.elapsed << " of " << c.duration;
    // A half-second logo never comes near full view.
    float most = 0.0f;
    // With a duration below one second the two ramps overlap, and their product peaks in the
    // middle, at 0.0625. The small margin below allows for rounding in the summed 0.01 steps.
    for (float e = 0.0f; e <= 0.5f; e += 0.01f)
        most = std::max(most, LogoGameState::fadeAlpha(e, 0.5f));
    EXPECT_LE(most, 0.0625f + 1e-6f);

    // The state hands its fade to the render device as it draws.
    addFile("plain_img", "/plain.png", png(16, 9, 200, 40, 40));
    addList(R"(<a file="plain_img" duration="2" esc="0"/>)");
    enterLogos();
    // Four steps are 0.5 s, half of the fade-in.
    frames(4, kStep);
    drawFrame();
    EXPECT_NEAR(device()->getFadeLevel(), 0.5f, 1e-5f);
}

TEST_F(LogoTest, ClicksSkipOnlySkippableLogosAndTheLastSkipHandsOverAtOnce) {
    addFile("red_img", "/red.png", png(16, 9, 255, 0, 0));
    addFile("green_img", "/green.png", png(16, 9, 0, 255, 0));
    addList(R"(<a file="red_img" duration="5" esc="0"/><b file="green_img" duration="5" esc="1"/>)");
    LogoGameState& logos = enterLogos();
    frame(kStep);
    press();
    frame(kStep);
    release();
    frame(kStep);
    press(SDL_BUTTON_RIGHT);
    frame(kStep);
    EXPECT_EQ(logos.getCurrentLogo(), 0u) << "\"esc\" 0: clicks do not skip";
    release(SDL_BUTTON_RIGHT);
    // Four frames have passed already, so these 36 bring the first logo to 40 * 0.125 = 5.0 s,
    // exactly its duration. It is still shown, and the single frame after that moves on.
    frames(36, kStep);
    EXPECT_EQ(logos.getCurrentLogo(), 0u);
    frame(kStep);
    ASSERT_EQ(logos.getCurrentLogo(), 1u);
    // The second logo has only just begun its 5 s, so nothing but the click can end it here.
    press(SDL_BUTTON_RIGHT);
    frame(kStep);
    EXPECT_EQ(logos.getCurrentLogo(), 2u);
    // A skip differs from a logo that runs out, where the request for the menu comes one frame
    // later.
    EXPECT_EQ(states().getPendingState(), menu) << "the click on the last logo asks for the menu in the same frame";
    frame(kStep);
    EXPECT_EQ(currentName(), "MainMenu");
    EXPECT_EQ(menu->loads, 1);
}

TEST_F(LogoTest, WithoutAMainMenuTheStateAsksOnceAndStays) {
    addList("");
    // Set up by hand, because enterLogos() would register the main menu that has to be absent
    // here.
    LogoGameState* logos = new LogoGameState();
    states().addState(logos);
    states().setState("LogoGameState");
    EXPECT_FALSE(logos->hasList()) << "a root without children";
    frames(5, kStep);
    EXPECT_EQ(currentName(), "LogoGameState");
    // Five updates but one message: the request is not repeated once it has failed.
    EXPECT_EQ(log().count("no state \"MainMenu\""), 1);
}

TEST_F(LogoTest, AMissingOrDamagedListSkipsTheLogos) {
    struct Case {
        const char* name;
        const char* list;  // null: no "logo_xml"
        const char* line;
    } cases[] = {{"missing", nullptr, "Failed to load logo.xml"},
                 {"damaged", "<root><logo file=\"a\"", "ERROR: Failed to parse XML"},
                 {"not xml", "\x01\x02 binary", "ERROR: Failed to parse XML"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new manager drops the states of the previous case, and resetting the locations makes
        // sure that no earlier "logo_xml" is found.
        mStates = std::make_unique<GameStateManager>();
        mFiles->resetLocations();
        if (c.list)
            addFile("logo_xml", "/logo.xml", c.list);
        // Cleared before entering, since the message is written while the list loads. The last two
        // cases expect the same text, so an old line would otherwise satisfy the check.
        log().clear();
        LogoGameState& logos = enterLogos();
        EXPECT_TRUE(log().has("", c.line));
        EXPECT_FALSE(logos.hasList());
        // The first frame asks for the menu and the second one switches to it.
        frame(kStep);
        frame(kStep);
        EXPECT_EQ(currentName(), "MainMenu") << "the first update hands over";
    }
}

TEST_F(LogoTest, PicturesAreLookedUpInTurnAndNamesThatAreNoPlainNamesAreRefused) {
    addFile("package_img", "/package.png", png(8, 8, 0, 0, 255));
    mContent->write("/en/lang.png", png(8, 8, 255, 255, 0));
    // Registered for the package "en" and not for "default", so finding it proves that the
    // language package is searched as well.
    mFiles->setFileLocation("lang_img", "/en/lang.png", "en");
    addFile("logo_table", "/logo_table.lua", "s_pic = { Image0 = \"package_img\" }\n");
    writeLoose("/logo_ch/fallback-1.png", png(6, 5, 0, 255, 255));
    writeLoose("/logo_ch/notpng", "plain text, no picture");
    // This picture really exists, and "../secret.png" seen from "logo_ch" leads to it. Entries 6
    // to 8 therefore stay empty because their names are refused, not because the file is absent.
    writeLoose("/secret.png", png(4, 4, 1, 2, 3));
    addList(R"(<a file="s_pic" table="logo_table" duration="1" esc="0"/>)"       // 0 sprite table
            R"(<a file="package_img" table="" duration="1" esc="0"/>)"          // 1 package image
            R"(<a file="lang_img" duration="1" esc="0"/>)"                       // 2 language image
            R"(<a file="fallback-1.png" duration="1" esc="0"/>)"                 // 3 "logo_ch" PNG
            R"(<a file="notpng" duration="4" esc="0"/>)"                         // 4 "logo_ch", no PNG
            R"(<a file="absent" duration="4" esc="0"/>)"                         // 5 nowhere
            R"(<a file="../secret.png" duration="4" esc="0"/>)"                  // 6 a path
            R"(<a file="/secret.png" duration="4" esc="0"/>)"                    // 7 an absolute path
            R"(<a file="logo_ch\..\secret.png" duration="4" esc="0"/>)"          // 8 another separator
            R"(<a file=".." duration="4" esc="0"/>)"                             // 9 dots only
            R"(<a file="" table="logo_table" duration="4" esc="0"/>)");          // 10 empty
    LogoGameState& logos = enterLogos();
    // An entry without a picture keeps its place in the list, so the indexes below match the
    // numbers beside the entries.
    ASSERT_EQ(logos.getLogoCount(), 11u);
    for (uint32_t i = 0; i < 4; ++i) {
        ASSERT_NE(logos.getLogo(i).sprite, nullptr) << i;
        EXPECT_FLOAT_EQ(logos.getLogo(i).duration, 1.0f) << i;
    }
    EXPECT_EQ(logos.getLogo(2).sprite->getTexture(0)->getPackage(), "en");
    EXPECT_EQ(logos.getLogo(3).sprite->getSize(), TK::Vector2<float>(6.0f, 5.0f));
    // These entries ask for 4 s and no skipping, but without a picture the state overrides both
    // values, so that no empty screen is held.
    for (uint32_t i = 4; i < 11; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(logos.getLogo(i).sprite, nullptr);
        EXPECT_FLOAT_EQ(logos.getLogo(i).duration, 0.0f) << "passes at once";
        EXPECT_EQ(logos.getLogo(i).skippable, 1u);
    }
    // The five are entries 6 to 10, the empty name among them. "notpng" and "absent" are plain
    // names and fail later, in the search itself.
    EXPECT_EQ(log().count("is not a plain name"), 5);
    EXPECT_FALSE(mFiles->exists("../secret.png", "default")) << "a refused name is never registered as a path";
    EXPECT_FALSE(mFiles->exists("/secret.png", "default"));
    EXPECT_TRUE(mFiles->exists("notpng", "default"));

    // Four one-second logos, then the seven that pass at once.
    frames(36, kStep);
    EXPECT_EQ(logos.getCurrentLogo(), 4u);
    // A logo of zero duration still takes one frame, so seven frames use up the rest and the
    // eighth asks for the menu.
    frames(8, kStep);
    EXPECT_EQ(states().getPendingState(), menu);
}

TEST_F(LogoTest, PlainNames) {
    // Letters, digits, dots, underscores and hyphens pass. Dots may lead or stand together as long
    // as the name has something else in it.
    for (const char* name : {"logo", "logo_1.png", "A-b.C", ".hidden", "a..b"})
        EXPECT_TRUE(LogoGameState::isPlainName(name)) << name;
    // Refused are empty names, names of dots alone, both path separators, colons, white space and
    // bytes outside ASCII.
    for (const char* name : {"", ".", "..", "...", "a/b", "a\\b", "/a", "c:a", "a b", "a\nb", "\xc3\xa9"})
        EXPECT_FALSE(LogoGameState::isPlainName(name)) << name;
}

TEST_F(LogoTest, AListWithoutADurationShowsNothingOfThatLogo) {
    addFile("plain_img", "/plain.png", png(8, 8, 9, 9, 9));
    addList(R"(<a file="plain_img" duration="nan" esc="0"/><a file="plain_img" duration="-3" esc="0"/>)"
            R"(<a file="plain_img" duration="0.3" esc="0"/>)");
    LogoGameState& logos = enterLogos();
    // "nan" and "-3" are each reported and count as zero; 0.3 is usable although it is shorter
    // than the fade.
    EXPECT_EQ(log().count("has no usable duration"), 2);
    // The first two frames pass the logos without a duration, and the third is 0.125 s into the
    // last one. Two more bring it to 0.375 s, past 0.3, and the frame after that asks for the
    // menu.
    frames(3, kStep);
    EXPECT_EQ(logos.getCurrentLogo(), 2u);
    frames(2, kStep);
    EXPECT_EQ(states().getPendingState(), nullptr);
    frame(kStep);
    EXPECT_EQ(states().getPendingState(), menu);
}

}  // namespace

::testing::Environment* const gDeviceEnvironment =
    testsupport::registerDeviceEnvironment(statestest::kWidth, statestest::kHeight, "states test");

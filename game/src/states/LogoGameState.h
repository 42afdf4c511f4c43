#pragma once
// The first screen of the game: full-screen logos shown one after the other, each for its time
// with a fade in over its first second and out over its last second, then the main menu. A mouse
// click skips a logo marked skippable; the next logo takes no click made before it.
//
// The list is the XML resource "logo_xml": each child element of "root" is one logo, with the
// attributes "file" (image or sprite name), "table" (sprite table, may be empty), "duration"
// (seconds) and "esc" (non-zero: a click skips it). The picture is looked up as the sprite "file"
// of "table"; else as the image "file" of package "default"; else of the current language's
// package; else as the PNG "logo_ch/<file>" of the content. A name that is not plain (letters,
// digits, '_', '.' and '-' only) is refused, and a logo without a picture passes at once.
#include <cstdint>
#include <string>
#include <vector>

#include "GameState.h"

namespace TK {
class Sprite;
}

class LogoGameState : public IGameState {
public:
    struct LogoEntry {
        TK::Sprite* sprite = nullptr;  // owned through the sprite manager; may be null
        float duration = 0.0f;         // seconds
        uint32_t skippable = 0;        // non-zero: a click skips it
        float elapsed = 0.0f;          // seconds shown so far
    };

    static constexpr const char* kName = "LogoGameState";
    static constexpr const char* kListResource = "logo_xml";
    static constexpr const char* kNextState = "MainMenu";

    LogoGameState() = default;
    ~LogoGameState() override;

    // Reads the list (once until unloaded).
    void load() override;
    // Gives every logo's sprite back.
    void unload() override;
    void update(float dt) override;
    void render() override;
    // Puts the render system's fade back to none, then unloads.
    void onDeactivate() override;
    std::string getName() const override { return kName; }

    // Only letters, digits, '_', '.' and '-', and not made of dots alone.
    static bool isPlainName(const std::string& name);
    // The fade of a logo shown for `elapsed` of `duration` seconds: 0 (dark) to 1.
    static float fadeAlpha(float elapsed, float duration);

    bool hasList() const { return !mLogos.empty(); }
    uint32_t getLogoCount() const { return static_cast<uint32_t>(mLogos.size()); }
    uint32_t getCurrentLogo() const { return mCurrentLogo; }
    const LogoEntry& getLogo(uint32_t index) const { return mLogos[index]; }

private:
    void readList();
    TK::Sprite* makeSprite(const std::string& file, const std::string& table, LogoEntry& entry);
    TK::Sprite* makeFallbackSprite(const std::string& file);

    std::vector<LogoEntry> mLogos;
    uint32_t mCurrentLogo = 0;
    // The main menu was asked for; a game without one is asked only once per showing.
    bool mHandedOver = false;
};

/*
 * Translates between SDL scancodes, which name physical key positions, and one-byte virtual key
 * codes, in both directions. One constructor fills a pair of lookup arrays; the first lookup
 * builds them through tables(), and afterwards they are only read. Several scancodes may share a
 * virtual key, so a trip there and back can end at another scancode. Layout queries go through the
 * reverse array and then to SDL's current keymap, while the Caps Lock state comes from SDL alone.
 */
#include "platform/VirtualKeys.h"

#include <SDL.h>

#include <array>

namespace TK {

namespace {

struct Tables {
    // Zero marks a scancode that has no virtual key.
    std::array<uint8_t, SDL_NUM_SCANCODES> toVirtualKey{};
    std::array<SDL_Scancode, 256> toScancode{};

    // The first scancode added for a virtual key wins the reverse direction, so the order of calls
    // below matters: both Return and keypad Enter give VK::Return, but VK::Return leads back to
    // SDL_SCANCODE_RETURN, which is added first.
    void add(SDL_Scancode scancode, uint8_t virtualKey) {
        toVirtualKey[scancode] = virtualKey;
        if (toScancode[virtualKey] == SDL_SCANCODE_UNKNOWN)
            toScancode[virtualKey] = scancode;
    }

    Tables() {
        toScancode.fill(SDL_SCANCODE_UNKNOWN);
        for (int i = 0; i < 26; ++i)
            add(static_cast<SDL_Scancode>(SDL_SCANCODE_A + i), static_cast<uint8_t>(VK::KeyA + i));
        for (int i = 0; i < 9; ++i)  // SDL lists 1..9 then 0
            add(static_cast<SDL_Scancode>(SDL_SCANCODE_1 + i), static_cast<uint8_t>(VK::Key0 + 1 + i));
        add(SDL_SCANCODE_0, VK::Key0);
        for (int i = 0; i < 12; ++i)
            add(static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + i), static_cast<uint8_t>(VK::F1 + i));
        // F13 does not follow F12 in SDL's numbering, hence a second loop: i = 0 gives VK::F1 +
        // 12, and i = 11 gives VK::F1 + 23 for F24.
        for (int i = 0; i < 12; ++i)
            add(static_cast<SDL_Scancode>(SDL_SCANCODE_F13 + i), static_cast<uint8_t>(VK::F1 + 12 + i));
        for (int i = 0; i < 9; ++i)
            add(static_cast<SDL_Scancode>(SDL_SCANCODE_KP_1 + i), static_cast<uint8_t>(VK::Numpad0 + 1 + i));
        add(SDL_SCANCODE_KP_0, VK::Numpad0);

        add(SDL_SCANCODE_RETURN, VK::Return);
        add(SDL_SCANCODE_ESCAPE, VK::Escape);
        add(SDL_SCANCODE_BACKSPACE, VK::Back);
        add(SDL_SCANCODE_TAB, VK::Tab);
        add(SDL_SCANCODE_SPACE, VK::Space);
        add(SDL_SCANCODE_MINUS, VK::OemMinus);
        add(SDL_SCANCODE_EQUALS, VK::OemPlus);
        add(SDL_SCANCODE_LEFTBRACKET, VK::Oem4);
        add(SDL_SCANCODE_RIGHTBRACKET, VK::Oem6);
        add(SDL_SCANCODE_BACKSLASH, VK::Oem5);
        // Shares VK::Oem5 with the backslash key above, which stays the reverse answer.
        add(SDL_SCANCODE_NONUSHASH, VK::Oem5);
        add(SDL_SCANCODE_SEMICOLON, VK::Oem1);
        add(SDL_SCANCODE_APOSTROPHE, VK::Oem7);
        add(SDL_SCANCODE_GRAVE, VK::Oem3);
        add(SDL_SCANCODE_COMMA, VK::OemComma);
        add(SDL_SCANCODE_PERIOD, VK::OemPeriod);
        add(SDL_SCANCODE_SLASH, VK::Oem2);
        add(SDL_SCANCODE_NONUSBACKSLASH, VK::Oem102);
        add(SDL_SCANCODE_CAPSLOCK, VK::Capital);

        add(SDL_SCANCODE_PRINTSCREEN, VK::Snapshot);
        add(SDL_SCANCODE_SCROLLLOCK, VK::Scroll);
        add(SDL_SCANCODE_PAUSE, VK::Pause);
        add(SDL_SCANCODE_INSERT, VK::Insert);
        add(SDL_SCANCODE_HOME, VK::Home);
        add(SDL_SCANCODE_PAGEUP, VK::Prior);
        add(SDL_SCANCODE_DELETE, VK::Delete);
        add(SDL_SCANCODE_END, VK::End);
        add(SDL_SCANCODE_PAGEDOWN, VK::Next);
        add(SDL_SCANCODE_RIGHT, VK::Right);
        add(SDL_SCANCODE_LEFT, VK::Left);
        add(SDL_SCANCODE_DOWN, VK::Down);
        add(SDL_SCANCODE_UP, VK::Up);

        add(SDL_SCANCODE_NUMLOCKCLEAR, VK::NumLock);
        add(SDL_SCANCODE_KP_DIVIDE, VK::Divide);
        add(SDL_SCANCODE_KP_MULTIPLY, VK::Multiply);
        add(SDL_SCANCODE_KP_MINUS, VK::Subtract);
        add(SDL_SCANCODE_KP_PLUS, VK::Add);
        add(SDL_SCANCODE_KP_ENTER, VK::Return);
        add(SDL_SCANCODE_KP_PERIOD, VK::Decimal);
        add(SDL_SCANCODE_KP_COMMA, VK::Separator);
        add(SDL_SCANCODE_KP_CLEAR, VK::Clear);
        add(SDL_SCANCODE_CLEAR, VK::Clear);

        add(SDL_SCANCODE_APPLICATION, VK::Apps);
        add(SDL_SCANCODE_MENU, VK::Apps);
        add(SDL_SCANCODE_HELP, VK::Help);
        add(SDL_SCANCODE_SELECT, VK::Select);
        add(SDL_SCANCODE_EXECUTE, VK::Execute);
        add(SDL_SCANCODE_SLEEP, VK::Sleep);
        add(SDL_SCANCODE_LANG1, VK::Kana);
        add(SDL_SCANCODE_LANG2, VK::Hanja);

        // Left and right modifiers keep separate virtual keys, so the reverse lookup returns the
        // same side.
        add(SDL_SCANCODE_LCTRL, VK::LControl);
        add(SDL_SCANCODE_LSHIFT, VK::LShift);
        add(SDL_SCANCODE_LALT, VK::LMenu);
        add(SDL_SCANCODE_LGUI, VK::LWin);
        add(SDL_SCANCODE_RCTRL, VK::RControl);
        add(SDL_SCANCODE_RSHIFT, VK::RShift);
        add(SDL_SCANCODE_RALT, VK::RMenu);
        add(SDL_SCANCODE_RGUI, VK::RWin);

        add(SDL_SCANCODE_MUTE, VK::VolumeMute);
        add(SDL_SCANCODE_AUDIOMUTE, VK::VolumeMute);
        add(SDL_SCANCODE_VOLUMEDOWN, VK::VolumeDown);
        add(SDL_SCANCODE_VOLUMEUP, VK::VolumeUp);
        add(SDL_SCANCODE_AUDIONEXT, VK::MediaNextTrack);
        add(SDL_SCANCODE_AUDIOPREV, VK::MediaPrevTrack);
        add(SDL_SCANCODE_AUDIOSTOP, VK::MediaStop);
        add(SDL_SCANCODE_AUDIOPLAY, VK::MediaPlayPause);
        add(SDL_SCANCODE_MAIL, VK::LaunchMail);
        add(SDL_SCANCODE_MEDIASELECT, VK::LaunchMediaSelect);
        add(SDL_SCANCODE_APP1, VK::LaunchApp1);
        add(SDL_SCANCODE_APP2, VK::LaunchApp2);
        add(SDL_SCANCODE_AC_BACK, VK::BrowserBack);
        add(SDL_SCANCODE_AC_FORWARD, VK::BrowserForward);
        add(SDL_SCANCODE_AC_REFRESH, VK::BrowserRefresh);
        add(SDL_SCANCODE_AC_STOP, VK::BrowserStop);
        add(SDL_SCANCODE_AC_SEARCH, VK::BrowserSearch);
        add(SDL_SCANCODE_AC_BOOKMARKS, VK::BrowserFavorites);
        add(SDL_SCANCODE_AC_HOME, VK::BrowserHome);
    }
};

// Built on the first call; the language makes the initialization of a local static thread-safe.
const Tables& tables() {
    static const Tables instance;
    return instance;
}

}  // namespace

// Zero comes back both for a scancode outside the array and for one without an entry.
uint8_t scancodeToVirtualKey(int scancode) {
    if (scancode <= SDL_SCANCODE_UNKNOWN || scancode >= SDL_NUM_SCANCODES)
        return 0;
    return tables().toVirtualKey[scancode];
}

// Needs no range check, since a uint8_t cannot pass the array's 256 entries; an unmapped key gives
// SDL_SCANCODE_UNKNOWN.
int virtualKeyToScancode(uint8_t virtualKey) { return tables().toScancode[virtualKey]; }

// Depends on the active keyboard layout: VK::KeyA leads to SDL_SCANCODE_A, which a French AZERTY
// layout reports as SDLK_q. An unmapped virtual key gives -1, which stays distinct from SDL's own
// SDLK_UNKNOWN (0).
int32_t layoutKey(uint8_t virtualKey) {
    const SDL_Scancode scancode = tables().toScancode[virtualKey];
    if (scancode == SDL_SCANCODE_UNKNOWN)
        return -1;
    return SDL_GetKeyFromScancode(scancode);
}

// Tests the lock's toggled state, not whether the key is held down.
bool isCapsLockOn() { return (SDL_GetModState() & KMOD_CAPS) != 0; }

}  // namespace TK

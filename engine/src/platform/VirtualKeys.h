#pragma once
// Windows virtual-key numbers, the key codes the engine and the game use, and their mapping from
// SDL scancodes (key positions; letters and digits as on a US layout).
#include <cstdint>

namespace TK {
namespace VK {
constexpr uint8_t LButton = 0x01, RButton = 0x02, Cancel = 0x03, MButton = 0x04, XButton1 = 0x05,
                  XButton2 = 0x06;
constexpr uint8_t Back = 0x08, Tab = 0x09, Clear = 0x0C, Return = 0x0D;
constexpr uint8_t Shift = 0x10, Control = 0x11, Menu = 0x12, Pause = 0x13, Capital = 0x14;
constexpr uint8_t Kana = 0x15, Hanja = 0x19, Escape = 0x1B, Space = 0x20;
constexpr uint8_t Prior = 0x21, Next = 0x22, End = 0x23, Home = 0x24;
constexpr uint8_t Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28;
constexpr uint8_t Select = 0x29, Execute = 0x2B, Snapshot = 0x2C, Insert = 0x2D, Delete = 0x2E, Help = 0x2F;
constexpr uint8_t Key0 = 0x30;  // '0'..'9' are 0x30..0x39
constexpr uint8_t KeyA = 0x41;  // 'A'..'Z' are 0x41..0x5A
constexpr uint8_t LWin = 0x5B, RWin = 0x5C, Apps = 0x5D, Sleep = 0x5F;
constexpr uint8_t Numpad0 = 0x60;  // numpad digits 0x60..0x69
constexpr uint8_t Multiply = 0x6A, Add = 0x6B, Separator = 0x6C, Subtract = 0x6D, Decimal = 0x6E, Divide = 0x6F;
constexpr uint8_t F1 = 0x70;  // F1..F24 are 0x70..0x87
constexpr uint8_t NumLock = 0x90, Scroll = 0x91;
constexpr uint8_t LShift = 0xA0, RShift = 0xA1, LControl = 0xA2, RControl = 0xA3, LMenu = 0xA4, RMenu = 0xA5;
constexpr uint8_t BrowserBack = 0xA6, BrowserForward = 0xA7, BrowserRefresh = 0xA8, BrowserStop = 0xA9,
                  BrowserSearch = 0xAA, BrowserFavorites = 0xAB, BrowserHome = 0xAC;
constexpr uint8_t VolumeMute = 0xAD, VolumeDown = 0xAE, VolumeUp = 0xAF;
constexpr uint8_t MediaNextTrack = 0xB0, MediaPrevTrack = 0xB1, MediaStop = 0xB2, MediaPlayPause = 0xB3;
constexpr uint8_t LaunchMail = 0xB4, LaunchMediaSelect = 0xB5, LaunchApp1 = 0xB6, LaunchApp2 = 0xB7;
constexpr uint8_t Oem1 = 0xBA, OemPlus = 0xBB, OemComma = 0xBC, OemMinus = 0xBD, OemPeriod = 0xBE, Oem2 = 0xBF,
                  Oem3 = 0xC0, Oem4 = 0xDB, Oem5 = 0xDC, Oem6 = 0xDD, Oem7 = 0xDE, Oem102 = 0xE2;
}  // namespace VK

// Number of key codes; every code fits in a byte.
inline constexpr int kKeyCodeCount = 256;

// The virtual key of a key position (an SDL scancode); 0 for positions without one.
uint8_t scancodeToVirtualKey(int scancode);
// The first key position that gives the virtual key; 0 (SDL's unknown scancode) when none does
// (the generic Shift, Control and Menu codes have none: they follow their left and right keys).
int virtualKeyToScancode(uint8_t virtualKey);

// What the key of the virtual key's position gives with the current keyboard layout: a character
// (below 0x10000 for the usual layouts) or a larger code for keys without one; 0 when the layout
// is not known (no video subsystem); -1 when the virtual key has no key position.
int32_t layoutKey(uint8_t virtualKey);
// Caps Lock is on.
bool isCapsLockOn();

}  // namespace TK

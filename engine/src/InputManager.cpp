/*
 * Turns window system events into keyboard and mouse state that holds still for a whole frame.
 * InputManager passes an event to both devices: the keyboard notes keys held and keys that went
 * down, while the mouse queues clicks and moves in order of arrival. The per-frame update first
 * sets the last state aside and then builds the new one, and pressed or released is read as the
 * difference between the two. Mouse places are stored in window pixels and converted on the way
 * out by one transform shared by the whole process. The short mouse functions at the end need
 * InputManager::init to have run, whereas findMouseDevice and inputTakerChanged also cope without
 * a manager.
 */
#include "InputManager.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "AllocOperators.h"
#include "Assert.h"
#include "LogSystem.h"
#include "MemoryManager.h"
#include "platform/Events.h"
#include "platform/VirtualKeys.h"
#include "platform/WindowSystem.h"

namespace TK {

namespace {

// Null stands for the identity. The MouseDeviceBase constructor already reads this through reset,
// so conversion has to work before a transform is set.
std::atomic<InputManager::WindowToScreen> gWindowToScreen{nullptr};

constexpr int kWheelNotch = 120;

// What Shift gives on the ASCII keys of a US layout.
char shiftedAscii(char c) {
    // The two strings run in parallel: the index found in the first picks the character in the
    // second, so both must keep the same length and order. '2' is at index 2, which gives '@'.
    static const char plain[] = "`1234567890-=[]\\;',./";
    static const char shifted[] = "~!@#$%^&*()_+{}|:\"<>?";
    const char* at = std::strchr(plain, c);
    // strchr also matches the closing zero of the string, hence the test of c itself. A character
    // outside the table comes back unchanged.
    return (at && c) ? shifted[at - plain] : c;
}

// Simple upper case for the letters of the common European and Cyrillic layouts.
char16_t upperCase(char16_t c) {
    if (c >= u'a' && c <= u'z')
        return static_cast<char16_t>(c - 32);
    // Latin-1 small letters lie 32 above their capitals: 0xE9 becomes 0xC9. 0xF7 is the division
    // sign in the middle of the range and has no capital.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<char16_t>(c - 32);
    if (c >= 0x430 && c <= 0x44F)
        return static_cast<char16_t>(c - 32);
    // This Cyrillic row lies 80 above its capitals, not 32: 0x451 becomes 0x401.
    if (c >= 0x450 && c <= 0x45F)
        return static_cast<char16_t>(c - 80);
    return c;
}

// The character of a key on a US layout: used when the layout is not known (no video subsystem).
int32_t usLayoutKey(int virtualKey) {
    // Letters come back in lower case because keyToUnicode applies Shift and Caps Lock afterwards.
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return virtualKey - 'A' + 'a';
    if (virtualKey >= '0' && virtualKey <= '9')
        return virtualKey;
    switch (virtualKey) {
    case VK::Oem1: return ';';
    case VK::OemPlus: return '=';
    case VK::OemComma: return ',';
    case VK::OemMinus: return '-';
    case VK::OemPeriod: return '.';
    case VK::Oem2: return '/';
    case VK::Oem3: return '`';
    case VK::Oem4: return '[';
    case VK::Oem5: return '\\';
    case VK::Oem6: return ']';
    case VK::Oem7: return '\'';
    case VK::Oem102: return '\\';
    default: return 0;
    }
}

}  // namespace

// ---- keyboard ---------------------------------------------------------------------------------------

KeyboardDeviceBase::KeyboardDeviceBase() { clear(); }

// Has to run before mCurrent is rebuilt; otherwise both arrays would hold the new state and no
// edge would be seen.
void KeyboardDeviceBase::update() { std::memcpy(mPrevious, mCurrent, sizeof mCurrent); }

void KeyboardDeviceBase::clear() {
    std::memset(mCurrent, 0, sizeof mCurrent);
    std::memset(mPrevious, 0, sizeof mPrevious);
}

// The range is tested before the array is read, so a code outside 0 to 255 simply reads as up.
bool KeyboardDeviceBase::isKeyDown(int code) const { return code >= 0 && code < 256 && (mCurrent[code] & 0x80); }

bool KeyboardDeviceBase::isKeyPressed(int code) const {
    return code >= 0 && code < 256 && (mCurrent[code] & 0x80) && !(mPrevious[code] & 0x80);
}

bool KeyboardDeviceBase::isKeyReleased(int code) const {
    return code >= 0 && code < 256 && !(mCurrent[code] & 0x80) && (mPrevious[code] & 0x80);
}

// 0 can mean "none" because KeyboardDevice never marks code 0 as down.
int KeyboardDeviceBase::getPressedKey() const {
    for (int code = 0; code < 256; ++code)
        if ((mCurrent[code] & 0x80) && !(mPrevious[code] & 0x80))
            return code;
    return 0;
}

int KeyboardDeviceBase::getReleasedKey() const {
    for (int code = 0; code < 256; ++code)
        if (!(mCurrent[code] & 0x80) && (mPrevious[code] & 0x80))
            return code;
    return 0;
}

int KeyboardDeviceBase::getDownKey() const {
    for (int code = 0; code < 256; ++code)
        if (mCurrent[code] & 0x80)
            return code;
    return 0;
}

KeyboardDevice::KeyboardDevice() {
    std::memset(mDown, 0, sizeof mDown);
    std::memset(mLatched, 0, sizeof mLatched);
}

// Keeps two facts per code. mDown follows the key, while mLatched stays set until the next update,
// so a key that goes down and up between two updates is still down for one frame and released in
// the next.
void KeyboardDevice::setKey(uint8_t code, bool down) {
    if (code == 0)
        return;
    mDown[code] = down;
    if (down)
        mLatched[code] = true;
}

void KeyboardDevice::handleEvent(const platform::Event& event) {
    switch (event.type) {
    case platform::EventType::Key:
        setKey(event.key, event.down);
        break;
    case platform::EventType::MouseButton:
        // The button number is used directly as a key code; the bound keeps it among the lowest
        // codes, below those of the keyboard's own keys (Backspace is 8).
        if (event.button < 8)
            setKey(event.button, event.down);
        break;
    default:
        break;
    }
}

// Saves the old state first, then rebuilds mCurrent from nothing, so a key that is neither held
// nor latched drops out by itself.
void KeyboardDevice::update() {
    KeyboardDeviceBase::update();
    std::memset(mCurrent, 0, sizeof mCurrent);
    for (int code = 1; code < kKeyCodeCount; ++code) {
        if (mDown[code] || mLatched[code])
            mCurrent[code] = 0x80;
        mLatched[code] = false;
    }
    // The generic modifier codes follow their left and right keys.
    mCurrent[VK::Shift] = mCurrent[VK::LShift] | mCurrent[VK::RShift];
    mCurrent[VK::Control] = mCurrent[VK::LControl] | mCurrent[VK::RControl];
    mCurrent[VK::Menu] = mCurrent[VK::LMenu] | mCurrent[VK::RMenu];
    // Mouse buttons never count as keys.
    mCurrent[VK::LButton] = mCurrent[VK::RButton] = mCurrent[VK::Cancel] = 0;
}

// ---- mouse ------------------------------------------------------------------------------------------

MouseDeviceBase::MouseDeviceBase() { reset(); }

// Leaves the buttons up; the derived device fills in the new state after calling this.
void MouseDeviceBase::update() {
    mLeftBefore = mLeft;
    mRightBefore = mRight;
    mLeft = mRight = 0;
}

// Press numbers and claims are left alone, so a number handed out before the reset is not given to
// a later press.
void MouseDeviceBase::reset() {
    mLeft = mRight = mLeftBefore = mRightBefore = 0;
    mPosition = Point(0, 0);
    mPressPosition = Point(0, 0);
    mLeftEdgePosition = mRightEdgePosition = Point(0, 0);
    mHandedOut = InputManager::windowToScreen(mPosition);
    mWheel = 0;
}

bool MouseDeviceBase::isPressed(MouseButton button) const {
    return button == MouseButton::Left ? isLeftButtonPressed() : isRightButtonPressed();
}

bool MouseDeviceBase::isReleased(MouseButton button) const {
    return button == MouseButton::Left ? isLeftButtonReleased() : isRightButtonReleased();
}

bool MouseDeviceBase::isDown(MouseButton button) const {
    return button == MouseButton::Left ? isLeftButtonDown() : isRightButtonDown();
}

// The number stays valid through the frame of the release, thanks to the "before" flags. If press
// 5 is down in frames 10 to 12 and let go in 13, this gives 5 in frames 10 to 13 and 0 in 14.
uint32_t MouseDeviceBase::getPress(MouseButton button) const {
    if (button == MouseButton::Left)
        return mLeft || mLeftBefore ? mLeftPresses : 0;
    return mRight || mRightBefore ? mRightPresses : 0;
}

// Without a current press this stores 0, which isClaimed never accepts as a match.
void MouseDeviceBase::claimPress(MouseButton button) {
    (button == MouseButton::Left ? mLeftClaimed : mRightClaimed) = getPress(button);
}

bool MouseDeviceBase::isClaimed(MouseButton button, uint32_t press) const {
    return press != 0 && press == (button == MouseButton::Left ? mLeftClaimed : mRightClaimed);
}

// Call it once per frame, after both the current and the "before" flags are set: a second call
// would count the same edge again.
void MouseDeviceBase::countPresses() {
    // Zero stays "no press" when the count wraps.
    if (isLeftButtonPressed() && ++mLeftPresses == 0)
        mLeftPresses = 1;
    if (isRightButtonPressed() && ++mRightPresses == 0)
        mRightPresses = 1;
}

// Clearing only the current flags would look like a release in this frame, so the previous ones go
// too.
void MouseDeviceBase::releaseButtons() { mLeft = mRight = mLeftBefore = mRightBefore = 0; }

void MouseDeviceBase::setExclusive(bool exclusive) { mExclusive = exclusive; }

// The conversion is made at each call, so a newly set transform takes effect without waiting for
// the next update.
Point MouseDeviceBase::getPosition() {
    mHandedOut = InputManager::windowToScreen(mPosition);
    return mHandedOut;
}

Vector2<float> MouseDeviceBase::getPositionF() {
    Point position = getPosition();
    return Vector2<float>(static_cast<float>(position.x), static_cast<float>(position.y));
}

Point MouseDeviceBase::getEdgePosition(MouseButton button) const {
    const bool left = button == MouseButton::Left;
    const bool changed = isPressed(button) || isReleased(button);
    return InputManager::windowToScreen(changed ? (left ? mLeftEdgePosition : mRightEdgePosition) : mPosition);
}

Vector2<float> MouseDeviceBase::getEdgePositionF(MouseButton button) const {
    const Point position = getEdgePosition(button);
    return Vector2<float>(static_cast<float>(position.x), static_cast<float>(position.y));
}

// Reduces an event to a Pending entry. Only changes of the left or right button keep isButton;
// whatever else places the pointer is queued as a move.
void MouseDevice::handleEvent(const platform::Event& event) {
    Pending pending{};
    pending.placesPointer = true;
    switch (event.type) {
    case platform::EventType::MouseMotion:
        pending.at = Point(event.x, event.y);
        pending.motion = Point(event.dx, event.dy);
        break;
    case platform::EventType::MouseButton:
        if (event.button != VK::LButton && event.button != VK::RButton) {
            pending.at = Point(event.x, event.y);  // another button: only the place counts
            break;
        }
        pending.isButton = true;
        pending.down = event.down;
        pending.button = event.button;
        pending.at = Point(event.x, event.y);
        break;
    case platform::EventType::MouseWheel:
        // The wheel bypasses the queue: the next update takes the whole sum, even when clicks are
        // left waiting for later frames.
        mPendingWheel += event.wheel * kWheelNotch;
        return;
    default:
        return;
    }
    // Compared with the state after the queue, not with the live one: with the button up and a
    // press waiting, a release is a real change. This check makes the queued changes of one button
    // alternate between down and up, which dropOldestClick relies on.
    if (pending.isButton && pending.down == downAfterQueue(pending.button))
        pending.isButton = false;  // changes nothing: only its place counts
    // Only presses are held to the limit. A release must get through so that the button goes up,
    // and moves in a row merge.
    if (pending.isButton && pending.down && mPending.size() >= kMostWaiting) {
        if (!mFlooded)
            logf("WARNING: Mouse: %zu input events wait; the oldest clicks are dropped with their releases to "
                 "keep the newest, until the queue has emptied",
                 mPending.size());
        mFlooded = true;
        // When this press is given up, downAfterQueue still reports the button as up, so its
        // release will be queued as a move too.
        if (!dropOldestClick())
            pending.isButton = false;  // nothing older to drop: this press goes, and its release with it
    }
    append(pending);
}

void MouseDevice::append(const Pending& pending) {
    if (!pending.isButton && !mPending.empty() && !mPending.back().isButton)
        merge(mPending.back(), pending);
    else
        mPending.push_back(pending);
}

// The last place wins and the movements add up: (10, 10) moved by (2, 0), then (13, 10) moved by
// (3, 0), waits as (13, 10) moved by (5, 0). An entry that places nothing adds its motion only.
void MouseDevice::merge(Pending& into, const Pending& next) {
    if (next.placesPointer) {
        into.placesPointer = true;
        into.at = next.at;
    }
    into.motion.x += next.motion.x;
    into.motion.y += next.motion.y;
}

// append compares with the back of mPending, so the queue is emptied first and rebuilt entry by
// entry from the old contents.
void MouseDevice::mergeMoves() {
    std::vector<Pending> waiting;
    waiting.swap(mPending);
    mPending.reserve(waiting.size());
    for (const Pending& pending : waiting)
        append(pending);
}

// The newest waiting change of the button decides; with none waiting, the live state does.
bool MouseDevice::downAfterQueue(uint8_t button) const {
    for (auto it = mPending.rbegin(); it != mPending.rend(); ++it)
        if (it->isButton && it->button == button)
            return it->down;
    return button == VK::LButton ? mLiveLeft : mLiveRight;
}

bool MouseDevice::dropOldestClick() {
    auto press = std::find_if(mPending.begin(), mPending.end(), [](const Pending& p) { return p.isButton && p.down; });
    if (press == mPending.end())
        return false;
    // The entry becomes a move instead of being erased, so its place and motion still reach the
    // pointer.
    press->isButton = false;
    // Its release, when it came: the next change of that button. One still to come then finds the
    // button up and changes nothing.
    const uint8_t button = press->button;
    const auto ofButton = [button](const Pending& p) { return p.isButton && p.button == button; };
    auto release = std::find_if(press + 1, mPending.end(), ofButton);
    if (release != mPending.end())
        release->isButton = false;
    // Rebuilds the queue, so the iterators above must not be used after this call.
    mergeMoves();
    return true;
}

// Works through the queue in order, with one flag per button. If the left button is down and up,
// down, up are waiting, the first up is kept because its press was already seen; the down and the
// last up become moves, and 1 is returned.
uint32_t MouseDevice::dropWaitingClicks() {
    claimPress(MouseButton::Left);
    claimPress(MouseButton::Right);
    // By button: a press was dropped here and its release has not been met yet.
    bool dropping[2] = {false, false};
    uint32_t dropped = 0;
    for (Pending& pending : mPending) {
        if (!pending.isButton)
            continue;
        bool& button = dropping[pending.button == VK::LButton ? 0 : 1];
        if (pending.down) {
            ++dropped;
            button = true;
            pending.isButton = false;
        } else if (button) {
            button = false;
            pending.isButton = false;
        }
    }
    mergeMoves();
    return dropped;
}

// The comparisons with the live state must come before it is overwritten at the end. An edge place
// is recorded only on a real change, the press place only on a change to down.
void MouseDevice::apply(const Pending& pending) {
    if (pending.placesPointer)
        mLivePosition = pending.at;
    mPendingMotion.x += pending.motion.x;
    mPendingMotion.y += pending.motion.y;
    if (!pending.isButton)
        return;
    const bool left = pending.button == VK::LButton;
    bool& live = left ? mLiveLeft : mLiveRight;
    if (pending.down != live)
        (left ? mLeftEdgePosition : mRightEdgePosition) = pending.at;
    if (pending.down && !live)
        mLivePressPosition = pending.at;
    live = pending.down;
}

// With the button up and down, up waiting, the down is a first change; once it is applied, the up
// is a second one and has to wait.
bool MouseDevice::secondChange(const Pending& pending, const bool changed[2]) const {
    if (!pending.isButton)
        return false;
    const bool left = pending.button == VK::LButton;
    const bool live = left ? mLiveLeft : mLiveRight;
    return pending.down != live && changed[left ? 0 : 1];
}

// Takes waiting events until one button would change twice. Down, up, down queued between two
// frames is therefore spread over three updates: pressed, released, pressed again.
void MouseDevice::update() {
    MouseDeviceBase::update();
    bool changed[2] = {false, false};
    size_t taken = 0;
    for (; taken < mPending.size(); ++taken) {
        const Pending& pending = mPending[taken];
        // Stopping here, rather than skipping the event, keeps the order: later moves must not
        // shift the pointer before this click is seen.
        if (secondChange(pending, changed))
            break;  // waits for the next frame, with everything after it
        if (pending.isButton) {
            const bool left = pending.button == VK::LButton;
            // Recorded before apply, which overwrites the live state that this compares with.
            changed[left ? 0 : 1] = changed[left ? 0 : 1] || pending.down != (left ? mLiveLeft : mLiveRight);
        }
        apply(pending);
    }
    // Entries are removed only after the loop, since it refers to them by index and reference.
    mPending.erase(mPending.begin(), mPending.begin() + static_cast<std::ptrdiff_t>(taken));
    if (mPending.empty())
        mFlooded = false;  // the flood, if any, has passed
    mLeft = mLiveLeft ? 1 : 0;
    mRight = mLiveRight ? 1 : 0;
    // In exclusive mode the position and the wheel both accumulate over frames; otherwise the
    // position is the last one taken from the queue, and the wheel covers this frame alone.
    if (mExclusive) {
        mPosition.x += mPendingMotion.x;
        mPosition.y += mPendingMotion.y;
        mWheel += mPendingWheel;
    } else {
        mPosition = mLivePosition;
        mWheel = mPendingWheel;
    }
    // Cleared in both modes, so motion collected outside exclusive mode does not make the position
    // jump when that mode is switched on.
    mPendingMotion = Point(0, 0);
    mPendingWheel = 0;
    // Needs the new button flags set above, as it looks for this frame's down edges.
    countPresses();
    if (isLeftButtonPressed() || isRightButtonPressed())
        mPressPosition = mLivePressPosition;
}

// The live flags must go up as well, or the next update would copy them back and the buttons would
// be down again. The real release, when it arrives, changes nothing and counts as a move.
void MouseDevice::releaseButtons() {
    MouseDeviceBase::releaseButtons();
    mLiveLeft = mLiveRight = false;
    // The presses and releases still waiting were made before the buttons went up: none of them is
    // seen; the pointer's moves still are.
    for (Pending& pending : mPending)
        pending.isButton = false;
}

// The live position is set too, because outside exclusive mode the next update copies it over
// mPosition.
void MouseDevice::placePointer(const Point& client) {
    MouseDeviceBase::placePointer(client);
    mLivePosition = client;
    // The events still waiting were measured before the window changed under the pointer: none of
    // them moves it any more, and each press or release still acts where it was made.
    for (Pending& pending : mPending)
        pending.placesPointer = false;
}

// ---- manager ----------------------------------------------------------------------------------------

InputManager::InputManager() = default;

// The event queue is stopped only if init got as far as starting it; deleting devices that were
// never created does nothing.
InputManager::~InputManager() {
    delete mMouse;
    delete mKeyboard;
    if (mEventsStarted)
        platform::stopEventQueue();
}

// The mouse pointer doubles as the "already done" mark, so a repeated call leaves the existing
// devices and their state alone.
void InputManager::init() {
    if (mMouse)
        return;
    if (!platform::startEventQueue())
        reportAssert("TK", "Unable to initialise DirectInput.", "input_manager_win_mac", 51);
    mEventsStarted = true;
    mMouse = new TK_NEW MouseDevice();
    mMouse->reset();
    mMouse->setExclusive(false);
    mKeyboard = new TK_NEW KeyboardDevice();
}

// Before init there is no mouse, and the count is simply 0. Nothing is logged unless a waiting
// press was dropped.
void InputManager::inputTakerChanged(const char* change) {
    const uint32_t dropped = mMouse ? mMouse->dropWaitingClicks() : 0;
    if (dropped > 0)
        logf("Mouse: dropped the clicks made before %s: %u", change, static_cast<unsigned>(dropped));
}

void InputManager::update() {
    if (mMouse)
        mMouse->update();
    if (mKeyboard)
        mKeyboard->update();
}

// Both devices get the event, because the keyboard tracks mouse buttons in its key table as well.
void InputManager::handleEvent(const platform::Event& event) {
    if (mMouse)
        mMouse->handleEvent(event);
    if (mKeyboard)
        mKeyboard->handleEvent(event);
}

// Fixed keys are answered first, then the layout is asked, with the US table as a fallback, and
// Shift and Caps Lock are applied last.
char16_t InputManager::keyToUnicode(int virtualKey) const {
    if (virtualKey <= 0 || virtualKey > 255)
        return 0;
    // Keypad digits do not depend on layout or Shift, so they are settled before either is looked
    // at.
    if (virtualKey >= VK::Numpad0 && virtualKey <= VK::Numpad0 + 9)
        return static_cast<char16_t>(u'0' + (virtualKey - VK::Numpad0));
    switch (virtualKey) {
    case VK::Multiply: return u'*';
    case VK::Add: return u'+';
    case VK::Subtract: return u'-';
    case VK::Decimal: return u'.';
    case VK::Divide: return u'/';
    case VK::Return: return u'\r';
    case VK::Back: return u'\b';
    case VK::Tab: return u'\t';
    case VK::Escape: return 0x1B;
    case VK::Space: return u' ';
    default: break;
    }
    int32_t key = layoutKey(static_cast<uint8_t>(virtualKey));
    if (key < 0)
        return 0;  // no key position gives it
    // 0 means the layout could not tell, unlike a negative value, which is a definite "no such
    // key" and returns above.
    if (key == 0)
        key = usLayoutKey(virtualKey);
    if (key <= 0 || key > 0xFFFF)
        return 0;  // no character (keys without one have codes above the character range)
    bool shift = mKeyboard && mKeyboard->isKeyDown(VK::Shift);
    bool caps = isCapsLockOn();
    // Shift and Caps Lock cancel each other: 'a' gives 'A' with either one and stays 'a' with
    // both.
    if (key >= 'a' && key <= 'z')
        return static_cast<char16_t>(shift != caps ? key - 32 : key);
    // Digits and signs follow Shift alone; Caps Lock does not touch them, so '2' becomes '@' only
    // with Shift.
    if (key >= 0x20 && key < 0x7F)
        return static_cast<char16_t>(shift ? shiftedAscii(static_cast<char>(key)) : key);
    // Letters beyond ASCII treat Shift and Caps Lock as a to z do; upperCase returns characters
    // without a known capital unchanged. Codes 0x7F to 0x9F are control characters and fall
    // through to 0.
    if (key >= 0xA0)
        return shift != caps ? upperCase(static_cast<char16_t>(key)) : static_cast<char16_t>(key);
    return 0;
}

void InputManager::setWindowToScreen(WindowToScreen transform) {
    gWindowToScreen.store(transform, std::memory_order_release);
}

Point InputManager::windowToScreen(const Point& windowPosition) {
    // Loaded once into a local, so the pointer tested is the one called even if another thread
    // sets null in between.
    WindowToScreen transform = gWindowToScreen.load(std::memory_order_acquire);
    return transform ? transform(windowPosition) : windowPosition;
}

// ---- free functions ---------------------------------------------------------------------------------

MouseDeviceBase* findMouseDevice() {
    // Uses instancePointer and tests it, so callers can ask before the manager exists or init has
    // run.
    InputManager* input = InputManager::instancePointer();
    return input ? input->getMouseDevice() : nullptr;
}

void inputTakerChanged(const std::string& change) {
    if (InputManager* input = InputManager::instancePointer())
        input->inputTakerChanged(change.c_str());
}

namespace {
// Unlike findMouseDevice, this requires a manager whose init has run; the functions below use the
// result without a null test.
MouseDeviceBase* mouse() {
    MouseDeviceBase* device = InputManager::getInstance()->getMouseDevice();
    TK_ASSERT(device, "The input manager has no mouse: InputManager::init was not called.");
    return device;
}
}  // namespace

Point getMousePosition() { return mouse()->getPosition(); }
bool isMouseLeftPressed() { return mouse()->isLeftButtonPressed(); }
bool isMouseLeftReleased() { return mouse()->isLeftButtonReleased(); }
bool isMouseLeftDown() { return mouse()->isLeftButtonDown(); }
bool isMouseRightPressed() { return mouse()->isRightButtonPressed(); }
bool isMouseRightReleased() { return mouse()->isRightButtonReleased(); }

}  // namespace TK

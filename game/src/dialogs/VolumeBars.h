#pragma once
// The two volume bars of the menus and the options: "#soundBar" (sound effects, sound group 0)
// and "#musicBar" (music, groups 1 and 2) of a window's scene. Moving a bar sets the current
// profile's volume at once; the volumes read when the window opened can be put back.
//
// Volumes moved in a window that is still open are not accepted yet: when the game ends with such
// a window up, restoreUnaccepted() gives them back before the last save, as the window's close
// would.
#include <vector>

#include "dialogs/ScrollBar.h"

class DialogWindow;

class VolumeBars {
public:
    // The bars of the window's scene, with the listener told of their moves.
    VolumeBars(DialogWindow& window, ScrollBarListener* listener);
    ~VolumeBars();
    VolumeBars(const VolumeBars&) = delete;
    VolumeBars& operator=(const VolumeBars&) = delete;

    // Keeps the profile's volumes and shows them on the bars; the window is now open to changes.
    void remember();
    // Gives the profile back the volumes kept at remember().
    void restore();
    // The window's accept: the volumes the bars set stay.
    void accept() { mUnaccepted = false; }
    // Every pair of bars whose window is not hidden and was neither accepted nor closed since it
    // opened gives the profile back the volumes kept at its opening.
    static void restoreUnaccepted();
    // The profile's volume of the bar that moved (another bar: nothing).
    void scrolled(ScrollBar* bar, float value);
    // The bars take the pointer only while their window is the topmost visible one; the sound bar
    // is updated first.
    void update(bool topmost, float dt);

    ScrollBar& getSoundBar() { return mSound; }
    ScrollBar& getMusicBar() { return mMusic; }
    float getSavedSound() const { return mSavedSound; }
    float getSavedMusic() const { return mSavedMusic; }

private:
    static std::vector<VolumeBars*>& all();

    DialogWindow& mWindow;
    bool mUnaccepted = false;
    ScrollBar mMusic;
    ScrollBar mSound;
    float mSavedMusic = 0.0f;
    float mSavedSound = 0.0f;
};

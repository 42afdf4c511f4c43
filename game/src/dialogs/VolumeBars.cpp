/*
 * Ties two scroll bars to the current profile's volumes in such a way that moves can be undone.
 * remember() takes a snapshot, scrolled() writes a move straight to the profile, and restore()
 * writes the snapshot back. Live instances enter themselves in one static list, which
 * restoreUnaccepted() walks.
 */
#include "dialogs/VolumeBars.h"

#include <vector>

#include "GameProperties.h"
#include "PlayerProfile.h"
#include "animationeditor/SceneNode.h"
#include "dialogs/DialogWindow.h"

namespace {

AE::ISceneNode* barNode(DialogWindow& window, const char* name) {
    return window.getScene() ? window.getScene()->findNode(name) : nullptr;
}

}  // namespace

VolumeBars::VolumeBars(DialogWindow& window, ScrollBarListener* listener)
    : mWindow(window), mMusic(barNode(window, "#musicBar")), mSound(barNode(window, "#soundBar")) {
    mMusic.setListener(listener);
    mSound.setListener(listener);
    all().push_back(this);
}

// Without this the static list would keep a dangling pointer for restoreUnaccepted() to follow.
VolumeBars::~VolumeBars() { std::erase(all(), this); }

std::vector<VolumeBars*>& VolumeBars::all() {
    static std::vector<VolumeBars*> bars;
    return bars;
}

void VolumeBars::restoreUnaccepted() {
    for (VolumeBars* bars : all())
        if (bars->mUnaccepted && bars->mWindow.getState() != DialogWindow::HIDDEN)
            bars->restore();
}

void VolumeBars::remember() {
    PlayerProfile* player = currentProfile();
    if (!player)
        return;
    // Both volumes are read before either bar is set, so a listener call out of setValue() could
    // not alter what is kept.
    mSavedMusic = player->getMusicVolume();
    mSavedSound = player->getEffectsVolume();
    mUnaccepted = true;
    mSound.setValue(mSavedSound);
    mMusic.setValue(mSavedMusic);
}

void VolumeBars::restore() {
    // The flag drops even without a profile, so restoreUnaccepted() passes this pair over until
    // the next remember().
    mUnaccepted = false;
    if (PlayerProfile* player = currentProfile()) {
        player->setSoundVolume(mSavedSound);
        player->setMusicVolume(mSavedMusic);
    }
}

void VolumeBars::scrolled(ScrollBar* bar, float value) {
    PlayerProfile* player = currentProfile();
    if (!player)
        return;
    if (bar == &mSound)
        player->setSoundVolume(value);
    else if (bar == &mMusic)
        player->setMusicVolume(value);
}

void VolumeBars::update(bool topmost, float dt) {
    mSound.setActive(topmost);
    mMusic.setActive(topmost);
    mSound.update(dt);
    mMusic.update(dt);
}

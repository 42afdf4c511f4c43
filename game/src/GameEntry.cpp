/*
 * Fills the callbacks through which the program entry creates the game's objects, asks for full
 * screen and saves social data; the singletons are looked up when a hook runs, so the hooks can be
 * made before those exist.
 */
#include "GameEntry.h"

#include "AllocOperators.h"
#include "GameApplication.h"
#include "GameProperties.h"
#include "PlatformConfig.h"
#include "facebook/FacebookDataSaver.h"

namespace {

Application* createApplication() { return new TK_NEW GameApplication(); }

void createPlatformConfig() { new TK_NEW PlatformConfig(); }

bool isFullScreen() {
    // Missing properties or a missing profile count as not full screen.
    GameProperties* properties = GameProperties::instancePointer();
    PlayerProfile* profile = properties ? properties->getProfile() : nullptr;
    return profile && profile->isFullScreen() != 0;
}

// Closing the window before the saver exists (during a slow start) skips the save.
void saveSocialData() {
    if (FacebookDataSaver* saver = FacebookDataSaver::instancePointer())
        saver->save();
}

}  // namespace

TK::shell::ProgramHooks makeProgramHooks() {
    TK::shell::ProgramHooks hooks;
    hooks.createApplication = createApplication;
    hooks.createPlatformConfig = createPlatformConfig;
    hooks.isFullScreen = isFullScreen;
    hooks.onWindowDestroy = saveSocialData;
    return hooks;
}

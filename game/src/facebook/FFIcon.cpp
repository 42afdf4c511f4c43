/*
 * Turns connection states into markers of one scene, which may be null if it did not load, so each
 * use checks it first.
 */
#include "facebook/FFIcon.h"

#include "animationeditor/SceneNode.h"
#include "animationeditor/SceneXmlLoader.h"

FFIcon::FFIcon() : FacebookMessageListener(true) {
    mScene = AE::loadScene("loading_fb_xml");
    if (mScene)
        setState(kHide);
}

FFIcon::~FFIcon() { delete mScene; }

void FFIcon::setState(int state) {
    // Indexed by the State values, so the order here and in the enum must match.
    static constexpr const char* kMarkers[] = {"wait", "suc", "failed", "hide"};
    if (!mScene || state < kWait || state > kHide)
        return;
    mScene->playMarkerIfExists(kMarkers[state], true);
}

void FFIcon::onMessage(const FacebookMessage* message) {
    // The first outcome clears the flag, and later messages then leave the icon alone until
    // setConnecting(true).
    if (!mConnecting)
        return;
    if (message->kind == FacebookMessage::kSessionOpened) {
        setState(kSuccess);
        mConnecting = false;
    } else if (message->kind == FacebookMessage::kConnectionFailed) {
        setState(kFailed);
        mConnecting = false;
    }
}

void FFIcon::update(float dt) {
    if (mScene)
        mScene->update(dt);
}

void FFIcon::render() {
    if (mScene)
        mScene->render();
}

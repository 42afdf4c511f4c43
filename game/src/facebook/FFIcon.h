#pragma once
// The social icon drawn over every screen: a small scene ("loading_fb_xml") with the markers
// "wait", "suc", "failed" and "hide". While a connection is flagged, the session-opened and
// connection-failed messages play "suc" or "failed". The application updates and draws it each
// frame.
#include "facebook/FacebookMessage.h"

namespace AE {
class ISceneNode;
}

class FFIcon : public FacebookMessageListener {
public:
    enum State { kWait = 0, kSuccess = 1, kFailed = 2, kHide = 3 };

    // Registers with the dispatcher and plays "hide" when the scene loaded.
    FFIcon();
    ~FFIcon() override;

    // Plays the state's marker from its start; other values do nothing.
    void setState(int state);
    void onMessage(const FacebookMessage* message) override;
    void update(float dt);
    void render();

    void setConnecting(bool connecting) { mConnecting = connecting; }
    bool isConnecting() const { return mConnecting; }
    AE::ISceneNode* getScene() const { return mScene; }

private:
    AE::ISceneNode* mScene = nullptr;
    bool mConnecting = false;
};

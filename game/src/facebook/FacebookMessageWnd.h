#pragma once
// The connection window of the social network, in one of five modes that follow the social
// messages: 0 waiting for the connection (no close button), 1 connected, 2 connection failed,
// 3 the log-out question, 4 disconnected. Each mode is a node of the window's scene that plays
// when the mode is set. "btnLogout" (shown only in mode 3, beside the close button; the close
// button alone stands in the middle) closes the session and saves the social data.
#include <cstdint>

#include "Vector2.h"
#include "dialogs/DialogWindow.h"
#include "facebook/FacebookMessage.h"

class FacebookMessageWnd : public DialogWindow, public FacebookMessageListener {
public:
    enum Mode : uint32_t { kWaiting = 0, kConnected = 1, kFailed = 2, kLogoutQuestion = 3, kDisconnected = 4 };

    FacebookMessageWnd();

    // The previous mode's node stops and hides; the new one shows and plays.
    void setMode(uint32_t mode);
    uint32_t getMode() const { return mMode; }

    // 1 connected, 3 failed, 2 disconnected.
    void onMessage(const FacebookMessage* message) override;

    void closeClicked();
    void logoutClicked();

private:
    AE::ISceneNode* modeNode(uint32_t mode) const;

    AE::ISceneNode* mWaitNode = nullptr;
    AE::ISceneNode* mFailedNode = nullptr;
    AE::ISceneNode* mSuccessNode = nullptr;
    AE::ISceneNode* mQuestionNode = nullptr;
    AE::ISceneNode* mClosedNode = nullptr;
    AE::ISceneNode* mCurrentNode = nullptr;
    TK::UIWidget* mCloseWidget = nullptr;
    TK::UIWidget* mLogoutWidget = nullptr;
    TK::Vector2<float> mCloseBesideLogout;
    TK::Vector2<float> mCloseAlone;
    uint32_t mMode = kWaiting;
};

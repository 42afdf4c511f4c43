/*
 * Shows one scene node at a time for the state of the connection and arranges the buttons to suit.
 * Session messages and the log-out click both end in setMode, which swaps the current node. The
 * constructor finds the nodes and works out the close button's two places once; a node or button
 * that the layout lacks stays null and is skipped.
 */
#include "facebook/FacebookMessageWnd.h"

#include "SceneRow.h"
#include "animationeditor/SceneNode.h"
#include "facebook/FacebookDataSaver.h"
#include "facebook/FacebookIntegration.h"

FacebookMessageWnd::FacebookMessageWnd()
    : DialogWindow("facebook_message_wnd_ui", "FacebookMessageWnd", "gui"), FacebookMessageListener(true) {
    connectButton<FacebookMessageWnd>("btnClose", &FacebookMessageWnd::closeClicked);
    connectButton<FacebookMessageWnd>("btnLogout", &FacebookMessageWnd::logoutClicked);
    if (getScene()) {
        mWaitNode = findSceneNode("wait_mode");
        mFailedNode = findSceneNode("failed_mode");
        mSuccessNode = findSceneNode("success_mode");
        mQuestionNode = findSceneNode("close_connection_question");
        mClosedNode = findSceneNode("connection_closed");
        // Each face's lines stand on the panel's middle by their letters.
        TK::Rect panel;
        const bool paneled = drawnExtent(findSceneNode("panel"), panel);
        for (AE::ISceneNode* node : {mWaitNode, mFailedNode, mSuccessNode, mQuestionNode, mClosedNode})
            if (node) {
                // The panel's middle is turned into the node's own coordinates: a panel from 100
                // to 500 and a node at x 50 give 250. Without a drawn panel the lines stay where
                // the layout put them.
                if (paneled)
                    centreEachShownOn(node->getChildren(), (panel.left + panel.right) / 2.0f - node->getPosition().x);
                // The faces start hidden and none shows until setMode is called, although mMode
                // already reads kWaiting.
                node->setEnabled(false);
            }
    }
    if (getWidget()) {
        mCloseWidget = getWidget()->findChild("btn_close");
        mLogoutWidget = getWidget()->findChild("btnLogout");
    }
    // The two buttons, of one width, stand side by side under the log-out question; the close
    // button alone stands where the middle of the pair was.
    if (mCloseWidget) {
        mCloseBesideLogout = mCloseWidget->getPosition();
        // With log-out at x 100 and close at x 200, the close button alone stands at x 150;
        // without a log-out button both places are the same.
        mCloseAlone = mCloseBesideLogout;
        if (mLogoutWidget)
            mCloseAlone.x = (mLogoutWidget->getPosition().x + mCloseBesideLogout.x) / 2.0f;
    }
}

AE::ISceneNode* FacebookMessageWnd::modeNode(uint32_t mode) const {
    switch (mode) {
    case kWaiting:
        return mWaitNode;
    case kConnected:
        return mSuccessNode;
    case kFailed:
        return mFailedNode;
    case kLogoutQuestion:
        return mQuestionNode;
    case kDisconnected:
        return mClosedNode;
    default:
        return nullptr;
    }
}

void FacebookMessageWnd::setMode(uint32_t mode) {
    if (mCurrentNode) {
        // Nothing checks for an unchanged mode: setting the current one again stops its node and
        // plays it anew.
        mCurrentNode->stop(true);
        mCurrentNode->setEnabled(false);
    }
    mMode = mode;
    mCurrentNode = modeNode(mode);
    if (mCloseWidget) {
        mCloseWidget->setVisible(mode != kWaiting);
        mCloseWidget->setPosition(mode == kLogoutQuestion ? mCloseBesideLogout : mCloseAlone);
    }
    // Log-out acts only on the question: it shows with it alone.
    if (mLogoutWidget)
        mLogoutWidget->setVisible(mode == kLogoutQuestion);
    if (mCurrentNode) {
        mCurrentNode->setEnabled(true);
        mCurrentNode->playForward(true);
    }
}

void FacebookMessageWnd::onMessage(const FacebookMessage* message) {
    switch (message->kind) {
    case FacebookMessage::kSessionOpened:
        setMode(kConnected);
        break;
    case FacebookMessage::kConnectionFailed:
        setMode(kFailed);
        break;
    case FacebookMessage::kSessionClosed:
        setMode(kDisconnected);
        break;
    default:
        break;
    }
}

void FacebookMessageWnd::closeClicked() {
    if (mWaitNode && mWaitNode->isEnabled())
        return;
    hide();
}

void FacebookMessageWnd::logoutClicked() {
    if (!mQuestionNode || !mQuestionNode->isEnabled())
        return;
    // The waiting mode has to come first: closeSession delivers the session-closed message before
    // it returns, and onMessage then sets kDisconnected. In the other order the window would be
    // left waiting.
    setMode(kWaiting);
    FacebookIntegration::getInstance()->closeSession();
    FacebookDataSaver::getInstance()->save();
}

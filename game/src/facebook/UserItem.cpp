/*
 * Builds a friend's two rows and runs the exchange behind their heart button. A click marks the
 * life as sent, joins the dispatcher and sends the request; the answer either shows the check on
 * both rows and stamps the friend's profile entry, or allows another click. Rows are reached
 * through handles because they may be deleted while the answer is pending.
 */
#include "facebook/UserItem.h"

#include "GameProperties.h"
#include "PlayerProfile.h"
#include "StringUtils.h"
#include "animationeditor/SceneNode.h"
#include "facebook/FacebookIntegration.h"
#include "facebook/FacebookMessageDispatcher.h"
#include "facebook/FacebookRequestParams.h"
#include "facebook/SocialPhoto.h"
#include "ui/TextManager.h"

namespace {

void enableNode(AE::ISceneNode* root, const char* name, bool enabled) {
    if (AE::ISceneNode* node = root ? root->findNode(name) : nullptr)
        node->setEnabled(enabled);
}

bool isPlayer(const FacebookUser* user) {
    FacebookIntegration* social = FacebookIntegration::instancePointer();
    // Compares addresses, so it holds only for the facade's own current-user record.
    return social && user == &social->getCurrentUser();
}

}  // namespace

UserItem::UserItem(FacebookUser* user, int32_t score, bool leader, bool left)
    : TK::UISceneListItem(left ? "user_item_left_xml" : "user_item_bottom_xml", "") {
    AE::ISceneNode* root = getNode();
    if (!root)
        return;
    showUserPhoto(user, root->findNode("#photo"));
    setText("name", user->firstName);
    setText("score", TK::utf8ToWide(TK::formatString("%d", score)));
    root->playMarkerIfExists(leader ? "leader" : "not_leader", true);
    // The player can't send a life to themselves, so neither mark is shown.
    if (isPlayer(user)) {
        enableNode(root, "#heart", false);
        enableNode(root, "#check", false);
    }
}

void UserItem::setSentState(bool sent) {
    enableNode(getNode(), "#heart", !sent);
    enableNode(getNode(), "#check", sent);
}

UserItemController::UserItemController(FacebookUser* user, int32_t score, bool leader, bool sent)
    : FacebookMessageListener(false),
      mUser(user),
      mLeftItem((new UserItem(user, score, leader, true))->handle()),
      mBottomItem((new UserItem(user, score, leader, false))->handle()),
      mSent(sent) {
    // No listener is added to the player's rows, so their clicks never reach onEvent().
    if (isPlayer(user))
        return;
    for (UserItem* item : {getLeftItem(), getBottomItem()}) {
        item->setSentState(sent);
        item->addListener(this);
    }
}

void UserItemController::onEvent(TK::UISceneListItem* /*item*/, const std::string& /*elementName*/) {
    if (mSent)
        return;
    // Set at the click, not at the answer, so a second click on either row while waiting sends
    // nothing.
    mSent = true;
    const std::string params = social::makeRequestParams(social::kTakeLife);
    std::string text;
    if (TK::TextManager* texts = TK::TextManager::instancePointer())
        text = TK::toMultiByteString(texts->translate("SEND_LIFE_REQUEST_TEXT"));
    // Joins before sending, so that the controller is already registered when the answer comes.
    FacebookMessageDispatcher::getInstance()->addListener(this);
    mRequestHandle = FacebookIntegration::getInstance()->sendRequest(text.c_str(), mUser->idText.c_str(), "", params.c_str());
}

void UserItemController::onMessage(const FacebookMessage* message) {
    const uint32_t kind = message->kind;
    if (kind != FacebookMessage::kRequestSent && kind != FacebookMessage::kRequestFailed &&
        kind != FacebookMessage::kRequestFailedAlt)
        return;
    // Several controllers may be waiting at once; the handle tells whose answer this is. For
    // another's answer this one stays registered.
    if (message->handle != mRequestHandle)
        return;
    if (kind == FacebookMessage::kRequestSent) {
        for (UserItem* row : {getLeftItem(), getBottomItem()})
            if (row)  // a row gone with its dialog's tree while the answer was on its way
                row->setSentState(mSent);
        GameProperties* properties = GameProperties::instancePointer();
        // The stamp is what a later fill of the friend lists checks to show the life as already
        // sent.
        if (ProfileFriend* entry = properties ? properties->getProfile()->findFriend(mUser->id) : nullptr)
            social::stampRequestTime(*entry);
    } else {
        // The rows need no change, since the check appears only on success; the heart is still
        // there to click again.
        mSent = false;
    }
    FacebookMessageDispatcher::getInstance()->removeListener(this);
}

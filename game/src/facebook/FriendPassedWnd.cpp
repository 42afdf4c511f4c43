/*
 * Fills the friend-passed window and turns its send button into a feed post. show() keeps the
 * level, score and friend, and sendClicked() later builds the story from the kept level and score,
 * so the level must still exist at the click.
 */
#include "facebook/FriendPassedWnd.h"

#include "StringUtils.h"
#include "TranslatedFormat.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/TextSceneNode.h"
#include "facebook/FacebookIntegration.h"
#include "facebook/SocialPhoto.h"
#include "ui/TextManager.h"

namespace {

void showNumber(AE::ISceneNode* node, int32_t value) {
    if (auto* text = dynamic_cast<AE::TextSceneNode*>(node)) {
        // The digits are final text, not a key to look up.
        text->setLocalized(false);
        text->setText(TK::formatString("%d", value));
    }
}

std::string translated(const std::string& key) {
    TK::TextManager* texts = TK::TextManager::instancePointer();
    // Without a text manager the key itself is returned.
    return texts ? TK::toMultiByteString(texts->translate(key)) : key;
}

}  // namespace

FriendPassedWnd::FriendPassedWnd() : DialogWindow("friend_passed_wnd_ui", "FriendPassedWnd", "gui") {
    connectButton<DialogWindow>("btnClose", &DialogWindow::closeClicked);
    connectButton<FriendPassedWnd>("btnSend", &FriendPassedWnd::sendClicked);
}

void FriendPassedWnd::show(LevelInfo* level, int32_t score, const LevelInfo::Result& entry) {
    FacebookIntegration* social = FacebookIntegration::getInstance();
    mLevel = level;
    mScore = score;
    // Null for a friend the facade doesn't know; the leader photo is then left as it was, while
    // the leader score is still shown.
    mFriend = social->findUser(entry.first);
    showUserPhoto(&social->getCurrentUser(), findSceneNode("#user_photo"));
    if (level)
        showNumber(findSceneNode("#user_score"), level->bestScore);
    if (mFriend)
        showUserPhoto(mFriend, findSceneNode("#leader_photo"));
    showNumber(findSceneNode("#leader_score"), entry.second);
    DialogWindow::show(true);
}

void FriendPassedWnd::sendClicked() {
    // Level ids count from 0 and the story counts from 1: id 4 is posted as level 5. Without a
    // level it says 1.
    const int32_t levelNumber = mLevel ? mLevel->id + 1 : 1;
    const std::string name = TK::toMultiByteString(formatTranslated("LEVEL_FRIEND_PASSED_FEED_NAME", {levelNumber}));
    const std::string caption = TK::toMultiByteString(formatTranslated("LEVEL_FRIEND_PASSED_FEED_CAPTION", {mScore}));
    const std::string picture = translated("LEVEL_FRIEND_PASSED_FEED_PIC_URL");
    const std::string link = translated("LEVEL_FRIEND_PASSED_FEED_LINK");
    FacebookIntegration* social = FacebookIntegration::getInstance();
    social->publishFeed(name.c_str(), caption.c_str(), nullptr, picture.c_str(), link.c_str(),
                        social->getCurrentUser().idText.c_str());
    hide();
}

/*
 * Shows one incoming request as a row and carries out its gift when accepted. The constructor
 * parses the parameters text once, and the resulting type decides both the icon and description
 * shown and what accept() later does to the main mode. The sender is looked up by id whenever
 * needed, so no user pointer is kept that could go stale.
 */
#include "facebook/RequestItem.h"

#include "GameProperties.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "StringUtils.h"
#include "TranslatedFormat.h"
#include "dialogs/DialogReport.h"
#include "facebook/FacebookIntegration.h"
#include "facebook/FacebookRequestParams.h"
#include "facebook/SocialPhoto.h"
#include "modes/HeartKeeper.h"
#include "animationeditor/SceneNode.h"
#include "ui/TextManager.h"

namespace {

TK::Sprite* giftIcon(const char* table) {
    auto* sprites = TK::SpriteManager<TK::Sprite>::instancePointer();
    return sprites ? sprites->createSpriteFromScript("map_sprites", table, "default") : nullptr;
}

}  // namespace

RequestItem::RequestItem(CheckBoxListener* owner, const FacebookRequest& request)
    : SocialCheckItem("request_item_xml", owner),
      mFromUserId(request.fromUserId),
      mFromName(request.fromName),
      mRequestId(request.id) {
    const social::RequestParams params = social::parseRequestParams(request.params);
    mType = params.type;
    mValue = params.value;
    updatePhoto();
    if (!getNode())
        return;
    // The title is a key that the widget translates itself; the description below is formatted
    // here with the sender's name, so translation is turned off for it.
    setTextTranslate("title", true);
    setText("title", u"HELP_FROM_FRIEND_TITLE");

    std::string descriptionKey;
    if (mType == social::kTakeLife) {
        setIcon("icon", giftIcon("s_present_heart_window_pochta_psd"));
        descriptionKey = "HELP_FROM_FRIEND_DESC_HEART";
    } else if (mType == social::kTakeSteps) {
        setIcon("icon", giftIcon("s_present_steps_window_pochta_psd"));
        descriptionKey = "HELP_FROM_FRIEND_DESC_STEPS";
    } else {
        // Other types also leave descriptionKey empty, which gives an empty text and moves the
        // title below.
        setIcon("icon", nullptr);  // no gift to show
    }
    setTextTranslate("text", false);
    std::u16string text;
    if (!descriptionKey.empty()) {
        FacebookUser* sender = FacebookIntegration::getInstance()->findUser(mFromUserId);
        const std::string name = sender ? TK::wideToUtf8(sender->firstName) : std::string();
        text = formatTranslated(descriptionKey, {FormatArg(name)});
    }
    setText("text", text);
    // A request without a message: its title alone where the title and message stand together,
    // in the middle of the row.
    AE::ISceneNode* title = findNode("#text:title");
    AE::ISceneNode* message = findNode("#text:text");
    // Only the height changes: a title at y 10 and a message at y 30 put the title at 20.
    if (text.empty() && title && message)
        title->setPosition({title->getPosition().x, (title->getPosition().y + message->getPosition().y) / 2});
}

void RequestItem::updatePhoto() {
    FacebookIntegration* social = FacebookIntegration::instancePointer();
    if (FacebookUser* sender = social ? social->findUser(mFromUserId) : nullptr)
        showUserPhoto(sender, findNode("#photo"));
}

void RequestItem::accept() {
    GameProperties* properties = GameProperties::instancePointer();
    // The mode is reached through the HeartKeeper interface; when the component is missing or does
    // not implement it, no gift is given.
    auto* mode = properties ? dynamic_cast<HeartKeeper*>(properties->getComponent("MainMode")) : nullptr;
    bool gift = false;
    if (mode && mType == social::kTakeLife) {
        mode->addHeart();
        gift = true;
    } else if (mode && mType == social::kTakeSteps) {
        mode->setPendingMoves(kGiftedMoves);
        gift = true;
    }
    // The gift is saved before the request is deleted, so the request is still there until the
    // profile holds what it brought.
    if (gift)
        dialogreport::saveProgress();
    // Reached for every type: a request without a gift is also marked done and deleted from the
    // service.
    mDone = true;
    if (FacebookIntegration* social = FacebookIntegration::instancePointer())
        social->deleteRequest(mRequestId.c_str());
}

/*
 * Builds one row of the ask-friends window from a user's first name, photo and a fixed gift icon.
 * The id text is copied, while the photo is read from the user each time, so updatePhoto() needs
 * the user alive.
 */
#include "facebook/HelpItem.h"

#include "Sprite.h"
#include "SpriteManager.h"
#include "StringUtils.h"
#include "TranslatedFormat.h"
#include "facebook/FacebookUser.h"
#include "facebook/SocialPhoto.h"
#include "ui/TextManager.h"

HelpItem::HelpItem(CheckBoxListener* owner, FacebookUser* user) : SocialCheckItem("request_item_xml", owner), mUser(user), mIdText(user->idText) {
    updatePhoto();
    if (!getNode())
        return;
    // The title is already translated with the name filled in, so the widget must not treat it as
    // a key.
    setTextTranslate("title", false);
    setText("title", formatTranslated("HELP_FOR_FRIEND_TITLE", {FormatArg(TK::wideToUtf8(user->firstName))}));
    setTextTranslate("text", false);
    if (TK::TextManager* texts = TK::TextManager::instancePointer())
        setText("text", texts->translate("HELP_FOR_FRIEND_TEXT"));
    if (auto* sprites = TK::SpriteManager<TK::Sprite>::instancePointer())
        setIcon("icon", sprites->createSpriteFromScript("map_sprites", "s_present_steps_window_pochta_psd", "default"));
}

void HelpItem::updatePhoto() { showUserPhoto(mUser, findNode("#photo")); }

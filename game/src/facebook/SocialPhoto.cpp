/*
 * Puts a resized copy of a user's photo into a sprite node.
 */
#include "facebook/SocialPhoto.h"

#include "Sprite.h"
#include "SpriteManager.h"
#include "animationeditor/SpriteSceneNode.h"
#include "facebook/FacebookUser.h"

void showUserPhoto(FacebookUser* user, AE::ISceneNode* node) {
    auto* target = dynamic_cast<AE::SpriteSceneNode*>(node);
    auto* sprites = TK::SpriteManager<TK::Sprite>::instancePointer();
    if (!user || !target || !sprites)
        return;
    // The lock covers both the null test and the copy, so the photo can't be released between
    // them.
    TK::ScopedLock lock(user->getMutex());
    if (!user->photo)
        return;
    TK::Sprite* copy = sprites->createSpriteCopy(*user->photo);
    copy->setSize(target->getSize());
    target->setSprite(copy);
}

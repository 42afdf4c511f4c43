/*
 * Builds the new sprite node completely from the old one before deleting it, since nothing can be
 * read from it afterwards.
 */
#include "SpriteNodeSwap.h"

#include "animationeditor/SceneNode.h"
#include "animationeditor/SpriteSceneNode.h"

AE::SpriteSceneNode* replaceWithSpriteNode(AE::ISceneNode* old, const std::string& spriteScript,
                                           const std::string& spriteName) {
    if (!old || !old->getParent())
        return nullptr;
    auto* icon = new AE::SpriteSceneNode();
    icon->loadSprite(spriteScript, spriteName);
    icon->setName(old->getName());
    icon->setPosition(old->getPosition());
    icon->setPosZ(old->getPosZ());
    icon->setScaleX(old->getScaleX());
    icon->setScaleY(old->getScaleY());
    AE::ISceneNode* parent = old->getParent();
    // The parent was fetched above for the same reason. Callers must drop their own pointers to
    // the old node.
    delete old;
    parent->addChild(icon, true);
    return icon;
}

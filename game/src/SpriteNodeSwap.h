#pragma once
// Icons of interface scenes swapped for another sprite: a new sprite node takes the old node's
// place in its parent with the same name, position, depth and scale, and the old node is deleted.
#include <string>

namespace AE {
class ISceneNode;
class SpriteSceneNode;
}  // namespace AE

// The new node showing the sprite of the sprite script; null (nothing changed) without an old node
// or when it has no parent.
AE::SpriteSceneNode* replaceWithSpriteNode(AE::ISceneNode* old, const std::string& spriteScript,
                                           const std::string& spriteName);

#pragma once
// Shows a user's photo in a sprite node of a window or list item: a copy of the photo, made under
// the user's lock (the picture loader may replace the photo at any other time), sized to the node.
// Nothing changes when the user has no photo or the node is not a sprite node.
class FacebookUser;

namespace AE {
class ISceneNode;
}

void showUserPhoto(FacebookUser* user, AE::ISceneNode* node);

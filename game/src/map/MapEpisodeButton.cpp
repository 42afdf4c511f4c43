/*
 * Turns pointer presses on an arrow of the map into a call to its listener. Each update passes the
 * pointer through the press rule, which asks whether a place is free of the interface and on the
 * node; screenToScene first converts that place through the camera. A changed look then plays its
 * marker.
 */
#include "map/MapEpisodeButton.h"

#include "GameStateManager.h"
#include "InputManager.h"
#include "Transform2D.h"
#include "animationeditor/MovieCamera.h"
#include "animationeditor/SceneNode.h"

TK::Vector2<float> screenToScene(AE::ISceneNode* node, const TK::Vector2<float>& screen) {
    AE::MovieCamera* camera = node ? node->getRootCamera() : nullptr;
    if (!camera)
        return screen;
    GameStateManager* states = GameStateManager::instancePointer();
    const TK::Vector2<float> half =
        (states ? states->getDesignSize() : TK::Vector2<float>(1280.0f, 720.0f)) * 0.5f;
    // A zero scale counts as 1 to avoid dividing by zero.
    const float sx = camera->getScaleX() != 0.0f ? camera->getScaleX() : 1.0f;
    const float sy = camera->getScaleY() != 0.0f ? camera->getScaleY() : 1.0f;
    const TK::Vector2<float> c = camera->getPosition();
    // Scaling works around the screen's centre: with a width of 1280, a scale of 2 and the camera
    // at 100, screen x 1040 becomes 400 / 2 + 640 + 100 = 940.
    return TK::Vector2<float>((screen.x - half.x) / sx + half.x + c.x, (screen.y - half.y) / sy + half.y + c.y);
}

MapEpisodeButton::MapEpisodeButton(AE::ISceneNode* node, MapButtonListener* listener)
    : mNode(node), mListener(listener) {
    if (mNode)
        mNode->playMarkerIfExists("regular", true);
}

bool MapEpisodeButton::isAt(const TK::Point& at) const {
    if (!mNode)
        return false;
    const TK::Vector2<float> inScene =
        screenToScene(mNode, TK::Vector2<float>(static_cast<float>(at.x), static_cast<float>(at.y)));
    return mNode->hitTest(int(inScene.x), int(inScene.y), true);
}

void MapEpisodeButton::update(bool reachable, const std::function<bool(const TK::Point& at)>& covered) {
    if (!mNode || !TK::findMouseDevice())
        return;
    const bool clicked =
        mButton.update([this, &covered](const TK::Point& at) { return !covered(at) && isAt(at); }, reachable);
    TK::showLookChange(static_cast<TK::PressButton::Look>(mState), mButton.getLook(), {"regular", "selected", "pressed"},
                       [this](const std::string& marker) { return mNode->playMarkerIfExists(marker, true); });
    // Stored before the listener is called, as its answer may rebuild the map. The cast needs
    // State and Look to keep the same order.
    mState = static_cast<int32_t>(mButton.getLook());
    if (clicked && mListener)
        mListener->onButtonPressed(this);
}

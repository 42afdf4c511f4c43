#pragma once
// An arrow of the level map that leads to the neighbouring episode ("@prevEpisode" or
// "@nextEpisode" of the episode scene). It plays the node's markers "regular", and on each change
// "<old>><new>" (for example "regular>selected"); a press that began on the node and its release
// there tell the listener.
#include <cstdint>
#include <functional>
#include <string>

#include "PressButton.h"
#include "Vector2.h"

namespace AE {
class ISceneNode;
}
class MapEpisodeButton;

class MapButtonListener {
public:
    virtual ~MapButtonListener() = default;
    virtual void onButtonPressed(MapEpisodeButton* button) = 0;
};

class MapEpisodeButton {
public:
    enum State : int32_t { kRegular = 0, kSelected = 1, kPressed = 2 };

    MapEpisodeButton(AE::ISceneNode* node, MapButtonListener* listener);

    // Follows the pointer. reachable: the map takes presses (no dialog lies over it); otherwise the
    // pointer is not on the node, and a press the arrow holds ends. covered: whether something
    // above the map (its interface) takes a place of the screen.
    void update(bool reachable, const std::function<bool(const TK::Point& at)>& covered);
    // The node lies at this place of the screen (design coordinates).
    bool isAt(const TK::Point& at) const;
    // A press made at this place is the arrow's: it lies there, or the arrow shows a hover or a
    // press already.
    bool takesPressAt(const TK::Point& at) const { return mState != kRegular || isAt(at); }
    int32_t getState() const { return mState; }
    AE::ISceneNode* getNode() const { return mNode; }

private:
    AE::ISceneNode* mNode;
    int32_t mState = kRegular;
    TK::PressButton mButton;
    MapButtonListener* mListener;
};

// Screen (design) units to the scene of a node viewed through its root's camera.
TK::Vector2<float> screenToScene(AE::ISceneNode* node, const TK::Vector2<float>& screen);

#pragma once
// An arrow of the level map that leads to the neighbouring episode ("@prevEpisode" or
// "@nextEpisode" of the episode scene). It plays the node's markers "regular", and on each change
// "<old>><new>" (for example "regular>selected"); a press that began on the node and its release
// there tell the listener.
#include <cstdint>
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

    // Follows the pointer. reachable: the map takes presses and nothing above it (its interface,
    // a dialog) takes the pointer; otherwise the pointer is not on the node, and a press the arrow
    // holds ends.
    void update(bool reachable);
    // The pointer is on the node now (whatever the button's state).
    bool isUnderPointer() const;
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

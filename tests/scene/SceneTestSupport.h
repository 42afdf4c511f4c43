#pragma once
// Small builders for scene-graph tests: named nodes in a tree, and key frames that move a node
// along x.
#include <string>

#include "Color.h"
#include "Matrix3.h"
#include "animationeditor/SceneNode.h"

namespace scenetest {

using V2 = TK::Vector2<float>;

inline AE::ISceneNode* node(const std::string& name, AE::ISceneNode* parent = nullptr) {
    auto* n = new AE::ISceneNode();
    n->setName(name);
    if (parent)
        parent->addChild(n, true);
    return n;
}

// A key at the frame with position (x, 0), scale 1, white, identity shear.
inline void keyX(AE::ISceneNode* n, uint32_t frame, float x) {
    n->setKeyFrame(x, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, TK::Color::fromARGB(0xFFFFFFFFu), V2(0, 0), TK::Matrix3(), frame);
}

// A node keyed x = frame number at frames 0 and 24 (one unit per frame at 24 frames per second).
inline AE::ISceneNode* ramp(const std::string& name, AE::ISceneNode* parent = nullptr, uint32_t last = 24) {
    AE::ISceneNode* n = node(name, parent);
    keyX(n, 0, 0.0f);
    keyX(n, last, float(last));
    return n;
}

// The frame number the node's x stands at.
inline float xOf(const AE::ISceneNode* n) { return n->getPosition().x; }

}  // namespace scenetest

// Scene layout rules: the input is the rule text of a layout marker (a scene file names it), laid
// out on a small node tree in both orientations.
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "SceneLayout.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/markers/Marker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    const std::string rule(reinterpret_cast<const char*>(data), size);
    fuzz::run([&] {
        auto root = std::make_unique<AE::ISceneNode>();
        auto* node = new AE::ISceneNode();
        root->addChild(node, true);
        node->addChild(new AE::ISceneNode(), true);
        node->addMarker(new AE::Marker("#hor:" + rule));
        node->addMarker(new AE::Marker("#ver:" + rule));
        for (bool portrait : {false, true}) {
            LayoutFrame frame;
            frame.portrait = portrait;
            frame.size.set(1024.0f, 768.0f);
            frame.border.set(40.0f, 10.0f);
            layoutScene(root.get(), frame);
        }
        int i = 0;
        float f = 0.0f;
        parseInt(rule, i);
        parseFloat(rule, f);
        parseLayoutNumber(rule, f);
    });
    return 0;
}

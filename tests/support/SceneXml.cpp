/*
 * Joins strings into the XML text of small scenes and asks loaded nodes and markers what they
 * show. The node builders each give one object element, which can be nested through the children
 * argument or passed to scene, which wraps the objects and the markers into one document. Names go
 * into the text unescaped, so they must hold no quote, ampersand or angle bracket.
 */
#include "support/SceneXml.h"

#include "StringUtils.h"
#include "animationeditor/TextSceneNode.h"
#include "animationeditor/markers/Marker.h"

namespace testsupport {

std::string plainNode(const std::string& name, const std::vector<int>& keyFrames, const std::string& children) {
    std::string frames;
    // Frames 0 and 24 give two entries whose X is 0 and 24, so a position read back tells the
    // frame.
    for (int f : keyFrames)
        frames += "<frame StartFrame=\"" + std::to_string(f) + "\"><Attributes X=\"" + std::to_string(f) +
                  "\" Y=\"0\" scaleX=\"1\" scaleY=\"1\" A=\"1\"/></frame>";
    return "<Object name=\"" + name + "\"><Parameters X=\"0\" Y=\"0\" scaleX=\"1\" scaleY=\"1\" A=\"1\" Enable=\"1\"/>" +
           (frames.empty() ? "" : "<frames>" + frames + "</frames>") +
           (children.empty() ? "" : "<Childs>" + children + "</Childs>") + "</Object>";
}

std::string textNode(const std::string& name) {
    return "<Object type=\"Text\" name=\"" + name +
           "\"><Parameters Text=\"\" scaleX=\"1\" scaleY=\"1\" A=\"1\" Enable=\"1\"/></Object>";
}

std::string scene(const std::string& objects, const std::vector<MarkerSpec>& markers) {
    std::string text = "<Scene>" + objects + "<markers>";
    int i = 0;
    for (const MarkerSpec& m : markers) {
        // Tags are numbered m0, m1 and so on, which keeps them distinct even when two markers
        // share a name.
        const std::string tag = "m" + std::to_string(i++);
        text += "<" + tag + "><name>" + m.name + "</name><playList><segment name=\"" + m.node + "\" from=\"" +
                std::to_string(m.from) + "\" to=\"" + std::to_string(m.to) + "\"/></playList></" + tag + ">";
    }
    return text + "</markers></Scene>";
}

std::string textOf(AE::ISceneNode* node) {
    auto* text = dynamic_cast<AE::TextSceneNode*>(node);
    return text ? TK::wideToUtf8(text->getText()) : "(no text)";
}

bool hasPlayed(AE::ISceneNode* scene, const std::string& marker) {
    AE::Marker* m = scene ? scene->findMarker(marker) : nullptr;
    // A missing scene or marker gives false.
    return m && m->getState() != AE::Marker::STOPPED;
}

}  // namespace testsupport

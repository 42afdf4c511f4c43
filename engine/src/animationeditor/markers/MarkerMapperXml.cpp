/*
 * Builds a marker from its XML element and hands it to the node it was read for. Each child of the
 * play list names a target, looked up from that node, and becomes one segment; a target that
 * cannot be found is logged and skipped, so the rest still load.
 */
#include "animationeditor/markers/MarkerMapperXml.h"

#include "LogSystem.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/SceneXmlLoader.h"
#include "animationeditor/markers/Marker.h"

namespace AE {

Marker* MarkerMapperXml(const pugi::xml_node& element, ISceneNode& node) {
    const pugi::xml_node nameElement = element.child("name");
    Marker* marker = new Marker(nameElement ? nameElement.text().get() : "");
    for (pugi::xml_node segment : element.child("playList").children()) {
        ISceneNode* target = nullptr;
        std::string where;
        // A path takes precedence; the name is read only when no path is given.
        if (SceneXmlLoader::has(segment, "path")) {
            where = SceneXmlLoader::readString(segment, "path");
            target = node.findByPath(where);
        } else {
            where = SceneXmlLoader::readString(segment, "name");
            target = node.findNode(where);
        }
        if (!target) {
            TK::logf("ERROR: Marker '%s' of node '%s': no node '%s'; segment left out", marker->getName().c_str(),
                     node.getName().c_str(), where.c_str());
            continue;
        }
        marker->addSegment(target, SceneXmlLoader::readInt(segment, "from"), SceneXmlLoader::readInt(segment, "to"),
                           SceneXmlLoader::readBool(segment, "recursive"), SceneXmlLoader::readBool(segment, "looped"));
    }
    // The marker is added even when no segment was made, as with a missing play list.
    node.addMarker(marker);
    return marker;
}

}  // namespace AE

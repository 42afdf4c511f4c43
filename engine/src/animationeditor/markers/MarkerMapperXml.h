#pragma once
// One marker of a scene document: <anyName><name>show</name><playList><anyName path="root/a"
// name="a" from="0" to="24" looped="0" recursive="1"/>...</playList></anyName>. A segment's node
// is found by "path" from the owning node, else by "name" in its subtree; "from" and "to" read 0
// when missing.
#include <pugixml.hpp>

namespace AE {

class ISceneNode;
class Marker;

// Builds the marker and appends it to the node's markers; returns it.
Marker* MarkerMapperXml(const pugi::xml_node& element, ISceneNode& node);

}  // namespace AE

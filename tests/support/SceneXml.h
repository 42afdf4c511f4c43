#pragma once
// Small scene descriptions for tests: plain and text nodes with key frames, markers over them,
// and what a loaded scene shows (no sprites, so no GL context is needed to load them).
#include <string>
#include <vector>

#include "StringUtils.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/TextSceneNode.h"
#include "animationeditor/markers/Marker.h"

namespace testsupport {

// A plain node with key frames at the frames given (24 per second); its X is the frame number.
std::string plainNode(const std::string& name, const std::vector<int>& keyFrames = {},
                      const std::string& children = "");

std::string textNode(const std::string& name);

// Markers: name, node, from, to.
struct MarkerSpec {
    std::string name, node;
    int from, to;
};

std::string scene(const std::string& objects, const std::vector<MarkerSpec>& markers);

// The text of a text node ("(no text)" for anything else, or no node).
std::string textOf(AE::ISceneNode* node);

// Whether the scene's marker has been played (or plays now).
bool hasPlayed(AE::ISceneNode* scene, const std::string& marker);

}  // namespace testsupport

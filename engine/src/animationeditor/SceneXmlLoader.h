#pragma once
// Reads a scene XML document into a tree of scene nodes:
//   <Scene>
//     <Object type="Sprite|Text|ParticleFX|MovieCamera|Sound|(other: empty node)" name="" filename="">
//       <Parameters .../>  <frames loop=""><frame StartFrame=""><Attributes .../></frame></frames>
//       <Childs><Object .../>...</Childs>  <markers>...</markers>
//     </Object>
//     <markers>...</markers>
//   </Scene>
// Values are read as the C library reads numbers in the "C" locale, whatever the process locale.
// Missing parameters read 0 (scale and colour included) and false (Enable included), except
// "ParallaxEnabled", which is true when absent. A node with key frames ends the load with its first
// key's values. Markers are read after the children of their node.
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "animationeditor/SceneNode.h"

namespace AE {

class SceneXmlLoader;

// Told when a scene names a particle effect that cannot be loaded.
class EffectMissingListener {
public:
    virtual ~EffectMissingListener() = default;
    virtual void onEffectMissing(SceneXmlLoader* loader, const std::string& fileName) = 0;
};

class SceneXmlLoader {
public:
    SceneXmlLoader() = default;
    ~SceneXmlLoader() = default;
    SceneXmlLoader(const SceneXmlLoader&) = delete;
    SceneXmlLoader& operator=(const SceneXmlLoader&) = delete;

    // Reads the scene of a resource name (package "default"; a name the file system does not list
    // is read as a file below the content directory when it is a safe content path). With a null
    // root, root receives a new node named after the path, owned by the caller. False (and root
    // untouched) when the document cannot be read or is not well-formed.
    bool load(const std::string& path, ISceneNode*& root);

    // One "Object" element; the new node is added to parent (when there is one). Null when the
    // object yields no node (its children and markers are then skipped).
    ISceneNode* readObject(ISceneNode* parent, const pugi::xml_node& element);
    void readCommonParameters(const pugi::xml_node& element, ISceneNode& node);
    ISceneNode* readEmptyNode(const pugi::xml_node& element);
    ISceneNode* readCameraNode(const pugi::xml_node& element);
    // Null (with an error line) when the sprite cannot be made.
    ISceneNode* readSpriteNode(const pugi::xml_node& element);
    ISceneNode* readTextNode(const pugi::xml_node& element);
    // An effect that cannot be loaded still gives a node (it draws nothing) and is reported to the
    // listeners; an object without a file name gives none (with an error line).
    ISceneNode* readParticleNode(const pugi::xml_node& element);
    // A sound whose file cannot be registered still gives a node (it plays nothing).
    ISceneNode* readSoundNode(const pugi::xml_node& element);
    // The common key values of an "Attributes" element with their curve parameters into the key at
    // the frame.
    void readFrameData(const pugi::xml_node& attributes, ISceneNode& node, uint32_t frame);
    // The same common key values into a record (shear included), without writing them.
    static void fillFrameData(const pugi::xml_node& attributes, IFrameData& data);
    void readMarkers(ISceneNode& node, const pugi::xml_node& element);

    void addListener(EffectMissingListener* listener) { mListeners.push_back(listener); }
    void notifyEffectMissing(const std::string& fileName);

    // The value readings of the format.
    static float readFloat(const pugi::xml_node& element, const char* name);
    static int readInt(const pugi::xml_node& element, const char* name);
    static unsigned readUnsigned(const pugi::xml_node& element, const char* name);
    static bool readBool(const pugi::xml_node& element, const char* name);
    static std::string readString(const pugi::xml_node& element, const char* name);
    static bool has(const pugi::xml_node& element, const char* name) { return bool(element.attribute(name)); }

private:
    // A "frame" element's frame number; false (with an error line) for a negative one.
    bool frameNumber(const pugi::xml_node& frame, uint32_t& number);

    pugi::xml_document mDocument;
    std::vector<EffectMissingListener*> mListeners;
    std::string mPath;
};

// Loads a scene; null when it cannot be read. The caller owns the root.
ISceneNode* loadScene(const std::string& path);

}  // namespace AE

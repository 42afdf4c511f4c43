#pragma once
// A scene picture drawn through a grid of quads whose corners a transformer moves every frame, so
// that a tree sways or water ripples. Scenes mark such a picture by naming its node "#mesh:..."; the
// scene's owner replaces each such node by a MeshSceneNode after loading (replaceMeshNodes), which
// takes the node's place, name, transform, children and markers. The replaced node's markers set
// the mesh up:
//   "#segments:<columns>,<rows>"  the grid (16 x 1 by default; 1 to 256 cells per axis)
//   "#transformer:<name>"          the deformer ("Wind" or "Water") with its own markers
//
// Vertices are absolute scene positions (the node's world position at construction plus the
// corner's offset), z 1, opaque white; cell (row r, column c) holds the four vertices from
// (r * columns + c) * 4 on, in the order top-left, top-right, bottom-right, bottom-left.
#include <cstdint>

#include "Vector2.h"
#include "animationeditor/SceneNode.h"

namespace TK {
class RenderData;
class Sprite;
}  // namespace TK

class MeshTransformer;

class MeshSceneNode : public AE::ISceneNode {
public:
    static constexpr uint32_t kDefaultSegmentsX = 16;
    static constexpr uint32_t kDefaultSegmentsY = 1;
    static constexpr uint32_t kMaxSegments = 256;

    // Builds the mesh from the node; when the node has a parent, the mesh takes its place there and
    // the node is deleted.
    explicit MeshSceneNode(AE::ISceneNode* replaced);
    ~MeshSceneNode() override;

    // The base's work, then the transformer's.
    void updateDerived(float dt) override;
    // The base's seek, then the transformer's clock.
    void setTime(float seconds, bool recursive) override;
    void draw() override;

    // Replaces every node below root whose name begins with "#mesh:" (whose own children are not
    // searched) by a mesh node that plays forward; returns how many there were.
    static int replaceMeshNodes(AE::ISceneNode* root);

    TK::RenderData* getRenderData() const { return mRenderData; }
    uint32_t getSegmentsX() const { return mSegmentsX; }
    uint32_t getSegmentsY() const { return mSegmentsY; }
    const TK::Vector2<float>& getMeshSize() const { return mSize; }
    TK::Sprite* getSprite() const { return mSprite; }
    MeshTransformer* getTransformer() const { return mTransformer; }
    uint32_t getVertexCount() const { return mSegmentsX * mSegmentsY * 4; }
    // Position of vertex i (i below getVertexCount()).
    float* vertexPosition(uint32_t i);

private:
    void readMarkers(AE::ISceneNode* replaced);
    void buildMesh();

    TK::RenderData* mRenderData = nullptr;
    uint32_t mSegmentsX = kDefaultSegmentsX;
    uint32_t mSegmentsY = kDefaultSegmentsY;
    TK::Vector2<float> mSize;
    TK::Sprite* mSprite = nullptr;
    MeshTransformer* mTransformer = nullptr;
};

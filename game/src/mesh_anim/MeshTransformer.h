#pragma once
// Deformers of a MeshSceneNode: each frame they rewrite the positions of the mesh's vertices from
// the rest grid. Settings come from the markers of the node the mesh replaced.
//
// Wind ("Wind"): a picture hanging from its top edge bends and sways; the left edge moves most, the
// right edge not at all apart from the turn of the node's ancestors, of which "#stiffness:" lets
// less reach the far side. Markers "#speed:<decimal>" (1.25), "#phase:<decimal>" (0),
// "#stiffness:<decimal>" (1) and "#fixedTopEdge" (the top row keeps its rest height).
// Water ("Water"): the picture ripples up and down, 4 units at most. Marker "#location:<integer>":
// 0 (the default) a wave along x, 1 whole columns bobbing, any other value no movement.
#include <string>

namespace AE {
class ISceneNode;
}
class MeshSceneNode;

class MeshTransformer {
public:
    explicit MeshTransformer(MeshSceneNode* mesh) : mMesh(mesh) {}
    virtual ~MeshTransformer() = default;
    MeshTransformer(const MeshTransformer&) = delete;
    MeshTransformer& operator=(const MeshTransformer&) = delete;

    virtual void update(float dt) = 0;
    virtual void setTime(float t) = 0;

    // "Wind" or "Water" (exact case); null for any other name.
    static MeshTransformer* create(const std::string& name, MeshSceneNode* mesh, AE::ISceneNode* replaced);

protected:
    MeshSceneNode* mMesh;
};

class WindMeshTransformer : public MeshTransformer {
public:
    WindMeshTransformer(MeshSceneNode* mesh, AE::ISceneNode* replaced);
    void update(float dt) override;
    void setTime(float t) override { mTime = t; }

    float getTime() const { return mTime; }
    float getSpeed() const { return mSpeed; }
    float getPhase() const { return mPhase; }
    float getStiffness() const { return mStiffness; }
    bool hasFixedTopEdge() const { return mFixedTopEdge != 0; }

private:
    float mTime = 0.0f;
    float mSpeed = 1.25f;
    float mPhase = 0.0f;
    float mStiffness = 1.0f;
    unsigned char mFixedTopEdge = 0;
};

class WaterMeshTransformer : public MeshTransformer {
public:
    WaterMeshTransformer(MeshSceneNode* mesh, AE::ISceneNode* replaced);
    void update(float dt) override;
    void setTime(float t) override { mTime = t; }

    float getTime() const { return mTime; }
    int getLocation() const { return mLocation; }

private:
    float mTime = 0.0f;
    int mLocation = 0;
};

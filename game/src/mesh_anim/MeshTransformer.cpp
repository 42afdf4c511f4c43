/*
 * Computes the moving vertex positions of a mesh, once per update, in two styles: wind and water.
 * Each update advances the clock, builds a fresh Grid from the mesh's current world position and
 * size, and overwrites each vertex from its rest place, so displacements do not pile up and the
 * picture follows its node. Both styles also read the x left in the buffer by the previous pass,
 * so it must be used before it is overwritten. Settings are read from the markers during
 * construction only.
 */
#include "mesh_anim/MeshTransformer.h"

#include <cmath>
#include <string_view>

#include "SceneLayout.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/markers/Marker.h"
#include "mesh_anim/MeshSceneNode.h"

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr int kCornerX[4] = {0, 1, 1, 0};
constexpr int kCornerY[4] = {0, 0, 1, 1};

// Reads the decimal behind the prefix when the marker name begins with it.
bool readFloat(const std::string& name, std::string_view prefix, float& out) {
    // The result tells that the prefix matched, not that a number was read. Searching from
    // position 0 alone anchors the match at the start of the name.
    if (name.rfind(prefix, 0) != 0)
        return false;
    parseFloat(std::string_view(name).substr(prefix.size()), out);
    return true;
}

// The rest grid of a mesh: where corner k of cell (row i, column j) stands undeformed.
struct Grid {
    TK::Vector2<float> origin;
    float width, height;
    uint32_t columns, rows;
    // Members are initialised in declaration order, so the cell sizes must stay declared after the
    // sizes and counts they are computed from.
    float cellWidth, cellHeight;

    explicit Grid(MeshSceneNode& mesh)
        : origin(mesh.getWorldPosition()),
          width(mesh.getMeshSize().x),
          height(mesh.getMeshSize().y),
          columns(mesh.getSegmentsX()),
          rows(mesh.getSegmentsY()),
          cellWidth(width / float(columns)),
          cellHeight(height / float(rows)) {}

    TK::Vector2<float> rest(uint32_t i, uint32_t j, int k) const {
        return TK::Vector2<float>(origin.x + float(j + kCornerX[k]) * cellWidth,
                                  origin.y + float(i + kCornerY[k]) * cellHeight);
    }
    // Must agree with the vertex order that MeshSceneNode::buildMesh writes, or positions would
    // land on the wrong corners.
    static uint32_t index(uint32_t i, uint32_t j, uint32_t columns, int k) { return (i * columns + j) * 4 + uint32_t(k); }
};

}  // namespace

// The caller owns the result. The replaced node is read during construction and not kept, so it
// may be deleted afterwards.
MeshTransformer* MeshTransformer::create(const std::string& name, MeshSceneNode* mesh, AE::ISceneNode* replaced) {
    if (name == "Wind")
        return new WindMeshTransformer(mesh, replaced);
    if (name == "Water")
        return new WaterMeshTransformer(mesh, replaced);
    return nullptr;
}

WindMeshTransformer::WindMeshTransformer(MeshSceneNode* mesh, AE::ISceneNode* replaced) : MeshTransformer(mesh) {
    for (int m = 0; replaced && m < replaced->getMarkerCount(); ++m) {
        const std::string& name = replaced->getMarkerAt(m)->getName();
        if (readFloat(name, "#phase:", mPhase) || readFloat(name, "#stiffness:", mStiffness) ||
            readFloat(name, "#speed:", mSpeed))
            continue;
        if (name.rfind("#fixedTopEdge", 0) == 0)
            mFixedTopEdge = 1;
    }
}

void WindMeshTransformer::update(float dt) {
    mTime += dt;
    const Grid g(*mMesh);
    // A negative height, as a negative scale gives, also ends here: the clock has advanced but the
    // vertices stay as they were.
    if (!(g.height > 0.0f))
        return;  // nothing to sway, and the wave lengths below would be 0
    // The phase is added before the speed is applied, so it shifts the clock in seconds: phase 2
    // at speed 1.25 starts P at 2.5.
    const float P = (mTime + mPhase) * mSpeed;
    const float A = 0.5f * g.height;
    const float L1 = g.height;
    const float L2 = 0.4f * g.height;
    const float B = 0.05f * g.height;
    // In degrees. With stiffness 1 the left edge turns by all of it and the right edge by 0.35 of
    // it: 20 degrees become 7.
    const float R = mMesh->getWorldRotation();
    const TK::Vector2<float> K(g.origin.x + g.width, g.origin.y);
    for (uint32_t i = 0; i < g.rows; ++i) {
        for (uint32_t j = 0; j < g.columns; ++j) {
            for (int k = 0; k < 4; ++k) {
                float* vertex = mMesh->vertexPosition(Grid::index(i, j, g.columns, k));
                const TK::Vector2<float> C = g.rest(i, j, k);
                const float u = float(j + kCornerX[k]) / float(g.columns);
                const float v = float(i + kCornerY[k]) / float(g.rows);
                // Falls from 1 at the left edge to 0 at the right, which takes the ripples and the
                // sway off the right edge.
                const float q = (1.0f - u) * (1.0f - u);
                const float prevX = vertex[0];
                // a. Turned about the top-right corner by the share of the ancestors' rotation.
                const float a = (1.0f - 0.65f * mStiffness * u) * R * kDegreesToRadians;
                const float dx = C.x - K.x;
                const float dy = C.y - K.y;
                TK::Vector2<float> p(K.x + std::cos(a) * dx - std::sin(a) * dy, K.y + std::sin(a) * dx + std::cos(a) * dy);
                // b. The direction from the origin and its normal.
                TK::Vector2<float> n(p.x - g.origin.x, p.y - g.origin.y);
                const float length = std::sqrt(n.x * n.x + n.y * n.y);
                // An unturned top-left corner lies on the origin itself, where the length is 0 and
                // there is no direction to normalise.
                n = length > 0.0f ? TK::Vector2<float>(n.x / length, n.y / length) : TK::Vector2<float>(0.0f, 0.0f);
                const TK::Vector2<float> m(-n.y, n.x);
                // c, d. Ripples along and across that direction.
                const float s1 = std::sin(p.x / L2 - 5.0f * P) * q * v * B;
                p.x -= n.x * s1;
                p.y -= n.y * s1;
                const float s2 = std::sin(p.x / L2 - 5.0f * P) * q * (1.0f - v) * B;
                p.x += m.x * s2;
                p.y += m.y * s2;
                // e. The sway, from where the vertex stood before.
                const float w = prevX / L1 - P;
                const float sway = std::sin(-(prevX / L1 - 2.0f * P)) * (std::sin(-2.0f * w) + std::sin(-w)) * 0.5f;
                // The weight q * (1.25 - q) is 0.25 at the left edge and peaks at about 0.39 where
                // q is 0.625. For a height of 40, A is 20, so the sway is at most 5 units at the
                // left edge and about 7.8 at the peak.
                p.y += q * sway * A * (1.25f - q);
                // f.
                vertex[0] = p.x;
                // Scaling by v pins the top row's y to its rest height and leaves the bottom row
                // its full movement; x is not held.
                vertex[1] = mFixedTopEdge ? C.y + (p.y - C.y) * v : p.y;
            }
        }
    }
}

WaterMeshTransformer::WaterMeshTransformer(MeshSceneNode* mesh, AE::ISceneNode* replaced) : MeshTransformer(mesh) {
    for (int m = 0; replaced && m < replaced->getMarkerCount(); ++m) {
        const std::string& name = replaced->getMarkerAt(m)->getName();
        if (name.rfind("#location:", 0) == 0)
            parseInt(std::string_view(name).substr(10), mLocation);
    }
}

void WaterMeshTransformer::update(float dt) {
    mTime += dt;
    const Grid g(*mMesh);
    constexpr float k8 = 0.3926991f;  // pi / 8
    for (uint32_t i = 0; i < g.rows; ++i) {
        for (uint32_t j = 0; j < g.columns; ++j) {
            for (int k = 0; k < 4; ++k) {
                float* vertex = mMesh->vertexPosition(Grid::index(i, j, g.columns, k));
                const TK::Vector2<float> C = g.rest(i, j, k);
                float offset = 0.0f;
                // The wave repeats every 16 units of x: at time 0 a vertex 4 units from the origin
                // is offset by 4. Corners at the same x move alike, so cells stay joined. Location
                // 1 works per column instead: column 0 stays at 4, column 1 takes 16 seconds a
                // cycle and column 2 takes 8, so neighbouring edges can part.
                if (mLocation == 0)
                    offset = 4.0f * std::sin(k8 * (vertex[0] - g.origin.x) + mTime);
                else if (mLocation == 1)
                    offset = 4.0f * std::sin(k8 * mTime * float(j) + 1.5707964f);
                vertex[0] = C.x;
                vertex[1] = C.y + offset;
                vertex[2] = 1.0f;
            }
        }
    }
}

/*
 * Swaps marked scene nodes for textured grids of quads, then keeps each grid moving and drawn.
 * replaceMeshNodes gathers the nodes and constructs a mesh for each; the constructor obtains a
 * sprite, reads the markers, sizes the vertex buffer from them, steps into the scene tree and only
 * then writes the vertices. After that updateDerived lets the transformer rewrite positions in
 * that same buffer, and draw submits it. Colours and texture coordinates are written once, at
 * construction.
 */
#include "mesh_anim/MeshSceneNode.h"

#include <string>
#include <string_view>
#include <vector>

#include "LogSystem.h"
#include "RenderData.h"
#include "RenderSystem.h"
#include "SceneLayout.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "Texture.h"
#include "TextureManager.h"
#include "VertexBuffer.h"
#include "animationeditor/SpriteSceneNode.h"
#include "animationeditor/markers/Marker.h"
#include "mesh_anim/MeshTransformer.h"

namespace {

constexpr std::string_view kMeshPrefix = "#mesh:";
constexpr std::string_view kSegmentsPrefix = "#segments:";
constexpr std::string_view kTransformerPrefix = "#transformer:";
constexpr uint32_t kWhite = 0xFFFFFFFFu;

TK::SpriteManager<TK::Sprite>* sprites() { return TK::SpriteManager<TK::Sprite>::instancePointer(); }

// The replaced node's picture: its sprite from its sprite table, else a copy of the sprite it shows.
TK::Sprite* spriteOf(AE::ISceneNode* node) {
    if (!sprites())
        return nullptr;
    TK::Sprite* sprite = nullptr;
    // A resource name of "default" or an empty file skips the script lookup, which leaves the copy
    // below as the one source of a picture.
    if (node->getResourceName() != "default" && !node->getResourceFile().empty())
        sprite = sprites()->tryCreateSpriteFromScript(node->getResourceFile(), node->getResourceName(), "default");
    // The type test has to come before the cast. A copy is taken because the shown sprite belongs
    // to a node that may be deleted, while the mesh destroys its own sprite later. The result is
    // null when neither way yields one.
    if (!sprite && node->getType() == AE::SCENE_NODE_SPRITE)
        if (TK::Sprite* shown = static_cast<AE::SpriteSceneNode*>(node)->getSprite())
            sprite = sprites()->createSpriteCopy(*shown);
    return sprite;
}

// Walks depth first and tests what lies below node, not node itself. It only collects, because
// replacing a node changes the child lists being walked here.
void collectMeshNodes(AE::ISceneNode* node, std::vector<AE::ISceneNode*>& out) {
    for (AE::ISceneNode* child : node->getChildren()) {
        if (child->getName().starts_with(kMeshPrefix))
            out.push_back(child);
        else
            collectMeshNodes(child, out);
    }
}

}  // namespace

MeshSceneNode::MeshSceneNode(AE::ISceneNode* replaced) : AE::ISceneNode(*replaced, nullptr) {
    mSprite = spriteOf(replaced);
    if (mSprite) {
        mSize = mSprite->getSize();
        mSize.x *= getScaleX();
        mSize.y *= getScaleY();
    }
    // The markers fix the cell counts, so they are read before the buffer is sized: 16 x 1 cells
    // need 64 vertices, 256 x 256 need 262144. The render data is still null here, so a
    // transformer's constructor must not touch vertices.
    readMarkers(replaced);
    mRenderData = new TK::RenderData();
    mRenderData->createVertexBuffer(getVertexCount());
    // The mesh takes the node's place first, so that its vertices start from its place in the scene.
    if (AE::ISceneNode* parent = replaced->getParent()) {
        setName(replaced->getName());
        // Sprite and markers have been read and the parent pointer fetched, so nothing below needs
        // the old node. Without a parent it is not deleted and stays with the caller.
        delete replaced;
        parent->addChild(this, true);
    }
    std::vector<AE::ISceneNode*> path;
    for (AE::ISceneNode* n = this; n; n = n->getParent())
        path.push_back(n);
    // Runs from the root down, so that each node is rebuilt after its parent. buildMesh reads the
    // world position and therefore has to follow.
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        (*it)->rebuildTransform();
    buildMesh();
}

MeshSceneNode::~MeshSceneNode() {
    if (mSprite && sprites())
        sprites()->destroySprite(mSprite);
    mSprite = nullptr;
    delete mRenderData;
    mRenderData = nullptr;
    delete mTransformer;
    mTransformer = nullptr;
}

// Later markers override earlier ones. An unknown transformer name also removes a transformer set
// before it, which leaves the mesh undeformed.
void MeshSceneNode::readMarkers(AE::ISceneNode* replaced) {
    for (int i = 0; i < replaced->getMarkerCount(); ++i) {
        const std::string& name = replaced->getMarkerAt(i)->getName();
        if (name.starts_with(kSegmentsPrefix)) {
            std::string_view rest = std::string_view(name).substr(kSegmentsPrefix.size());
            int columns = 0;
            int rows = 0;
            const size_t read = parseInt(rest, columns);
            // With "8,4" the first parse reads 1 character and dropping 2 leaves "4". Any single
            // character passes as separator; requiring read to be below the length keeps
            // remove_prefix inside the text.
            bool good = read != std::string_view::npos && read < rest.size();
            if (good) {
                rest.remove_prefix(read + 1);  // the separator
                good = parseInt(rest, rows) != std::string_view::npos;
            }
            if (good && columns >= 1 && rows >= 1 && uint32_t(columns) <= kMaxSegments && uint32_t(rows) <= kMaxSegments) {
                mSegmentsX = uint32_t(columns);
                mSegmentsY = uint32_t(rows);
            } else {
                TK::logf("ERROR: Bad mesh segments \"%.100s\": 1 to %u cells a side; the mesh keeps %u x %u", name.c_str(),
                         kMaxSegments, mSegmentsX, mSegmentsY);
            }
        } else if (name.starts_with(kTransformerPrefix)) {
            const std::string transformer = name.substr(kTransformerPrefix.size());
            delete mTransformer;
            mTransformer = MeshTransformer::create(transformer, this, replaced);
            if (!mTransformer)
                TK::logf("ERROR: Not found mesh transformer by \"%.100s\" name!", transformer.c_str());
        }
    }
}

void MeshSceneNode::buildMesh() {
    const float w = mSize.x / float(mSegmentsX);
    const float h = mSize.y / float(mSegmentsY);
    TK::Rect frame;
    TK::Texture* texture = nullptr;
    if (mSprite) {
        frame = mSprite->getFrameRect(0);
        texture = mSprite->getTexture(0);
    }
    const float tw = texture ? float(texture->getWidth()) : 1.0f;
    const float th = texture ? float(texture->getHeight()) : 1.0f;
    mRenderData->releaseTextures();
    if (mSprite && mSprite->getQuad()) {
        mRenderData->setBlendMode(mSprite->getQuad()->getBlendMode());
        mRenderData->addTextures(*mSprite->getQuad());
    }
    TK::VertexBuffer* vertices = mRenderData->getVertexBuffer();
    const TK::Vector2<float> origin = getWorldPosition();
    static constexpr int kCornerX[4] = {0, 1, 1, 0};
    static constexpr int kCornerY[4] = {0, 0, 1, 1};
    for (uint32_t r = 0; r < mSegmentsY; ++r) {
        for (uint32_t c = 0; c < mSegmentsX; ++c) {
            for (uint32_t k = 0; k < 4; ++k) {
                // Neighbouring cells do not share vertices; each has its own four. For a 160 x 40
                // picture in 16 x 1 cells, corner 2 of column 3 is vertex 14, at offset (40, 40)
                // with u 0.25 and v 1.
                const uint32_t i = (r * mSegmentsX + c) * 4 + k;
                const float dx = float(c + kCornerX[k]) * w;
                const float dy = float(r + kCornerY[k]) * h;
                float* p = vertices->position(i);
                p[0] = origin.x + dx;
                p[1] = origin.y + dy;
                p[2] = 1.0f;
                *vertices->color(i) = kWhite;
                // A picture without extent would divide 0 by 0 here, so its coordinates collapse
                // to the frame's left or top edge.
                const float u = mSize.x != 0.0f ? dx / mSize.x : 0.0f;
                const float v = mSize.y != 0.0f ? dy / mSize.y : 0.0f;
                float* uv = vertices->texCoord(i);
                uv[0] = (frame.left + (frame.right - frame.left) * u) / tw;
                uv[1] = (frame.top + (frame.bottom - frame.top) * v) / th;
            }
        }
    }
}

float* MeshSceneNode::vertexPosition(uint32_t i) { return mRenderData->getVertexBuffer()->position(i); }

void MeshSceneNode::updateDerived(float dt) {
    AE::ISceneNode::updateDerived(dt);
    if (mTransformer)
        mTransformer->update(dt);
}

// Only the transformer's clock moves; the vertices keep their positions until the next update.
void MeshSceneNode::setTime(float seconds, bool recursive) {
    AE::ISceneNode::setTime(seconds, recursive);
    if (mTransformer)
        mTransformer->setTime(seconds);
}

void MeshSceneNode::draw() {
    if (!isEnabled())
        return;
    TK::RenderSystem* render = TK::RenderSystem::instancePointer();
    if (!render)
        return;
    applyCameraTransform();
    render->flush();
    render->setCullMode(0);
    render->draw(mRenderData);
    render->flush();
    render->setCullMode(0);
}

int MeshSceneNode::replaceMeshNodes(AE::ISceneNode* root) {
    if (!root)
        return 0;
    std::vector<AE::ISceneNode*> found;
    collectMeshNodes(root, found);
    // The list was completed beforehand, so deleting a node here cannot disturb the search. The
    // new mesh is not kept in a variable because its constructor has already added it to the
    // parent.
    for (AE::ISceneNode* node : found)
        (new MeshSceneNode(node))->playForward(true);
    return int(found.size());
}

#pragma once
// A node kind of the tests, as a game-side kind would be: kind 0, it draws a square of its
// derived colour (side `size` in local units) through its world matrix and the root's camera.
#include "RenderData.h"
#include "RenderSystem.h"
#include "VertexBuffer.h"
#include "animationeditor/SceneNode.h"
#include "support/RenderDevice.h"

namespace scenetest {

class QuadNode : public AE::ISceneNode {
public:
    explicit QuadNode(float size = 8.0f) : mSize(size) {
        testsupport::setQuad(mData, 0, 0, 1, 1, 0xFFFFFFFFu);
        mData.addTexture(nullptr);
    }
    QuadNode(const QuadNode& source, AE::ISceneNode* parent) : AE::ISceneNode(source, parent), mSize(source.mSize) {
        testsupport::setQuad(mData, 0, 0, 1, 1, 0xFFFFFFFFu);
        mData.addTexture(nullptr);
    }
    AE::ISceneNode* clone(AE::ISceneNode* parent) const override { return new QuadNode(*this, parent); }

    void draw() override {
        ++draws;
        if (!isEnabled())
            return;
        applyCameraTransform();
        TK::VertexBuffer* vb = mData.getVertexBuffer();
        const V2 corners[4] = {V2(0, 0), V2(mSize, 0), V2(mSize, mSize), V2(0, mSize)};
        for (uint32_t i = 0; i < 4; ++i) {
            const V2 p = getWorldMatrix().transformPoint(corners[i]);
            vb->position(i)[0] = p.x;
            vb->position(i)[1] = p.y;
            *vb->color(i) = getDerivedColor().argb;
        }
        TK::RenderSystem::getInstance()->draw(&mData);
    }

    static inline int draws = 0;

private:
    float mSize;
    TK::RenderData mData;
};

}  // namespace scenetest

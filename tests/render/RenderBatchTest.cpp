// Draw-call and triangle accounting of the batch, and the drawables it must skip.
#include "RenderTestSupport.h"

#include <cmath>

using namespace rendertest;
using TK::RenderData;

namespace {

// Every test here starts inside an open frame, so the draw and triangle counts start from nothing
// and tests can draw at once. A test that needs another clear colour has to close that frame and
// open a new one.
class RenderBatch : public RenderDeviceTest {
protected:
    // The base set-up has to run first: it provides the device on which the frame is opened.
    void SetUp() override {
        RenderDeviceTest::SetUp();
        device()->beginFrame();
    }
};

// n quads in one render data object, laid out in rows of 8 x 8 pixel cells.
std::unique_ptr<RenderData> makeQuads(uint32_t n, uint32_t argb, TK::Texture* texture = nullptr) {
    auto data = std::make_unique<RenderData>();
    TK::VertexBuffer* vb = data->createVertexBuffer(n * 4);
    for (uint32_t q = 0; q < n; ++q) {
        // Sixteen columns and eight rows of cells fill the 128 x 64 frame, after which quads wrap
        // and cover earlier ones. Quad 130 lands at column 2, row 0, so at (16, 0), on top of quad
        // 2.
        float x0 = float(q % 16) * 8, y0 = float((q / 16) % 8) * 8;
        const float x[4] = {x0, x0 + 8, x0 + 8, x0};
        const float y[4] = {y0, y0, y0 + 8, y0 + 8};
        for (uint32_t i = 0; i < 4; ++i) {
            float* p = vb->position(q * 4 + i);
            p[0] = x[i];
            p[1] = y[i];
            p[2] = 0;
            *vb->color(q * 4 + i) = argb;
            vb->texCoord(q * 4 + i)[0] = vb->texCoord(q * 4 + i)[1] = 0;
        }
    }
    // With a null texture the tests expect each object to close its own draw call. Those that need
    // untextured objects to share a batch assign a list of one null afterwards.
    data->addTexture(texture);
    return data;
}

}  // namespace

// Each case draws one quad per step and compares the number of draw calls after the flush. Only
// neighbours are compared and nothing is reordered, so textures a, b, a give three calls although
// two of the quads share a texture.
TEST_F(RenderBatch, RunsOfEqualStateShareOneDrawCall) {
    TestTexture a(1, 1, {255, 255, 255, 255});
    TestTexture b(1, 1, {255, 255, 255, 255});
    // The state set on one quad; a difference from the step before in texture, blend or address
    // mode is what should split the batch.
    struct Step {
        TK::Texture* texture;
        int blend, primitive, address;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        uint32_t drawCalls;
    } cases[] = {
        {"same texture, blend 0", {{&a.texture, 0, 0, 0}, {&a.texture, 0, 0, 0}, {&a.texture, 0, 0, 0}}, 1},
        {"blend changes", {{&a.texture, 0, 0, 0}, {&a.texture, 2, 0, 0}}, 2},
        {"texture changes", {{&a.texture, 0, 0, 0}, {&b.texture, 0, 0, 0}, {&a.texture, 0, 0, 0}}, 3},
        {"address mode changes", {{&a.texture, 0, 0, 0}, {&a.texture, 0, 0, 2}}, 2},
        {"no textures always closes", {{nullptr, 0, 0, 0}, {nullptr, 0, 0, 0}, {nullptr, 0, 0, 0}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<RenderData>> data;
        for (const Step& s : c.steps) {
            data.push_back(makeQuads(1, 0xFFFFFFFFu, s.texture));
            data.back()->setBlendMode(s.blend);
            data.back()->setPrimitiveType(s.primitive);
            data.back()->setAddressMode(s.address);
            device()->draw(data.back().get());
        }
        // The last run is still open after the loop and is not counted until it is flushed.
        device()->flush();
        EXPECT_EQ(device()->getDrawCallCount(), c.drawCalls);
        // Batching must not change this number: each quad counts as two triangles, so three steps
        // give 6 whether they went out in one call or in three.
        EXPECT_EQ(device()->getTriangleCount(), 2 * c.steps.size());
        // A new frame sets the counters back, so each case, and the check after the loop, counts
        // from zero.
        device()->endFrame();
        device()->beginFrame();
    }
    // A texture list holding only null compares as "no texture bound" and batches with itself.
    auto n1 = makeQuads(1, 0xFFFFFFFFu);
    auto n2 = makeQuads(1, 0xFFFFFFFFu);
    n1->getTextures().assign(1, nullptr);
    n2->getTextures().assign(1, nullptr);
    device()->draw(n1.get());
    device()->draw(n2.get());
    device()->flush();
    EXPECT_EQ(device()->getDrawCallCount(), 1u);
}

// The limit lies at 1000 quads, or 4000 vertices. The first object fills the buffer exactly and
// stays queued; four more vertices do not fit, so the second draw sends the full batch (2000
// triangles) and leaves its own quad open for the later flush.
TEST_F(RenderBatch, AThousandQuadsFitOneBatchAndOneMoreFlushesFirst) {
    TestTexture t(1, 1, {255, 255, 255, 255});
    auto thousand = makeQuads(1000, 0xFFFFFFFFu, &t.texture);
    auto one = makeQuads(1, 0xFFFFFFFFu, &t.texture);
    device()->draw(thousand.get());
    EXPECT_EQ(device()->getDrawCallCount(), 0u);
    device()->draw(one.get());
    EXPECT_EQ(device()->getDrawCallCount(), 1u);
    EXPECT_EQ(device()->getTriangleCount(), 2000u);
    device()->flush();
    EXPECT_EQ(device()->getDrawCallCount(), 2u);
    EXPECT_EQ(device()->getTriangleCount(), 2002u);
    device()->flush();  // nothing open: no draw call
    EXPECT_EQ(device()->getDrawCallCount(), 2u);
}

TEST_F(RenderBatch, RenderDataLargerThanTheBufferGoesInChunks) {
    // 1001 quads in one object: 4004 vertices, more than the buffer holds. The last quad is
    // green and must reach the frame.
    device()->setClearColor(TK::Color(0, 0, 0, 255));
    // The frame opened in the set-up was cleared with the earlier colour; the new one takes effect
    // when a frame begins.
    device()->endFrame();
    device()->beginFrame();
    auto big = makeQuads(1001, 0xFFFF0000u);
    TK::VertexBuffer* vb = big->getVertexBuffer();
    // The quads cover the frame in red; the last one, green, goes to the bottom-right corner.
    const float x[4] = {120, 128, 128, 120}, y[4] = {56, 56, 64, 64};
    // Vertices 4000 to 4003 belong to quad 1000, the last one. Its new place is also the cell of
    // quad 127 and of those every 128 after it, up to 895, so green shows there only if the second
    // chunk is drawn, and drawn after the first.
    for (uint32_t i = 0; i < 4; ++i) {
        *vb->color(4000 + i) = 0xFF00FF00u;
        vb->position(4000 + i)[0] = x[i];
        vb->position(4000 + i)[1] = y[i];
    }
    device()->draw(big.get());
    device()->flush();
    // Two calls carry the whole object, and no triangle is lost or counted twice at the split:
    // 1001 x 2 = 2002.
    EXPECT_EQ(device()->getDrawCallCount(), 2u);
    EXPECT_EQ(device()->getTriangleCount(), 2002u);
    Image frame = readFrame();
    EXPECT_TRUE(pixelNear(frame, 124, 60, {0, 255, 0, 255}, 0));
    EXPECT_TRUE(pixelNear(frame, 4, 4, {255, 0, 0, 255}, 0));
}

TEST_F(RenderBatch, SkipsInvisibleDataAndTexturesThatAreNotReady) {
    TestTexture t(1, 1, {255, 255, 255, 255});
    auto invisible = makeQuads(2, 0x00FFFFFFu);
    device()->draw(invisible.get());
    // One vertex of alpha 1 among three of alpha 0 is enough to make the object visible; it is
    // skipped only when all its vertices have alpha 0.
    auto oneVisibleVertex = makeQuads(1, 0x00FFFFFFu);
    *oneVisibleVertex->getVertexBuffer()->color(3) = 0x01000000u;
    device()->draw(nullptr);
    t.texture.setReady(false);
    auto waiting = makeQuads(1, 0xFFFFFFFFu, &t.texture);
    device()->draw(waiting.get());
    device()->flush();
    EXPECT_EQ(device()->getDrawCallCount(), 0u);
    EXPECT_EQ(device()->getTriangleCount(), 0u);
    device()->draw(oneVisibleVertex.get());
    t.texture.setReady(true);
    // The same object that was skipped above is drawn once its texture is ready, so readiness is
    // judged at each draw and a skip leaves no mark on the object.
    device()->draw(waiting.get());
    device()->flush();
    EXPECT_EQ(device()->getDrawCallCount(), 2u);
    // Data with no vertex buffer is never drawn.
    RenderData empty;
    device()->draw(&empty);
    device()->flush();
    EXPECT_EQ(device()->getDrawCallCount(), 2u);
}

TEST_F(RenderBatch, TransformFlushesOnlyOnARealChange) {
    auto quad = makeQuads(1, 0xFFFFFFFFu);
    // A list of one null lets equal untextured draws share a batch. With an empty list each draw
    // would close its own call, and the counts below would not show what the transform does.
    quad->getTextures().assign(1, nullptr);
    TK::Transform2D t;
    device()->setTransform(t);
    device()->draw(quad.get());
    t.position.x += 1e-8f;  // below FLT_EPSILON
    t.angle = 1e-8f;
    device()->setTransform(t);
    device()->draw(quad.get());
    // Both quads are still queued: changes of 1e-8 in position and angle count as no change.
    EXPECT_EQ(device()->getDrawCallCount(), 0u);
    t.scale.y = 1.5f;
    device()->setTransform(t);
    // The new scale closes the batch with the two queued quads before it takes effect, since they
    // were drawn under the old transform.
    EXPECT_EQ(device()->getDrawCallCount(), 1u);
    device()->draw(quad.get());
    TK::Transform2D m = t;
    m.hasMatrix = 1;
    device()->setTransform(m);
    // Turning the matrix on is a change in itself, though the other values are those of the
    // transform in force.
    EXPECT_EQ(device()->getDrawCallCount(), 2u);
    device()->draw(quad.get());
    device()->setTransform(m);  // same values, but a matrix always flushes
    EXPECT_EQ(device()->getDrawCallCount(), 3u);
    device()->setTransform(TK::Transform2D());
}

TEST_F(RenderBatch, TransformPlacesDrawingAsTheRowVectorRulesSay) {
    // Design 128 x 64. Scale 2 about the design centre, then a 3x3 matrix translating by (8, 0)
    // applied first.
    device()->setClearColor(TK::Color(0, 0, 0, 255));
    device()->endFrame();
    device()->beginFrame();
    TK::Transform2D t;
    t.scale.set(2.0f, 2.0f);
    device()->setTransform(t);
    // About the centre (64, 32) the corner (72, 40) goes to (64 + 8 x 2, 32 + 8 x 2) = (80, 48),
    // while the corner at the centre stays. The probes take the last pixel inside, (79, 47), and
    // one just past the right edge, (81, 36).
    auto quad = makeQuad(64, 32, 72, 40, 0xFFFF0000u);  // 8 x 8 at the centre -> 16 x 16
    device()->draw(quad.get());
    device()->flush();
    Image frame = readFrame();
    EXPECT_TRUE(pixelNear(frame, 64 + 15, 32 + 15, {255, 0, 0, 255}, 0));
    EXPECT_TRUE(pixelNear(frame, 64 + 17, 32 + 4, {0, 0, 0, 255}, 0));
    device()->endFrame();
    device()->beginFrame();
    TK::Transform2D m;
    m.hasMatrix = 1;
    // With row vectors the translation sits in the last row: (x, y, 1) times this matrix gives (x
    // + 8, y).
    m.matrix = TK::Matrix3(1, 0, 0, 0, 1, 0, 8, 0, 1);
    m.position.set(-16.0f, 0.0f);  // then moved 16 left
    device()->setTransform(m);
    auto small = makeQuad(32, 16, 40, 24, 0xFF00FF00u);
    device()->draw(small.get());
    device()->flush();
    frame = readFrame();
    // The quad starts at x = 32, goes 8 right and then 16 left, so it covers 24 to 32 and its
    // middle is 28. The next probe, x = 36, is where it would be without the transform and must be
    // empty.
    EXPECT_TRUE(pixelNear(frame, 32 + 8 - 16 + 4, 20, {0, 255, 0, 255}, 0));
    EXPECT_TRUE(pixelNear(frame, 36, 20, {0, 0, 0, 255}, 0));
    device()->setTransform(TK::Transform2D());
}

TEST_F(RenderBatch, EachLineIsItsOwnDrawCallInTheBlendModeInForce) {
    device()->setClearColor(TK::Color(0, 0, 0, 255));
    device()->endFrame();
    device()->beginFrame();
    auto add = makeQuad(0, 0, 1, 1, 0x80FF0000u);
    add->setBlendMode(2);
    device()->draw(add.get());
    device()->drawLine({0.0f, 20.5f}, {128.0f, 20.5f}, TK::Color(0, 0, 255, 255));
    device()->drawLine({0.0f, 20.5f}, {128.0f, 20.5f}, TK::Color(0, 0, 255, 128));
    // No flush is called here: the first line sends the queued quad ahead of itself, and each line
    // goes out at once, even when the next has the same ends. That makes one quad and two lines.
    EXPECT_EQ(device()->getDrawCallCount(), 3u);
    EXPECT_EQ(device()->getTriangleCount(), 2u + 2u + 2u);
    Image frame = readFrame();
    // Both lines add up on the same row: 255 + 128 saturates.
    int found = -1;
    // A line at y = 20.5 may be rasterised one row up or down, so three rows are searched for
    // blue.
    for (int y = 19; y <= 21; ++y)
        if (frame.at(64, y)[2] > 0)
            found = y;
    // The test has to stop here when no blue was found, as the next check would read row -1.
    ASSERT_GE(found, 0) << writePng(frame, "lines");
    EXPECT_TRUE(pixelNear(frame, 64, found, {0, 0, 255, 255}, 0));
}

// An opaque quad replaces what is under it whatever its alpha; the next alpha-blended quad blends
// again.
TEST_F(RenderBatch, OpaqueQuadsReplaceTheDestinationAndBlendingComesBackAfterThem) {
    device()->setClearColor(TK::Color(0, 0, 0, 255));
    device()->endFrame();
    device()->beginFrame();
    auto red = makeQuad(0, 0, 128, 64, 0xFFFF0000u);
    auto opaque = makeQuad(0, 0, 32, 32, 0x8000FF00u);
    opaque->setBlendMode(TK::RenderData::BM_OPAQUE);
    auto blended = makeQuad(64, 0, 96, 32, 0x8000FF00u);
    auto opaqueAgain = makeQuad(96, 32, 128, 64, 0x800000FFu);
    opaqueAgain->setBlendMode(TK::RenderData::BM_OPAQUE);
    for (auto* q : {red.get(), opaque.get(), blended.get(), opaqueAgain.get()})
        device()->draw(q);
    device()->flush();
    EXPECT_EQ(device()->getDrawCallCount(), 4u);
    Image frame = readFrame();
    EXPECT_TRUE(pixelNear(frame, 16, 16, {0, 255, 0, -1}, 0));
    // Alpha 0x80 is 128 / 255, about 0.502: green gives 255 x 0.502 = 128 and the red below keeps
    // 255 x 0.498 = 127. The opaque quads have the same alpha but must show their full colour.
    EXPECT_TRUE(pixelNear(frame, 80, 16, {127, 128, 0, -1}, 1));
    EXPECT_TRUE(pixelNear(frame, 112, 48, {0, 0, 255, -1}, 0));
    EXPECT_TRUE(pixelNear(frame, 48, 16, {255, 0, 0, -1}, 0));
}

// Blending is switched off for every batch whose pixels all come out opaque, whatever blend mode
// the batch before it set (each frame starts with the mode unknown, so the first batch sets it);
// the blend state the driver sees matches what the device says it chose.
TEST_F(RenderBatch, OpaqueBatchesAreDrawnUnblendedAfterAnyBlendModeChange) {
    // Collects two values for each batch as it is drawn: whether GL has blending enabled and what
    // the device reports. Asking GL after the flush would show the state of the last batch only.
    struct Seen {
        std::vector<bool> driver, device;
        // Static because the device takes a plain function and a pointer; that pointer is the Seen
        // object of the current case.
        static void observe(const TK::RenderSystemDX8::BatchView& batch, void* self) {
            auto* seen = static_cast<Seen*>(self);
            seen->driver.push_back(glIsEnabled(GL_BLEND) == GL_TRUE);
            seen->device.push_back(batch.blending);
        }
    };
    enum Kind { kOpaque, kTranslucent, kAdd, kReplace };
    // The quads have no textures, so each is its own batch and `blended` holds one entry per step.
    // Comparing whole vectors therefore checks the number of batches too.
    struct Case {
        const char* name;
        std::vector<Kind> steps;
        std::vector<bool> blended;
    } cases[] = {
        {"an opaque quad first in the frame", {kOpaque}, {false}},
        {"opaque after additive", {kAdd, kOpaque}, {true, false}},
        {"translucent after opaque", {kOpaque, kTranslucent}, {false, true}},
        {"replace, opaque, translucent", {kReplace, kOpaque, kTranslucent}, {false, false, true}},
        {"opaque after replace after additive", {kAdd, kReplace, kOpaque, kAdd}, {true, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device()->endFrame();
        device()->beginFrame();
        std::vector<std::unique_ptr<RenderData>> data;
        for (Kind k : c.steps) {
            // Opaque and replacing quads get alpha 255, the others 128. The opaque kind still asks
            // for alpha blending, so it is its content that lets the device switch blending off.
            data.push_back(makeQuads(1, k == kOpaque || k == kReplace ? 0xFFFFFFFFu : 0x80FFFFFFu));
            data.back()->setBlendMode(k == kAdd ? RenderData::BM_ADD
                                                : k == kReplace ? RenderData::BM_OPAQUE : RenderData::BM_ALPHA);
        }
        Seen seen;
        TK::RenderSystemDX8::setBatchObserver(&Seen::observe, &seen);
        for (auto& d : data)
            device()->draw(d.get());
        device()->flush();
        // Removed only after the flush, which draws the last batch, and before `seen` goes out of
        // scope, as the device would otherwise keep a pointer to a dead object.
        TK::RenderSystemDX8::setBatchObserver(nullptr, nullptr);
        EXPECT_EQ(seen.driver, c.blended);
        EXPECT_EQ(seen.device, c.blended);
    }
}

// The area grows when a quad is handed to draw, before any flush, and is measured after the
// transform: 10 x 20 gives 200, and under a scale of 2 x 3 the same quad adds 20 x 60 = 1200.
TEST_F(RenderBatch, OverdrawCountsQuadAreasAndIgnoresDegenerateOnes) {
    device()->setOverdrawCounting(true);
    auto quad = makeQuad(0, 0, 10, 20, 0xFFFFFFFFu);
    device()->draw(quad.get());
    EXPECT_FLOAT_EQ(device()->getOverdrawArea(), 200.0f);
    auto degenerate = makeQuad(5, 5, 5, 5, 0xFFFFFFFFu);  // all four corners at one point
    device()->draw(degenerate.get());
    auto line = makeQuad(0, 0, 30, 0, 0xFFFFFFFFu);  // zero height
    device()->draw(line.get());
    EXPECT_FLOAT_EQ(device()->getOverdrawArea(), 200.0f);
    EXPECT_FALSE(std::isnan(device()->getOverdrawArea()));
    TK::Transform2D t;
    t.scale.set(2.0f, 3.0f);
    device()->setTransform(t);
    device()->draw(quad.get());
    EXPECT_FLOAT_EQ(device()->getOverdrawArea(), 200.0f + 1200.0f);
    EXPECT_FLOAT_EQ(device()->getOverdrawRatio(), 1400.0f / (128.0f * 64.0f));
    auto invisible = makeQuad(0, 0, 10, 10, 0x00FFFFFFu);  // counted though never drawn
    // Without the scale the invisible quad adds 10 x 10 = 100, taking 1400 to 1500.
    device()->setTransform(TK::Transform2D());
    device()->draw(invisible.get());
    EXPECT_FLOAT_EQ(device()->getOverdrawArea(), 1500.0f);
    // Closing the frame clears the area, so it has to be read before that.
    device()->endFrame();
    EXPECT_FLOAT_EQ(device()->getOverdrawArea(), 0.0f);
    device()->beginFrame();
}

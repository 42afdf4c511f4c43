/*
 * Checks how a vertex mask becomes a byte layout, and how vertex buffers and render data build on
 * that layout. The mask decides stride, offsets and FVF code, either passed in or taken from the
 * live configuration, and the buffer accessors must land on those same offsets. Render data adds
 * ownership: a copy gets vertices of its own but shares textures by reference count, so each
 * reference taken has to be given back once.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "ConfigManager.h"
#include "RenderData.h"
#include "Texture.h"
#include "TextureManager.h"
#include "VertexBuffer.h"
#include "VertexFormat.h"

using namespace TK;

TEST(VertexFormat, LayoutsOfTheEngineMasks) {
    // Sizes add up in a fixed order: position 12 bytes, normal 12, diffuse 4, specular 4, each
    // texture set 8. Mask 21 is 1 + 4 + 16, so its stride is 12 + 4 + 8 = 24. An absent element
    // still has an offset, the place where it would start: the normal of mask 21 gives 12, the
    // same as the diffuse colour that follows.
    struct Case {
        uint32_t mask, stride, normal, color, tex, fvf;
    } cases[] = {
        {21, 24, 12, 12, 16, 0x142},  // position, diffuse, texture set 0
        {23, 36, 12, 24, 28, 0x152},  // plus a normal
        {1, 12, 12, 12, 12, 0x002},
        {29, 28, 12, 12, 20, 0x142},  // a specular colour sits between diffuse and texcoords
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(VertexFormat::getStride(c.mask), c.stride);
        EXPECT_EQ(VertexFormat::getOffset(c.mask, VertexFormat::POSITION), 0u);
        EXPECT_EQ(VertexFormat::getOffset(c.mask, VertexFormat::NORMAL), c.normal);
        EXPECT_EQ(VertexFormat::getOffset(c.mask, VertexFormat::DIFFUSE), c.color);
        EXPECT_EQ(VertexFormat::getOffset(c.mask, VertexFormat::TEXCOORD0), c.tex);
        // The specular colour of mask 29 widens the stride but adds no bit to the code, so masks
        // 21 and 29 share 0x142.
        EXPECT_EQ(VertexFormat::toFVF(c.mask), c.fvf);
    }
    // Two texture sets: set 1 contributes count 2, ORed with count 1 of set 0.
    EXPECT_EQ(VertexFormat::getStride(1 | 4 | 16 | 32), 32u);
    EXPECT_EQ(VertexFormat::toFVF(1 | 4 | 16 | 32), 0x002u | 0x040u | 0x100u | 0x200u);
}

TEST(VertexFormat, FollowsTheConfigurationMask) {
    EXPECT_EQ(VertexFormat::getStride(), 24u);  // no configuration: the engine's 21
    {
        // The configuration lives only in this block, because the check before it needs none to
        // exist.
        ConfigManager config{ConfigManager::Platform{}};
        config.setVertexFormat(23);
        EXPECT_EQ(VertexFormat::getStride(), 36u);
        EXPECT_EQ(VertexFormat::toFVF(), 0x152u);
        // Going back to 21 shows that a layout worked out for 23 is not kept once the mask
        // changes.
        config.setVertexFormat(21);
        EXPECT_EQ(VertexFormat::getStride(), 24u);
    }
}

// The two loops ask for masks with different strides, 36 and 24, so a layout leaking from one
// thread to the other would show up as a wrong number.
TEST(VertexFormat, CacheIsSafeAcrossThreads) {
    // Loading jobs build vertex buffers while the main thread does: each thread sees its own mask.
    std::thread other([] {
        for (int i = 0; i < 10000; ++i)
            ASSERT_EQ(VertexFormat::getStride(23), 36u);
    });
    for (int i = 0; i < 10000; ++i)
        ASSERT_EQ(VertexFormat::getStride(21), 24u);
    other.join();
}

TEST(VertexBuffer, AccessorsAddressElementsByStride) {
    // Two masks are used because the normal moves what follows it: color(1) lies at byte 24 + 12 =
    // 36 with mask 21 and at 36 + 24 = 60 with mask 23.
    for (uint32_t mask : {21u, 23u}) {
        VertexBuffer vb;
        vb.create(3, mask);
        ASSERT_EQ(vb.getCount(), 3u);
        uint32_t stride = VertexFormat::getStride(mask);
        EXPECT_EQ(reinterpret_cast<uint8_t*>(vb.position(2)), vb.getData() + 2 * stride);
        EXPECT_EQ(reinterpret_cast<uint8_t*>(vb.color(1)),
                  vb.getData() + stride + VertexFormat::getOffset(mask, VertexFormat::DIFFUSE));
        EXPECT_EQ(reinterpret_cast<uint8_t*>(vb.texCoord(2)),
                  vb.getData() + 2 * stride + VertexFormat::getOffset(mask, VertexFormat::TEXCOORD0));
    }
}

TEST(VertexBuffer, CopyOwnsItsOwnBytes) {
    VertexBuffer a;
    a.create(2, 21);
    // 48 bytes is the whole buffer, two vertices of 24 bytes each, and the comparison below covers
    // the same range.
    std::memset(a.getData(), 0, 48);
    a.position(1)[0] = 5.0f;
    *a.color(1) = 0xFF112233u;
    VertexBuffer b(a);
    ASSERT_NE(b.getData(), a.getData());
    EXPECT_EQ(std::memcmp(a.getData(), b.getData(), 48), 0);
    // Writing to the source after the copy tells a real copy from a shared buffer: b must still
    // hold 5.
    a.position(1)[0] = 9.0f;
    EXPECT_EQ(b.position(1)[0], 5.0f);
    EXPECT_EQ(*b.color(1), 0xFF112233u);
}

TEST(RenderData, DefaultsOfANewObject) {
    RenderData d;
    EXPECT_EQ(d.getVertexBuffer(), nullptr);
    EXPECT_TRUE(d.getTextures().empty());
    EXPECT_EQ(d.getPrimitiveType(), 0);
    EXPECT_EQ(d.getBlendMode(), 0);
    // Unlike the other numeric fields, this one starts at 1.
    EXPECT_EQ(d.getReserved(), 1);
    EXPECT_EQ(d.getAddressMode(), 0);
    EXPECT_EQ(d.getPairedTextures(), 0);
}

// The reference counts are followed by hand through adding, copying, appending and releasing. Both
// textures are declared outside the block so that they outlive the render data that gives its
// references back.
TEST(RenderData, TextureReferencesFollowTheLists) {
    // Textures outside the manager's table: without a manager the render data gives its
    // references back to the textures themselves (the manager leaves unregistered ones alone).
    Texture t1, t2;
    {
        RenderData d;
        d.addTexture(&t1);
        d.addTexture(&t1);  // the same texture twice: two references, listed twice
        d.addTexture(nullptr);
        d.addTexture(&t2);
        // Four calls leave three entries: the null texture is skipped, the repeated one is not.
        ASSERT_EQ(d.getTextures().size(), 3u);
        EXPECT_EQ(t1.getRefCount(), 2);
        EXPECT_EQ(t2.getRefCount(), 1);
        {
            RenderData copy(d);
            EXPECT_EQ(t1.getRefCount(), 4);
            EXPECT_EQ(t2.getRefCount(), 2);
            RenderData other;
            other.addTextures(copy);
            // The list is read while it grows, so the append must stop at the original three
            // entries and must not rely on iterators that growth makes invalid. For t1 the count
            // goes 4, then 6 after appending the copy, then 8 here.
            other.addTextures(other);  // adding one's own list doubles it
            EXPECT_EQ(other.getTextures().size(), 6u);
            EXPECT_EQ(t1.getRefCount(), 8);
        }
        // Leaving the block gives back two references from the copy and four from the other
        // object: 8 - 6 = 2.
        EXPECT_EQ(t1.getRefCount(), 2);
        EXPECT_EQ(t2.getRefCount(), 1);
        // Releasing also empties the list, which is why a second call, and later the destructor,
        // find nothing to count down again.
        d.releaseTextures();
        EXPECT_TRUE(d.getTextures().empty());
        EXPECT_EQ(t1.getRefCount(), 0);
        d.releaseTextures();  // nothing left to give back
        EXPECT_EQ(t1.getRefCount(), 0);
    }
    EXPECT_EQ(t2.getRefCount(), 0);
}

// Each field gets a value different from its default, so one that the copy forgot would show up as
// the default.
TEST(RenderData, CopyDuplicatesVerticesAndFields) {
    RenderData d;
    VertexBuffer* vb = d.createVertexBuffer(4);
    for (uint32_t i = 0; i < 4; ++i)
        *vb->color(i) = 0x80000000u + i;
    d.setPrimitiveType(1);
    d.setBlendMode(2);
    d.setReserved(7);
    d.setAddressMode(2);
    d.setPairedTextures(1);
    RenderData copy(d);
    ASSERT_NE(copy.getVertexBuffer(), nullptr);
    EXPECT_NE(copy.getVertexBuffer(), d.getVertexBuffer());
    EXPECT_EQ(*copy.getVertexBuffer()->color(3), 0x80000003u);
    EXPECT_EQ(copy.getPrimitiveType(), 1);
    EXPECT_EQ(copy.getBlendMode(), 2);
    EXPECT_EQ(copy.getReserved(), 7);
    EXPECT_EQ(copy.getAddressMode(), 2);
    EXPECT_EQ(copy.getPairedTextures(), 1);
    // After the release the source holds no vertex buffer, while the copy keeps its own.
    d.release();
    EXPECT_EQ(d.getVertexBuffer(), nullptr);
    EXPECT_NE(copy.getVertexBuffer(), nullptr);
}

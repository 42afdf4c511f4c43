// Key-frame tracks read from XML frame nodes (numbered children "v0", "v1", ...).
#include <gtest/gtest.h>

#include "Animation.h"
#include "SpriteTestSupport.h"
#include "XmlDataReader.h"

using TK::Color;
using TK::Rect;
using TK::Animation::Container;
using V2 = TK::Vector2<float>;

namespace {

class TrackXml : public ::testing::Test {
protected:
    void SetUp() override {
        env = std::make_unique<spritestest::ContentEnvironment>(std::string(TEST_FIXTURE_DIR) + "/");
        env->map("frames_xml", "frames.xml");
        ASSERT_TRUE(reader.load("frames_xml", "default"));
    }
    // Every track loads one key from every frame node below `node`.
    void loadFrames(const char* node, std::initializer_list<TK::Animation::IContainer*> tracks) {
        ASSERT_TRUE(reader.openNode(node));
        for (auto it = reader.begin(); it != reader.end(); ++it)
            for (TK::Animation::IContainer* t : tracks)
                t->loadKey(reader);
        reader.closeNode();
    }
    std::unique_ptr<spritestest::ContentEnvironment> env;
    TK::XmlDataReader reader;
};

}  // namespace

TEST_F(TrackXml, EachTypeReadsItsXmlForm) {
    Container<V2> pos("pos");
    Container<float> angle("angle");
    Container<Color> color("color");
    Container<Rect> rect("rect");
    Container<V2> scale("scale");  // in no frame: switched off without a message
    loadFrames("frames", {&pos, &angle, &color, &rect, &scale});
    EXPECT_EQ(pos.getKeys(), std::vector<V2>({V2(0, 0), V2(10, 20)}));
    EXPECT_EQ(angle.getKeys(), std::vector<float>({0, 90}));
    ASSERT_EQ(color.getKeyCount(), 2u);
    EXPECT_EQ(color.getKey(1).argb, Color(0, 0, 255, 255).argb);
    // Rectangles: v1 left, v0 top, v3 right, v2 bottom.
    EXPECT_EQ(rect.getKeys(), std::vector<Rect>({Rect(1, 2, 3, 4), Rect(5, 6, 7, 8)}));
    EXPECT_FALSE(scale.isEnabled());
    EXPECT_EQ(scale.getKeyCount(), 0u);
    V2 target(3, 3);
    scale.addTarget(&target);
    scale.apply(0, 1, 0.5f);
    EXPECT_EQ(target, V2(3, 3));
}

TEST_F(TrackXml, ParameterMissingFromALaterFrameIsFatal) {
    Container<float> angle("angle");
    Container<V2> pos("pos");  // missing in the first frame: off, and the later value is ignored
    EXPECT_EXIT(loadFrames("broken", {&angle, &pos}), ::testing::ExitedWithCode(255),
                "Failed to load animation parameter angle");
}

// Deformable mesh nodes: "#mesh:" nodes of a real scene replaced in place, the grid and its texture
// coordinates, bad grid markers, the wind and water deformers against positions computed here from
// their formulas after given times, and the mesh drawn by the real device.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ImageWriter.h"
#include "RenderData.h"
#include "StatesTestSupport.h"
#include "VertexBuffer.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/SceneXmlLoader.h"
#include "mesh_anim/MeshSceneNode.h"
#include "mesh_anim/MeshTransformer.h"

using namespace statestest;

namespace {

// Each test writes a small scene as XML text, loads it, lets MeshSceneNode swap the marked node
// for a mesh, and then reads vertices back to compare with values worked out separately. The scene
// tree sits in the fixture's root, so a mesh pointer from load is good only until the next load or
// TearDown. The deformer tests move time with root->update and keep their own clock beside it, so
// both sides must take the same steps in the same order. The last tests check drawn pixels and a
// mesh built from a node outside any scene.
constexpr int kCornerX[4] = {0, 1, 1, 0};
// Read together with kCornerX, index k runs top-left, top-right, bottom-right, bottom-left; k = 2
// gives (1, 1). Vertex cell * 4 + k is that corner of the cell, and the index arithmetic below
// relies on this order.
constexpr int kCornerY[4] = {0, 0, 1, 1};

struct Point {
    double x, y;
};

// A 64 x 32 picture: the left half red, the right half green.
std::string twoColourPng() {
    std::vector<uint8_t> rgba(64 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            // Rows are packed without padding, four bytes a pixel: pixel (1, 1) begins at byte (64
            // + 1) * 4 = 260.
            uint8_t* p = &rgba[size_t(y * 64 + x) * 4];
            p[0] = x < 32 ? 255 : 0;
            p[1] = x < 32 ? 0 : 255;
            p[2] = 0;
            p[3] = 255;
        }
    std::vector<uint8_t> out;
    TK::ImageWriter::writePngRgba(rgba.data(), 64, 32, out);
    // Built from the iterator range because PNG data contains zero bytes, at which a construction
    // from a C string would stop.
    return std::string(out.begin(), out.end());
}

// Tags are numbered in list order (m0, m1, ...), and an empty list still gives an empty markers
// element. Names go in unescaped, so they must not contain XML special characters.
std::string markersXml(const std::vector<std::string>& names) {
    std::string xml = "<markers>";
    for (size_t i = 0; i < names.size(); ++i)
        xml += "<m" + std::to_string(i) + "><name>" + names[i] + "</name><playList/></m" + std::to_string(i) + ">";
    return xml + "</markers>";
}

// A holder at (20, 10) turned by `angle` with the "#mesh:tree" sprite node at (5, 6), depth 3,
// scaled (sx, 1), carrying the markers and a child "leaf".
std::string meshScene(const std::vector<std::string>& markers, float angle = 0.0f, float sx = 2.0f,
                      const char* sprite = "tree") {
    // With angle 0 the mesh's corner lands at (20 + 5, 10 + 6) = (25, 16), the origin that the
    // expected positions use. The node is called "#mesh:tree" whichever sprite is asked for, so
    // load finds it by one fixed name.
    return std::string("<Scene><Object name=\"holder\"><Parameters X=\"20\" Y=\"10\" angle=\"") + std::to_string(angle) +
           "\" scaleX=\"1\" scaleY=\"1\" A=\"1\" Enable=\"1\"/><Childs>"
           "<Object type=\"Sprite\" name=\"#mesh:tree\" filename=\"mesh_sprites\" tablename=\"" +
           sprite + "\"><Parameters X=\"5\" Y=\"6\" Z=\"3\" scaleX=\"" + std::to_string(sx) +
           "\" scaleY=\"1\" R=\"1\" G=\"1\" B=\"1\" A=\"1\" Enable=\"1\"/>" + markersXml(markers) +
           "<Childs><Object name=\"leaf\"><Parameters X=\"1\" Y=\"1\" scaleX=\"1\" scaleY=\"1\" A=\"1\" "
           "Enable=\"1\"/></Object></Childs></Object>"
           "</Childs></Object></Scene>";
}

class MeshTest : public StatesTest {
protected:
    void SetUp() override {
        StatesTest::SetUp();
        addFile("mesh_img", "/mesh.png", twoColourPng());
        // "tree": the left 32 x 16 of the picture; "whole": all of it.
        addFile("mesh_sprites", "/mesh_sprites.lua",
                "tree = { Image0 = \"mesh_img\", SrcRect0 = {0, 0, 32, 16}, Size = {32, 16} }\n"
                "whole = { Image0 = \"mesh_img\", SrcRect0 = {0, 0, 64, 32}, Size = {64, 32} }\n");
    }
    void TearDown() override {
        // The scene goes before the base tears down. As a member of this class it would otherwise
        // live until the fixture's destructor, after the base's TearDown.
        root.reset();
        StatesTest::TearDown();
    }
    // Loads the scene and replaces its mesh nodes; returns the mesh.
    MeshSceneNode* load(const std::string& xml) {
        addFile("mesh_scene_xml", "/mesh_scene.xml", xml);
        // The previous scene is destroyed here, so every mesh or transformer pointer taken from an
        // earlier load dangles from this line on.
        root.reset(AE::loadScene("mesh_scene_xml"));
        EXPECT_NE(root, nullptr);
        if (!root)
            return nullptr;
        // A step of zero updates the tree before the swap without adding time, so a test can sum
        // its own steps from 0.
        root->update(0.0f);
        EXPECT_EQ(MeshSceneNode::replaceMeshNodes(root.get()), 1);
        // The cast gives null when the name is missing or still belongs to an ordinary node, which
        // callers can assert on.
        return dynamic_cast<MeshSceneNode*>(root->findNode("#mesh:tree"));
    }
    static Point vertex(MeshSceneNode& mesh, uint32_t i) {
        const float* p = mesh.vertexPosition(i);
        return Point{p[0], p[1]};
    }

    std::unique_ptr<AE::ISceneNode> root;
};

// Cells do not share vertices: 4 columns by 3 rows with four corners each make 48, where a shared
// grid would need only 5 * 4 = 20.
TEST_F(MeshTest, AMeshNodeTakesThePlaceOfTheMarkedNodeWithItsGridAndTextureCoordinates) {
    MeshSceneNode* mesh = load(meshScene({"#segments:4,3"}));
    ASSERT_NE(mesh, nullptr);
    AE::ISceneNode* holder = root->findNode("holder");
    ASSERT_EQ(holder->getChildCount(), 1);
    EXPECT_EQ(holder->getChild(0), mesh) << "the marked node itself is gone";
    EXPECT_EQ(mesh->getName(), "#mesh:tree");
    EXPECT_FLOAT_EQ(mesh->getPosZ(), 3.0f);
    EXPECT_NE(mesh->findNode("leaf"), nullptr) << "children move along";
    EXPECT_TRUE(mesh->isPlaying());
    EXPECT_EQ(mesh->getTransformer(), nullptr);
    EXPECT_EQ(mesh->getMeshSize(), TK::Vector2<float>(64.0f, 16.0f)) << "the sprite's 32 x 16 times the scale (2, 1)";
    ASSERT_EQ(mesh->getVertexCount(), 48u);
    ASSERT_EQ(mesh->getRenderData()->getVertexBuffer()->getCount(), 48u);
    EXPECT_EQ(mesh->getRenderData()->getFirstTexture(), mesh->getSprite()->getTexture(0));

    // Cell (row 2, column 3) begins at vertex 44; corners clockwise from the top-left, absolute.
    TK::VertexBuffer* vb = mesh->getRenderData()->getVertexBuffer();
    // Cell (2, 3) is number 2 * 4 + 3 = 11, hence vertex 44. Columns are 64 / 4 = 16 wide and rows
    // 16 / 3 high, so its corner k = 2 is expected at (25 + 4 * 16, 16 + 3 * 16 / 3) = (89, 32).
    const double x0 = 25.0, y0 = 16.0, w = 16.0, h = 16.0 / 3.0;
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const Point p = vertex(*mesh, 44 + k);
        EXPECT_NEAR(p.x, x0 + (3 + kCornerX[k]) * w, 1e-4);
        EXPECT_NEAR(p.y, y0 + (2 + kCornerY[k]) * h, 1e-4);
        // The depth in the buffer is 1 although the node's own Z is 3.
        EXPECT_FLOAT_EQ(vb->position(44 + k)[2], 1.0f);
        EXPECT_EQ(*vb->color(44 + k), 0xFFFFFFFFu);
    }
    // The frame is the left 32 x 16 of a 64 x 32 texture: the right edge is at u 0.5, the bottom at v 0.5.
    EXPECT_FLOAT_EQ(vb->texCoord(44 + 1)[0], 0.5f);
    EXPECT_FLOAT_EQ(vb->texCoord(44 + 2)[1], 0.5f);
    EXPECT_FLOAT_EQ(vb->texCoord(0)[0], 0.0f);
    // Vertex 16 is the first corner of cell 4, the start of row 1 in a grid of four columns; v is
    // a third of the frame's 0.5.
    EXPECT_FLOAT_EQ(vb->texCoord(4 * 4)[1], 1.0f / 3.0f * 0.5f) << "row 1 begins a third of the way down";
}

// One bad number discards the whole marker: "4,0" gives 16 x 1, not 4 x 1. 256 is accepted on both
// axes, while 0, negatives, 300, a missing second number and a number too long for an integer fall
// back and log an error. Having no marker is the default without an error.
TEST_F(MeshTest, GridMarkersOutsideTheirRangeKeepTheDefaultGrid) {
    struct Case {
        const char* marker;
        uint32_t columns, rows;
        bool error;
    } cases[] = {{nullptr, 16, 1, false},           {"#segments:12,1", 12, 1, false},
                 {"#segments:256,256", 256, 256, false}, {"#segments:0,3", 16, 1, true},
                 {"#segments:-2,3", 16, 1, true},   {"#segments:300,1", 16, 1, true},
                 {"#segments:4", 16, 1, true},      {"#segments:4,0", 16, 1, true},
                 {"#segments:99999999999999999999999999999999999,2", 16, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marker ? c.marker : "no marker");
        // Cleared for each case, or an error logged by an earlier one would satisfy or spoil the
        // check at the end of the loop.
        log().clear();
        MeshSceneNode* mesh = load(meshScene(c.marker ? std::vector<std::string>{c.marker} : std::vector<std::string>{}));
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->getSegmentsX(), c.columns);
        EXPECT_EQ(mesh->getSegmentsY(), c.rows);
        EXPECT_EQ(mesh->getRenderData()->getVertexBuffer()->getCount(), c.columns * c.rows * 4);
        EXPECT_EQ(log().has("ERROR:", "mesh segments"), c.error);
    }
}

TEST_F(MeshTest, TransformersAreMadeByTheirExactNameWithTheirMarkers) {
    MeshSceneNode* mesh = load(meshScene({"#transformer:wind"}));
    EXPECT_EQ(mesh->getTransformer(), nullptr);
    EXPECT_TRUE(log().has("ERROR:", "Not found mesh transformer by \"wind\" name!"));

    mesh = load(meshScene({"#transformer:Wind"}));
    auto* wind = dynamic_cast<WindMeshTransformer*>(mesh->getTransformer());
    ASSERT_NE(wind, nullptr);
    EXPECT_FLOAT_EQ(wind->getSpeed(), 1.25f);
    EXPECT_FLOAT_EQ(wind->getPhase(), 0.0f);
    EXPECT_FLOAT_EQ(wind->getStiffness(), 1.0f);
    EXPECT_FALSE(wind->hasFixedTopEdge());

    // "#speed" stands before "#transformer" on purpose of the check: settings count wherever they
    // are in the list. "#fixedTopEdge" is a bare flag without a value.
    mesh = load(meshScene({"#speed:2.5", "#transformer:Wind", "#phase:-0.5", "#stiffness:0.25", "#fixedTopEdge"}));
    wind = dynamic_cast<WindMeshTransformer*>(mesh->getTransformer());
    ASSERT_NE(wind, nullptr);
    EXPECT_FLOAT_EQ(wind->getSpeed(), 2.5f);
    EXPECT_FLOAT_EQ(wind->getPhase(), -0.5f);
    EXPECT_FLOAT_EQ(wind->getStiffness(), 0.25f);
    EXPECT_TRUE(wind->hasFixedTopEdge());

    mesh = load(meshScene({"#transformer:Water"}));
    auto* water = dynamic_cast<WaterMeshTransformer*>(mesh->getTransformer());
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->getLocation(), 0) << "no \"#location:\": the wave along x";
    mesh = load(meshScene({"#location:1", "#transformer:Water"}));
    EXPECT_EQ(dynamic_cast<WaterMeshTransformer*>(mesh->getTransformer())->getLocation(), 1);

    // A seek of the scene sets the deformer's clock.
    root->setTime(2.0f, true);
    EXPECT_FLOAT_EQ(dynamic_cast<WaterMeshTransformer*>(mesh->getTransformer())->getTime(), 2.0f);
}

// The wind deformer's positions, worked out here in double precision from its rules.
struct WindReference {
    double speed = 1.25, phase = 0.0, stiffness = 1.0;
    bool fixedTop = false;
    double time = 0.0;
    // Must be filled with the mesh's resting positions before the first step, since step reads
    // each vertex's former x.
    std::vector<Point> vertices;  // the previous positions

    // Turns each resting corner about the top-right corner, shifts it along and across its
    // direction from the origin, then adds a vertical wave. R is in degrees. Because the wave
    // depends on the previous result, one step of 1 s is not the same as two of 0.5 s.
    void step(double dt, Point origin, double W, double H, int nx, int ny, double R) {
        // Time advances first, so the positions belong to the end of the step.
        time += dt;
        // The phase is added before the speed multiplies: time 0.25, phase 0.3 and speed 2 give
        // 1.1.
        const double P = (time + phase) * speed;
        // Every length scales with the height; for H = 16 they are A = 8, L1 = 16, L2 = 6.4 and B
        // = 0.8.
        const double A = 0.5 * H, L1 = H, L2 = 0.4 * H, B = 0.05 * H;
        const Point K{origin.x + W, origin.y};
        const double cw = W / nx, ch = H / ny;
        for (int i = 0; i < ny; ++i)
            for (int j = 0; j < nx; ++j)
                for (int k = 0; k < 4; ++k) {
                    // A reference, so out still holds the last step's position until the final
                    // assignment of this loop.
                    Point& out = vertices[size_t((i * nx + j) * 4 + k)];
                    const Point C{origin.x + (j + kCornerX[k]) * cw, origin.y + (i + kCornerY[k]) * ch};
                    const double u = double(j + kCornerX[k]) / nx, v = double(i + kCornerY[k]) / ny;
                    // Falls from 1 at the left edge to 0 at the right, and every ripple below is
                    // multiplied by it, which pins the right edge.
                    const double q = (1 - u) * (1 - u);
                    // The left edge takes the full angle and the right edge less: with 20 degrees
                    // and stiffness 0.5, u = 1 leaves (1 - 0.325) * 20 = 13.5 degrees.
                    const double a = (1 - 0.65 * stiffness * u) * R * M_PI / 180.0;
                    const double dx = C.x - K.x, dy = C.y - K.y;
                    Point p{K.x + std::cos(a) * dx - std::sin(a) * dy, K.y + std::sin(a) * dx + std::cos(a) * dy};
                    double nxv = p.x - origin.x, nyv = p.y - origin.y;
                    const double len = std::hypot(nxv, nyv);
                    // In an unturned mesh the first vertex lies exactly on the origin; without
                    // this branch its direction would be 0 / 0.
                    if (len > 0) {
                        nxv /= len;
                        nyv /= len;
                    } else {
                        nxv = nyv = 0;
                    }
                    // Slides the point along its direction from the origin, with the weight v:
                    // nothing at the top edge, most at the bottom.
                    const double s1 = std::sin(p.x / L2 - 5 * P) * q * v * B;
                    p = Point{p.x - nxv * s1, p.y - nyv * s1};
                    // Taken from the already shifted p.x, so the two shifts cannot change places.
                    // The weight 1 - v is the reverse of the first, and the move is at right
                    // angles to the direction.
                    const double s2 = std::sin(p.x / L2 - 5 * P) * q * (1 - v) * B;
                    p = Point{p.x - nyv * s2, p.y + nxv * s2};
                    const double w = out.x / L1 - P;
                    // Uses out.x from the previous step, not p.x. The factor q * (1.25 - q) is 0
                    // at the right edge, 0.25 at the left and greatest, about 0.39, at q = 0.625,
                    // so the swell peaks a little inside the left edge.
                    p.y += q * std::sin(-(out.x / L1 - 2 * P)) * (std::sin(-2 * w) + std::sin(-w)) * 0.5 * A * (1.25 - q);
                    // With a fixed top the vertical offset is scaled by v: none at the top edge,
                    // full at the bottom. x is not held.
                    out = Point{p.x, fixedTop ? C.y + (p.y - C.y) * v : p.y};
                }
    }
};

WindReference windWith(double speed, double phase, double stiffness, bool fixedTop) {
    WindReference reference;
    reference.speed = speed;
    reference.phase = phase;
    reference.stiffness = stiffness;
    reference.fixedTop = fixedTop;
    return reference;
}

TEST_F(MeshTest, WindMovesEveryVertexAsItsRulesSayFrameAfterFrame) {
    struct Case {
        const char* name;
        std::vector<std::string> markers;
        float angle;
        WindReference reference;
    } cases[] = {
        {"defaults, no rotation", {"#segments:4,2", "#transformer:Wind"}, 0.0f, {}},
        {"turned parent, settings",
         {"#segments:3,3", "#transformer:Wind", "#speed:2", "#phase:0.3", "#stiffness:0.5"},
         20.0f,
         windWith(2.0, 0.3, 0.5, false)},
        {"fixed top edge", {"#segments:5,2", "#transformer:Wind", "#fixedTopEdge"}, -10.0f, windWith(1.25, 0, 1, true)},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshSceneNode* mesh = load(meshScene(c.markers, c.angle, 4.0f));
        ASSERT_NE(mesh, nullptr);
        ASSERT_NE(mesh->getTransformer(), nullptr);
        // Read from the mesh, not taken as (25, 16), because a turned holder carries the node's
        // position round with it.
        const TK::Vector2<float> o = mesh->getWorldPosition();
        const int nx = int(mesh->getSegmentsX()), ny = int(mesh->getSegmentsY());
        const double W = mesh->getMeshSize().x, H = mesh->getMeshSize().y;
        ASSERT_EQ(W, 128.0);
        WindReference& ref = c.reference;
        // Seeds the reference with the undeformed grid, before the first update has run on the
        // mesh.
        for (uint32_t i = 0; i < mesh->getVertexCount(); ++i)
            ref.vertices.push_back(vertex(*mesh, i));
        double largest = 0.0;
        // Uneven steps, from a short frame to a whole second, show any difference in how time or
        // the previous positions are carried over.
        for (const float dt : {0.016f, 0.25f, 0.5f, 0.033f, 1.0f}) {
            root->update(dt);
            ref.step(dt, Point{o.x, o.y}, W, H, nx, ny, c.angle);
            for (uint32_t i = 0; i < mesh->getVertexCount(); ++i) {
                const Point p = vertex(*mesh, i);
                ASSERT_NEAR(p.x, ref.vertices[i].x, 2e-3) << "vertex " << i << " at " << ref.time;
                ASSERT_NEAR(p.y, ref.vertices[i].y, 2e-3) << "vertex " << i << " at " << ref.time;
                const uint32_t cell = i / 4, k = i % 4;
                const double restY = o.y + (cell / uint32_t(nx) + kCornerY[k]) * H / ny;
                largest = std::max(largest, std::fabs(p.y - restY));
                // The first nx cells are the top row, and corners 0 and 1 are the upper ones.
                if (ref.fixedTop && cell < uint32_t(nx) && k < 2) {
                    ASSERT_FLOAT_EQ(p.y, o.y) << "the top row keeps its height";
                }
            }
        }
        // Half a unit is far above the 2e-3 tolerance of the comparison, so the agreement is about
        // real movement.
        EXPECT_GT(largest, 0.5) << "the picture does move";
        // The right edge of an unturned mesh stands still.
        if (c.angle == 0.0f) {
            // Corner 1 of the last cell in the first row, vertex 13 for four columns. There q is 0
            // and the point is the pivot itself.
            const uint32_t topRight = (uint32_t(nx) - 1) * 4 + 1;
            EXPECT_NEAR(vertex(*mesh, topRight).x, o.x + W, 1e-3);
            EXPECT_NEAR(vertex(*mesh, topRight).y, o.y, 1e-3);
        }
    }
}

TEST_F(MeshTest, WaterRipplesAlongXOrBobsWholeColumnsWithinFourUnits) {
    // For location 0 this makes a wave 16 units long. Location 1 has no corner term in its sine,
    // so a column moves as one piece, and column 0 stays at +4. Location 2 matches neither branch
    // and is expected to stay at rest.
    constexpr double k8 = M_PI / 8.0;
    for (const int location : {0, 1, 2}) {
        SCOPED_TRACE(location);
        MeshSceneNode* mesh =
            load(meshScene({"#segments:8,2", "#transformer:Water", "#location:" + std::to_string(location)}));
        ASSERT_NE(mesh, nullptr);
        const TK::Vector2<float> o = mesh->getWorldPosition();
        const double cw = mesh->getMeshSize().x / 8.0, ch = mesh->getMeshSize().y / 2.0;
        double time = 0.0;
        for (const float dt : {0.5f, 1.25f, 3.0f}) {
            root->update(dt);
            time += dt;
            for (uint32_t i = 0; i < mesh->getVertexCount(); ++i) {
                const uint32_t cell = i / 4, k = i % 4, row = cell / 8, column = cell % 8;
                const double restX = o.x + (column + kCornerX[k]) * cw;
                const double restY = o.y + (row + kCornerY[k]) * ch;
                double offset = 0.0;
                if (location == 0)
                    offset = 4.0 * std::sin(k8 * (restX - o.x) + time);
                else if (location == 1)
                    offset = 4.0 * std::sin(k8 * time * column + M_PI / 2);
                const Point p = vertex(*mesh, i);
                ASSERT_NEAR(p.x, restX, 1e-3) << i;
                ASSERT_NEAR(p.y, restY + offset, 2e-3) << i << " at " << time;
                ASSERT_LE(std::fabs(p.y - restY), 4.0 + 1e-3);
            }
            // Corners of one column: together for 1, apart for 0.
            const double left = vertex(*mesh, 2 * 4 + 0).y, right = vertex(*mesh, 2 * 4 + 1).y;
            if (location == 1) {
                EXPECT_FLOAT_EQ(float(left), float(right));
            } else if (location == 0) {
                EXPECT_NE(float(left), float(right));
            }
        }
    }
}

TEST_F(MeshTest, TheDeviceDrawsTheMeshWhereItsVerticesAre) {
    // The whole two-colour picture, 64 x 32 at (25, 16), in two columns that water moves apart.
    MeshSceneNode* mesh = load(meshScene({"#segments:2,1", "#transformer:Water", "#location:1"}, 0.0f, 1.0f, "whole"));
    ASSERT_NE(mesh, nullptr);
    testsupport::Image shot;
    // The target is read between flush and endFrame, while the frame is still open.
    auto draw = [&] {
        mTextures->update();
        device()->beginFrame();
        root->render();
        device()->flush();
        const TK::GL::Framebuffer& target = device()->getFrameTarget();
        shot = testsupport::readFramebuffer(target.getName(), target.getWidth(), target.getHeight(), false);
        device()->endFrame();
    };
    draw();
    const testsupport::Rgba red{255, 0, 0, -1}, green{0, 255, 0, -1}, black{0, 0, 0, -1};
    // No update has run since the swap, so the picture is at rest over x 25 to 89 and y 16 to 48,
    // with the colours meeting at x = 57. The last two probes lie just left of it and just below.
    EXPECT_TRUE(testsupport::pixelNear(shot, 30, 20, red));
    EXPECT_TRUE(testsupport::pixelNear(shot, 84, 44, green));
    EXPECT_TRUE(testsupport::pixelNear(shot, 22, 20, black));
    EXPECT_TRUE(testsupport::pixelNear(shot, 30, 50, black));

    // After 8 s column 0 stands 4 lower (sin of pi/2) and column 1 4 higher (sin of 3 pi/2).
    root->update(8.0f);
    draw();
    // Column 0 now covers y 20 to 52 and column 1 y 12 to 44, so each probe falls in a strip that
    // the movement has just uncovered or covered.
    EXPECT_TRUE(testsupport::pixelNear(shot, 40, 18, black)) << "column 0 moved down";
    EXPECT_TRUE(testsupport::pixelNear(shot, 40, 50, red));
    EXPECT_TRUE(testsupport::pixelNear(shot, 70, 13, green)) << "column 1 moved up";
    EXPECT_TRUE(testsupport::pixelNear(shot, 70, 46, black));
}

TEST_F(MeshTest, ANodeWithoutParentIsBuiltButStaysDetached) {
    std::unique_ptr<AE::ISceneNode> lone(new AE::ISceneNode());
    lone->setName("#mesh:lone");
    lone->setResourceFile("mesh_sprites");
    lone->setResourceName("tree");
    lone->setPosition(TK::Vector2<float>(3.0f, 4.0f));
    // Called by hand, since no scene update reaches a node that stands outside a tree.
    lone->rebuildTransform();
    // Built from a plain pointer to lone, which is declared earlier and so outlives the mesh.
    MeshSceneNode mesh(lone.get());
    EXPECT_EQ(mesh.getParent(), nullptr);
    EXPECT_EQ(mesh.getVertexCount(), 64u) << "16 x 1 cells";
    EXPECT_EQ(mesh.getMeshSize(), TK::Vector2<float>(32.0f, 16.0f));
    EXPECT_NEAR(vertex(mesh, 0).x, 3.0, 1e-5);
    // Vertex 63 is the bottom-left corner of the last cell: y = 4 + 16 = 20.
    EXPECT_NEAR(vertex(mesh, 63).y, 20.0, 1e-5);
}

}  // namespace

// The map's top edge as a player meets it full screen on a 1920 x 1080 display and on a 1920 x 1200
// one (the design letterboxed), for both episodes: the map dragged with the mouse into each corner
// of the camera's bounds, held there past the edge and let go; wherever the camera stands along the
// top and the bottom bound (and past them while dragged), no level button, none of its stars, no
// episode arrow and no banner lies under the top bar.
#include "MapTestSupport.h"

using namespace maptest;

namespace {

using V2 = TK::Vector2<float>;

using Box = SceneArea;

// A drawn piece of the map and the rectangle it covers in its scene.
struct Piece {
    std::string what;
    Box box;
};

// Every enabled sprite at or below the node, also one that is clear for now (a star not yet earned
// takes its place once it is).
void collectSprites(AE::ISceneNode* node, const std::string& what, std::vector<Piece>& out) {
    if (!node || !node->isEnabled())
        return;
    if (node->getType() == AE::SCENE_NODE_SPRITE)
        out.push_back({what + "/" + node->getName(), spriteArea(node)});
    for (AE::ISceneNode* child : node->getChildren())
        collectSprites(child, what, out);
}

class MapTopEdge : public MapApplication, public ::testing::WithParamInterface<TK::Point> {
public:
    // The pieces of the shown map that must stay clear of the bar.
    std::vector<Piece> mapPieces() const {
        std::vector<Piece> pieces;
        MainModeMapState* m = map();
        for (size_t p = 0; p < m->getParts().size(); ++p)
            for (size_t i = 0; i < m->getParts()[p].buttons.size(); ++i)
                collectSprites(m->getParts()[p].buttons[i], "button " + std::to_string(p) + "." + std::to_string(i),
                               pieces);
        for (MapEpisodeButton* arrow : {m->getPrevEpisodeButton(), m->getNextEpisodeButton()})
            if (arrow)
                collectSprites(arrow->getNode(), arrow->getNode()->getName(), pieces);
        collectSprites(m->getEpisodeScene()->findNode("banner"), "banner", pieces);
        return pieces;
    }
    // The top bar on the screen (design units).
    Box bar() const {
        std::vector<Piece> pieces;
        collectSprites(map()->getGui()->findNode("top_panel"), "top_panel", pieces);
        EXPECT_FALSE(pieces.empty());
        Box all = pieces.empty() ? Box{} : pieces.front().box;
        for (const Piece& piece : pieces) {
            all.left = std::min(all.left, piece.box.left);
            all.top = std::min(all.top, piece.box.top);
            all.right = std::max(all.right, piece.box.right);
            all.bottom = std::max(all.bottom, piece.box.bottom);
        }
        return all;
    }
    // The pieces under the bar with the camera at that place, each with where it shows.
    static std::vector<std::string> underBar(const std::vector<Piece>& pieces, const Box& topBar, const V2& camera) {
        std::vector<std::string> found;
        for (const Piece& piece : pieces) {
            const Box onScreen = piece.box.movedBy(V2() - camera);
            if (onScreen.meets(topBar))
                found.push_back(piece.what + " at " + onScreen.text() + " under the bar " + topBar.text() +
                                ", camera (" + std::to_string(int(camera.x)) + ", " + std::to_string(int(camera.y)) +
                                ")");
        }
        return found;
    }
    void expectClear(const std::vector<Piece>& pieces, const Box& topBar, const V2& camera, const std::string& where) {
        for (const std::string& fault : underBar(pieces, topBar, camera))
            ADD_FAILURE() << where << ": " << fault;
    }

    // A press on the map where it starts a drag (not on a button, an arrow or the interface), in
    // the half of the window the pointer then leaves; false when none does.
    bool pressToDrag(int sx, int sy, V2& at) {
        for (float dx : {0.0f, 90.0f, 180.0f})
            for (float dy : {0.0f, 60.0f, 120.0f}) {
                at = V2(sx < 0 ? 140.0f + dx : 1140.0f - dx, sy < 0 ? 160.0f + dy : 600.0f - dy);
                const TK::Point p = toWindow(at);
                mouse(SDL_MOUSEMOTION, p.x, p.y);
                mouse(SDL_MOUSEBUTTONDOWN, p.x, p.y);
                if (map()->isDragging())
                    return true;
                mouse(SDL_MOUSEBUTTONUP, p.x, p.y);
                steps(3);
            }
        return false;
    }
    // Drags the map with the mouse (at most 40 units a frame) until the camera stands past the
    // corner (sx, sy) of its bounds (-1: left or top, 1: right or bottom) as far as a drag reaches,
    // and keeps the button held there. Each pull that does not get there yet is let go at rest.
    bool dragPastCorner(int sx, int sy) {
        const V2 limit = overshootCorner(sx, sy);
        for (int pull = 0; pull < 4; ++pull) {
            V2 at;
            if (!pressToDrag(sx, sy, at))
                return false;
            const V2 to(sx < 0 ? 1240.0f : 40.0f, sy < 0 ? 680.0f : 100.0f);
            const int moves = int(std::ceil((to - at).length() / 40.0f));
            TK::Point p = toWindow(at);
            for (int i = 1; i <= moves; ++i) {
                p = toWindow(at + (to - at) * (float(i) / float(moves)));
                mouse(SDL_MOUSEMOTION, p.x, p.y);
            }
            mouse(SDL_MOUSEMOTION, p.x, p.y);  // at rest: the release leaves no glide
            if (map()->getCamera()->getPosition() == limit)
                return true;
            mouse(SDL_MOUSEBUTTONUP, p.x, p.y);
            steps(45);
        }
        return false;
    }
    // The release where the pointer is, and frames until the camera is back inside its bounds.
    void letGo() {
        TK::MouseDeviceBase* pointer = TK::findMouseDevice();
        const TK::Point p = toWindow(pointer->getPositionF());
        mouse(SDL_MOUSEBUTTONUP, p.x, p.y);
        for (int i = 0; i < 90 && map()->isSpringBack(); ++i)
            step();
    }
    V2 boundCorner(int sx, int sy) const {
        const auto& b = map()->getBounds();
        return V2(sx < 0 ? b.left : b.right, sy < 0 ? b.top : b.bottom);
    }
    V2 overshootCorner(int sx, int sy) const {
        const V2 over = map()->getOverscroll();
        return boundCorner(sx, sy) + V2(float(sx) * over.x, float(sy) * over.y);
    }

    // The map of the episode built and its entrance played; then into each corner and along the
    // top and the bottom bound.
    void checkEpisode(const std::string& name) {
        SCOPED_TRACE(name);
        steps(40);
        const std::vector<Piece> pieces = mapPieces();
        ASSERT_FALSE(pieces.empty());
        const Box topBar = bar();
        const int corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        for (const auto& corner : corners) {
            const std::string where = std::string(corner[1] < 0 ? "top" : "bottom") + (corner[0] < 0 ? " left" : " right");
            ASSERT_TRUE(dragPastCorner(corner[0], corner[1])) << where;
            expectClear(mapPieces(), bar(), map()->getCamera()->getPosition(), "dragged past the " + where);
            letGo();
            ASSERT_EQ(map()->getCamera()->getPosition(), boundCorner(corner[0], corner[1])) << where;
            expectClear(mapPieces(), bar(), map()->getCamera()->getPosition(), "at rest in the " + where);
        }
        // Between the corners: every place along the top and the bottom bound and past them.
        const auto& b = map()->getBounds();
        const V2 over = map()->getOverscroll();
        std::map<std::string, std::string> faults;  // the first place each piece is found under the bar
        for (float y : {b.top - over.y, b.top, b.bottom, b.bottom + over.y})
            for (float x = b.left - over.x; x <= b.right + over.x; x += 4.0f)
                for (const std::string& fault : underBar(pieces, topBar, V2(x, y)))
                    faults.emplace(fault.substr(0, fault.find(" at ")), fault);
        for (const auto& [piece, fault] : faults)
            ADD_FAILURE() << "along the top and the bottom bound: " << fault;
    }
};

TEST_P(MapTopEdge, NoButtonStarArrowOrBannerLiesUnderTheTopBarAtTheBounds) {
    windowWidth = GetParam().x;
    windowHeight = GetParam().y;
    ASSERT_NO_FATAL_FAILURE(toMap());
    ASSERT_NO_FATAL_FAILURE(checkEpisode("episode 1"));
    map()->showEpisode(1);
    ASSERT_TRUE(untilState(MainModeMapState::kName));
    ASSERT_EQ(map()->getShownEpisode(), 1);
    ASSERT_NO_FATAL_FAILURE(checkEpisode("episode 2"));
    expectNoLoggedError();
}

INSTANTIATE_TEST_SUITE_P(Displays, MapTopEdge, ::testing::Values(TK::Point(1920, 1080), TK::Point(1920, 1200)),
                         [](const ::testing::TestParamInfo<TK::Point>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace

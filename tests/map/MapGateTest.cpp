// The gates between the parts of the level map and what they leave when they open: a part's open
// marker (the bridge beyond the first episode's gate) plays only once the gate behind the part is
// open, also when the gate has a price the player cannot pay yet.
#include "MapTestSupport.h"
#include "modes/MapEpisode.h"

using namespace maptest;

namespace mapgate {
namespace {

using V2 = TK::Vector2<float>;

// A rectangle of the map (scene units).
struct Area {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;

    V2 middle() const { return V2((left + right) / 2.0f, (top + bottom) / 2.0f); }
    std::string text() const {
        return "[" + std::to_string(int(left)) + ", " + std::to_string(int(top)) + " .. " + std::to_string(int(right)) +
               ", " + std::to_string(int(bottom)) + "]";
    }
};

// The rectangle a sprite covers in its scene.
Area spriteArea(AE::ISceneNode* sprite) {
    const TK::Matrix3& m = sprite->getWorldMatrix();
    const V2 origin = m.getTranslation();
    const V2 a = m.getRow0() * sprite->getSize().x;
    const V2 b = m.getRow1() * sprite->getSize().y;
    Area area{origin.x, origin.y, origin.x, origin.y};
    for (const V2& corner : {origin + a, origin + b, origin + a + b}) {
        area.left = std::min(area.left, corner.x);
        area.top = std::min(area.top, corner.y);
        area.right = std::max(area.right, corner.x);
        area.bottom = std::max(area.bottom, corner.y);
    }
    return area;
}

class MapGate : public MapApplication {
public:
    // Every level up to the given part of the course finished (with a star) and its parts open;
    // the parts after it closed.
    void finishUpTo(size_t episodeIndex, size_t partIndex) {
        const auto& episodes = mode()->getEpisodes();
        for (size_t e = 0; e < episodes.size(); ++e)
            for (size_t p = 0; p < episodes[e]->parts.size(); ++p) {
                MapPart& part = *episodes[e]->parts[p];
                const bool done = e < episodeIndex || (e == episodeIndex && p <= partIndex);
                part.locked = !(done || (e == 0 && p == 0));
                for (auto& level : part.levels) {
                    level->finished = done;
                    level->bestScore = done ? level->stars[0] : 0;
                }
            }
        mode()->updateCurrentLevel();
    }
    void showMap(int32_t episode) {
        map()->showEpisode(episode);
        ASSERT_TRUE(untilState(MainModeMapState::kName));
        steps(30);  // what opened fades in
    }
    AE::ISceneNode* bridge() const { return map()->getEpisodeScene()->findNode("bridge"); }
    // Where the bridge shows on the frame, with the camera over it.
    DrawnRect drawnBridge() {
        map()->getCamera()->setPosition(map()->centredOn(spriteArea(bridge()).middle()));
        step(true);
        return drawnRect(bridge());
    }
};

// The first part finished while the gate to the second costs more stars than the player has: the
// player's place moves on to the second part, but the bridge behind the gate stays away until the
// gate opens; it shows as the gate opens and on every map built afterwards.
TEST_F(MapGate, TheBridgeBeyondAPricedGateShowsOnlyOnceTheGateIsOpen) {
    ASSERT_NO_FATAL_FAILURE(toMap());
    MapPart& second = *mode()->getEpisodes()[0]->parts[1];
    second.blocker = 1;  // 40 stars
    finishUpTo(0, 0);
    ASSERT_EQ(mode()->getCurrentPart(), 1) << "the player's part moved on";
    ASSERT_NO_FATAL_FAILURE(showMap(0));
    ASSERT_TRUE(second.locked);
    ASSERT_EQ(map()->getBlockerState(), 0) << "not paid: the gate stays";
    EXPECT_TRUE(drawnBridge().empty()) << "the bridge shows behind a closed gate";
    ASSERT_NO_FATAL_FAILURE(showMap(0));
    EXPECT_TRUE(drawnBridge().empty()) << "built again: the bridge shows behind a closed gate";

    // Paid: the gate opens, and the bridge shows with it.
    second.blocker = 0;
    for (int i = 0; i < 300 && (map()->getBlockerState() == 0 && second.locked); ++i)
        step();
    for (int i = 0; i < 300 && (map()->getBlockerState() != 0 || map()->getMoveState() != 0); ++i)
        step();
    ASSERT_FALSE(second.locked) << "the gate opened";
    steps(30);
    EXPECT_FALSE(drawnBridge().empty()) << "the gate is open: the bridge shows";
    ASSERT_NO_FATAL_FAILURE(showMap(0));
    EXPECT_FALSE(drawnBridge().empty()) << "built again";
    expectNoLoggedError();
}

}  // namespace
}  // namespace mapgate

// The gates between the parts of the level map and what they leave when they open: a part's open
// marker (the bridge beyond the first episode's gate) plays only once the gate behind the part is
// open, also when the gate has a price the player cannot pay yet; and an opened gate leaves one
// path of stones from level to level (no gap where the gate stood, no stones drawn twice), with a
// bridge, where there is one, over water; the level behind an episode's first gate shows open as
// the gate opens.
#include "MapTestSupport.h"
#include "modes/MapEpisode.h"

using namespace maptest;

namespace mapgate {
namespace {

using V2 = TK::Vector2<float>;

using Area = SceneArea;

struct Piece {
    std::string name;
    Area area;
};

// The pieces of the path that are drawn: the stones ("path...") and the bridge, visible.
std::vector<Piece> drawnPath(AE::ISceneNode* scene) {
    std::vector<Piece> pieces;
    for (AE::ISceneNode* node : scene->getChildren()) {
        const std::string& name = node->getName();
        if (node->getType() == AE::SCENE_NODE_SPRITE && node->isEnabled() && node->getDerivedColor().getAlpha() > 0 &&
            (name.rfind("path", 0) == 0 || name == "bridge"))
            pieces.push_back({name, spriteArea(node)});
    }
    return pieces;
}

// Two pieces of a path follow each other when at most this far apart: the stones' own steps leave
// 20 to 30 units between them, where a gate stood there are over 60.
constexpr float kStep = 32.0f;

// Whether the path leads from one place to the other, piece by piece.
bool connected(const Area& from, const Area& to, const std::vector<Piece>& pieces) {
    std::vector<bool> reached(pieces.size(), false);
    std::vector<Area> frontier{from};
    while (!frontier.empty()) {
        const Area at = frontier.back();
        frontier.pop_back();
        if (at.gapTo(to) <= kStep)
            return true;
        for (size_t i = 0; i < pieces.size(); ++i)
            if (!reached[i] && at.gapTo(pieces[i].area) <= kStep) {
                reached[i] = true;
                frontier.push_back(pieces[i].area);
            }
    }
    return false;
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
    // The gate in front of the part costs nothing any more: frames until it has opened and the
    // player's walk, if any, has ended.
    void payGate(MapPart& part) {
        part.blocker = 0;
        for (int i = 0; i < 300 && (map()->getBlockerState() == 0 && part.locked); ++i)
            step();
        for (int i = 0; i < 300 && (map()->getBlockerState() != 0 || map()->getMoveState() != 0); ++i)
            step();
        ASSERT_FALSE(part.locked) << "the gate opened";
    }
    AE::ISceneNode* bridge() const { return map()->getEpisodeScene()->findNode("bridge"); }
    // Where the bridge shows on the frame, with the camera over it.
    DrawnRect drawnBridge() {
        map()->getCamera()->setPosition(map()->centredOn(spriteArea(bridge()).middle()));
        step(true);
        return drawnRect(bridge());
    }
    static Area around(AE::ISceneNode* node, float half) {
        const V2 at = node->getWorldPosition();
        return {at.x - half, at.y - half, at.x + half, at.y + half};
    }
    // The places the path joins on the shown map, in course order: the previous episode's arrow,
    // the level buttons, the next episode's arrow.
    std::vector<std::pair<std::string, Area>> stops() const {
        std::vector<std::pair<std::string, Area>> out;
        MainModeMapState* m = map();
        if (m->getPrevEpisodeButton())
            out.emplace_back("the previous episode's arrow", around(m->getPrevEpisodeButton()->getNode(), 32.0f));
        for (size_t p = 0; p < m->getParts().size(); ++p)
            for (size_t i = 0; i < m->getParts()[p].buttons.size(); ++i)
                out.emplace_back("level " + std::to_string(p) + "." + std::to_string(i),
                                 around(m->getParts()[p].buttons[i], 32.0f));
        if (m->getNextEpisodeButton())
            out.emplace_back("the next episode's arrow", around(m->getNextEpisodeButton()->getNode(), 32.0f));
        return out;
    }
    // With every gate of the shown map open: one path from stop to stop, no stone drawn over
    // another, and a bridge only over water, reaching the banks on both sides.
    void expectOnePath(const std::string& episode) {
        SCOPED_TRACE(episode);
        for (const MainModeMapState::PartEntry& entry : map()->getParts())
            if (entry.blocker) {
                ASSERT_FALSE(entry.part->locked);
                EXPECT_EQ(entry.blocker->findNode("gate")->getDerivedColor().getAlpha(), 0) << "the gate is gone";
            }
        const std::vector<Piece> path = drawnPath(map()->getEpisodeScene());
        ASSERT_FALSE(path.empty());
        const auto places = stops();
        for (size_t i = 0; i + 1 < places.size(); ++i)
            EXPECT_TRUE(connected(places[i].second, places[i + 1].second, path))
                << "a gap in the path from " << places[i].first << " " << places[i].second.text() << " to "
                << places[i + 1].first << " " << places[i + 1].second.text();
        for (size_t i = 0; i < path.size(); ++i)
            for (size_t j = i + 1; j < path.size(); ++j) {
                const float smaller = std::min(path[i].area.width() * path[i].area.height(),
                                               path[j].area.width() * path[j].area.height());
                EXPECT_LE(path[i].area.overlapWith(path[j].area), 0.1f * smaller)
                    << path[i].name << " " << path[i].area.text() << " drawn over " << path[j].name << " "
                    << path[j].area.text();
            }
        for (const Piece& piece : path) {
            if (piece.name != "bridge")
                continue;
            AE::ISceneNode* water = map()->getEpisodeScene()->findNode("stream");
            ASSERT_NE(water, nullptr) << "a bridge over nothing";
            const Area stream = spriteArea(water);
            EXPECT_TRUE(stream.holds(piece.area.middle()))
                << "the bridge " << piece.area.text() << " is not over the stream " << stream.text();
            EXPECT_TRUE(piece.area.left < stream.left && piece.area.right > stream.right)
                << "the bridge " << piece.area.text() << " does not reach both banks of the stream " << stream.text();
            for (const Piece& stone : path)
                EXPECT_TRUE(stone.name == "bridge" || stone.area.overlapWith(stream) == 0.0f)
                    << stone.name << " " << stone.area.text() << " lies in the stream " << stream.text();
        }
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
    ASSERT_NO_FATAL_FAILURE(payGate(second));
    steps(30);
    EXPECT_FALSE(drawnBridge().empty()) << "the gate is open: the bridge shows";
    ASSERT_NO_FATAL_FAILURE(showMap(0));
    EXPECT_FALSE(drawnBridge().empty()) << "built again";
    expectNoLoggedError();
}

// Every gate of both episodes opened: one path from the first level to the last and on to the
// arrows.
TEST_F(MapGate, AnOpenedGateLeavesOnePath) {
    ASSERT_NO_FATAL_FAILURE(toMap());
    finishUpTo(1, 0);
    ASSERT_NO_FATAL_FAILURE(showMap(0));
    ASSERT_NO_FATAL_FAILURE(expectOnePath("episode 1"));
    ASSERT_NO_FATAL_FAILURE(showMap(1));
    ASSERT_NO_FATAL_FAILURE(expectOnePath("episode 2"));
    expectNoLoggedError();
}

// The first episode finished while the gate in front of the second episode's first part costs
// more stars than the player has; the second episode's map shown by its arrow. Paid, the gate
// opens there, and its first level, where the player stands, shows open at once.
TEST_F(MapGate, AnEpisodesFirstGateOpensOntoTheLevelWhereThePlayerStands) {
    ASSERT_NO_FATAL_FAILURE(toMap());
    MapPart& first = *mode()->getEpisodes()[1]->parts[0];
    first.blocker = 1;  // 40 stars
    finishUpTo(0, mode()->getEpisodes()[0]->parts.size() - 1);
    ASSERT_EQ(mode()->getCurrentEpisode(), 1);
    ASSERT_EQ(mode()->getCurrentPart(), 0);
    ASSERT_NO_FATAL_FAILURE(showMap(1));
    ASSERT_EQ(map()->getBlockerState(), 0) << "not paid: the gate stays";
    ASSERT_TRUE(closed(buttonAt(0, 0)));

    ASSERT_NO_FATAL_FAILURE(payGate(first));
    steps(15);
    EXPECT_FALSE(closed(buttonAt(0, 0))) << "the level behind the gate keeps its closed look";
    EXPECT_EQ(map()->getPlayer()->getWorldPosition().x, userOf(0, 0).x);
    EXPECT_EQ(map()->getPlayer()->getWorldPosition().y, userOf(0, 0).y);
    expectNoLoggedError();
}

}  // namespace
}  // namespace mapgate

// The level map's margins as a player sees them, full screen at 1366 x 768 and 1920 x 1080, in
// rectangles measured from the frame's pixels: each level's stars stand clear of the path's stones
// and of the player's pin, the empty star under the current level clear of its button, and the
// stones pass under the top bar unseen.
#include "MapTestSupport.h"
#include "modes/MapEpisode.h"

using namespace maptest;

namespace {

using V2 = TK::Vector2<float>;

// Pixels at least between a level's star and a stone or the pin.
constexpr int kMargin = 4;

// The pixels between two drawn rectangles along the axis that parts them; 0 when they meet.
int gap(const DrawnRect& a, const DrawnRect& b) {
    const int dx = std::max({0, b.left - a.right - 1, a.left - b.right - 1});
    const int dy = std::max({0, b.top - a.bottom - 1, a.top - b.bottom - 1});
    return std::max(dx, dy);
}

class MapMargins : public MapApplication, public ::testing::WithParamInterface<TK::Point> {
public:
    // The episode's map built, with what opened there faded in.
    void showMap(int32_t episode) {
        map()->showEpisode(episode);
        ASSERT_TRUE(untilState(MainModeMapState::kName));
        steps(30);
    }
    // The drawn stones of the path (and the bridge) within `reach` scene units of the node.
    std::vector<AE::ISceneNode*> stonesNear(AE::ISceneNode* node, float reach) const {
        std::vector<AE::ISceneNode*> near;
        for (AE::ISceneNode* piece : map()->getEpisodeScene()->getChildren()) {
            const std::string& name = piece->getName();
            const V2 d = piece->getWorldPosition() - node->getWorldPosition();
            if ((name.rfind("path", 0) == 0 || name == "bridge") && std::abs(d.x) < reach && std::abs(d.y) < reach)
                near.push_back(piece);
        }
        return near;
    }
    // Each level of the shown map drawn with the camera over it: its three stars whole and at
    // least kMargin pixels from the stones around it and from the pin standing on it.
    void expectStarsClear(const std::string& episode) {
        for (const MainModeMapState::PartEntry& entry : map()->getParts())
            for (AE::ISceneNode* button : entry.buttons) {
                const std::string level = episode + " " + button->getName();
                SCOPED_TRACE(level);
                map()->getCamera()->setPosition(map()->centredOn(button->getWorldPosition()));
                step(true);
                std::vector<std::pair<std::string, DrawnRect>> others;
                for (AE::ISceneNode* stone : stonesNear(button, 120.0f))
                    others.emplace_back(stone->getName(), drawnRect(stone));
                AE::ISceneNode* pin = map()->getPlayer();
                if (pin->isEnabled() && pin->getWorldPosition() == button->findNode("#user")->getWorldPosition())
                    others.emplace_back("the pin", drawnRect(pin));
                bool clear = true;
                for (const char* name : {"s1", "s2", "s3"}) {
                    const DrawnRect star = drawnRect(button->findNode(name));
                    ASSERT_FALSE(star.empty()) << name << " is not drawn";
                    for (const auto& [what, rect] : others)
                        if (gap(star, rect) < kMargin) {
                            clear = false;
                            ADD_FAILURE() << "star " << name << " " << star.text() << " is " << gap(star, rect)
                                          << " pixels from " << what << " " << rect.text();
                        }
                }
                if (!clear)
                    testsupport::writePng(drawnFrame(), testsupport::currentTestName() + "." + button->getName());
            }
    }
};

// Every level won with three stars: the player stands at the last level, its stars under the pin.
TEST_P(MapMargins, EachLevelsStarsStandClearOfTheStonesAndThePin) {
    ASSERT_NO_FATAL_FAILURE(toMapOn(GetParam()));
    for (const auto& episode : mode()->getEpisodes())
        for (const auto& part : episode->parts) {
            part->locked = false;
            for (const auto& level : part->levels) {
                level->finished = true;
                level->bestScore = level->stars[2];
            }
        }
    mode()->updateCurrentLevel();
    for (int32_t episode = 0; episode < int32_t(mode()->getEpisodes().size()); ++episode) {
        ASSERT_NO_FATAL_FAILURE(showMap(episode));
        ASSERT_NO_FATAL_FAILURE(expectStarsClear("episode " + std::to_string(episode + 1)));
    }
    ASSERT_TRUE(map()->getPlayer()->isEnabled()) << "the pin stands on the last map";
    expectNoLoggedError();
}

// The empty star under the current level's button (its "mark") stands at least kMargin pixels
// below the button's face, at rest and while the pointer over the button swells the face; the
// current level the first, the second and the first behind the gate.
TEST_P(MapMargins, TheCurrentLevelsMarkStandsClearOfItsButton) {
    ASSERT_NO_FATAL_FAILURE(toMapOn(GetParam()));
    struct Case {
        size_t part, level;
        int before;  // levels won before it
    };
    for (const Case& c : {Case{0, 0, 0}, Case{0, 1, 1}, Case{1, 0, 4}}) {
        SCOPED_TRACE("level " + std::to_string(c.before + 1));
        int index = 0;
        for (const auto& part : mode()->getEpisodes()[0]->parts) {
            part->locked = index > c.before;
            for (const auto& level : part->levels) {
                level->finished = index < c.before;
                level->bestScore = level->finished ? level->stars[0] : 0;
                ++index;
            }
        }
        mode()->updateCurrentLevel();
        ASSERT_NO_FATAL_FAILURE(showMap(0));
        AE::ISceneNode* button = buttonAt(c.part, c.level);
        centreOn(button);
        steps(10);
        AE::ISceneNode* mark = button->findNode("mark");
        ASSERT_GT(mark->getDerivedColor().getAlpha(), 200) << "the current level shows its mark";
        const DrawnRect star = drawnRect(mark);
        const DrawnRect face = drawnRect(button->findNode("face"));
        ASSERT_FALSE(star.empty());
        ASSERT_FALSE(face.empty());
        EXPECT_GE(gap(star, face), kMargin) << "at rest: the mark " << star.text() << ", the face " << face.text();
        const TK::Point at = toWindow(onScreen(button));
        mouse(SDL_MOUSEMOTION, at.x, at.y);
        steps(6);
        const DrawnRect swollen = drawnRect(button->findNode("face"));
        EXPECT_GT(swollen.bottom, face.bottom) << "the pointer over the button swells its face";
        EXPECT_GE(gap(star, swollen), kMargin)
            << "under the pointer: the mark " << star.text() << ", the face " << swollen.text();
        if (HasFailure()) {
            testsupport::writePng(drawnFrame(), testsupport::currentTestName() + "." + std::to_string(c.before + 1));
            return;
        }
        mouse(SDL_MOUSEMOTION, 2, 2);
        steps(6);
    }
    expectNoLoggedError();
}

// The first map with the camera at the height where the top rows of stones pass under the top bar,
// from its left to its right: a stone wholly under the bar's body (clear of its rounded ends) is
// not drawn at all.
TEST_P(MapMargins, TheStonesPassUnderTheTopBarUnseen) {
    ASSERT_NO_FATAL_FAILURE(toMapOn(GetParam()));
    steps(20);
    MainModeMapState* m = map();
    const DrawnRect bar = drawnRect(m->getGui()->findNode("top_panel"));
    ASSERT_FALSE(bar.empty());
    const SceneArea body{float(bar.left + 60), float(bar.top), float(bar.right - 60), float(bar.bottom - 3)};
    const auto& bounds = m->getBounds();
    int under = 0;
    for (float x = bounds.left; x <= bounds.right; x += 200.0f) {
        const V2 camera(std::trunc(x), 300.0f);
        m->getCamera()->setPosition(camera);
        step(true);
        for (AE::ISceneNode* stone : m->getEpisodeScene()->getChildren()) {
            if (stone->getName().rfind("path", 0) != 0)
                continue;
            const SceneArea area = spriteArea(stone).movedBy(V2() - camera);
            if (!(body.holds({area.left, area.top}) && body.holds({area.right, area.bottom})))
                continue;
            ++under;
            const DrawnRect seen = drawnRect(stone);
            EXPECT_TRUE(seen.empty()) << stone->getName() << " shows through the top bar " << bar.text() << " at "
                                      << seen.text() << " (camera at " << camera.x << ")";
        }
    }
    EXPECT_GT(under, 10) << "the stones were not brought under the bar";
    if (HasFailure()) {
        m->getCamera()->setPosition(V2(400.0f, 300.0f));
        testsupport::writePng(drawnFrame(), testsupport::currentTestName());
    }
    expectNoLoggedError();
}

INSTANTIATE_TEST_SUITE_P(Displays, MapMargins, ::testing::Values(TK::Point(1366, 768), TK::Point(1920, 1080)),
                         [](const ::testing::TestParamInfo<TK::Point>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace

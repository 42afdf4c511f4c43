// A won level's stars on the map come in over a few frames. The pointer that comes onto its
// button, or leaves it, while they come in (the map built again on the way back from the level
// under the pointer that clicked there, the buttons' looks set again while one is hovered) stops
// the button's markers: the stars still show whole, and so does the mark of the player's place.
#include "MapTestSupport.h"
#include "modes/MapEpisode.h"

namespace maptest {
namespace {

class MapButtonLooks : public MapApplication {
public:
    // The first level won with three stars.
    void winFirstLevel() {
        LevelInfo& first = *mode()->findLevel(0);
        first.finished = true;
        first.bestScore = first.stars[2];
        mode()->updateCurrentLevel();
    }
    // The alpha of each star of the button and of the mark of the player's place under it.
    static std::string alphas(AE::ISceneNode* button) {
        std::string out;
        for (const char* part : {"s1", "s2", "s3", "mark"})
            out += std::string(out.empty() ? "" : ", ") + part + " " +
                   std::to_string(button->findNode(part)->getDerivedColor().getAlpha());
        return out;
    }
    // The alpha of a part of the button once its look has come in undisturbed (its last key's).
    static int whole(AE::ISceneNode* button, const char* part) {
        AE::ISceneNode* node = button->findNode(part);
        const float was = node->getAnimation()->getTime();
        node->setTime(node->getAnimation()->getDuration(), false);
        const int alpha = node->getDerivedColor().getAlpha();
        node->setTime(was, false);
        return alpha;
    }
    void expectStarsWhole(AE::ISceneNode* button) {
        for (const char* star : {"s1", "s2", "s3"})
            EXPECT_EQ(int(button->findNode(star)->getDerivedColor().getAlpha()), whole(button, star))
                << star << " (" << alphas(button) << ")";
    }
    void pointTo(const TK::Vector2<float>& design) {
        const TK::Point at = toWindow(design);
        mouse(SDL_MOUSEMOTION, at.x, at.y);
    }
};

TEST_F(MapButtonLooks, AWonLevelsStarsShowWholeWhenThePointerComesOntoItsButtonAsTheyComeIn) {
    ASSERT_NO_FATAL_FAILURE(toMap());
    ASSERT_NO_FATAL_FAILURE(winFirstLevel());
    // Back from the level: the map is built again; the pointer that clicked there lies on the
    // won level's button as its stars come in.
    map()->showEpisode(0);
    ASSERT_TRUE(untilState(MainModeMapState::kName));
    centreOn(buttonAt(0, 0));
    pointTo(onScreen(buttonAt(0, 0)));
    ASSERT_EQ(map()->getHoveredButton(), buttonAt(0, 0));

    steps(15);
    expectStarsWhole(buttonAt(0, 0));
    // And the pointer gone again.
    pointTo({1000.0f, 650.0f});
    steps(15);
    EXPECT_EQ(map()->getHoveredButton(), nullptr);
    expectStarsWhole(buttonAt(0, 0));
    expectNoLoggedError();
}

TEST_F(MapButtonLooks, AWonLevelsStarsAndThePlayersMarkShowWholeWhenThePointerLeavesAsTheyComeIn) {
    ASSERT_NO_FATAL_FAILURE(toMap());
    centreOn(buttonAt(0, 0));
    pointTo(onScreen(buttonAt(0, 0)));
    steps(15);
    ASSERT_EQ(map()->getHoveredButton(), buttonAt(0, 0));
    // The level won under the pointer and the buttons' looks set again; the pointer leaves at once.
    ASSERT_NO_FATAL_FAILURE(winFirstLevel());
    map()->refreshButtons();
    pointTo({1000.0f, 650.0f});
    EXPECT_EQ(map()->getHoveredButton(), nullptr);
    steps(15);
    expectStarsWhole(buttonAt(0, 0));
    // The player's place, now at the second level, marked whole as the pointer passes over it.
    ASSERT_NO_FATAL_FAILURE(winFirstLevel());
    map()->refreshButtons();
    pointTo(onScreen(buttonAt(0, 1)));
    pointTo({1000.0f, 650.0f});
    steps(15);
    EXPECT_EQ(int(buttonAt(0, 1)->findNode("mark")->getDerivedColor().getAlpha()), whole(buttonAt(0, 1), "mark"))
        << alphas(buttonAt(0, 1));
    expectNoLoggedError();
}

}  // namespace
}  // namespace maptest

// A chain bomb's counter on the board of the bundled chain-bomb level, read back from the drawn
// frame: the moves left show as a light digit on a dark ground of their own, which neither the
// chain links of the bomb's picture nor its body come through.
#include <algorithm>
#include <vector>

#include "Behavior.h"
#include "Cell.h"
#include "Chip.h"
#include "Drawables.h"
#include "GameField.h"
#include "animationeditor/SceneNode.h"
#include "game_level/GameLevel.h"
#include "support/FramePixels.h"
#include "support/TesterLevelFixture.h"

namespace chainbombcounter {

constexpr uint32_t kSeed = 20261216;

int luminance(const uint8_t* p) { return (p[0] * 30 + p[1] * 59 + p[2] * 11) / 100; }

class ChainBombCounter : public testsupport::TesterLevelFixture {
protected:
    // The counter text of each chain bomb on the board.
    std::vector<AE::ISceneNode*> counters() const {
        std::vector<AE::ISceneNode*> found;
        GameField* field = level->getField();
        for (int y = 1; y <= field->getGridHeight(); ++y)
            for (int x = 0; x < field->getGridWidth(); ++x) {
                const Chip* chip = field->getCell(x, y)->chip;
                const Behavior* bomb = chip && !chip->destroyed ? chip->behaviors.findByType(BT_CHAIN_BOMB) : nullptr;
                if (!bomb || bomb->OnIdleDrawables.empty())
                    continue;
                auto* scene = dynamic_cast<SceneDrawable*>(bomb->OnIdleDrawables.at(0));
                if (scene && scene->getRoot())
                    found.push_back(scene->getRoot()->findNode("#limit"));
            }
        return found;
    }
};

// The digit is measured by its own ink: the same moment is drawn again without the counters, and
// the ink is what a counter makes light. Every pixel of it lies on a dark ground.
TEST_F(ChainBombCounter, TheMovesLeftShowAsALightDigitOnADarkGround) {
    ASSERT_NO_FATAL_FAILURE(startLevel("bonus_chain_bombs", kSeed));
    for (int i = 0; i < 20; ++i)
        step();
    const std::vector<AE::ISceneNode*> limits = counters();
    ASSERT_EQ(limits.size(), 2u) << "the level's two chain bombs";
    for (AE::ISceneNode* limit : limits)
        ASSERT_NE(limit, nullptr);
    const testsupport::Image frame = renderedFrame();
    for (AE::ISceneNode* limit : limits)
        limit->setEnabled(false);
    const testsupport::Image ground = renderedFrame();
    for (AE::ISceneNode* limit : limits)
        limit->setEnabled(true);

    int ink = 0, onDark = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const int light = luminance(frame.at(x, y)), beneath = luminance(ground.at(x, y));
            if (light < 160 || light - beneath < 60)
                continue;
            ++ink;
            onDark += beneath < 110 ? 1 : 0;
        }
    EXPECT_GE(ink, 2 * 8) << "both counters' digits are drawn";
    EXPECT_EQ(onDark, ink) << "the ground under every pixel of the digits is dark";
    if (HasFailure()) {
        testsupport::writePng(frame, testsupport::currentTestName());
        testsupport::writePng(ground, testsupport::currentTestName() + ".ground");
    }
}

}  // namespace chainbombcounter

// What the player sees of a level's goals, boosters and passive bonuses, in the whole game on the
// bundled content: each goal kind of the bundled levels shows the board's own picture of what it
// counts (the wall, the reinforced cell, the goal chip to bring down, the strong wall, the chip to
// raise), in the start window and in the goal dial; a booster's count is a digit of readable size
// on a badge of its own; the passive bonuses of the start window have pictures of their own (a bomb
// for "Blast", footsteps with a plus for "Extra moves"), read back from the drawn frame.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "Behavior.h"
#include "Cell.h"
#include "Chip.h"
#include "Drawables.h"
#include "GameField.h"
#include "GameFieldRenderer.h"
#include "GameProperties.h"
#include "PlayerProfile.h"
#include "RenderSystem.h"
#include "Sprite.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/SpriteSceneNode.h"
#include "dialogs/PlayLevelWindow.h"
#include "game_helpers/Bonus.h"
#include "game_helpers/BonusGoldHelper.h"
#include "game_helpers/GoalsHelper.h"
#include "game_level/GameLevel.h"
#include "support/FramePixels.h"
#include "support/TesterLevelFixture.h"

namespace goalpicturestest {

constexpr uint32_t kSeed = 20261214;

int luminance(const uint8_t* p) { return (p[0] * 30 + p[1] * 59 + p[2] * 11) / 100; }

class GoalPictures : public testsupport::TesterLevelFixture {
protected:
    testsupport::Image drawnFrame() {
        frame(kStep);
        return lastFrame();
    }
    // The frame the device drew last.
    static testsupport::Image lastFrame() {
        const TK::GL::Framebuffer& target = TK::RenderSystem::getInstance()->getFrameTarget();
        return testsupport::readFramebuffer(target.getName(), target.getWidth(), target.getHeight(), false);
    }
    // The sprite a scene node shows (null when it shows none).
    static TK::Sprite* spriteOf(AE::ISceneNode* node) {
        auto* sprite = dynamic_cast<AE::SpriteSceneNode*>(node);
        return sprite ? sprite->getSprite() : nullptr;
    }
    // The idle picture of the first chip on the board whose one behavior is of the type (a double
    // wall, say, shows its second layer over the wall).
    TK::Sprite* chipPicture(int32_t type, TK::Point* cell) const {
        GameField* field = level->getField();
        for (int y = 1; y <= field->getGridHeight(); ++y)
            for (int x = 0; x < field->getGridWidth(); ++x) {
                const Chip* chip = field->getCell(x, y)->chip;
                if (!chip || chip->destroyed || chip->behaviors.size() != 1 || !chip->hasBehaviorType(type))
                    continue;
                for (const Behavior* behavior : chip->behaviors.objects())
                    for (const Drawable* look : behavior->OnIdleDrawables.objects())
                        if (auto* sprite = dynamic_cast<const SpriteDrawable*>(look)) {
                            *cell = TK::Point(x, y);
                            return sprite->getSprite();
                        }
            }
        return nullptr;
    }
    // The tile the board draws for the first cell of the solidity.
    TK::Sprite* cellPicture(int solidity, TK::Point* cell) const {
        GameField* field = level->getField();
        for (int y = 1; y <= field->getGridHeight(); ++y)
            for (int x = 0; x < field->getGridWidth(); ++x)
                if (field->getSolidity(x, y) == solidity) {
                    *cell = TK::Point(x, y);
                    return level->getRenderer()->getCellSprite(solidity);
                }
        return nullptr;
    }
    // The board drawn again as it stands but for the chip on the cell, so that the cell's own tile
    // shows; the tiles' shine is let pass first.
    testsupport::Image boardWithout(const TK::Point& cell) {
        for (int i = 0; i < 600 && level->getRenderer()->isBlindTilePlaying(); ++i)
            step();
        Chip* chip = level->getField()->getCell(cell.x, cell.y)->chip;
        if (chip)
            chip->destroyed = true;
        app->render();
        if (chip)
            chip->destroyed = false;
        return lastFrame();
    }
    static void expectSamePicture(TK::Sprite* shown, TK::Sprite* chip) {
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(chip, nullptr);
        EXPECT_EQ(shown->getTexture(0), chip->getTexture(0));
        const TK::Rect a = shown->getFrameRect(0), b = chip->getFrameRect(0);
        EXPECT_EQ(std::vector<float>({a.left, a.top, a.right, a.bottom}),
                  std::vector<float>({b.left, b.top, b.right, b.bottom}));
    }
    // The mean colour of the square of pixels reaching `reach` around a point.
    static std::array<int, 3> meanAround(const testsupport::Image& image, int cx, int cy, int reach = 2) {
        std::array<int, 3> sum{0, 0, 0};
        for (int y = cy - reach; y <= cy + reach; ++y)
            for (int x = cx - reach; x <= cx + reach; ++x)
                for (int c = 0; c < 3; ++c)
                    sum[c] += image.at(x, y)[c];
        for (int& s : sum)
            s /= (2 * reach + 1) * (2 * reach + 1);
        return sum;
    }
};

// Each goal kind of the bundled levels shows the board's own picture of what it counts: the bricks
// of a wall, the tile of a reinforced cell, the goal chip to bring down, the riveted plate of a
// strong wall, the chip to raise. The same sprite in the goal dial and the start window, and on
// screen the middle half of the window's picture has the colour of the middle half of the chip or
// cell on the board: the same tint, a brightness near it.
TEST_F(GoalPictures, GoalsShowTheChipsTheyCount) {
    struct Case {
        const char* level;
        int32_t type;      // the behavior of the chips the level's first goal counts, or
        int32_t solidity;  // the solidity of the cells it counts (a reinforced cell wears a layer)
    };
    const Case cases[] = {{"course_02", BT_WALL, 0},
                          {"course_03", BT_NONE, 2},
                          {"course_04", BT_FALLING_LEVEL_GOAL, 0},
                          {"course_05", BT_STRONG_WALL, 0},
                          {"bonus_chip_up", BT_CHIP_UP, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ASSERT_NO_FATAL_FAILURE(startLevel(c.level, kSeed));
        TK::Point chipCell;
        TK::Sprite* chip = c.type != BT_NONE ? chipPicture(c.type, &chipCell) : cellPicture(c.solidity, &chipCell);
        ASSERT_NE(chip, nullptr) << c.level << " has a chip or cell of its goal on its board";

        // The goal dial of the level.
        AE::ISceneNode* dial = mode->getGoalsHelper()->getScene();
        ASSERT_NE(dial, nullptr);
        {
            SCOPED_TRACE("goal dial");
            expectSamePicture(spriteOf(dial->findNode("#icon0")), chip);
        }

        // The chip's or cell's middle half on screen, read before the start window covers the board.
        const testsupport::Image board = c.type != BT_NONE ? drawnFrame() : boardWithout(chipCell);
        GameField* field = level->getField();
        const float size = float(field->getCellSize());
        const TK::Vector2<float> origin = level->getRenderer()->getOrigin();
        const std::array<int, 3> onBoard =
            meanAround(board, int(origin.x + (float(chipCell.x) + 0.5f) * size),
                       int(origin.y + (float(chipCell.y) + 0.5f) * size), int(size / 4.0f));

        // The start window opened on the level.
        PlayLevelWindow* start = openStartWindow();
        ASSERT_NE(start, nullptr);
        AE::ISceneNode* icon = start->getScene()->findNode("#target1")->findNode("#icon");
        {
            SCOPED_TRACE("start window");
            expectSamePicture(spriteOf(icon), chip);
        }

        // On screen: the middle half of the window's goal picture has the colour of the chip's.
        const testsupport::Image frame = drawnFrame();
        const TK::Sprite* picture = spriteOf(icon);
        const TK::Vector2<float> middle = icon->getWorldMatrix().transformPoint(
            TK::Vector2<float>(picture->getSize().x / 2.0f, picture->getSize().y / 2.0f));
        const TK::Vector2<float> edge = icon->getWorldMatrix().transformPoint(
            TK::Vector2<float>(picture->getSize().x, picture->getSize().y / 2.0f));
        const std::array<int, 3> onWindow =
            meanAround(frame, int(middle.x), int(middle.y), int((edge.x - middle.x) / 2.0f));
        // The same tint (each channel's distance from the grey of the same brightness), in a light
        // that may differ a little (the board lights its chips).
        const auto grey = [](const std::array<int, 3>& colour) { return (colour[0] + colour[1] + colour[2]) / 3; };
        EXPECT_NEAR(grey(onWindow), grey(onBoard), 40) << "brightness at " << middle.x << "," << middle.y;
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(onWindow[channel] - grey(onWindow), onBoard[channel] - grey(onBoard), 10)
                << "tint of channel " << channel << " at " << middle.x << "," << middle.y;
        if (HasFailure()) {
            testsupport::writePng(board, testsupport::currentTestName() + "." + c.level + ".board");
            testsupport::writePng(frame, testsupport::currentTestName() + "." + c.level);
            return;
        }
    }
}

// Held boosters show their count as a light digit at least 12 pixels tall on a dark badge. The
// digit is measured by its own ink: the same moment is drawn again without the counts, so the
// badge alone shows there, and the ink is what the count makes light where the badge is dark.
TEST_F(GoalPictures, BoosterCountIsALargeDigitOnADarkBadge) {
    ASSERT_NO_FATAL_FAILURE(startLevel("booster_comet", kSeed));
    ASSERT_NO_FATAL_FAILURE(giveOneOfEachBooster());
    BonusGoldHelper* panel = mode->getBoosterPanel();
    ASSERT_NE(panel, nullptr);
    step();
    std::vector<AE::ISceneNode*> counts;
    for (int32_t type = 0; type < Bonus::kTypeCount; ++type) {
        AE::ISceneNode* button = panel->getButtonNode(type);
        ASSERT_NE(button, nullptr) << "booster " << type;
        AE::ISceneNode* count = button->findNode("#count");
        ASSERT_TRUE(count && count->isEnabled()) << "booster " << type;
        counts.push_back(count);
    }
    const testsupport::Image frame = drawnFrame();
    for (AE::ISceneNode* count : counts)
        count->setEnabled(false);
    app->render();
    const testsupport::Image badges = lastFrame();
    for (AE::ISceneNode* count : counts)
        count->setEnabled(true);
    for (int32_t type = 0; type < Bonus::kTypeCount; ++type) {
        SCOPED_TRACE("booster " + std::to_string(type));
        // The digit's ink in a 36 x 36 box around the count's place: light in the frame, dark
        // beneath it on the badge.
        const TK::Vector2<float> at = counts[size_t(type)]->getWorldPosition();
        int top = 1 << 30, bottom = -1, ink = 0, onBadge = 0;
        for (int y = int(at.y) - 18; y < int(at.y) + 18; ++y)
            for (int x = int(at.x) - 18; x < int(at.x) + 18; ++x) {
                if (x < 0 || y < 0 || x >= frame.width || y >= frame.height)
                    continue;
                const int light = luminance(frame.at(x, y)), beneath = luminance(badges.at(x, y));
                if (light < 200 || light - beneath < 60)
                    continue;
                ++ink;
                onBadge += beneath < 110 ? 1 : 0;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        ASSERT_GT(ink, 0) << "no digit drawn near " << at.x << "," << at.y;
        EXPECT_GE(bottom - top + 1, 12) << "the digit's height in pixels";
        EXPECT_EQ(onBadge, ink) << "the badge behind the digit is dark";
    }
    if (HasFailure()) {
        testsupport::writePng(frame, testsupport::currentTestName());
        testsupport::writePng(badges, testsupport::currentTestName() + ".badges");
    }
}

// The passive bonuses in the start window of a moves level: three different pictures, none the
// moves counter's paw or the buy mark; on screen "Blast" is a grey bomb and "Extra moves" carries
// a green plus.
TEST_F(GoalPictures, PassiveBonusesShowPicturesOfTheirOwn) {
    ASSERT_NO_FATAL_FAILURE(startLevel("course_04", kSeed));
    PlayerProfile* profile = GameProperties::getInstance()->getProfile();
    for (uint32_t kind = 0; kind < 3; ++kind)
        profile->unlockPassiveBonus(kind);
    PlayLevelWindow* start = openStartWindow();
    ASSERT_NE(start, nullptr);
    AE::ISceneNode* slots[3] = {};
    TK::Sprite* pictures[3] = {};
    for (int32_t kind = 0; kind < 3; ++kind) {
        slots[kind] = start->findPassiveBonusNode(kind);
        ASSERT_NE(slots[kind], nullptr) << "kind " << kind;
        pictures[kind] = spriteOf(slots[kind]->findNode("regular"));
        ASSERT_NE(pictures[kind], nullptr) << "kind " << kind;
    }
    // The pictures the player meets elsewhere: the moves counter and the buy mark.
    AE::SpriteSceneNode moves, buy;
    moves.loadSprite("helpers_sprites", "moves_icon");
    buy.loadSprite("helpers_sprites", "buy");
    ASSERT_TRUE(moves.getSprite() && buy.getSprite());
    const auto same = [](const TK::Sprite* a, const TK::Sprite* b) {
        const TK::Rect ra = a->getFrameRect(0), rb = b->getFrameRect(0);
        return a->getTexture(0) == b->getTexture(0) && ra.left == rb.left && ra.top == rb.top &&
               ra.right == rb.right && ra.bottom == rb.bottom;
    };
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        EXPECT_FALSE(same(pictures[kind], moves.getSprite()));
        EXPECT_FALSE(same(pictures[kind], buy.getSprite()));
        EXPECT_FALSE(same(pictures[kind], pictures[(kind + 1) % 3]));
    }

    // On screen, at points of the 32-pixel pictures: the bomb's body, the plus badge's green.
    const testsupport::Image frame = drawnFrame();
    const auto screenOf = [&](int32_t kind, float x, float y) {
        return slots[kind]->findNode("regular")->getWorldMatrix().transformPoint(TK::Vector2<float>(x, y));
    };
    const TK::Vector2<float> bomb = screenOf(2, 15.0f, 22.0f);
    const std::array<int, 3> body = meanAround(frame, int(bomb.x), int(bomb.y));
    EXPECT_LT((body[0] * 30 + body[1] * 59 + body[2] * 11) / 100, 120) << "Blast at " << bomb.x << "," << bomb.y;
    EXPECT_LT(body[1], body[0] + 30) << "Blast at " << bomb.x << "," << bomb.y;
    const TK::Vector2<float> badge = screenOf(1, 27.5f, 27.5f);
    const std::array<int, 3> plus = meanAround(frame, int(badge.x), int(badge.y));
    EXPECT_GT(plus[1], plus[0] + 50) << "Extra moves at " << badge.x << "," << badge.y;
    EXPECT_GT(plus[1], plus[2] + 50) << "Extra moves at " << badge.x << "," << badge.y;
    if (HasFailure())
        testsupport::writePng(frame, testsupport::currentTestName());
}

}  // namespace goalpicturestest

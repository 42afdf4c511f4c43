// The tester build's digit keys over a board chip: the chip is replaced at once by the bonus chip
// of the key, in its colour where the key's chip is coloured.
#include "boardhelpers/BoardHelperSupport.h"
#include "platform/Events.h"

namespace hazardtest {
namespace {

class FusionKeys : public HazardFixture {
protected:
    void SetUp() override {
        HazardFixture::SetUp();
        startLevel(5, 3, boardtest::levelFromMap({"RGBRG", "GB#BR", "BRGBG"}, R"("Simple_G", "Simple_B")"));
        addResource("rules_lua", "bonuses = {}");
        helper = std::make_unique<BonusChipHelper>("rules_lua");
        level->addHelper(helper.get());
    }
    void TearDown() override {
        helper.reset();
        HazardFixture::TearDown();
    }
    // The mouse over the cell, the key pressed in one frame and released in the next.
    void keyOver(int x, int y, SDL_Scancode key) {
        const TK::Point p = cellPoint(x, y);
        mouseEvent(SDL_MOUSEMOTION, p.x, p.y, 0);
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.scancode = key;
        input->handleEvent(TK::platform::translateEvent(event));
        frame();
        event.type = SDL_KEYUP;
        input->handleEvent(TK::platform::translateEvent(event));
        frame();
    }

    std::unique_ptr<BonusChipHelper> helper;
};

TEST_F(FusionKeys, DigitKeysReplaceTheChipUnderTheMouse) {
    keyOver(1, 1, SDL_SCANCODE_1);  // a green chip becomes a green bomb, not detonating
    Chip* bomb = chipAt(1, 1);
    ASSERT_TRUE(bomb && bomb->hasBehaviorType(BT_BOMB)) << boardtest::picture(*field);
    EXPECT_EQ(bomb->group, 1);
    EXPECT_EQ(bomb->detonateMark, 0);
    EXPECT_EQ(mode.only("move"), std::vector<std::string>{"move (1,1) records=1"});
    EXPECT_FALSE(level->isInputLocked());

    untilStill();
    mode.calls.clear();
    keyOver(0, 3, SDL_SCANCODE_9);  // a storm, plain and going off by itself
    Chip* storm = chipAt(0, 3);
    ASSERT_TRUE(storm && storm->hasBehaviorType(BT_STORM)) << boardtest::picture(*field);
    EXPECT_EQ(storm->detonateMark, 1);
    EXPECT_TRUE(field->getTaskManager()->hasTasks());
}

TEST_F(FusionKeys, ZeroAHoleAndAnotherKeyDoNothing) {
    const std::string before = boardtest::picture(*field);
    keyOver(1, 1, SDL_SCANCODE_0);
    keyOver(2, 2, SDL_SCANCODE_1);  // a hole
    keyOver(3, 1, SDL_SCANCODE_Q);
    EXPECT_EQ(boardtest::picture(*field), before);
    EXPECT_TRUE(mode.only("move").empty());
}

}  // namespace
}  // namespace hazardtest

#pragma once
// The boosters on a small real board (support/BoardHelperFixture.h): their scenes (short plain-node
// announcements, arrows and detonate marks), a profile over a temporary save folder, and a mode
// that answers the booster panel (the switch alone unless a test gives it a whole panel) and the
// limit helper.
#include "boardhelpers/BoardHelperSupport.h"

#include "GameProperties.h"
#include "PlayerProfile.h"
#include "SaveFile.h"
#include "game_helpers/Boosters.h"
#include "game_helpers/DetonateBonus.h"
#include "game_helpers/GroupBonus.h"
#include "support/TempDir.h"

namespace hazardtest {

// Answers the booster panel (only its switch) as the game's mode does.
class BoosterMode : public HazardMode {
public:
    GameHelper* getHelper(int32_t kind) override {
        if (kind == kHelperBoosterPanel && !hidePanel)
            return wholePanel ? wholePanel : &panel;
        if (limit && (kind == kHelperMoveLimit || kind == kHelperTimer) && limit->kind() == kind)
            return limit;
        return nullptr;
    }
    BonusGoldHelper panel{BonusGoldHelper::SwitchOnly{}};
    BonusGoldHelper* wholePanel = nullptr;
    bool hidePanel = false;  // the mode answers no panel (as once it has gone)
    LimitHelper* limit = nullptr;
};

class BoosterFixture : public testsupport::BoardHelperFixture {
protected:
    void SetUp() override {
        BoardHelperFixture::SetUp();
        using helpertest::plainNode;
        // The announcement: a quarter second for every booster.
        addScene(Bonus::kScene, helpertest::scene(plainNode("body", {0, 6}), {{"meteor", "body", 0, 6},
                                                                             {"group", "body", 0, 6},
                                                                             {"light", "body", 0, 6},
                                                                             {"artem", "body", 0, 6},
                                                                             {"ares", "body", 0, 6}}));
        addScene("bonus_arrow_effect_xml", helpertest::scene(plainNode("arrow", {0, 6}), {{"init_0", "arrow", 0, 6},
                                                                                          {"init_1", "arrow", 0, 6},
                                                                                          {"init_2", "arrow", 0, 6}}));
        addScene("bonus_detonate_effect_xml", helpertest::scene(plainNode("mark", {0, 6}), {{"init", "mark", 0, 6}}));
        saves = std::make_unique<testsupport::TempDir>("pelloran_boosters");
        setSaveFolder(saves->path().string() + "/");
        properties = std::make_unique<GameProperties>();
    }
    void TearDown() override {
        booster.reset();
        properties.reset();
        setSaveFolder("");
        saves.reset();
        BoardHelperFixture::TearDown();
    }

    void start(int width, int height, const std::string& levelText) {
        startBoard(mode, width, height, levelText, prototypes());
    }
    // Makes the booster, gives it a stock of one and fires it.
    template <class B, class... Args>
    B& fire(Args... args) {
        auto* made = new B(args...);
        booster.reset(made);
        made->setOwner(&mode.panel);
        for (int i = properties->getProfile()->getBoosterCount(made->type()); i < 1; ++i)
            properties->getProfile()->changeBoosterCount(made->type(), true);
        made->activate();
        return *made;
    }
    // Frames until the booster has given the input back (at most ten seconds).
    void untilGivenBack() {
        for (int i = 0; i < 600 && (level->isInputLocked() || !mode.panel.isEnabled()); ++i)
            frame();
        ASSERT_FALSE(level->isInputLocked()) << boardtest::picture(*field);
        ASSERT_TRUE(mode.panel.isEnabled());
    }
    // The cells whose chips were destroyed, in order.
    std::vector<TK::Point> struck() const {
        std::vector<TK::Point> cells;
        for (const std::string& call : mode.only("destroyed (")) {
            int x = 0, y = 0;
            std::sscanf(call.c_str(), "destroyed (%d,%d)", &x, &y);
            cells.emplace_back(x, y);
        }
        return cells;
    }
    int held(int32_t type) const { return properties->getProfile()->getBoosterCount(type); }

    BoosterMode mode;
    std::unique_ptr<Bonus> booster;
    std::unique_ptr<testsupport::TempDir> saves;
    std::unique_ptr<GameProperties> properties;
};

}  // namespace hazardtest

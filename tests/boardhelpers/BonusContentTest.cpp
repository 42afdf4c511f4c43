// The bundled content of the board helpers, read through the real file lists: the fusion rules
// name prototypes that exist in every colour they need, each bonus level loads and holds the
// chips its mechanic needs, and the chain bomb's counter and flight scenes have what the helper
// uses.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "ChipManager.h"
#include "ChipSelector.h"
#include "Drawables.h"
#include "GameField.h"
#include "LuaScript.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/SceneXmlLoader.h"
#include "game_helpers/BoardHelperSet.h"
#include "game_helpers/BonusChipHelper.h"
#include "game_helpers/IceHelper.h"
#include "game_level/GameLevel.h"
#include "support/BundledContent.h"

namespace {

// The selector cache and the behaviour registry are reached through free functions, not through a
// ChipManager, so what one test loads would still be there for the next. TearDown runs after the
// test body has returned, when the body's own managers, fields and helpers are already gone.
class BonusContent : public testsupport::BundledContentSuite {
protected:
    void TearDown() override {
        clearChipSelectorCache();
        clearBehaviorRegistry();
    }
};

TEST_F(BonusContent, FusionRulesAndTesterKeysNamePrototypesInEveryColour) {
    ChipManager chips;
    // Drops what building the ChipManager logged, so the check below covers only the reading of
    // the rule script.
    sLines->clear();
    BonusChipHelper helper(BoardHelperSet::kBonusRules);
    EXPECT_TRUE(testsupport::logHasNoErrors(*sLines));
    // The loops below would pass on an empty rule list, since the digit keys alone fill the list
    // of names; this stops the test before that.
    ASSERT_GE(helper.getRules().size(), 5u);
    std::vector<BonusChipHelper::ChipType> made;
    for (const BonusChipHelper::Rule& rule : helper.getRules())
        for (const BonusChipHelper::ChipType& type : rule.chipTypes)
            made.push_back(type);
    // What the tester's digit keys make.
    for (const char* name : {"Bomb", "WaveDSide", "Cross", "SuperCross", "SuperWaveDSide", "SuperBomb", "Star", "SuperStar"})
        made.push_back({name, true});
    made.push_back({"Storm", false});
    // A multicoloured type is looked up six times, Bomb as Bomb_R, Bomb_G and so on to Bomb_O;
    // Storm has no colour suffix and is looked up once.
    for (const BonusChipHelper::ChipType& type : made)
        for (int colour = 0; colour < (type.multicolor ? 6 : 1); ++colour) {
            const std::string name = BonusChipHelper::prototypeName(type, colour);
            EXPECT_NE(chips.findPrototype(name), nullptr) << name;
        }
}

TEST_F(BonusContent, EveryBonusLevelLoadsWithTheChipsOfItsMechanic) {
    const struct {
        const char* key;
        // Only the types listed here are counted. An empty map, as for the fusion level, asks just
        // for a load without errors, and chips of other types are not reported.
        std::map<int32_t, int> chips;  // behaviour type -> chips that have it
    } levels[] = {
        {"bonus_fusion_lua", {}},
        {"bonus_chain_bombs_lua", {{BT_CHAIN_BOMB, 2}}},
        {"bonus_generators_lua", {{BT_CHIP_GENERATOR, 2}}},
        {"bonus_ice_lua", {{BT_ICE, 2}}},
        {"bonus_ice_timed_lua", {{BT_ICE, 1}, {BT_CHAIN_BOMB, 1}}},
        {"bonus_chip_up_lua", {{BT_CHIP_UP, 2}}},
        {"bonus_rotating_waves_lua", {{BT_WAVE_VER, 2}, {BT_WAVE_HOR, 1}, {BT_WAVE_DSIDE, 1}, {BT_SUPER_WAVE_DSIDE, 1}}},
    };
    // One manager and one field serve every level in turn, and the field's chips are found through
    // the manager.
    ChipManager chips;
    GameLevel level;
    GameField field(&level);
    for (const auto& l : levels) {
        SCOPED_TRACE(l.key);
        sLines->clear();
        ASSERT_TRUE(field.loadLevel(l.key));
        EXPECT_TRUE(testsupport::logHasNoErrors(*sLines));
        std::map<int32_t, int> found;
        for (size_t i = 0; i < chips.getChipCount(); ++i) {
            const Chip* chip = chips.getChip(i);
            // Chips marked destroyed can still be in the manager's list and must not add to the
            // level's counts.
            if (chip->destroyed)
                continue;
            // Adding 0 also creates the entry, and a chip with several listed types counts once
            // for each of them.
            for (const auto& [type, n] : l.chips)
                found[type] += chip->hasBehaviorType(type) ? 1 : 0;
            if (chip->hasBehaviorType(BT_CHAIN_BOMB)) {
                EXPECT_GT(chip->getAttribute("limit"), 0);
            }
            if (chip->hasBehaviorType(BT_CHIP_GENERATOR)) {
                EXPECT_GT(chip->getAttribute("radius"), 0);
            }
        }
        for (const auto& [type, n] : l.chips)
            EXPECT_EQ(found[type], n) << "type " << type;
        // Every level gives a limit; the ice levels give their reach.
        TK::LuaScript script;
        // The level is read a second time as a bare script, because the ice helper takes its
        // settings from a script and not from the field.
        ASSERT_TRUE(script.load(l.key));
        IceHelper ice;
        ice.load(script);
        // True for one key only: the untimed ice level and the levels without ice must all give
        // false.
        EXPECT_EQ(ice.isTimed(), std::string(l.key) == "bonus_ice_timed_lua");
    }
}

TEST_F(BonusContent, ChainBombShowsItsCounterAndChainsFlyForAWhile) {
    ChipManager chips;
    Chip* bomb = chips.createChip("ChainBomb", 1, 1, 1, ChipAttributes());
    ASSERT_NE(bomb, nullptr);
    const Behavior* behavior = bomb->behaviors.findByType(BT_CHAIN_BOMB);
    ASSERT_TRUE(behavior && !behavior->OnIdleDrawables.empty());
    // The cast gives null for any other kind of drawable, so the first idle drawable itself has to
    // be the scene with the counter.
    auto* counter = dynamic_cast<SceneDrawable*>(behavior->OnIdleDrawables.at(0));
    ASSERT_NE(counter, nullptr);
    EXPECT_NE(counter->getRoot()->findNode("#limit"), nullptr);
    EXPECT_TRUE(isBehaviorRegistered(BT_CHAIN));
    for (int32_t type : {BT_ICE_CHIP1, BT_ICE_CHIP2, BT_ICE_CHIP3, BT_WAVE_VER, BT_WAVE_HOR, BT_SUPER_WAVE_VER,
                         BT_SUPER_WAVE_HOR})
        EXPECT_TRUE(isBehaviorRegistered(type)) << type;

    std::unique_ptr<AE::ISceneNode> flight(AE::loadScene("chain_twining_scene_xml"));
    ASSERT_NE(flight, nullptr);
    EXPECT_NE(flight->findMarker("init"), nullptr);
    bool timed = false;
    // rfind with position 0 matches only at the start of the name, so "#time:0.25" counts; the
    // number after the colon is not checked.
    for (int i = 0; i < flight->getMarkerCount(); ++i)
        timed = timed || flight->getMarkerAt(i)->getName().rfind("#time:", 0) == 0;
    EXPECT_TRUE(timed);
    EXPECT_TRUE(testsupport::sceneHasMarkers("chain_bomb_destroy_scene_xml", {}));
    EXPECT_TRUE(testsupport::sceneHasMarkers("bonus_effects_scene_xml", {"color", "plus", "moves"}));
}

}  // namespace

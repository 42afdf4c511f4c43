// The bundled course levels and level screens, read through the real file lists: every level
// loads on the board with a limit, names goals the board can count and drops no goal chips later;
// every scene of the level screens loads with the markers the level plays.
#include <gtest/gtest.h>

#include <memory>

#include "ChipManager.h"
#include "ChipSelector.h"
#include "GameField.h"
#include "LuaScript.h"
#include "LuaScript2.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/SceneXmlLoader.h"
#include "game_level/GameLevel.h"
#include "support/BundledContent.h"

extern "C" {
#include <lua.h>
}

namespace {

class CourseContent : public testsupport::BundledContentSuite {};

// A missing key and a non-numeric value both give 0.0, so a caller can't tell "absent" from
// "zero". The value pushed by lua_getfield is popped again, which leaves the stack as it was
// found.
double number(lua_State* L, int table, const char* key) {
    lua_getfield(L, table, key);
    const double value = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : 0.0;
    lua_pop(L, 1);
    return value;
}

}  // namespace

TEST_F(CourseContent, EveryCourseLevelHasALimitCountableGoalsAndLoadsOnTheBoard) {
    struct Expected {
        const char* key;
        bool timer;
        int goal;
    };
    // The goal column is the first entry of LevelGoals; 0 stands for a level whose list is
    // missing, empty or starts with 0.
    const Expected levels[] = {{"course_01_lua", false, 0}, {"course_02_lua", false, 1}, {"course_03_lua", false, 2},
                               {"course_04_lua", false, 3}, {"course_05_lua", true, 5},  {"course_06_lua", true, 0},
                               {"course_07_lua", false, 1}, {"course_08_lua", false, 0}, {"course_09_lua", false, 1}};
    ChipManager chips;
    GameLevel level;
    // One field loads the levels in turn, so each load also has to replace the board left by the
    // one before. The field points at the level and is therefore declared after it, to be
    // destroyed first.
    GameField field(&level);
    for (const Expected& e : levels) {
        SCOPED_TRACE(e.key);
        TK::LuaScript script;
        ASSERT_TRUE(script.load(e.key));
        lua_State* L = script.getState();
        TK::LuaStackGuard guard(L);
        lua_getglobal(L, "GameField");
        ASSERT_TRUE(lua_istable(L, -1));
        // An absolute index stays valid while values are pushed, and lua_settop(L, table) later
        // drops everything above it in one step.
        const int table = lua_gettop(L);
        // A positive LevelLimit wins and LevelTime is the fallback, so a level passes when either
        // one is above zero.
        const double limit = number(L, table, "LevelLimit") > 0 ? number(L, table, "LevelLimit") : number(L, table, "LevelTime");
        EXPECT_GT(limit, 0.0);
        EXPECT_EQ(number(L, table, "LevelLimitType") != 0.0, e.timer);
        lua_getfield(L, table, "LevelGoals");
        // The comma expression pushes entry 1 first, so the -1 in lua_tonumber means that entry
        // and no longer the list. An empty list pushes nil, which converts to 0.
        const int goal = lua_istable(L, -1) ? (lua_rawgeti(L, -1, 1), static_cast<int>(lua_tonumber(L, -1))) : 0;
        EXPECT_EQ(goal, e.goal);
        lua_settop(L, table);
        // Only plain chips drop: a goal chip appearing later could never be counted.
        lua_getfield(L, table, "AvailableChips");
        ASSERT_TRUE(lua_istable(L, -1));
        // The list ends at its first nil. That nil is still on the stack when the loop stops, and
        // the lua_settop below removes it.
        for (int i = 1; lua_rawgeti(L, -1, i), !lua_isnil(L, -1); ++i) {
            // With a start position of 0, rfind can match only at the very beginning, which makes
            // this a prefix test.
            EXPECT_EQ(std::string(lua_tostring(L, -1)).rfind("Simple_", 0), 0u);
            lua_pop(L, 1);
        }
        lua_settop(L, table);
        ASSERT_TRUE(field.loadLevel(e.key));
        // A level with goal 0 may have no counted goals: 0 + 1 passes. With goal 3 nothing is
        // added, so a count of 0 fails.
        EXPECT_GT(field.getGoalCount() + (e.goal == 0 ? 1 : 0), 0) << "the goals are on the board";
    }
    clearChipSelectorCache();
    clearBehaviorRegistry();
}

TEST_F(CourseContent, TheLevelScreensLoadWithTheMarkersTheLevelPlays) {
    const struct {
        const char* key;
        std::vector<std::string> markers;
    } scenes[] = {
        {"level_back1_xml", {}},
        {"level_back2_xml", {"init", "shake"}},
        {"win_effect_scene_xml", {"init"}},
        {"fail_effect_scene_xml", {"init"}},
        {"no_more_moves_effect_xml", {"init"}},
        {"no_possible_moves_effect_xml", {"init"}},
        {"time_up_xml", {"init"}},
        {"move_warning_xml", {"0", "1", "2", "3", "4", "5"}},
    };
    for (const auto& s : scenes)
        EXPECT_TRUE(testsupport::sceneHasMarkers(s.key, s.markers));
    std::unique_ptr<AE::ISceneNode> back2(AE::loadScene("level_back2_xml"));
    ASSERT_NE(back2->findNode("#game_field"), nullptr);
    ASSERT_NE(back2->findNode("#shaker"), nullptr);
    // Six anchors with two prefixes make twelve nodes, such as "@h:score" and "@v:score", so that
    // neither orientation lacks a layout point.
    for (const char* anchor : {"menuButton", "score", "goals", "moves", "bonusPanel", "passiveBonusPanel"})
        for (const char* prefix : {"@h:", "@v:"})
            EXPECT_NE(back2->findNode(std::string(prefix) + anchor), nullptr) << prefix << anchor;
}

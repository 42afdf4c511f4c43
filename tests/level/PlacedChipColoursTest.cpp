// The chips the bundled levels place by name, read through the real file lists and prototypes: a
// chip of a kind that comes in six colours joins the groups of a colour, so it is placed in the
// colour it counts as and drawn so, in a colour the level drops. The kind's uncoloured prototype
// counts as the first colour while it shows none, and a chip of a colour no dropped chip has
// never finds a group: either way a player could not tell why it does not go.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Chip.h"
#include "ChipManager.h"
#include "ChipPrototype.h"
#include "ChipSelector.h"
#include "LuaScript.h"
#include "support/BundledContent.h"
#include "support/BundledLevels.h"

extern "C" {
#include <lua.h>
}

namespace {

class PlacedChipColours : public testsupport::BundledContentSuite {
protected:
    // The bundled levels, found with the content of their own before the suite's is made.
    static void SetUpTestSuite() {
        const testsupport::BundledLevels found = testsupport::findBundledLevels();
        sLevels = found.course;
        sLevels.insert(sLevels.end(), found.others.begin(), found.others.end());
        BundledContentSuite::SetUpTestSuite();
    }
    static inline std::vector<std::string> sLevels;
};

// The strings of a list of the level's GameField, or of a field of its entries ("Chips", "Type").
std::set<std::string> gameFieldStrings(TK::LuaScript& script, const char* list, const char* field = nullptr) {
    std::set<std::string> strings;
    lua_State* L = script.getState();
    TK::LuaStackGuard guard(L);
    lua_getglobal(L, "GameField");
    if (!lua_istable(L, -1))
        return strings;
    lua_getfield(L, -1, list);
    if (!lua_istable(L, -1))
        return strings;
    for (int i = 1; lua_rawgeti(L, -1, i), !lua_isnil(L, -1); ++i) {
        if (field && lua_istable(L, -1))
            lua_getfield(L, -1, field);
        else
            lua_pushvalue(L, -1);
        if (lua_type(L, -1) == LUA_TSTRING)
            strings.insert(lua_tostring(L, -1));
        lua_pop(L, 2);
    }
    return strings;
}

// The colour suffix of a prototype name ("_R" of "Star_R"), or "".
std::string colourSuffix(const std::string& name) {
    const size_t at = name.size() >= 2 ? name.size() - 2 : std::string::npos;
    if (at == std::string::npos || name[at] != '_')
        return "";
    for (char letter : Chip::kColourLetters)
        if (name[at + 1] == letter)
            return name.substr(at);
    return "";
}

}  // namespace

TEST_F(PlacedChipColours, EveryPlacedChipOfAColouredKindNamesTheColourItCountsAs) {
    ASSERT_GT(sLevels.size(), 20u) << "the bundled levels are found";
    ChipManager chips;
    for (const std::string& level : sLevels) {
        const std::string key = level + "_lua";
        SCOPED_TRACE(key);
        TK::LuaScript script;
        EXPECT_TRUE(script.load(key));
        const std::set<std::string> dropped = gameFieldStrings(script, "AvailableChips");
        for (const std::string& type : gameFieldStrings(script, "Chips", "Type")) {
            if (type == "Random")
                continue;
            const ChipPrototype* kind = chips.findPrototype(type);
            EXPECT_NE(kind, nullptr) << type << " names no prototype";
            if (!kind)
                continue;
            // The uncoloured prototype of a kind that also comes as type + "_R" and so on.
            const bool uncolouredOfAColouredKind = chips.findPrototype(type + "_R") != nullptr;
            EXPECT_FALSE(uncolouredOfAColouredKind && kind->behaviors.canIterateWithGroup())
                << type << " joins the groups of the first colour and shows no colour";
            // A chip of a colour no dropped chip has stands alone: its group never forms.
            const std::string colour = colourSuffix(type);
            if (!colour.empty() && kind->behaviors.canIterateWithGroup())
                EXPECT_TRUE(dropped.count("Simple" + colour)) << type << " has a colour no dropped chip has";
        }
    }
    clearChipSelectorCache();
    clearBehaviorRegistry();
}

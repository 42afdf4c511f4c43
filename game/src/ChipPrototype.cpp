/*
 * Fills a prototype from the Lua table the script stands on, with defaults for missing fields; the
 * suffix sets both the end of the name and the colour group.
 */
#include "ChipPrototype.h"

#include <cmath>

#include "ChipSelector.h"
#include "LogSystem.h"
#include "LuaScript2.h"

int colourIndexFromSuffix(const std::string& suffix) {
    static const char* const kSuffixes[] = {"_R", "_G", "_B", "_M", "_Y", "_O", "_C"};
    for (int i = 0; i < 7; ++i)
        if (suffix == kSuffixes[i])
            return i;
    return 0;
}

void ChipPrototype::load(TK::LuaScript2& lua, const std::string& suffix) {
    std::string baseName;
    lua.getString("Name", &baseName);
    name = baseName + suffix;
    group = colourIndexFromSuffix(suffix);
    if (lua.openTable("Behavior")) {
        behaviors.load(lua, suffix);
        lua.closeTable();
    }
    float rate = 1.0f;
    if (!lua.getFloat("DropRate", &rate)) {
        rate = 1.0f;
    } else if (!(std::isfinite(rate) && rate >= 0.0f)) {
        // A NaN or infinite rate would spoil the sums and comparisons of the credit scheme.
        TK::logf("ERROR: Chip prototype '%s' has a DropRate that is not a number of 0 or more; 1 is used",
                 name.c_str());
        rate = 1.0f;
    }
    dropRate = rate;
    // Credit starts at one full rate, so the first walk of the credit scheme already counts a
    // second.
    credit = rate;
    std::string selectorName;
    if (!lua.getString("Selector", &selectorName))
        selectorName = "NearestChipSameGroupSelector";
    selector = createChipSelector(selectorName);
    // A missing or unreadable value gives 0 points.
    int points = 0;
    gamePoints = TK::readIntFromLua(lua, "GamePoints", &points) ? points : 0;
}

/*
 * Collects level names in two passes: first the course script's nested tables, then the file
 * locations, from which it keeps the level scripts the course didn't name. The content is opened
 * for this call alone and closed on return.
 */
#include "support/BundledLevels.h"

#include <algorithm>

#include "FileSystem.h"
#include "LuaScript.h"
#include "LuaScript2.h"
#include "support/BundledContent.h"

namespace testsupport {

BundledLevels findBundledLevels() {
    BundledContent content;
    BundledLevels found;
    {
        TK::LuaScript course;
        EXPECT_TRUE(course.load("main_mode_lua"));
        // Declared after the script, so it is destroyed first, while the Lua state still exists.
        TK::LuaStackGuard guard(course.getState());
        const TK::LuaObject episodes = course.getGlobal("episodes");
        // Lua lists start at 1, and each loop ends at the first entry that is not a table.
        for (int e = 1; episodes[e].isTable(); ++e) {
            const TK::LuaObject parts = episodes[e]["parts"];
            for (int p = 1; parts[p].isTable(); ++p) {
                const TK::LuaObject levels = parts[p]["levels"];
                for (int l = 1; levels[l].isTable(); ++l)
                    found.course.push_back(levels[l]["file"].toString());
            }
        }
    }
    const TK::FileSystem::LocationTable table = TK::FileSystem::getInstance()->getLocations();
    for (const auto& [name, path] : table.at("default")) {
        // rfind from position 0 tests whether the path starts with the folder.
        if (path.rfind("/levels/", 0) != 0 || !name.ends_with("_lua"))
            continue;
        // Drops the four characters of "_lua", so the name compares with the course's entries.
        const std::string level = name.substr(0, name.size() - 4);
        if (std::find(found.course.begin(), found.course.end(), level) != found.course.end())
            continue;
        TK::LuaScript script;
        TK::LuaStackGuard guard(script.getState());
        if (script.load(name) && script.getGlobal("GameField").isTable())
            found.others.push_back(level);
    }
    return found;
}

}  // namespace testsupport

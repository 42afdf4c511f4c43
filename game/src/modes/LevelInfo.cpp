/*
 * Works out a level's star thresholds, the stars a score earns and the lists of other players'
 * results. loadStars fills the thresholds from the level script, and getStarsForScore counts
 * against them. The friends' lists fetch stored entries by level id and leave the own player's id
 * to separate handling.
 */
#include "modes/LevelInfo.h"

extern "C" {
#include <lua.h>
}

#include <algorithm>
#include <cmath>

#include "LogSystem.h"
#include "LuaScript.h"
#include "LuaScript2.h"
#include "GameProperties.h"
#include "PlayerProfile.h"
#include "RemoteStorage.h"

void LevelInfo::loadStars(const std::string& suffix) {
    // Defaults go in first, so each early return below leaves usable thresholds.
    for (int i = 0; i < 3; ++i)
        stars[static_cast<size_t>(i)] = kDefaultStars[i];
    TK::LuaScript script;
    if (!script.load(scriptKey(suffix)))
        return;
    lua_State* L = script.getState();
    // Declared after script, so it is destroyed first, while the Lua state still exists.
    TK::LuaStackGuard guard(L);
    lua_getglobal(L, "GameField");
    if (!lua_istable(L, -1))
        return;
    lua_getfield(L, -1, "stars");
    if (!lua_istable(L, -1))
        return;
    // An absolute index is needed because values pushed in the loop would shift a relative one.
    const int table = lua_gettop(L);
    // Room for exactly three: further entries are not read.
    for (int i = 0; i < 3; ++i) {
        lua_rawgeti(L, table, i + 1);
        // Testing the exact type leaves out numeric strings, which lua_isnumber would accept. A
        // missing entry is nil and keeps its default without a log line.
        if (lua_type(L, -1) == LUA_TNUMBER) {
            const double value = lua_tonumber(L, -1);
            // The range is checked before the cast because a double outside int32_t has no defined
            // conversion. Fractions are cut: 750.9 becomes 750.
            if (std::isfinite(value) && value >= 0.0 && value <= 2.0e9)
                stars[static_cast<size_t>(i)] = static_cast<int32_t>(value);
            else
                TK::logf("ERROR: Level '%s': star threshold %d is out of range", file.c_str(), i + 1);
        }
        lua_pop(L, 1);
    }
}

int32_t LevelInfo::getStarsForScore(int32_t score) const {
    if (score == -1)
        score = bestScore;
    int32_t count = 0;
    // Counting stops at the first threshold missed: with 500, 1000 and 2000, a score of 1500 earns
    // 2.
    while (count < 3 && score >= stars[static_cast<size_t>(count)])
        ++count;
    return count;
}

namespace {

std::map<uint64_t, int32_t> remoteEntries(int32_t id) {
    RemoteStorage* storage = RemoteStorage::instancePointer();
    return storage ? storage->getFriendsResults(std::to_string(id)) : std::map<uint64_t, int32_t>();
}

uint64_t ownId() {
    GameProperties* properties = GameProperties::instancePointer();
    return properties && properties->getProfile() ? properties->getProfile()->getId() : 0;
}

}  // namespace

// With limit 3 and entries 1:50, 2:0, 3:90, 4:70 and own 5:60, one place is reserved, 1 and 3 fill
// the other two, and the result is 3:90, 5:60, 1:50. The cut comes before the sort, so 4 is
// dropped despite its higher value.
std::vector<LevelInfo::Result> LevelInfo::pickFriendsResults(const std::map<uint64_t, int32_t>& entries,
                                                             uint64_t own, int32_t limit) {
    auto mine = entries.find(own);
    if (mine != entries.end())
        --limit;
    std::vector<Result> picked;
    for (const auto& entry : entries)
        if (entry.first != own && entry.second > 0)
            picked.push_back(entry);
    // Clamping at 0 keeps a negative limit from turning into a huge size. The own entry is still
    // added when the limit is 0.
    if (picked.size() > static_cast<size_t>(std::max(0, limit)))
        picked.resize(static_cast<size_t>(std::max(0, limit)));
    if (mine != entries.end())
        picked.push_back(*mine);
    // Being stable, the sort leaves equal values in id order, with the own entry after them.
    std::stable_sort(picked.begin(), picked.end(), [](const Result& a, const Result& b) { return a.second > b.second; });
    return picked;
}

std::vector<LevelInfo::Result> LevelInfo::getFriendsResults(int32_t limit) const {
    return pickFriendsResults(remoteEntries(id), ownId(), limit);
}

std::vector<LevelInfo::Result> LevelInfo::getUnseenFriendsResults() const {
    const uint64_t own = ownId();
    std::vector<Result> unseen;
    for (const auto& entry : remoteEntries(id))
        if (entry.first != own && entry.second == 0)
            unseen.push_back(entry);
    return unseen;
}

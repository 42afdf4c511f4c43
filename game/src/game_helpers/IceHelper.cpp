/*
 * Grows and breaks the ice on the board's chips. load() chooses the trigger: onMove() spreads on
 * untimed levels, onLimitValueChanged() on timed ones, and each ignores the other's levels.
 * spread() takes the chips found by collectFreezing() and swaps their ice layer for the next
 * stage, copied from three prototypes made in the constructor. onNeighbourHit() works the other
 * way and leaves the breaking to the board's destroyChip().
 */
#include "game_helpers/IceHelper.h"

extern "C" {
#include <lua.h>
}

#include <algorithm>
#include <deque>

#include "Behavior.h"
#include "Cell.h"
#include "Chip.h"
#include "ChipManager.h"
#include "GameField.h"
#include "GameFieldRenderer.h"
#include "LuaScript.h"
#include "LuaScript2.h"
#include "game_helpers/HelperLog.h"
#include "game_level/EffectList.h"
#include "game_level/FieldEffects.h"

namespace {

// Gives null for an unregistered type; prototypesReady() checks for that before a prototype is
// copied.
Behavior* prototypeOf(int32_t type) { return isBehaviorRegistered(type) ? createBehavior(type, 0) : nullptr; }

// A number field of the table at index, read without metamethods; fallback when absent or not a number.
double numberField(lua_State* L, int table, const char* key, double fallback) {
    lua_pushstring(L, key);
    lua_rawget(L, table);
    const double value = lua_type(L, -1) == LUA_TNUMBER ? lua_tonumber(L, -1) : fallback;
    lua_pop(L, 1);
    return value;
}

// True for the Ice chip that spreads the frost as well as for chips in one of the three frozen
// stages.
bool hasIce(const Chip* chip) {
    return chip->hasBehaviorType(BT_ICE) || chip->hasBehaviorType(BT_ICE_CHIP1) ||
           chip->hasBehaviorType(BT_ICE_CHIP2) || chip->hasBehaviorType(BT_ICE_CHIP3);
}

}  // namespace

IceHelper::IceHelper()
    : mIce1(prototypeOf(BT_ICE_CHIP1)), mIce2(prototypeOf(BT_ICE_CHIP2)), mIce3(prototypeOf(BT_ICE_CHIP3)) {}

IceHelper::~IceHelper() = default;

void IceHelper::load(TK::LuaScript& script) {
    lua_State* L = script.getState();
    TK::LuaStackGuard guard(L);
    lua_pushstring(L, "GameField");
    lua_rawget(L, LUA_GLOBALSINDEX);
    if (!lua_istable(L, -1))
        return;
    const int table = lua_gettop(L);
    mTimed = TK::truncLuaNumber(numberField(L, table, "LevelLimitType", 0.0)) == 1;
    // The limit counts down, so the first spread is due one period below the start: a limit of 60
    // gives 57.
    if (mTimed)
        mNextSpreadAt = TK::truncLuaNumber(numberField(L, table, "LevelLimit", 0.0)) - kSpreadPeriod;
    mRadius = kDefaultRadius;
    lua_pushstring(L, "radius");
    lua_rawget(L, table);
    // A radius below 1 is raised to 1, which reaches just the direct neighbours of an Ice chip.
    if (lua_type(L, -1) == LUA_TNUMBER)
        mRadius = std::max(TK::truncLuaNumber(lua_tonumber(L, -1)), 1);
    lua_pop(L, 1);
}

void IceHelper::onMove(const std::vector<DestroyedChipInfo>& records) {
    if (!mTimed && !records.empty())
        spread();
}

void IceHelper::onLimitValueChanged(int32_t /*oldValue*/, int32_t newValue) {
    if (!mTimed)
        return;
    // With the next spread due at 57, a value of 57 spreads and sets 54. One call spreads at most
    // once, even if the value fell by several periods.
    if (newValue <= mNextSpreadAt) {
        spread();
        mNextSpreadAt -= kSpreadPeriod;
    } else if (newValue > mNextSpreadAt + kSpreadPeriod) {
        // The value has risen, for example to 70 with the next spread due at 54. Counting again
        // from 70 gives 67; otherwise no ice would spread until the value had run down to 54.
        mNextSpreadAt = newValue - kSpreadPeriod;
    }
}

bool IceHelper::onNeighbourHit(Chip* source, Chip* hit) {
    if (!source || !hit)
        return false;
    // Ice and walls do not break ice, so one broken layer does not set off the frozen chips beside
    // it.
    for (int32_t type : {BT_ICE, BT_ICE_CHIP1, BT_ICE_CHIP2, BT_ICE_CHIP3, BT_WALL, BT_DWALL, BT_CWALL})
        if (source->hasBehaviorType(type))
            return false;
    if (!hasIce(hit))
        return false;
    if (GameField* board = field())
        board->destroyChip(hit, false, false);
    return true;
}

std::vector<Chip*> IceHelper::collectFreezing() const {
    std::vector<Chip*> freezing;
    GameField* board = field();
    if (!board)
        return freezing;
    const int width = board->getGridWidth();
    const int rows = board->getRowCount();
    // No path through the board is longer than its cell count, so a larger reach adds nothing.
    const int32_t radius = std::min(mRadius, width * rows);
    // The most depth left with which each cell was reached: a cell reached again with no more
    // depth has nothing new to give, so every cell is expanded at most radius times.
    std::vector<int32_t> best(static_cast<size_t>(width) * static_cast<size_t>(rows), -1);
    std::deque<std::pair<TK::Point, int32_t>> open;
    // Looks at one cell with the steps still left. A fully frozen chip is queued as a way onward,
    // a simple chip is collected to freeze, and anything else stops the frost. The stage 3 test
    // comes first, so a fully frozen chip is not collected again.
    auto reach = [&](int x, int y, int32_t depth) {
        Cell* cell = board->getCell(x, y);
        if (!cell || cell->solidity == 0)
            return;
        Chip* chip = cell->chip;
        if (!chip || chip->destroyed || chip->hasBehaviorType(BT_ICE) || chip->processed)
            return;
        if (chip->hasBehaviorType(BT_ICE_CHIP3)) {
            int32_t& seen = best[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
            // At depth 0 a simple chip can still freeze, but the path ends here.
            if (depth > 0 && depth > seen) {
                seen = depth;
                open.emplace_back(TK::Point(x, y), depth - 1);
            }
        } else if (chip->hasBehaviorType(BT_SIMPLE) &&
                   std::find(freezing.begin(), freezing.end(), chip) == freezing.end()) {
            freezing.push_back(chip);
        }
    };
    auto around = [&](const TK::Point& p, int32_t depth) {
        reach(p.x + 1, p.y, depth);
        reach(p.x - 1, p.y, depth);
        reach(p.x, p.y + 1, depth);
        reach(p.x, p.y - 1, depth);
    };
    ChipManager* chips = board->getChipManager();
    for (size_t i = 0; chips && i < chips->getChipCount(); ++i) {
        Chip* ice = chips->getChip(i);
        if (ice->destroyed || !ice->hasBehaviorType(BT_ICE))
            continue;
        if (GameFieldRenderer* renderer = board->getRenderer())
            if (EffectList* effects = renderer->getEffectList())
                effects->add(new FreezingRingEffect(ice->position, static_cast<float>(radius)));
        // With radius 5 the direct neighbours are reached with depth 4 and each fully frozen chip
        // passes on one less, so depth 0 is the fifth step. best is shared by all Ice chips, since
        // they fill the same list.
        around(ice->position.toPoint(), radius - 1);
        while (!open.empty()) {
            const auto [p, depth] = open.front();
            open.pop_front();
            around(p, depth);
        }
    }
    return freezing;
}

// Reports missing prototypes once per helper, as spread() may ask again after each move or period.
bool IceHelper::prototypesReady() {
    if (mIce1 && mIce2 && mIce3)
        return true;
    if (!mMissingReported)
        helperError("No chip prototype has the IceChip1, IceChip2 and IceChip3 behaviours; the ice cannot spread");
    mMissingReported = true;
    return false;
}

void IceHelper::spread() {
    const std::vector<Chip*> freezing = collectFreezing();
    if (freezing.empty() || !prototypesReady())
        return;
    for (Chip* chip : freezing) {
        // Such a chip is passed over for this spread and can be collected again by a later one.
        if (chip->processed || chip->selected)
            continue;
        BehaviorsGroup& layers = chip->behaviors;
        Behavior* old = nullptr;
        const Behavior* next = mIce1.get();
        // A chip without a layer gets stage 1, stage 1 becomes 2 and stage 2 becomes 3. The old
        // layer is detached from the group before it is deleted, so the group keeps no dangling
        // pointer.
        if ((old = layers.findByType(BT_ICE_CHIP2)))
            next = mIce3.get();
        else if ((old = layers.findByType(BT_ICE_CHIP1)))
            next = mIce2.get();
        if (old) {
            layers.remove(old);
            delete old;
        }
        // The group gets its own copy; the prototypes stay with the helper for later spreads.
        layers.add(new Behavior(*next));
    }
}

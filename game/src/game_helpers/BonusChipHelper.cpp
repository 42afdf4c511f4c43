/*
 * Turns a clicked group into one bonus chip in three stages. The constructor reads the rules from
 * Lua; createBonusChip() then picks a rule, takes the chips out of their cells and stops the
 * board; update() slides them until the timer runs out and finishFusion() destroys them and makes
 * the new chip. During the slide the chips hang only on mMovingChips and mTarget, not on any cell
 * they were cleared from. mTimer above zero marks a fusion in progress and refuses a second one.
 */
#include "game_helpers/BonusChipHelper.h"

extern "C" {
#include <lua.h>
}

#include <algorithm>
#include <cmath>

#include "ActionTasks.h"
#include "Cell.h"
#include "Chip.h"
#include "ChipManager.h"
#include "FieldHint.h"
#include "GameField.h"
#include "LuaScript2.h"
#include "TaskManager.h"
#include "game_helpers/HelperLog.h"
#include "modes/Mode.h"
#include "TesterHooks.h"
#include "sound_system/SoundManager.h"

namespace {

constexpr const char* kFusionSound = "fusion_chip_effect_sound";

// Pushes a field of the table at index without running any metamethod of the script's tables.
void rawField(lua_State* L, int table, const char* key) {
    // A negative index counts from the top, so it is made absolute before the key is pushed and
    // shifts it: with five values on the stack, -1 becomes 5 and -2 becomes 4. One value is left
    // on the stack, nil for a missing key.
    const int at = table < 0 ? lua_gettop(L) + table + 1 : table;
    lua_pushstring(L, key);
    lua_rawget(L, at);
}

// A number field read as the script reader's flags are: true only for a number other than 0.
bool readFlag(lua_State* L, int table, const char* key) {
    rawField(L, table, key);
    // The strict type test makes a boolean true or the string "1" read as false; only a real
    // number switches a flag on.
    const bool flag = lua_type(L, -1) == LUA_TNUMBER && lua_tonumber(L, -1) != 0.0;
    lua_pop(L, 1);
    return flag;
}

// Reads the needed chips of the rule table at the top of the stack. False (with the reason) when
// the list is not usable; a missing list is an empty one.
bool readNeededChips(lua_State* L, BonusChipHelper::Rule& rule, std::string& why) {
    rawField(L, -1, "needChips");
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        return true;
    }
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        why = "\"needChips\" is not a list";
        return false;
    }
    const int list = lua_gettop(L);
    const size_t count = lua_objlen(L, list);
    for (size_t i = 1; i <= count; ++i) {
        lua_rawgeti(L, list, static_cast<int>(i));
        bool ok = lua_istable(L, -1);
        if (ok) {
            rawField(L, -1, "type");
            // The entry is now at -2 because the "type" value lies above it; after this push
            // "type" is at -2 and "need" at -1.
            rawField(L, -2, "need");
            ok = lua_type(L, -2) == LUA_TSTRING && lua_type(L, -1) == LUA_TNUMBER;
            if (ok)
                rule.neededChips.emplace_back(TK::truncLuaNumber(lua_tonumber(L, -1)),
                                              behaviorTypeFromName(lua_tostring(L, -2)));
            lua_pop(L, 2);
        }
        lua_pop(L, 1);
        // On failure the needs read so far stay in the rule, which does no harm because
        // loadRules() then drops the whole rule.
        if (!ok) {
            why = "needed chip " + std::to_string(i) + " wants a \"type\" name and a \"need\" number";
            lua_pop(L, 1);
            return false;
        }
    }
    lua_pop(L, 1);
    return true;
}

bool readChipTypes(lua_State* L, BonusChipHelper::Rule& rule, std::string& why) {
    rawField(L, -1, "chipTypes");
    const int list = lua_gettop(L);
    // A missing or wrongly typed "chipTypes" counts as an empty list and ends in the "no chip
    // type" message below.
    const size_t count = lua_istable(L, list) ? lua_objlen(L, list) : 0;
    for (size_t i = 1; i <= count; ++i) {
        lua_rawgeti(L, list, static_cast<int>(i));
        BonusChipHelper::ChipType type;
        bool ok = true;
        if (lua_type(L, -1) == LUA_TSTRING) {
            // A plain string keeps the default multicolor = true, whereas a table takes the flag
            // as read, so { type = "Bomb" } without "multicolor" makes an uncoloured chip.
            type.name = lua_tostring(L, -1);
        } else if (lua_istable(L, -1)) {
            rawField(L, -1, "type");
            ok = lua_type(L, -1) == LUA_TSTRING;
            if (ok)
                type.name = lua_tostring(L, -1);
            lua_pop(L, 1);
            type.multicolor = readFlag(L, lua_gettop(L), "multicolor");
        } else {
            ok = false;
        }
        lua_pop(L, 1);
        if (!ok || type.name.empty()) {
            why = "chip type " + std::to_string(i) + " is neither a prototype name nor a table with a \"type\" name";
            lua_pop(L, 1);
            return false;
        }
        rule.chipTypes.push_back(type);
    }
    lua_pop(L, 1);
    // createBonusChip() takes a remainder by the size of this list, so a rule with an empty one
    // must not get through.
    if (rule.chipTypes.empty()) {
        why = "it names no chip type";
        return false;
    }
    return true;
}

}  // namespace

BonusChipHelper::BonusChipHelper(const std::string& scriptKey) {
    loadRules(scriptKey);
    if (TK::SoundManager* sounds = TK::SoundManager::instancePointer()) {
        const TK::SoundParams params(kFusionSound, 0, 1.0f, false, 0);
        mFusionSound = sounds->acquireResource(params);
        if (mFusionSound == 0)
            mFusionSound = sounds->createResource(params);
    }
}

BonusChipHelper::~BonusChipHelper() {
    // The sound manager is looked up again, as it may be gone by the time the helper is deleted.
    if (mFusionSound != 0)
        if (TK::SoundManager* sounds = TK::SoundManager::instancePointer())
            sounds->releaseResource(mFusionSound);
}

void BonusChipHelper::loadRules(const std::string& scriptKey) {
    TK::LuaScript2 script;
    if (!script.load(scriptKey, "default")) {
        helperError("Fusion rules '%s' cannot be read; groups burst without fusion", scriptKey.c_str());
        return;
    }
    lua_State* L = script.getLuaState();
    TK::LuaStackGuard guard(L);
    script.pushField("bonuses");
    if (!lua_istable(L, -1)) {
        helperError("Fusion rules '%s' have no table \"bonuses\"; groups burst without fusion", scriptKey.c_str());
        return;
    }
    const int list = lua_gettop(L);
    const size_t count = lua_objlen(L, list);
    for (size_t i = 1; i <= count; ++i) {
        lua_rawgeti(L, list, static_cast<int>(i));
        Rule rule;
        std::string why = "it is not a table";
        bool ok = lua_istable(L, -1);
        if (ok) {
            rule.detonate = readFlag(L, lua_gettop(L), "detonate");
            ok = readNeededChips(L, rule, why) && readChipTypes(L, rule, why);
        }
        lua_pop(L, 1);
        // Positions close up when a rule is left out: if script rule 2 of 3 fails, rule 3 becomes
        // mRules[1], so findRule() results need not match the numbers in the log.
        if (ok)
            mRules.push_back(std::move(rule));
        else
            helperError("Fusion rule %zu of '%s' is left out: %s", i, scriptKey.c_str(), why.c_str());
    }
}

bool BonusChipHelper::chipMatches(const Chip* chip, int32_t type) {
    if (type == BT_ANY_BONUS) {
        // This test relies on the bonus types lying together in the enumeration, from BT_BOMB to
        // BT_SUPER_STAR inclusive.
        for (int32_t t : chip->behaviors.types())
            if (t >= BT_BOMB && t <= BT_SUPER_STAR)
                return true;
        return false;
    }
    if (chip->hasBehaviorType(type))
        return true;
    // The two-sided wave types also accept a chip that carries either single direction.
    if (type == BT_WAVE_DSIDE)
        return chip->hasBehaviorType(BT_WAVE_VER) || chip->hasBehaviorType(BT_WAVE_HOR);
    if (type == BT_SUPER_WAVE_DSIDE)
        return chip->hasBehaviorType(BT_SUPER_WAVE_VER) || chip->hasBehaviorType(BT_SUPER_WAVE_HOR);
    return false;
}

bool BonusChipHelper::ruleMatches(const Rule& rule, const std::vector<Chip*>& group) {
    // Each need is counted over the whole group on its own, so one chip with two behaviours can
    // serve two needs. A rule without needs accepts any group, even an empty one, and hides the
    // rules after it.
    for (const auto& [need, type] : rule.neededChips) {
        int32_t found = 0;
        bool satisfied = false;
        for (const Chip* chip : group) {
            if (!chip || chip->destroyed || !chipMatches(chip, type))
                continue;
            if (++found >= need) {
                // A need of 0 or less is never met: the first matching chip ends the count with
                // satisfied still false, and without a match it stays false too.
                satisfied = need > 0;
                break;
            }
        }
        if (!satisfied)
            return false;
    }
    return true;
}

int32_t BonusChipHelper::findRule(const std::vector<Chip*>& group) const {
    for (size_t i = 0; i < mRules.size(); ++i)
        if (ruleMatches(mRules[i], group))
            return static_cast<int32_t>(i);
    return -1;
}

std::string BonusChipHelper::prototypeName(const ChipType& type, int group) {
    // Only groups 0 to 5 have a letter here; "Bomb" for group 7 stays "Bomb".
    if (!type.multicolor || group < 0 || group >= 6)
        return type.name;
    return type.name + "_" + Chip::kColourLetters[group];
}

bool BonusChipHelper::createBonusChip(Cell* clicked, const std::vector<Chip*>& group) {
    GameField* board = field();
    // One fusion at a time; a clicked cell without a live chip has nothing to fuse into.
    if (!board || !clicked || !clicked->chip || clicked->chip->destroyed || mTimer > 0.0f)
        return false;
    const int32_t index = findRule(group);
    if (index < 0)
        return false;
    const Rule& rule = mRules[static_cast<size_t>(index)];
    // The remainder keeps the index within the list: index 4 with three chip types picks entry 1.
    // The choice is copied, as finishFusion() needs it after the slide.
    mChosen = rule.chipTypes[static_cast<size_t>(mChoiceIndex) % rule.chipTypes.size()];
    mDetonate = rule.detonate;

    mMovingChips.clear();
    mClearedCells.clear();
    mTimer = kFusionTime;
    mTarget = clicked->chip;
    mClearedCells.push_back(clicked);
    for (Chip* chip : group) {
        if (!chip || chip == mTarget || chip->destroyed)
            continue;
        mMovingChips.push_back(chip);
        Cell* cell = board->getCellAt(chip->position);
        // A chip on its way between cells may not be held by the cell it is over, so the cell it
        // is heading for is tried instead.
        if (cell && cell->chip != chip)
            cell = board->getCellAt(chip->target);
        // Several chips can lead to the same cell, and listing it once keeps reduceCell() from
        // running on it twice.
        if (cell && std::find(mClearedCells.begin(), mClearedCells.end(), cell) == mClearedCells.end())
            mClearedCells.push_back(cell);
        // From here on target holds the start of the slide for update(), so this must follow the
        // lookup above that still needs the old target.
        chip->target = chip->position;
    }
    // Neighbours are hit while the group still sits in its cells, before the loop below empties
    // them. A neighbour that touches two chips of the group is hit once for each.
    for (Chip* chip : group) {
        if (!chip)
            continue;
        const TK::Point at = chip->position.toPoint();
        const TK::Point around[4] = {{at.x + 1, at.y}, {at.x - 1, at.y}, {at.x, at.y + 1}, {at.x, at.y - 1}};
        for (const TK::Point& p : around)
            if (board->isInside(p.x, p.y))
                if (Chip* neighbour = board->getCell(p.x, p.y)->chip)
                    board->hitNeighbour(chip, neighbour, true);
    }
    for (Cell* cell : mClearedCells) {
        cell->chip = nullptr;
        board->reduceCell(cell);
    }
    lockInput();
    mFusionLocked = true;
    // Falling and refill stop so that the emptied cells are not filled while the chips slide.
    setBoardFlow(false);
    if (FieldHint* hint = board->getHint())
        hint->reset();
    return true;
}

void BonusChipHelper::update(float dt) {
    // The slide also waits here, so the timer stands still while the board has tasks.
    if (boardBusy())
        return;
    if (mTimer <= 0.0f) {
        if (testerHooks().fusionKeys)
            testerHooks().fusionKeys(*this);
        return;
    }
    mTimer = std::max(mTimer - dt, 0.0f);
    // The share of the way left runs from 1 to 0. After 0.07 of 0.28 seconds it is 0.75, and a
    // chip going from x 2.5 to 4.5 stands at 4.5 - 2 * 0.75 = 3.0.
    const float r = mTimer / kFusionTime;
    if (mTarget) {
        const TK::Vector2<float> end = mTarget->position;
        for (Chip* chip : mMovingChips)
            if (!chip->destroyed)
                chip->position = end - (end - chip->target) * r;
    }
    if (mTimer <= 0.0f)
        finishFusion();
}

void BonusChipHelper::finishFusion() {
    GameField* board = field();
    Mode* game = mode();
    if (!board || !mTarget) {
        mMovingChips.clear();
        mClearedCells.clear();
        return;
    }
    // The clicked chip joins last, since it had to stay out of the slide that the others make
    // towards it.
    mMovingChips.push_back(mTarget);
    std::vector<DestroyedChipInfo> records;
    for (Chip* chip : mMovingChips) {
        if (chip->destroyed)
            continue;
        // The record is taken while the chip still has its behaviours, and the scores are read
        // from them too, so both steps must precede the clear below.
        records.emplace_back(*chip);
        if (game)
            for (const Behavior* behavior : chip->behaviors.objects())
                game->addScore(makeBehaviorKey(behavior), chip->position);
        chip->destroyed = 1;
        chip->selected = 0;
        chip->behaviors.clear();
        // This second record is built after the clear, from a chip already marked as destroyed,
        // unlike the one kept for onMoveMade().
        if (game)
            game->onChipDestroyed(DestroyedChipInfo(*chip));
    }
    // The target's record may be reused for the new chip: read all of it first.
    const TK::Point at = mTarget->position.toPoint();
    const int colour = mTarget->group;
    mTarget = nullptr;
    Cell* cell = board->getCell(at.x, at.y);
    // The move is reported before the new chip is created, so the records hold just the chips that
    // were used up.
    if (game)
        game->onMoveMade(records, cell);

    const std::string name = prototypeName(mChosen, colour);
    ChipManager* chips = board->getChipManager();
    // A missing cell or chip manager, or a failed creation, leaves made null; the board is still
    // released below.
    Chip* made = cell && chips ? chips->createChip(name, at.x, at.y, 1, ChipAttributes()) : nullptr;
    if (made) {
        cell->chip = made;
        made->moveState = 1;
        // Cell centres lie at half units, so a chip in column 3 aims at 3.5.
        made->target = TK::Vector2<float>(at.x + 0.5f, at.y + 0.5f);
        if (mDetonate) {
            made->detonateMark = 1;
            auto* task = new DestroyChipTask(board, made);
            task->delay = kDetonateDelay;
            board->getTaskManager()->add(task);
        }
    }
    mMovingChips.clear();
    mClearedCells.clear();
    if (mFusionLocked) {
        mFusionLocked = false;
        unlockInput();
    }
    // Falling and refill resume only after the new chip has been put in the clicked cell, which
    // would otherwise count as empty.
    setBoardFlow(true);
    if (mFusionSound != 0)
        if (TK::SoundManager* sounds = TK::SoundManager::instancePointer())
            sounds->playSound(mFusionSound);
}

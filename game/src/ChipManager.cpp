/*
 * Turns a Lua file of chip prototypes into a map that owns them, and makes pooled chip records
 * from them. Dropped chips need three calls in order: clearAvailable, makeAvailable per prototype,
 * then collectSimpleCandidates; after that chooseSimpleChip picks by running credits whenever
 * createChip or createNextChip has no usable name. The available and candidate lists only point
 * into the prototype map, and the credits sit in the prototypes, so they outlast a change of
 * lists.
 */
#include "ChipManager.h"

extern "C" {
#include <lua.h>
}

#include "Assert.h"
#include "LogSystem.h"
#include "LuaScript2.h"
#include "SpriteScriptScope.h"
#include "sound_system/SoundManager.h"

namespace {

// The first table of the "Behavior" list decides with a real Lua boolean "MultipleColors".
bool readMultipleColors(TK::LuaScript2& lua) {
    // Stays false when the list holds no table. Elements that are not tables are skipped, leaving
    // their key and value on the stack for the iterator to step on from.
    bool result = false;
    for (auto it = lua.begin(); it != lua.end(); ++it) {
        lua_State* L = lua.getLuaState();
        if (!lua_istable(L, -1))
            continue;
        lua_getfield(L, -1, "MultipleColors");
        // The type is tested as well because Lua counts any number or string as true:
        // MultipleColors = 1 gives false here.
        result = lua_isboolean(L, -1) && lua_toboolean(L, -1);
        lua_pop(L, 1);
        lua_pop(L, 2);  // value and key: the walk ends here
        break;
    }
    return result;
}

}  // namespace

ChipManager::ChipManager() : ChipManager("chip_prototypes_lua") {}

ChipManager::ChipManager(const std::string& prototypesFile) {
    mChips.reserve(500);
    // The sounds the behaviors name are registered before the behaviors ask for them.
    if (TK::SoundManager* sound = TK::SoundManager::instancePointer())
        sound->loadResources("sound_resources_lua", "default");
    loadChipPrototypes(prototypesFile);
}

ChipManager::~ChipManager() {
    // The plain pointers in mAvailable and mCandidates lead into mPrototypes, so the owning map is
    // emptied last.
    mChips.clear();
    mAvailable.clear();
    mCandidates.clear();
    mPrototypes.clear();
}

// Each table opened is closed again before the walk steps on, since the iterator expects the stack
// as it left it.
void ChipManager::loadChipPrototypes(const std::string& file) {
    // The looks of the prototypes, their scenes' sprites included, read their descriptions from
    // scripts parsed once for the whole load.
    TK::SpriteScriptScope descriptions;
    TK::LuaScript2 lua;
    if (!lua.load(file, "default"))
        TK::reportAssert("TK", "Failed to load chip prototypes file", __FILE__, __LINE__);
    if (!lua.openTable("ChipPrototypes"))
        TK::reportAssert("TK", "", __FILE__, __LINE__);
    static const char* const kColours[] = {"_R", "_G", "_B", "_M", "_Y", "_O"};
    for (auto it = lua.begin(); it != lua.end(); ++it) {
        if (!lua.openCurrentTable())
            TK::reportAssert("TK", "", __FILE__, __LINE__);
        if (!lua.openTable("Behavior"))
            TK::reportAssert("TK", "", __FILE__, __LINE__);
        const bool multipleColors = readMultipleColors(lua);
        lua.closeTable();
        // A prototype "Simple" with MultipleColors is loaded six times from the same table, as
        // "Simple_R" to "Simple_O"; without it, once under its bare name.
        const int copies = multipleColors ? 6 : 1;
        for (int i = 0; i < copies; ++i) {
            auto prototype = std::make_unique<ChipPrototype>();
            prototype->load(lua, multipleColors ? kColours[i] : "");
            // The key is copied first because the same call gives the prototype away. A duplicate
            // is not stored and is freed.
            const std::string name = prototype->name;
            mPrototypes.emplace(name, std::move(prototype));  // the first of a name stays
        }
        lua.closeTable();
    }
    lua.closeTable();
    clearDescriptionScripts();
}

// Reuses the first destroyed record, so a pointer kept to a destroyed chip may later show a
// different chip. The vector holds pointers, so its growth does not move the records.
Chip* ChipManager::allocateChip() {
    for (const auto& chip : mChips)
        if (chip->destroyed) {
            chip->reset();
            return chip.get();
        }
    mChips.push_back(std::make_unique<Chip>());
    return mChips.back().get();
}

// The prototype is settled before a record is taken, so a failed call leaves the pool as it was.
Chip* ChipManager::createChip(const std::string& name, int x, int y, int radius, const ChipAttributes& attributes) {
    ChipPrototype* prototype = nullptr;
    if (name == "Random" || name.empty()) {
        prototype = chooseSimpleChip();
        if (!prototype) {
            reportNoDroppedChip();
            return nullptr;
        }
    } else {
        prototype = findPrototype(name);
        if (!prototype) {
            TK::logf("ERROR: Unknown chip prototype '%s'; the chip is skipped", name.c_str());
            return nullptr;
        }
    }
    Chip* chip = allocateChip();
    chip->setPrototype(prototype);
    // Half a cell is added to reach the centre: cell (3, 2) gives position (3.5, 2.5).
    chip->position = TK::Vector2<float>(x + 0.5f, y + 0.5f);
    chip->radius = radius;
    chip->detonateMark = 0;
    chip->attributes = attributes;
    return chip;
}

// Unlike createChip, this takes the position as given and sets neither radius nor attributes.
Chip* ChipManager::createNextChip(float x, float y) {
    ChipPrototype* prototype = nullptr;
    if (!mForced.empty()) {
        // The name is copied because pop_front destroys the element. It is popped even when
        // unknown, so that a bad name cannot block the queue.
        const std::string name = mForced.front();
        mForced.pop_front();
        prototype = findPrototype(name);
        if (!prototype)
            TK::logf("ERROR: Unknown chip prototype '%s' in the forced queue; a dropped chip is chosen instead",
                     name.c_str());
    }
    if (!prototype)
        prototype = chooseSimpleChip();
    if (!prototype) {
        reportNoDroppedChip();
        return nullptr;
    }
    Chip* chip = allocateChip();
    chip->setPrototype(prototype);
    chip->position = TK::Vector2<float>(x, y);
    chip->detonateMark = 0;
    return chip;
}

void ChipManager::reportNoDroppedChip() {
    // Once per level: the refill asks again every frame.
    if (mNoDroppedChipReported)
        return;
    mNoDroppedChipReported = true;
    TK::logLine("ERROR: No dropped chip can be chosen: the level makes no simple chip with a DropRate above 0 available");
}

void ChipManager::queueChip(const std::string& name) { mForced.push_back(name); }

// Also lets the missing-chip error be logged once more. Credits in the prototypes are not touched.
void ChipManager::clearAvailable() {
    mAvailable.clear();
    mCandidates.clear();
    mDropRateTotal = 0.0f;
    mNoDroppedChipReported = false;
}

bool ChipManager::makeAvailable(const std::string& name) {
    ChipPrototype* prototype = findPrototype(name);
    if (!prototype)
        return false;
    // The total takes in the rates of prototypes outside the six simple ones too. The candidates
    // do not change until collectSimpleCandidates runs again.
    mAvailable[name] = prototype;
    mDropRateTotal += prototype->dropRate;
    return true;
}

void ChipManager::collectSimpleCandidates() {
    mCandidates.clear();
    static const char* const kOrder[] = {"Simple_G", "Simple_R", "Simple_B", "Simple_Y", "Simple_M", "Simple_O"};
    for (const char* name : kOrder) {
        auto it = mAvailable.find(name);
        if (it != mAvailable.end())
            mCandidates.push_back(it->second);
    }
}

// Each walk raises every candidate's credit by its rate, and the first to reach the total pays the
// total and is chosen. With G and R at rate 1, total 2 and credits 1: G rises to 2, pays down to 0
// and wins while R rises to 2; next time G rises to 1, R to 3, and R wins, ending at 1. The two
// then alternate.
ChipPrototype* ChipManager::chooseSimpleChip() {
    if (mCandidates.empty())
        return nullptr;
    for (;;) {
        bool raised = false;
        for (size_t i = 0; i < mCandidates.size(); ++i) {
            ChipPrototype* candidate = mCandidates[i];
            const float before = candidate->credit;
            candidate->credit += candidate->dropRate;
            // The stored credits are compared, not the rate, because a small rate added to a large
            // float can leave it unchanged.
            raised = raised || candidate->credit > before;
            if (mDropRateTotal <= candidate->credit) {
                candidate->credit -= mDropRateTotal;
                // Candidates behind the winner still get their rise for this walk; without it, the
                // early return would favour those at the front of the order.
                for (size_t j = i + 1; j < mCandidates.size(); ++j)
                    mCandidates[j]->credit += mCandidates[j]->dropRate;
                return candidate;
            }
        }
        // A walk that raised no credit would repeat for ever.
        if (!raised)
            return nullptr;
    }
}

ChipPrototype* ChipManager::findPrototype(const std::string& name) const {
    auto it = mPrototypes.find(name);
    return it == mPrototypes.end() ? nullptr : it->second.get();
}

void ChipManager::deleteAllChips() { mChips.clear(); }

// While a scope is open its scripts are used and mScripts is left alone. Otherwise a file is
// loaded once and kept; a failed load is not remembered, so the next request tries again.
TK::LuaScript2* ChipManager::getDescriptionScript(const std::string& fileName) {
    if (TK::SpriteScriptScope::isOpen()) {
        TK::LuaScript2* script = TK::SpriteScriptScope::find(fileName, "default");
        if (!script)
            TK::logf("ERROR: ChipManager: cannot load the description '%s'", fileName.c_str());
        return script;
    }
    auto it = mScripts.find(fileName);
    if (it != mScripts.end())
        return it->second.get();
    auto script = std::make_unique<TK::LuaScript2>();
    if (!script->load(fileName, "default")) {
        TK::logf("ERROR: ChipManager: cannot load the description '%s'", fileName.c_str());
        return nullptr;
    }
    TK::LuaScript2* result = script.get();
    mScripts.emplace(fileName, std::move(script));
    return result;
}

// Pointers that getDescriptionScript gave out from mScripts are invalid after this.
void ChipManager::clearDescriptionScripts() { mScripts.clear(); }

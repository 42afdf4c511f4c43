/*
 * Reads lesson settings from the open Lua table and answers questions about the running game. The
 * readers turn an absent or unusable value into a default, so the lessons need no error handling
 * of their own. The game queries check for a missing level or mode before using it. The cell
 * functions share cellPoint(), which maps board coordinates to the screen.
 */
#include "tutorial/LessonSupport.h"

#include <lua.h>

#include "GameField.h"
#include "GameProperties.h"
#include "GameStateManager.h"
#include "LogSystem.h"
#include "LuaScript2.h"
#include "game_level/GameLevel.h"
#include "modes/Mode.h"
#include "tutorial/Blackout.h"

namespace lessons {

std::string readText(TK::LuaScript2& data, const char* key) {
    std::string text;
    if (!data.getString(key, &text))
        text.clear();
    return text;
}

std::string readArrow(TK::LuaScript2& data, const char* key) {
    std::string marker = readText(data, key);
    return marker.empty() ? "90" : marker;
}

TK::Vector2<float> readPair(TK::LuaScript2& data, const char* key) {
    TK::Vector2<float> pair;
    data.getVector2(key, &pair);
    return pair;
}

// Tells a written (0, 0) from an absent pair, which readPair() returns alike.
bool hasPair(TK::LuaScript2& data, const char* key) {
    TK::Vector2<float> pair;
    return data.getVector2(key, &pair);
}

bool readFlag(TK::LuaScript2& data, const char* key) {
    lua_State* L = data.getLuaState();
    TK::LuaStackGuard guard(L);
    data.pushField(key);
    if (lua_isboolean(L, -1))
        return lua_toboolean(L, -1) != 0;
    // Numbers need their own test, since Lua counts 0 as true. lua_type() also keeps out text such
    // as "1", which lua_isnumber() would accept.
    if (lua_type(L, -1) == LUA_TNUMBER)
        return lua_tonumber(L, -1) != 0.0;
    return false;
}

int readWord(TK::LuaScript2& data, const char* key, std::initializer_list<const char*> words, const char* lessonClass) {
    const std::string word = readText(data, key);
    // The index follows the order of the list: for the words "a", "b" the text "b" gives 1. Case
    // matters, and an absent key is compared as empty text.
    int index = 0;
    for (const char* known : words) {
        if (word == known)
            return index;
        ++index;
    }
    TK::logf("ERROR: the %s's \"%s\" is '%s', which names nothing; the lesson ends without showing", lessonClass, key,
             word.c_str());
    return -1;
}

GameLevel* anyLevel() { return GameLevel::current(); }

GameLevel* playedLevel() {
    GameLevel* level = GameLevel::current();
    GameStateManager* states = GameStateManager::instancePointer();
    // anyLevel() also returns a level that has not loaded or is not the current state, so these
    // tests are needed before a lesson may show on it.
    if (!level || !states || states->getCurrentState() != level || !level->isInitialised())
        return nullptr;
    return level;
}

void saveProfile() {
    if (GameProperties* properties = GameProperties::instancePointer())
        properties->saveProfile();
}

bool levelMatches(const std::string& lessonLevel, const std::string& levelKey) {
    return lessonLevel.empty() || lessonLevel == levelKey;
}

bool levelMatchesCurrent(const std::string& lessonLevel) {
    if (lessonLevel.empty())
        return true;
    Mode* mode = activeMode();
    return mode && mode->getLevelKey() == lessonLevel;
}

bool isCurrentLevelFinished() {
    Mode* mode = activeMode();
    return mode && mode->isCurrentLevelFinished();
}

void setLevelInterfaceEnabled(bool enabled) {
    if (GameLevel* level = anyLevel())
        level->setInterfaceEnabled(enabled);
}

namespace {

TK::Vector2<float> cellPoint(const TK::Point& cell, float inside) {
    GameLevel* level = anyLevel();
    GameField* field = level ? level->getField() : nullptr;
    if (!field)
        return TK::Vector2<float>(0.0f, 0.0f);
    return field->cellToScreen(TK::Vector2<float>(float(cell.x) + inside, float(cell.y) + inside));
}

}  // namespace

TK::Vector2<float> cellCentre(const TK::Point& cell) { return cellPoint(cell, 0.5f); }

TK::Vector2<float> cellCorner(const TK::Point& cell) { return cellPoint(cell, 0.0f); }

// Taking one mapped corner from the opposite one gives the size at the board's current scale;
// without a board both are (0, 0).
TK::Vector2<float> cellSize(const TK::Point& cell) { return cellPoint(cell, 1.0f) - cellPoint(cell, 0.0f); }

bool isPortrait() { return Blackout::isPortrait(); }

Blackout* makeMaskBlackout(const std::string& maskFile, const std::string& maskTable, const TK::Vector2<float>& landscape,
                           const TK::Vector2<float>& portrait, const TK::Vector2<float>& padding,
                           const char* lessonClass) {
    if (maskFile.empty()) {
        TK::logf("ERROR: the %s has no \"maskFile\"; the screen is darkened evenly", lessonClass);
        return new SolidBlackout();
    }
    auto* mask = new MaskBlackout(maskFile, maskTable);
    mask->setOffsets(landscape, portrait);
    mask->setPadding(padding);
    return mask;
}

}  // namespace lessons

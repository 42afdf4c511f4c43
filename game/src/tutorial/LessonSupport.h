#pragma once
// What the tutorial lessons share: readers of their "data" tables and the questions they ask the
// running game (the level being played and its main mode).
#include <initializer_list>
#include <string>

#include "Point.h"
#include "Vector2.h"

namespace TK {
class LuaScript2;
}
class Blackout;
class GameLevel;

namespace lessons {

// ---- data readers (the "data" table is the open table of the script)

// The text of the key; empty when absent or not text.
std::string readText(TK::LuaScript2& data, const char* key);
// An arrow marker name; "90" when absent.
std::string readArrow(TK::LuaScript2& data, const char* key);
// A table of two numbers; (0, 0) when absent.
TK::Vector2<float> readPair(TK::LuaScript2& data, const char* key);
// Whether the key holds a table of two numbers.
bool hasPair(TK::LuaScript2& data, const char* key);
// true or a number other than 0; false when absent.
bool readFlag(TK::LuaScript2& data, const char* key);
// The index of the key's word in the list; -1 with an "ERROR:" line for another word or none.
int readWord(TK::LuaScript2& data, const char* key, std::initializer_list<const char*> words, const char* lessonClass);

// ---- the running game

// The level state when it is the current game state and has loaded; null otherwise.
GameLevel* playedLevel();
// The level state made last, whether or not it is current.
GameLevel* anyLevel();
// Saves the profile file (nothing without the game's properties).
void saveProfile();

// A lesson's "level" matches a level key when it is empty or the same key.
bool levelMatches(const std::string& lessonLevel, const std::string& levelKey);
// ... or the main mode's current level key.
bool levelMatchesCurrent(const std::string& lessonLevel);
// The main mode's current level was won before.
bool isCurrentLevelFinished();
void setLevelInterfaceEnabled(bool enabled);
// The screen point of a board cell's centre; (0, 0) without a board.
TK::Vector2<float> cellCentre(const TK::Point& cell);
// The screen point of a board cell's top-left corner; (0, 0) without a board.
TK::Vector2<float> cellCorner(const TK::Point& cell);
// The size a board cell is drawn at on the screen; (0, 0) without a board.
TK::Vector2<float> cellSize(const TK::Point& cell);
bool isPortrait();

// A MaskBlackout of the mask sprite with its two offsets and padding; without a mask file an
// "ERROR:" line and a SolidBlackout, which darkens the screen evenly.
Blackout* makeMaskBlackout(const std::string& maskFile, const std::string& maskTable, const TK::Vector2<float>& landscape,
                           const TK::Vector2<float>& portrait, const TK::Vector2<float>& padding,
                           const char* lessonClass);

}  // namespace lessons

#pragma once
// What the level dialogs (start, win, fail, no moves) share: texts of scene nodes, the goal kinds
// with their texts and icons, the stars of a score and the social buttons.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "TranslatedFormat.h"

namespace AE {
class ISceneNode;
}
class DialogWindow;
struct LevelInfo;

namespace leveldialog {

// Goal kinds shown by the dialogs (4, the score, is never shown as a goal).
enum GoalKind : int32_t { kWalls = 1, kTiles = 2, kFalling = 3, kScore = 4, kStrongWalls = 5, kChipUp = 6 };
// The localisation key of a goal kind's text ("%d" of its amount) and its icon in
// "targets_sprites"; any kind but 2, 3, 5 and 6 takes the walls' key and icon.
const char* goalTextKey(int32_t kind);
const char* goalIcon(int32_t kind);

// Sets the text of the scene's text node of that name (nothing without such a node), with
// localised saying whether the text is a key to translate.
void setText(AE::ISceneNode* scene, const std::string& node, const std::string& text, bool localised = false);
void setWideText(AE::ISceneNode* scene, const std::string& node, const std::u16string& text);
// The translation of the key filled with the values. A translation without any '%' is shown as it
// stands; one whose conversions do not match the values falls back to the key.
std::u16string fillTranslated(const std::string& key, std::initializer_list<FormatArg> args);

// The level's title in the scene's text node: translated when the title is a key, else as written.
void setTitle(AE::ISceneNode* scene, const std::string& node, const LevelInfo& level);
// The same title as text (UTF-8), to be put into a longer line.
std::string titleOf(const LevelInfo& level);
// Whether a social-network session is open (the offline one, once the player connects).
bool isSocialSessionOpen();
// The connect buttons "facebook_btn_left" and "facebook_btn_bottom" (when present) are visible
// exactly when no session is open, the list titles "#left_list_title" and "#bottom_list_title"
// (each carrying the panel of its friends' list) drawn exactly when one is. The window then moves
// sideways so that its panel and the friends' panels beside it stand centred together where the
// panel alone stands.
void showSocialState(DialogWindow& window);

}  // namespace leveldialog

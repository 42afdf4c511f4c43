#pragma once
// Small tables the dialogs and the level share: the texts and pictures of the level targets and
// the booster pictures.
#include <cstdint>

namespace TK {
class Sprite;
}

// Localisation key of a level-target type: 2 tiles, 3 falling chips, 5 strong walls, 6 chips to
// raise, anything else walls.
const char* targetTypeName(int32_t type);
// Sprite name of a level-target type, by the same rule.
const char* targetTypeSprite(int32_t type);
// A new sprite of booster 0..4 from "ui_sprites", owned by the caller; null for any other index.
TK::Sprite* boosterSprite(int32_t index);

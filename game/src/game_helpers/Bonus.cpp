/*
 * Carries the parts that boosters share: the announcing scene, the hold on the board, the spending
 * and the handing back of input. announce() registers the booster as listener of a scene, and the
 * end of that scene leads through onSceneEffectFinished() to act(). What holdBoard() switches off
 * stays off until something such as UnlockerTask switches it on again. The effect list may outlive
 * or drop a scene, so mEffect is checked against it before use.
 */
#include "game_helpers/Bonus.h"

#include "GameField.h"
#include "GameFieldRenderer.h"
#include "GameProperties.h"
#include "PlayerProfile.h"
#include "game_helpers/BonusGoldHelper.h"
#include "game_level/EffectList.h"
#include "game_level/GameLevel.h"
#include "modes/Mode.h"
#include "sound_system/SoundManager.h"

BonusGoldHelper* boosterPanel(GameField* field) {
    Mode* mode = field ? dynamic_cast<Mode*>(field->getRules()) : nullptr;
    return dynamic_cast<BonusGoldHelper*>(mode ? mode->getHelper(kHelperBoosterPanel) : nullptr);
}

Bonus::~Bonus() {
    EffectList* effects = field() ? field()->getEffectList() : nullptr;
    // contains() is asked first because mEffect is a plain pointer, and only a scene still in the
    // list may be dereferenced.
    if (mEffect && effects && effects->contains(mEffect))
        mEffect->removeListener(this);
}

GameLevel* Bonus::level() const {
    if (mOwner && mOwner->getLevel())
        return mOwner->getLevel();
    return GameLevel::current();
}

GameField* Bonus::field() const {
    GameLevel* l = level();
    return l ? l->getField() : nullptr;
}

TK::Vector2<float> Bonus::announceCentre(const GameField& board) {
    const float s = static_cast<float>(board.getCellSize());
    const int rows = board.getRowCount();
    // With 40-pixel cells, a board 8 wide and 8 high gives (160, 160), and one with 9 rows gives
    // (160, 180 + 40 = 220).
    return {static_cast<float>(board.getGridWidth()) * s * 0.5f,
            static_cast<float>(rows) * s * 0.5f + static_cast<float>(rows % 2) * s};
}

void Bonus::announce() {
    GameField* board = field();
    EffectList* effects = board ? board->getEffectList() : nullptr;
    if (!board || !effects)
        return;
    // An earlier scene that still plays is detached, so a repeated announcement leads to act()
    // once, at the end of the newer scene.
    if (mEffect && effects->contains(mEffect))
        mEffect->removeListener(this);
    mEffect = new SceneEffect(kLayer, kScene, announceCentre(*board), 0.0f, marker());
    mEffect->addListener(this);
    effects->add(mEffect);
}

void Bonus::holdBoard() {
    if (mOwner)
        mOwner->setEnabled(false);
    if (GameLevel* l = level())
        l->lockInput();
    if (GameField* board = field()) {
        board->setRefillEnabled(false);
        board->setFallingEnabled(false);
    }
}

void Bonus::spend() {
    if (GameProperties* properties = GameProperties::instancePointer())
        if (PlayerProfile* profile = properties->getProfile())
            profile->changeBoosterCount(type(), false);
}

void Bonus::activate() {
    spend();
    if (mOwner)
        mOwner->refresh();
}

void Bonus::onSceneEffectFinished(SceneEffect* effect) {
    if (effect != mEffect)
        return;
    // Cleared before act(), so that isAnnouncing() is already false there and act() could start a
    // new scene without losing its pointer.
    mEffect = nullptr;
    act();
}

// --- UnlockerTask ---

void UnlockerTask::giveInputBack(GameField* field) {
    if (BoardHost* host = field ? field->getHost() : nullptr)
        host->unlockInput();
    if (BonusGoldHelper* panel = boosterPanel(field)) {
        panel->setEnabled(true);
        panel->refresh();
    }
}

bool UnlockerTask::run(float) {
    if (mField) {
        mField->setRefillEnabled(true);
        mField->setFallingEnabled(true);
    }
    // Falling and refill are on again before the player can click. A null field passes through
    // harmlessly, as giveInputBack() and boosterPanel() both check for it.
    giveInputBack(mField);
    return true;
}

// --- sounds ---

int boosterSound(const char* name) {
    struct Entry {
        const TK::SoundManager* manager;
        std::string name;
        int id;
    };
    static std::vector<Entry> entries;
    TK::SoundManager* sounds = TK::SoundManager::instancePointer();
    if (!sounds)
        return 0;
    for (const Entry& entry : entries)
        if (entry.manager == sounds && entry.name == name)
            return entry.id;
    // A sound manager made anew (tests make several) gets its own lookups.
    std::erase_if(entries, [sounds](const Entry& entry) { return entry.manager != sounds; });
    const TK::SoundParams params(name, 0, 1.0f, false, 1000);
    int id = sounds->acquireResource(params);
    if (id == 0)
        id = sounds->createResource(params);
    // The id is stored even when it is 0, so a later call for the same name and manager returns it
    // without another lookup.
    entries.push_back({sounds, name, id});
    return id;
}

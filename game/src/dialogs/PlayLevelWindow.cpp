/*
 * Fills the dialog from a level's Lua script and the player's profile, then handles its clicks
 * until it hides. loadLevelInfo() counts chips and cells into one table, shows up to two goals
 * from it, lays out the bonus slots and asks for the show last. layoutSlots() writes mSlotKinds,
 * which later turns a click into a bonus kind and a bought kind back into its slot. A sale is
 * settled here, while a purchase is left to the info window, whose closing comes back through
 * hidden(). The same window serves one level after another, so each load resets what the last one
 * set.
 */
#include "dialogs/PlayLevelWindow.h"

#include <algorithm>
#include <string>

#include "Assert.h"
#include "GameProperties.h"
#include "LuaScript2.h"
#include "PlayerProfile.h"
#include "ScenePointer.h"
#include "SceneRow.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/SpriteSceneNode.h"
#include "animationeditor/markers/Marker.h"
#include "dialogs/InfoPassiveBonusWindow.h"
#include "dialogs/LevelDialogSupport.h"
#include "modes/LevelInfo.h"
#include "store/Store.h"
#include "tutorial/GameEvent.h"
#include "tutorial/LessonRouter.h"

namespace {

const char* const kAlignments[PlayLevelWindow::kSlotCount] = {"left", "center", "right"};

// The passive bonus's price; currency 1 silver, 2 gold.
Reward bonusPrice(int32_t kind) {
    Store* store = Store::instancePointer();
    return store ? store->passiveBonusPrice(kind) : Reward{};
}

const char* slotSprite(int32_t kind, bool isTime) {
    switch (kind) {
    case 0: return "s_bonus_minus_tsvet_ui_p_psd";
    case 1: return isTime ? "s_bonus_plus_time_ui_p_psd" : "s_bonus_plus_step_ui_p_psd";
    default: return "s_bonus_plus_bonus_ui_p_psd";
    }
}

void playIfExists(AE::ISceneNode* node, const std::string& marker) {
    if (node)
        node->playMarkerIfExists(marker, true);
}

}  // namespace

PlayLevelWindow::PlayLevelWindow() : DialogWindow("play_level_window_ui", "PlayLevelWindow", "gui") {
    connectButton<PlayLevelWindow>("btnPlay", &PlayLevelWindow::playClicked);
    connectButton<DialogWindow>("btnClose", &DialogWindow::closeClicked);
    connectButton<PlayLevelWindow>("btnBonusBuy1", &PlayLevelWindow::bonus1Clicked);
    connectButton<PlayLevelWindow>("btnBonusBuy2", &PlayLevelWindow::bonus2Clicked);
    connectButton<PlayLevelWindow>("btnBonusBuy3", &PlayLevelWindow::bonus3Clicked);
    mGoalSlots[0] = findSceneNode("#target1");
    mGoalSlots[1] = findSceneNode("#target2");
    mScoreTargetText = findSceneNode("#score_target_text");
    mLeftPanel = listenToSceneMarker("leftPanel");
    mBottomPanel = listenToSceneMarker("bottomPanel");
    for (int32_t i = 0; i < kSlotCount; ++i)
        mSlots[i] = findSceneNode("#bonus" + std::to_string(i));
    // One info window is made with the dialog and reused for every slot; listening to it is how
    // the dialog learns of a purchase.
    mInfo = new InfoPassiveBonusWindow();
    mInfo->addListener(this);
    mSilverText = findSceneNode("#silver");
}

PlayLevelWindow::~PlayLevelWindow() {
    if (mInfo) {
        // The listener goes first, so that the info window cannot call back into a dialog that is
        // being destroyed.
        mInfo->removeListener(this);
        mInfo->markForDeletion();
        mInfo = nullptr;
    }
}

void PlayLevelWindow::playClicked() {
    // A click while the dialog is still showing or already hiding is ignored and leaves the result
    // alone.
    if (getState() != SHOWN)
        return;
    setResult(1);
    hide();
}

void PlayLevelWindow::loadLevelInfo(LevelInfo* level, bool showCurrencyPanel) {
    if (!level)
        return;
    mLevel = level;
    // Clears the 1 that an earlier play may have left, since closing does not set a result of its
    // own.
    setResult(0);
    const std::string key = level->scriptKey(mLevelSuffix);
    TK::LuaScript2 script;
    if (!script.load(key, "default")) {
        const std::string message = "Not found " + key + " level file!";
        TK::reportAssert("TK", message.c_str(), __FILE__, __LINE__);
    }
    TK::LuaStackGuard guard(script);
    if (!script.openTable("GameField"))
        return;
    AE::ISceneNode* scene = getScene();

    // Indexed by goal kind, the highest being 6, so that the goal loop can read counters[kind]
    // directly.
    int32_t counters[7] = {};
    int targetChips = 0;
    // This is a starting amount, not a replacement: TargetChips = 4 and two "Falling" entries
    // under "Chips" give 6.
    if (script.getInt("TargetChips", &targetChips))
        counters[leveldialog::kFalling] = targetChips;
    int limitType = 0;
    script.getInt("LevelLimitType", &limitType);
    const bool isTime = limitType != 0;
    if (AE::ISceneNode* clock = findSceneNode("#time_limit_icon"))
        clock->setEnabled(isTime);
    mInfo->setTimeLimited(isTime);

    // Passive bonuses: the first three unlocked kinds (kinds outside 0..2 are not shown).
    int32_t kinds[kSlotCount] = {-1, -1, -1};
    // The kinds are packed from the front because layoutSlots() stops at the first -1. Unlocked
    // kinds 4, 2, 0 become {2, 0, -1}; without a profile all stay -1 and no slot is used.
    if (PlayerProfile* profile = currentProfile()) {
        int32_t n = 0;
        for (uint32_t kind : profile->getUnlockedPassiveBonuses())
            if (n < kSlotCount && kind < static_cast<uint32_t>(PlayerProfile::kPassiveBonusCount))
                kinds[n++] = static_cast<int32_t>(kind);
    }
    layoutSlots(kinds, isTime);

    mGoalKinds[0] = mGoalKinds[1] = 0;
    if (script.openTable("LevelGoals")) {
        // Lua lists count from 1, hence i + 1. A missing entry keeps the 0 set above, which
        // matches none of the kinds shown below.
        for (int i = 0; i < 2; ++i) {
            float value = 0.0f;
            if (script.getTableFloat(i + 1, &value))
                mGoalKinds[i] = TK::truncLuaNumber(value);
        }
        script.closeTable();
    }
    if (script.openTable("Chips")) {
        for (auto it = script.begin(); it != script.end(); ++it) {
            // closeTable() pairs with a successful open, so an entry that does not open is skipped
            // without closing anything.
            if (!script.openCurrentTable())
                continue;
            std::string type;
            script.getString("Type", &type);
            // The order matters: "StrongWall" also contains "Wall", so testing the shorter text
            // first would count strong walls as plain ones. The first three texts may stand
            // anywhere in the type, while "ChipUp" must be the whole of it.
            if (type.find("StrongWall") != std::string::npos)
                ++counters[leveldialog::kStrongWalls];
            else if (type.find("Wall") != std::string::npos)
                ++counters[leveldialog::kWalls];
            else if (type.find("Falling") != std::string::npos)
                ++counters[leveldialog::kFalling];
            else if (type == "ChipUp")
                ++counters[leveldialog::kChipUp];
            script.closeTable();
        }
        script.closeTable();
    }
    if (script.openTable("Grid")) {
        if (script.openTable("Cells")) {
            for (auto it = script.begin(); it != script.end(); ++it) {
                if (!script.openCurrentTable())
                    continue;
                int solidity = 0;
                // A cell adds one tile however solid it is: solidity 2 and 3 both count once, 1 or
                // a missing value not at all.
                if (script.getInt("Solidity", &solidity) && solidity >= 2)
                    ++counters[leveldialog::kTiles];
                script.closeTable();
            }
            script.closeTable();
        }
        script.closeTable();
    }

    int32_t used = 0;
    // Goals appear in this fixed order, not in the script's: LevelGoals {5, 2} puts kind 2 in the
    // first slot and 5 in the second. Two equal goals take one slot, and kinds outside the list
    // are passed over.
    for (int32_t kind : {1, 2, 3, 5, 6}) {
        if (used >= 2)
            break;
        if (kind != mGoalKinds[0] && kind != mGoalKinds[1])
            continue;
        // The slot is counted before its node is checked, so used is the number of goals found
        // even if the scene lacks a node.
        AE::ISceneNode* slot = mGoalSlots[used++];
        if (!slot)
            continue;
        if (auto* icon = dynamic_cast<AE::SpriteSceneNode*>(slot->findNode("#icon")))
            icon->loadSprite("targets_sprites", leveldialog::goalIcon(kind));
        leveldialog::setWideText(slot, "#text", leveldialog::fillTranslated(leveldialog::goalTextKey(kind), {counters[kind]}));
        slot->setEnabled(true);
    }
    if (mScoreTargetText) {
        // The score to reach stands in for the goals, so it is shown just when none was found.
        mScoreTargetText->setEnabled(used == 0);
        if (used == 0)
            leveldialog::setWideText(scene, "#score_target_text",
                                     leveldialog::fillTranslated("SCORE_TARGET", {level->stars[0]}));
    }
    if (used == 1)
        playIfExists(scene, "goals1");
    else if (used == 2)
        playIfExists(scene, "goals2");
    // Switches off the slots that an earlier level with more goals may have left on.
    for (int32_t i = used; i < 2; ++i)
        if (mGoalSlots[i])
            mGoalSlots[i]->setEnabled(false);
    centreGoalSlots(mGoalSlots, used);

    mStars = level->getStarsForScore(-1);
    // The dialog opens on "stars0"; the earned number waits in mStars until showEnded() plays its
    // marker.
    if (scene)
        scene->playMarker("stars0", true);
    leveldialog::setTitle(scene, "#levelNum", *level);
    for (AE::Marker* panel : {mLeftPanel, mBottomPanel}) {
        if (!panel)
            continue;
        panel->setReversed(false);
        panel->play(true);
        panel->stop(false);
    }
    leveldialog::showSocialState(*this);
    mFriends.fill(level);
    mCurrencyPanel = showCurrencyPanel;
    if (mCurrencyPanel)
        playIfExists(scene, "show_valuta_panel");
    show(true);
}

// Expects the kinds packed at the front with -1 after them. Slots past the last kind get -1 in
// mSlotKinds, so clicks on them do nothing.
void PlayLevelWindow::layoutSlots(const int32_t kinds[kSlotCount], bool isTime) {
    int32_t n = 0;
    while (n < kSlotCount && kinds[n] != -1)
        ++n;
    playIfExists(getScene(), "bonuses" + std::to_string(n));
    // Bonuses paid in silver first, then those paid in gold, each in list order.
    int32_t ordered[kSlotCount] = {-1, -1, -1};
    int32_t placed = 0;
    // Two passes keep the list order within each group: for kinds 0, 1, 2 with kind 0 priced in
    // gold, the result is 1, 2, 0. Any currency other than 2 falls in the first pass.
    for (bool silver : {true, false})
        for (int32_t i = 0; i < n; ++i)
            if ((bonusPrice(kinds[i]).currency != 2) == silver)
                ordered[placed++] = kinds[i];
    PlayerProfile* profile = currentProfile();
    for (int32_t i = 0; i < kSlotCount; ++i) {
        mSlotKinds[i] = i < n ? ordered[i] : -1;
        if (i >= n)
            continue;
        AE::ISceneNode* slot = mSlots[i];
        if (!slot)
            continue;
        slot->setEnabled(true);
        if (auto* regular = dynamic_cast<AE::SpriteSceneNode*>(slot->findNode("regular")))
            regular->loadSprite("ui_sprites", slotSprite(mSlotKinds[i], isTime));
        // A taken bonus rests on "buy" and a free one on "sell", the same markers that a later
        // purchase or sale plays.
        const bool taken = profile && profile->isPassiveBonusActive(mSlotKinds[i]);
        if (AE::Marker* marker = slot->findMarker(taken ? "buy" : "sell"))
            marker->finish();
    }
    for (int32_t i = n; i < kSlotCount && mSlots[i]; ++i)
        mSlots[i]->setEnabled(false);
}

AE::ISceneNode* PlayLevelWindow::findPassiveBonusNode(int32_t kind) const {
    // Unused slots hold -1, so without the second test a search for -1 would return one of them.
    for (int32_t i = 0; i < kSlotCount; ++i)
        if (mSlotKinds[i] == kind && kind != -1)
            return mSlots[i];
    return nullptr;
}

void PlayLevelWindow::slotClicked(int32_t slot) {
    if (getState() != SHOWN || slot < 0 || slot >= kSlotCount)
        return;
    const int32_t kind = mSlotKinds[slot];
    if (kind < 0)
        return;
    PlayerProfile* profile = currentProfile();
    // A taken bonus is given up at once and its current store price is added to the balance: 200
    // silver and a price of 50 make 250. As in layoutSlots(), whatever is not currency 2 counts as
    // silver.
    if (profile && profile->isPassiveBonusActive(kind)) {
        profile->changePassiveBonus(kind, false, true);
        const Reward price = bonusPrice(kind);
        if (price.currency == 2)
            profile->setGold(profile->getGold() + price.amount);
        else
            profile->setSilver(profile->getSilver() + price.amount);
        playIfExists(mSlots[slot], "sell");
        return;
    }
    // Nothing is paid here; the info window is only prepared for this kind, with the alignment
    // that belongs to the slot's position.
    mInfo->setBonus(kind, kAlignments[slot]);
    // Must be set before anchorInfo(), which reads it, and is kept so that refresh() can anchor to
    // the same slot again.
    mOpenSlot = slot;
    anchorInfo();
}

void PlayLevelWindow::anchorInfo() {
    AE::ISceneNode* slot = mSlots[mOpenSlot];
    AE::ISceneNode* regular = slot ? slot->findNode("regular") : nullptr;
    if (!regular)
        return;
    // The top of the picture as drawn (scaled), in the middle across.
    const TK::Vector2<float> size = regular->getSize();
    // For a picture 80 wide the local point is (40, 0); the world matrix then applies the node's
    // scale and place.
    mInfo->setOrigin(regular->getWorldMatrix().transformPoint(TK::Vector2<float>(size.x / 2.0f, 0.0f)));
    // Its pointer reaches the picture as every pointer reaches what it points at (the slot's frame
    // shows nothing of its own on the panel).
    TK::Rect drawn;
    if (shownInWorld(regular, drawn))
        mInfo->pointAt(drawn);
}

void PlayLevelWindow::hidden(DialogWindow* window) {
    // Closing the info window without a purchase leaves a result other than 1 and must not play
    // the slot's marker.
    if (window != mInfo || mInfo->getResult() != 1)
        return;
    if (AE::ISceneNode* slot = findPassiveBonusNode(mInfo->getKind()))
        playIfExists(slot, "buy");
}

void PlayLevelWindow::showEnded() {
    // The event is posted before the state becomes SHOWN, the state that clicks and hide() wait
    // for.
    if (LessonRouter* tutorial = LessonRouter::current())
        tutorial->postEvent(new PlayLevelWindowGameEvent(this));
    setState(SHOWN);
    if (AE::ISceneNode* scene = getScene())
        scene->playMarker("stars" + std::to_string(mStars), true);
}

void PlayLevelWindow::onMarker(AE::Marker* marker) {
    // "show" is kept from the base class because this dialog ends its own show; the state test
    // ignores the marker if it ends at any other time.
    if (marker && marker->getName() == "show") {
        if (getState() == SHOWING)
            showEnded();
        return;
    }
    DialogWindow::onMarker(marker);
}

void PlayLevelWindow::hide() {
    // This guard also keeps the currency panel's closing marker from being played again by a
    // second call.
    if (getState() != SHOWN)
        return;
    if (mCurrencyPanel)
        playIfExists(getScene(), "hide_valuta_panel");
    DialogWindow::hide();
}

void PlayLevelWindow::refresh() {
    DialogWindow::refresh();
    // An open info window is placed again, since its slot may have moved with the refresh.
    if (mInfo && mInfo->getState() != HIDDEN)
        anchorInfo();
}

void PlayLevelWindow::update(float /*dt*/) {
    if (!mCurrencyPanel || !mSilverText)
        return;
    // The balance is written anew on each update, so the silver from a sale shows without
    // slotClicked() touching the text.
    if (PlayerProfile* profile = currentProfile())
        leveldialog::setText(getScene(), "#silver", std::to_string(profile->getSilver()));
}

/*
 * Fills and runs the offer to go on with a level whose moves or time have run out. The owner
 * describes the level first, with setGoals() and setLimitKind(), and then calls showProgress(),
 * which writes the counts and shows the dialog. Goal count, totals and limit kind are kept between
 * these calls, and both price and granted amount follow from the limit kind. Continuing takes the
 * silver and records the amount; adding the moves or seconds is left to the owner.
 */
#include "dialogs/NomovesLevelWindow.h"

#include "GameProperties.h"
#include "PlayerProfile.h"
#include "SceneRow.h"
#include "SpriteNodeSwap.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/SpriteSceneNode.h"
#include "dialogs/LevelDialogSupport.h"
#include "dialogs/SideBySide.h"
#include "store/Store.h"

namespace {

// The store's figures, also without a store.
int32_t extensionPrice(bool isTime) {
    Store* store = Store::instancePointer();
    return store ? store->extensionPrice(isTime) : (isTime ? 4 : 250);
}

int32_t extensionAmount(bool isTime) {
    Store* store = Store::instancePointer();
    return store ? store->extensionAmount(isTime) : (isTime ? 15 : 5);
}

}  // namespace

NomovesLevelWindow::NomovesLevelWindow() : DialogWindow("nomoves_level_window_ui", "NomovesLevelWindow", "gui") {
    connectButton<NomovesLevelWindow>("btnContinue", &NomovesLevelWindow::continueClicked);
    connectButton<DialogWindow>("btnEndLevel", &DialogWindow::declineClicked);
    mSlots[0] = findSceneNode("target1");
    mSlots[1] = findSceneNode("target2");
    mScoreTargetText = findSceneNode("#score_target_text");
    mGoldText = findSceneNode("#gold");
    mSilverText = findSceneNode("#silver");
}

void NomovesLevelWindow::setLevelTitle(const LevelInfo& level) {
    leveldialog::setWideText(getScene(), "#levelNum",
                             leveldialog::fillTranslated("LEVEL_NUMBER", {leveldialog::titleOf(level)}));
}

void NomovesLevelWindow::setGoals(int32_t kind1, int32_t total1, int32_t kind2, int32_t total2, int32_t scoreTarget) {
    mGoalCount = 0;
    mTotals[0] = total1;
    mTotals[1] = total2;
    for (int32_t kind : {kind1, kind2}) {
        if (kind == 0)
            continue;
        AE::ISceneNode* slot = mSlots[mGoalCount];
        // A fresh icon node each time, in place of the old one.
        replaceWithSpriteNode(slot ? slot->findNode("icon") : nullptr, "targets_sprites", leveldialog::goalIcon(kind));
        // Turned on again here because an earlier call with fewer goals may have disabled this
        // slot.
        if (slot)
            slot->setEnabled(true);
        ++mGoalCount;
    }
    if (AE::ISceneNode* scene = getScene()) {
        if (mGoalCount == 2)
            scene->playMarkerIfExists("goals2", true);
        else if (mGoalCount == 1)
            scene->playMarkerIfExists("goals1", true);
    }
    // The score line and the goal slots exclude each other: the line is enabled only when both
    // kinds were 0.
    if (mScoreTargetText) {
        mScoreTargetText->setEnabled(mGoalCount == 0);
        if (mGoalCount == 0)
            leveldialog::setWideText(getScene(), "#score_target_text",
                                     leveldialog::fillTranslated("SCORE_TARGET", {scoreTarget}));
    }
    for (int32_t i = mGoalCount; i < 2; ++i)
        if (mSlots[i])
            mSlots[i]->setEnabled(false);
}

void NomovesLevelWindow::setLimitKind(bool isTime) {
    // Stored first, because getPrice() below reads it to choose between the price for moves and
    // the price for time.
    mIsTime = isTime ? 1 : 0;
    leveldialog::setText(getScene(), "#title", isTime ? "NOTIME_TITLE" : "NOMOVES_TITLE", true);
    if (auto* icon = dynamic_cast<AE::SpriteSceneNode*>(findSceneNode("#limit_icon")))
        icon->loadSprite("ui_sprites", isTime ? "s_plus_5_time_icon_ui_p_psd" : "s_plus_5_icon_ui_p_psd");
    // The amount written is the one the continue grants: the player sees what the price buys.
    leveldialog::setWideText(getScene(), "#amount",
                             leveldialog::fillTranslated(isTime ? "NOMOVES_AMOUNT_TIME" : "NOMOVES_AMOUNT_MOVES",
                                                         {extensionAmount(isTime)}));
    leveldialog::setText(getScene(), "#price", std::to_string(getPrice()));
    // What continuing gives (its picture and amount), the coin and the price stand as one group
    // across the middle of the panel, each level with the coin; the group then stands there by
    // what it shows, not by its parts' boxes (the pictures keep empty columns at their sides).
    AE::ISceneNode* picture = findSceneNode("#limit_icon");
    // Looked up after the texts and the icon are set, since the layout below depends on how wide
    // they now are.
    AE::ISceneNode* amount = findSceneNode("#amount");
    AE::ISceneNode* coin = findSceneNode("priceIcon");
    AE::ISceneNode* price = findSceneNode("#price");
    if (AE::ISceneNode* panel = findSceneNode("panel"); panel && coin) {
        const std::vector<AE::ISceneNode*> row = {picture, amount, coin, price};
        const float middle = pictureMiddle(panel).x;
        // The gaps follow the order of the row: a narrow one from picture to amount, the
        // limit-to-coin space before the coin, and the narrow one again from coin to price. The
        // coin's own height is the line for all four.
        layOutSideBySide(row, {kCoinToPriceSpace / 2, kLimitToCoinSpace, kCoinToPriceSpace / 2},
                         {middle, pictureMiddle(coin).y});
        // The amount stands as near its picture as the price its coin, by what each shows.
        TK::Rect pictureInk, amountInk, coinInk, priceInk;
        // Moves the picture by the difference of the two visible gaps. If the picture's ink ends
        // at 100 and the amount's begins at 110, while coin and price are 6 apart, the picture
        // moves by 10 - 6 = 4 and its gap becomes 6 too. Skipped unless all four parts can be
        // measured.
        if (picture && amount && price && inkExtent(picture, pictureInk) && inkExtent(amount, amountInk) &&
            inkExtent(coin, coinInk) && inkExtent(price, priceInk))
            moveAcross({picture}, (amountInk.left - pictureInk.right) - (priceInk.left - coinInk.right));
        // The row may hold null for a part the scene lacks, so only the present ones are measured
        // and moved.
        std::vector<AE::ISceneNode*> shown;
        for (AE::ISceneNode* part : row)
            if (part)
                shown.push_back(part);
        TK::Rect ink;
        // Comes last, because moving the picture has changed the extent of the group. Ink from 80
        // to 300 has its middle at 190; with the panel's middle at 200 the whole group moves by
        // 10.
        if (inkRowExtent(shown, ink))
            moveAcross(shown, middle - (ink.left + ink.right) / 2.0f);
    }
}

int32_t NomovesLevelWindow::getPrice() const { return extensionPrice(mIsTime != 0); }

// The slot must be 0 or 1, as it indexes mSlots directly. With a total of 10, a count of 10
// enables "check" and writes "10/10"; a count of 9 enables "uncheck" and writes "9/10".
void NomovesLevelWindow::showGoal(int32_t slot, int32_t done, int32_t total) {
    AE::ISceneNode* node = mSlots[slot];
    if (!node)
        return;
    if (AE::ISceneNode* check = node->findNode("check"))
        check->setEnabled(done == total);
    if (AE::ISceneNode* uncheck = node->findNode("uncheck"))
        uncheck->setEnabled(done != total);
    leveldialog::setText(node, "text", std::to_string(done) + "/" + std::to_string(total));
}

// Needs setGoals() before it, which decides how many slots are written and against which totals.
void NomovesLevelWindow::showProgress(int32_t done1, int32_t done2) {
    if (mGoalCount >= 1)
        showGoal(0, done1, mTotals[0]);
    if (mGoalCount == 2)
        showGoal(1, done2, mTotals[1]);
    // The texts are what they will show: the goals stand in the middle by them.
    centreGoalSlots(mSlots, mGoalCount);
    show(true);
}

void NomovesLevelWindow::continueClicked() {
    // A click that arrives while the dialog is not fully shown must not take silver.
    if (getState() != SHOWN)
        return;
    PlayerProfile* profile = currentProfile();
    const int32_t price = getPrice();
    // A balance equal to the price is enough: 250 silver pays a price of 250 and leaves 0. Nothing
    // is changed before this check, so a refused click leaves the dialog open as it was.
    if (!profile || profile->getSilver() < price)
        return;
    profile->setSilver(profile->getSilver() - price);
    // Granted amount and result are both set before hide(), so they are ready for whoever reacts
    // to the closing.
    mGranted = extensionAmount(mIsTime != 0);
    setResult(1);
    hide();
}

// The balances are written anew on each call, so silver spent elsewhere shows without a separate
// refresh. Without a profile the last texts stay.
void NomovesLevelWindow::update(float /*dt*/) {
    PlayerProfile* profile = currentProfile();
    if (!profile)
        return;
    if (mGoldText)
        leveldialog::setText(getScene(), "#gold", std::to_string(profile->getGold()));
    if (mSilverText)
        leveldialog::setText(getScene(), "#silver", std::to_string(profile->getSilver()));
}

/*
 * Connects the options window with the player's profile, the volume bars and the windows it owns.
 * open() copies the profile's settings into the check boxes; they return to the profile only
 * through acceptClicked(), while volumes change live and are put back on close. The reset runs by
 * itself: resetClicked() asks, and hidden() acts on the answer. The row of check boxes is laid out
 * by measurement at each opening.
 */
#include "dialogs/OptionsWindow.h"

#include <iterator>

#include "GameProperties.h"
#include "PlayerProfile.h"
#include "SceneRow.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/TextSceneNode.h"
#include "dialogs/AuthorsWindow.h"
#include "dialogs/DialogReport.h"
#include "dialogs/ResetQuestionWindow.h"
#include "dialogs/SideBySide.h"
#include "facebook/FacebookMessageDispatcher.h"
#include "facebook/FacebookMessageWnd.h"
#include "tutorial/LessonRouter.h"
#include "ui/UICheckBox.h"

namespace {

TK::UICheckBox* checkBox(DialogWindow& window, const char* name) {
    // Null when the window has no widget, or the child is missing or of another type; callers then
    // skip that setting.
    return window.getWidget() ? dynamic_cast<TK::UICheckBox*>(window.getWidget()->findChild(name)) : nullptr;
}

float widthOf(TK::UIWidget* widget) {
    const TK::Rect area = widget->getCustomContentRect();
    return area.right - area.left;
}

// The space between a check box and its caption, and between one caption and the next box.
constexpr float kBoxToCaptionSpace = 18.0f;
constexpr float kCaptionToBoxSpace = 56.0f;

}  // namespace

OptionsWindow::OptionsWindow() : DialogWindow("options_window_ui", "OptionsWindow", "gui"), mBars(*this, this) {
    connectButton<OptionsWindow>("btnReset", &OptionsWindow::resetClicked);
    connectButton<OptionsWindow>("btnAccept", &OptionsWindow::acceptClicked);
    connectButton<OptionsWindow>("btnClose", &OptionsWindow::closeClicked);
    mAuthors = new AuthorsWindow();
    // The button calls the authors window directly, not a method of this class, so mAuthors must
    // exist before this connection.
    if (TK::UIWidget* authors = getWidget() ? getWidget()->findChild("btnAuthors") : nullptr)
        authors->connect("clicked", new TK::Function<AuthorsWindow>(mAuthors, &AuthorsWindow::open));
    mSocialButtonText = findSceneNode("#facebook_btn_text");
    if (auto* text = dynamic_cast<AE::TextSceneNode*>(mSocialButtonText)) {
        text->setLocalized(true);
        text->setText("FACEBOOK_BTN_TEXT_CONNECT");
    }
    if (AE::ISceneNode* button = findSceneNode("facebook_btn"))
        button->setEnabled(false);
    mReset = new ResetQuestionWindow();
    mReset->addListener(this);
    if (FacebookMessageDispatcher::instancePointer())
        mSocialMessage = new FacebookMessageWnd();
}

OptionsWindow::~OptionsWindow() {
    // The question is only marked for deletion and may still hide later, so it must no longer hold
    // this window as its listener.
    mReset->removeListener(this);
    mReset->markForDeletion();
    mAuthors->markForDeletion();
    if (mSocialMessage)
        mSocialMessage->markForDeletion();
}

void OptionsWindow::showSocialMessage(uint32_t mode) {
    if (!mSocialMessage)
        return;
    mSocialMessage->setMode(mode);
    mSocialMessage->show(false);
}

void OptionsWindow::open(bool replace, bool fromLevel) {
    dialogreport::send(1);
    // Refilled at each opening, which discards ticks that were changed and then closed without
    // accepting.
    if (PlayerProfile* profile = currentProfile()) {
        if (TK::UICheckBox* box = checkBox(*this, "checkFullScreen"))
            box->setChecked(profile->isFullScreen() != 0);
        if (TK::UICheckBox* box = checkBox(*this, "checkGameCursor"))
            box->setChecked(profile->isGameCursor() != 0);
    }
    if (getScene())
        getScene()->playMarkerIfExists(fromLevel ? "ingame_menu" : "main_menu", true);
    mBars.remember();
    centreCheckRow();
    show(replace);
}

// Works in two passes. The first measures everything and gives up before anything has moved if a
// part is missing; the second places each box and caption from left to right.
void OptionsWindow::centreCheckRow() {
    struct Pair {
        TK::UICheckBox* box;
        AE::ISceneNode* caption;
        TK::Rect ink;
    };
    Pair pairs[] = {{checkBox(*this, "checkFullScreen"), findSceneNode("fullLabel"), {}},
                    {checkBox(*this, "checkGameCursor"), findSceneNode("cursorLabel"), {}}};
    AE::ISceneNode* panel = findSceneNode("panel");
    AE::ISceneNode* frame = panel ? panel->getParent() : nullptr;
    if (!frame)
        return;
    // Starts with the spaces between pairs, one fewer than the pairs. With boxes 40 wide and
    // captions of 100 and 140, the width is 56 + (40 + 18 + 100) + (40 + 18 + 140) = 412.
    float width = kCaptionToBoxSpace * float(std::size(pairs) - 1);
    for (Pair& pair : pairs) {
        // A caption must share the panel's frame, because its position is later reckoned in the
        // same coordinates as the panel's middle.
        if (!pair.box || !pair.caption || pair.caption->getParent() != frame || !drawnExtent(pair.caption, pair.ink))
            return;
        width += widthOf(pair.box) + kBoxToCaptionSpace + (pair.ink.right - pair.ink.left);
    }
    // The panel's frame stands at its place in the scene; the widgets are in screen units from
    // the scene's origin.
    const TK::Vector2<float> origin = frame->getPosition();
    // The left edge of the row in frame coordinates: a middle at 500 and a width of 412 give 294.
    // The first box starts there, its caption at 352, the second box at 508, and the row ends at
    // 706.
    float x = pictureMiddle(panel).x - width / 2;
    for (const Pair& pair : pairs) {
        const TK::Vector2<float> at = pair.box->getPosition();
        pair.box->setPosition({origin.x + x, at.y});
        x += widthOf(pair.box) + kBoxToCaptionSpace;
        const TK::Vector2<float> place = pair.caption->getPosition();
        // Moves the caption by the distance its ink has to travel, since the ink need not begin at
        // the node's position. A node at 300 with ink from 310, wanted at 352, goes to 342.
        pair.caption->setPosition({place.x + x - pair.ink.left, place.y});
        x += pair.ink.right - pair.ink.left + kCaptionToBoxSpace;
    }
}

void OptionsWindow::update(float dt) {
    DialogWindow::update(dt);
    mBars.update(isTopmost(), dt);
}

void OptionsWindow::scrolled(ScrollBar* bar, float value) { mBars.scrolled(bar, value); }

void OptionsWindow::hidden(DialogWindow* window) {
    // Closings of other windows, and a reset question closed with another result than 0, change
    // nothing.
    if (window != mReset || mReset->getResult() != 0)
        return;
    if (GameProperties* properties = GameProperties::instancePointer())
        properties->resetComponents();
    if (LessonRouter* tutorial = LessonRouter::current())
        tutorial->restartAll();
    // Saved last, so that what is written already holds the cleared components and the restarted
    // tutorial.
    dialogreport::saveProgress();
}

void OptionsWindow::resetClicked() {
    if (getState() == SHOWN)
        mReset->show(false);
}

void OptionsWindow::acceptClicked() {
    if (getState() != SHOWN)
        return;
    // The profile takes the check boxes before saveProgress() below, otherwise the save would
    // still hold the old settings.
    if (PlayerProfile* profile = currentProfile()) {
        if (TK::UICheckBox* box = checkBox(*this, "checkFullScreen"))
            profile->setFullScreen(box->isChecked() ? 1 : 0);
        if (TK::UICheckBox* box = checkBox(*this, "checkGameCursor"))
            profile->setGameCursor(box->isChecked() ? 1 : 0);
    }
    mBars.accept();
    dialogreport::saveProgress();
    hide();
}

void OptionsWindow::closeClicked() {
    if (getState() != SHOWN)
        return;
    // Only the volumes need undoing: the check boxes have not touched the profile, and the next
    // open() sets them from it again.
    mBars.restore();
    hide();
}

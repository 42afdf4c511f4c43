#include "dialogs/OptionsWindow.h"

#include "GameProperties.h"
#include "PlayerProfile.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/TextSceneNode.h"
#include "dialogs/AuthorsWindow.h"
#include "dialogs/DialogReport.h"
#include "dialogs/ResetQuestionWindow.h"
#include "facebook/FacebookMessageDispatcher.h"
#include "facebook/FacebookMessageWnd.h"
#include "tutorial/LessonRouter.h"
#include "ui/UICheckBox.h"

namespace {

TK::UICheckBox* checkBox(DialogWindow& window, const char* name) {
    return window.getWidget() ? dynamic_cast<TK::UICheckBox*>(window.getWidget()->findChild(name)) : nullptr;
}

}  // namespace

OptionsWindow::OptionsWindow() : DialogWindow("options_window_ui", "OptionsWindow", "gui"), mBars(*this, this) {
    connectButton<OptionsWindow>("btnReset", &OptionsWindow::resetClicked);
    connectButton<OptionsWindow>("btnAccept", &OptionsWindow::acceptClicked);
    connectButton<OptionsWindow>("btnClose", &OptionsWindow::closeClicked);
    mAuthors = new AuthorsWindow();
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
    if (PlayerProfile* profile = currentProfile()) {
        if (TK::UICheckBox* box = checkBox(*this, "checkFullScreen"))
            box->setChecked(profile->isFullScreen() != 0);
        if (TK::UICheckBox* box = checkBox(*this, "checkGameCursor"))
            box->setChecked(profile->isGameCursor() != 0);
    }
    if (getScene())
        getScene()->playMarkerIfExists(fromLevel ? "ingame_menu" : "main_menu", true);
    mBars.remember();
    show(replace);
}

void OptionsWindow::update(float dt) {
    DialogWindow::update(dt);
    mBars.update(isTopmost(), dt);
}

void OptionsWindow::scrolled(ScrollBar* bar, float value) { mBars.scrolled(bar, value); }

void OptionsWindow::hidden(DialogWindow* window) {
    if (window != mReset || mReset->getResult() != 0)
        return;
    if (GameProperties* properties = GameProperties::instancePointer())
        properties->resetComponents();
    if (LessonRouter* tutorial = LessonRouter::current())
        tutorial->restartAll();
    dialogreport::saveProgress();
}

void OptionsWindow::resetClicked() {
    if (getState() == SHOWN)
        mReset->show(false);
}

void OptionsWindow::acceptClicked() {
    if (getState() != SHOWN)
        return;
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
    mBars.restore();
    hide();
}

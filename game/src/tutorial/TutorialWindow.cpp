/*
 * Wraps a widget tree loaded from the UI description and steers its scene by playing markers.
 * show() prepares the scene, starts the "show" marker and places the window; the close button or
 * hide() starts the "hide" marker. Both markers report to onMarker(), which passes the news to the
 * listener. The tree belongs to the UI and may vanish first, so the destructor reaches it through
 * a handle. If loading fails, the object stays usable but shows nothing.
 */
#include "tutorial/TutorialWindow.h"

#include "IFunction.h"
#include "InputManager.h"
#include "LogSystem.h"
#include "ScenePointer.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/TextSceneNode.h"
#include "ui/UIManager.h"
#include "ui/UISceneNode.h"

// ---- BlackoutRenderer

TutorialWindow::BlackoutRenderer::BlackoutRenderer(TK::UIWidget* parent) : TK::UIWidget("blackout", parent) {}

TutorialWindow::BlackoutRenderer::~BlackoutRenderer() { delete mBlackout; }

void TutorialWindow::BlackoutRenderer::setBlackout(Blackout* blackout) {
    // Setting the same blackout again must not delete the one in use.
    if (blackout == mBlackout)
        return;
    delete mBlackout;
    mBlackout = blackout;
}

void TutorialWindow::BlackoutRenderer::render() {
    if (mBlackout && isVisible())
        mBlackout->draw();
}

void TutorialWindow::BlackoutRenderer::updateDerived(float dt) {
    if (mBlackout)
        mBlackout->update(dt);
}

// ---- TutorialWindow

TutorialWindow::TutorialWindow(bool arrowShown, bool closeButtonShown, TutorialWindowListener* listener)
    : mArrowShown(arrowShown), mCloseButtonShown(closeButtonShown), mListener(listener) {
    // Both orientations play this marker until setArrowMarkers() names others.
    mArrowMarkers[0] = mArrowMarkers[1] = "90";
    if (TK::UIManager* ui = TK::UIManager::instancePointer())
        mWidget = ui->loadUI("tutorial_window_ui", "TutorialWindow", nullptr, "default");
    if (!mWidget) {
        TK::logf("ERROR: the tutorial window cannot be loaded from 'tutorial_window_ui'");
        return;
    }
    // Unlike mWidget, the handle shows whether the tree still exists, which the destructor needs
    // to know.
    mTree = mWidget->handle();
    mWidget->setModal(true);
    mBlackoutRenderer = new BlackoutRenderer(nullptr);
    // Position 0 puts the renderer before its siblings, so the blackout is drawn beneath them. The
    // tree owns it from here on.
    mWidget->insertChild(mBlackoutRenderer, 0);
    if (TK::UIWidget* close = mWidget->findChild("btnClose"))
        close->connect("clicked", new TK::Function<TutorialWindow>(this, &TutorialWindow::closeClicked));
    // The cast of a null pointer is null, so a missing "gui" and one of another type both end in
    // the error below.
    if (auto* sceneWidget = dynamic_cast<TK::UISceneNode*>(mWidget->findChild("gui")))
        mScene = sceneWidget->getNode();
    if (mScene) {
        mScene->stop(true);
        mShowMarker = mScene->getMarker("show");
        mHideMarker = mScene->getMarker("hide");
        if (mShowMarker)
            mShowMarker->addListener(this);
        if (mHideMarker)
            mHideMarker->addListener(this);
    } else {
        TK::logf("ERROR: the tutorial window has no scene widget 'gui'");
    }
    // The window starts hidden; the texts, markers and blackout can be set before show() reveals
    // it.
    mWidget->hideForcibly();
    if (!mArrowShown)
        playIfPresent("center");
    setAura(true);
}

TutorialWindow::~TutorialWindow() {
    // The tree, and the scene with its markers, may have gone already (with the UI at the
    // program's end).
    TK::UIWidget* tree = mTree.get();
    // Once the tree is gone the marker pointers are stale too, so nothing may be touched.
    if (!tree)
        return;
    if (mShowMarker)
        mShowMarker->removeListener(this);
    if (mHideMarker)
        mHideMarker->removeListener(this);
    // The button's handler points at this window: the tree takes no input any more (hiding it
    // drops a press held in it).
    tree->hideForcibly();
    tree->markForDeletion();
}

void TutorialWindow::playIfPresent(const std::string& marker) {
    if (mScene)
        mScene->playMarkerIfExists(marker, true);
}

void TutorialWindow::setArrowMarkers(const std::string& landscape, const std::string& portrait) {
    mArrowMarkers[0] = landscape;
    mArrowMarkers[1] = portrait;
}

void TutorialWindow::setText(const std::string& text) {
    // No scene, no such node and a node of another type all give null here, and the text is then
    // dropped.
    auto* node = dynamic_cast<AE::TextSceneNode*>(mScene ? mScene->findNode("#text") : nullptr);
    if (!node)
        return;
    node->setLocalized(true);
    node->setText(text);
}

void TutorialWindow::setBlackout(Blackout* blackout) {
    if (mBlackoutRenderer)
        mBlackoutRenderer->setBlackout(blackout);
    else
        delete blackout;
}

void TutorialWindow::show(const TK::Vector2<float>& target) {
    // The "init" marker comes first so that the arrow and button markers can build on the state it
    // leaves.
    playIfPresent("init");
    playIfPresent(mArrowShown ? "show_arrow" : "hide_arrow");
    playIfPresent(mCloseButtonShown ? "show_button" : "hide_button");
    if (mWidget) {
        if (TK::UIWidget* close = mWidget->findChild("btnClose"))
            close->setEnabled(mCloseButtonShown);
        mWidget->showForcibly();
    }
    if (mBlackoutRenderer)
        mBlackoutRenderer->setVisible(true);
    if (mShowMarker)
        mShowMarker->play(true);
    // Placement follows the markers above, because arrowPlace() measures the arrow as the scene
    // stands at that moment.
    setTarget(target);
    TK::inputTakerChanged("a lesson's window came");
}

void TutorialWindow::setTarget(const TK::Vector2<float>& target) {
    // The hole gets the plain target, while the window is shifted below so that its arrow ends
    // beside it.
    if (mBlackoutRenderer && mBlackoutRenderer->getBlackout())
        mBlackoutRenderer->getBlackout()->setTarget(target);
    mTarget = target;
    if (mArrowShown) {
        // The marker has to be played before arrowPlace() runs, since it decides which way the
        // arrow points. Calling setTarget() again after a rotation therefore also switches the
        // arrow.
        playIfPresent(mArrowMarkers[Blackout::isPortrait() ? 1 : 0]);
        if (mWidget)
            mWidget->setPosition(arrowPlace(target));
    } else if (mWidget) {
        // Without an arrow the window ignores the target and sits in the middle: a design size of
        // 1000 by 800 gives (500, 400).
        const TK::Vector2<float> size = Blackout::designSize();
        mWidget->setPosition(TK::Vector2<float>(size.x * 0.5f, size.y * 0.5f));
    }
}

TK::Vector2<float> TutorialWindow::arrowPlace(const TK::Vector2<float>& target) {
    AE::ISceneNode* arrow = mScene ? mScene->findNode("arrowSprite") : nullptr;
    if (!arrow)
        return target;
    // The marker just played has turned and moved the arrow: its tip is read as the scene now
    // stands, relative to the scene's origin, which the window's place carries.
    mScene->update(0.0f);
    TK::Vector2<float> tip, direction;
    if (!arrowTip(arrow, tip, direction))
        return target;
    // The window is placed by its origin, so the tip's distance from it is subtracted. With the
    // origin at (300, 200), the tip at (340, 180) and the tip wanted at (500, 400), the distance
    // is (40, -20) and the window goes to (460, 420).
    return pointerTipPlace(target, mTargetSize, direction) - (tip - mScene->getWorldPosition());
}

void TutorialWindow::hide() {
    mClosing = false;
    // The blackout goes at once here, whereas closeClicked() leaves it alone while the marker
    // plays.
    if (mBlackoutRenderer)
        mBlackoutRenderer->setVisible(false);
    if (mHideMarker)
        mHideMarker->play(true);
}

void TutorialWindow::setAura(bool on) {
    if (AE::ISceneNode* aura = mScene ? mScene->findNode("#aura") : nullptr)
        aura->setEnabled(on);
}

bool TutorialWindow::isShown() const { return mWidget && mWidget->isShown(); }

bool TutorialWindow::isFullyShown() const {
    return isShown() && !mClosing && !(mShowMarker && mShowMarker->isPlaying()) &&
           !(mHideMarker && mHideMarker->isPlaying());
}

void TutorialWindow::closeClicked() {
    // A click during either animation is dropped, so a double click cannot start the hide twice.
    if ((mHideMarker && mHideMarker->isPlaying()) || (mShowMarker && mShowMarker->isPlaying()))
        return;
    // Set before the marker plays, so isFullyShown() is false from the click onwards.
    mClosing = true;
    if (mHideMarker)
        mHideMarker->play(true);
}

void TutorialWindow::onMarker(AE::Marker* marker) {
    if (!marker)
        return;
    if (marker == mShowMarker) {
        // The close button takes a click only once the window is shown (closeClicked): the clicks
        // made while it faded in were made on a window the player had not seen, and go.
        TK::inputTakerChanged("a lesson's window was shown");
        if (mListener)
            mListener->onWindowShown();
        return;
    }
    // Any marker other than "show" counts as the hide. The widget is hidden before the listener is
    // told, so a window the listener opens in reply does not overlap this one.
    if (mWidget)
        mWidget->hideForcibly();
    TK::inputTakerChanged("a lesson's window went");
    if (mListener)
        mListener->onWindowClosed();  // may delete this window
}

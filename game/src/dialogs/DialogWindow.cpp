#include "dialogs/DialogWindow.h"

#include <algorithm>

#include "InputManager.h"
#include "LogSystem.h"
#include "SceneLayout.h"
#include "animationeditor/SceneNode.h"
#include "dialogs/DialogWindowManager.h"
#include "dialogs/PanelFrame.h"
#include "ui/UIManager.h"
#include "ui/UISceneNode.h"

DialogWindowListener::~DialogWindowListener() {
    if (DialogWindowManager* manager = DialogWindowManager::instancePointer())
        manager->forgetListener(this);
}

DialogWindow::DialogWindow(Detached) {
    if (DialogWindowManager* manager = DialogWindowManager::instancePointer())
        manager->registerWindow(this);
}

DialogWindow::DialogWindow(const std::string& uiKey, const std::string& windowName, const std::string& sceneChild)
    : mName(windowName) {
    if (TK::UIManager* ui = TK::UIManager::instancePointer())
        mWidget = ui->loadUI(uiKey, windowName, nullptr, "default");
    if (mWidget) {
        mTree = mWidget->handle();
        mWidget->hideForcibly();
        for (TK::UIWidget* child : mWidget->getChildren())
            mPlaces.emplace_back(child, child->getPosition());
        auto* sceneWidget = dynamic_cast<TK::UISceneNode*>(mWidget->findChild(sceneChild));
        if (sceneWidget)
            mScene = sceneWidget->getNode();
        if (mScene) {
            AE::ISceneNode* panel = mScene->findNode("window");
            mPanelFrame = new PanelFrame(sceneWidget, panel ? panel : mScene, mScene->findMarker("show"));
            mWidget->addComponent(mPanelFrame);
        }
        if (!mScene)
            TK::logf("ERROR: dialog window '%s' has no scene widget '%s'", windowName.c_str(), sceneChild.c_str());
    } else {
        TK::logf("ERROR: dialog window '%s' cannot be loaded from '%s'", windowName.c_str(), uiKey.c_str());
    }
    if (mScene) {
        mScene->stop(true);
        mShowMarker = mScene->getMarker("show");
        mHideMarker = mScene->getMarker("hide");
        if (mShowMarker)
            mShowMarker->addListener(this);
        if (mHideMarker)
            mHideMarker->addListener(this);
        mScene->playMarker("init", true);
    }
    if (DialogWindowManager* manager = DialogWindowManager::instancePointer())
        manager->registerWindow(this);
    refresh();
}

DialogWindow::~DialogWindow() {
    *mAlive = false;
    // The tree, and the scene with its markers, may have gone already (with the UI at the
    // program's end). Hiding the tree drops a press held in it.
    if (TK::UIWidget* tree = mTree.get()) {
        if (mShowMarker)
            mShowMarker->removeListener(this);
        if (mHideMarker)
            mHideMarker->removeListener(this);
        for (AE::Marker* marker : mOtherMarkers)
            marker->removeListener(this);
        tree->hideForcibly();
        tree->markForDeletion();
    }
    if (DialogWindowManager* manager = DialogWindowManager::instancePointer())
        manager->unregisterWindow(this);
    mListeners.clear();
}

void DialogWindow::onMarker(AE::Marker* marker) {
    if (!marker)
        return;
    if (mState == SHOWING && marker == mShowMarker)
        showEnded();
    else if (mState == HIDING && marker == mHideMarker)
        hideEnded();
}

void DialogWindow::showEnded() {
    setState(SHOWN);
    notifyShown();
}

void DialogWindow::hideEnded() {
    setState(HIDDEN);
    if (mWidget)
        mWidget->hideForcibly();
    notifyHidden();
}

void DialogWindow::show(bool replace) {
    if (mState == SHOWN || mState == SHOWING)
        return;
    const std::shared_ptr<bool> alive = mAlive;
    if (!replace) {
        // Every widget of the tree comes in as it looks at rest (its hide left it transparent, and
        // a disabled widget keeps that when shown); the buttons wait for the show's end to click.
        enableInput(true, nullptr);
        if (mWidget)
            mWidget->showForcibly();
        if (mHideMarker)
            mHideMarker->stop(false);
        if (mShowMarker)
            mShowMarker->play(true);
        setState(SHOWING);
    }
    DialogWindowManager* manager = DialogWindowManager::instancePointer();
    if (manager)
        manager->requestDialog(this, replace);
    else if (replace)
        show(false);  // nothing else can be on screen
    // A window without a "show" marker has nothing to wait for.
    if (*alive && !replace && !mShowMarker && mState == SHOWING)
        showEnded();
}

void DialogWindow::hide() {
    if (mState != SHOWN)
        return;
    if (mShowMarker)
        mShowMarker->stop(false);
    if (mHideMarker)
        mHideMarker->play(true);
    setState(HIDING);
    if (!mHideMarker)
        hideEnded();
}

void DialogWindow::refresh() {
    if (mWidget)
        layoutSceneTree(mWidget);
}

void DialogWindow::setContentOffset(const TK::Vector2<float>& offset) {
    if (!mTree.get())
        return;
    for (const auto& [child, place] : mPlaces)
        child->setPosition(place + offset);
}

void DialogWindow::update(float /*dt*/) {}

void DialogWindow::addListener(DialogWindowListener* listener) {
    if (listener && !hasListener(listener))
        mListeners.push_back(listener);
}

void DialogWindow::removeListener(DialogWindowListener* listener) {
    auto it = std::find(mListeners.begin(), mListeners.end(), listener);
    if (it != mListeners.end())
        mListeners.erase(it);
}

bool DialogWindow::hasListener(const DialogWindowListener* listener) const {
    return std::find(mListeners.begin(), mListeners.end(), listener) != mListeners.end();
}

void DialogWindow::markForDeletion() {
    mMarkedForDeletion = true;
    DialogWindowManager* manager = DialogWindowManager::instancePointer();
    if (!manager || !manager->isRegistered(this))
        delete this;
}

bool DialogWindow::isTopmost() const {
    DialogWindowManager* manager = DialogWindowManager::instancePointer();
    return manager && manager->isTopmost(this);
}

void DialogWindow::closeClicked() { hide(); }

void DialogWindow::declineClicked() {
    if (mState != SHOWN)
        return;
    setResult(0);
    hide();
}

void DialogWindow::acceptClicked() {
    if (mState != SHOWN)
        return;
    setResult(1);
    hide();
}

void DialogWindow::resultAndHide0() {
    setResult(0);
    hide();
}

void DialogWindow::resultAndHide1() {
    setResult(1);
    hide();
}

void DialogWindow::resultAndHide2() {
    setResult(2);
    hide();
}

void DialogWindow::setState(int32_t state) {
    if (state == mState)
        return;
    mState = state;
    enableInput(state == SHOWN, nullptr);
    // Each step changes what takes the input. The window's buttons take it only while it is shown;
    // the screen beneath takes none from the moment the window begins to show until it has hidden
    // (DialogWindowManager::busyNow() holds it), and nothing takes a press while the window comes
    // and goes. So the clicks still waiting at a step were made on what was there before it: on
    // the screen beneath (begins to show), on the window coming in (shown), on its buttons (begins
    // to hide), on the window going (hidden).
    static const char* const kSteps[] = {"was shown", "had hidden", "began to show", "began to hide"};
    TK::inputTakerChanged("the window " + (mName.empty() ? std::string("?") : mName) + " " + kSteps[state]);
}

void DialogWindow::enableInput(bool enable, TK::UIWidget* widget) {
    if (!widget)
        widget = mWidget;
    if (!widget)
        return;
    if (widget->getType() == 1) {
        widget->setEnabled(enable);
        if (TK::UIManager* ui = TK::UIManager::instancePointer())
            ui->releaseCapture(widget);
    }
    const std::vector<TK::UIWidget*> children = widget->getChildren();
    for (TK::UIWidget* child : children)
        enableInput(enable, child);
}

bool DialogWindow::findButton(const std::string& name, TK::UIWidget** button) const {
    *button = mWidget ? mWidget->findChild(name) : nullptr;
    if (!*button && mWidget)
        TK::logf("ERROR: dialog window '%s' has no button '%s'", mName.c_str(), name.c_str());
    return *button != nullptr;
}

AE::Marker* DialogWindow::listenToSceneMarker(const std::string& name) {
    AE::Marker* marker = mScene ? mScene->getMarker(name) : nullptr;
    if (marker) {
        marker->addListener(this);
        mOtherMarkers.push_back(marker);
    }
    return marker;
}

AE::ISceneNode* DialogWindow::findSceneNode(const std::string& name) const {
    return mScene ? mScene->findNode(name) : nullptr;
}

void DialogWindow::notify(bool shown) {
    const std::shared_ptr<bool> alive = mAlive;
    const std::vector<DialogWindowListener*> listeners = mListeners;
    for (DialogWindowListener* listener : listeners) {
        if (!*alive)
            return;
        if (!hasListener(listener))
            continue;
        if (shown)
            listener->shown(this);
        else
            listener->hidden(this);
    }
}

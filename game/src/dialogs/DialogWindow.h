#pragma once
// A modal window of the game and the receiver of its show and hide ends.
//
// A window is a top-level widget tree loaded from a UI description whose scene widget (default
// "gui") carries the markers "init", "show" and "hide". show() plays "show", hide() plays "hide";
// the buttons of the tree take clicks only while the window is fully shown. The widgets over the
// scene (buttons, lists) are drawn in the frame of the scene's node "window", which carries the
// panel (the whole scene when it has no such node): in every frame they move, scale and fade with
// the panel as its children would (dialogs/PanelFrame.h). Listeners are told when the window has finished showing and when it has
// finished hiding; they then read its result code. Every window registers with the
// DialogWindowManager, which shows one at a time on request. Each change of a window's state
// changes what takes the input, so the clicks still waiting then were made on what was there
// before and are dropped (InputManager::inputTakerChanged).
//
// Lifetime: an owner never deletes a window it made; it calls markForDeletion(), after which it
// must not touch the window again. The manager drops the window from its lists at its next update
// and frees it (at once when no manager exists). A window or listener that dies leaves every
// listener list first, so nothing calls a freed listener.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "IFunction.h"
#include "animationeditor/markers/Marker.h"
#include "ui/UIWidget.h"

namespace AE {
class ISceneNode;
}

class DialogWindow;
class PanelFrame;

class DialogWindowListener {
public:
    DialogWindowListener() = default;
    DialogWindowListener(const DialogWindowListener&) = delete;
    DialogWindowListener& operator=(const DialogWindowListener&) = delete;
    // Leaves the listener list of every registered window.
    virtual ~DialogWindowListener();
    // The window has finished showing.
    virtual void shown(DialogWindow* /*window*/) {}
    // The window has finished hiding; its result code is set.
    virtual void hidden(DialogWindow* /*window*/) {}
};

class DialogWindow : public AE::MarkerListener {
public:
    enum State : int32_t { SHOWN = 0, HIDDEN = 1, SHOWING = 2, HIDING = 3 };

    // Loads the table windowName of the UI description uiKey as a hidden top-level tree, takes the
    // scene of its scene widget sceneChild, rewinds it, listens to its markers "show" and "hide",
    // plays "init" and registers with the manager.
    DialogWindow(const std::string& uiKey, const std::string& windowName, const std::string& sceneChild = "gui");
    // Leaves the markers, the manager and every listener list; marks the widget tree for deletion.
    ~DialogWindow() override;
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;

    // Ends of the show and hide markers.
    void onMarker(AE::Marker* marker) override;
    // replace false: the window starts to show at once; replace true: the manager shows it once
    // the visible windows have hidden. Nothing while it is shown or showing.
    virtual void show(bool replace);
    // Only while shown: plays "hide".
    virtual void hide();
    // Lays the scenes of the tree out for the current screen.
    virtual void refresh();
    // Moves everything the window shows (its scene, dimmer included, and every widget) by the
    // offset from where its description places it; {0, 0} puts it back.
    void setContentOffset(const TK::Vector2<float>& offset);
    virtual void update(float dt);

    void addListener(DialogWindowListener* listener);
    void removeListener(DialogWindowListener* listener);
    bool hasListener(const DialogWindowListener* listener) const;

    void setResult(int32_t code) { mResult = code; }
    int32_t getResult() const { return mResult; }
    // Hands the window to the manager, which drops and frees it at its next update.
    void markForDeletion();
    bool isMarkedForDeletion() const { return mMarkedForDeletion; }
    // The manager's visible list ends with this window.
    bool isTopmost() const;

    int32_t getState() const { return mState; }
    TK::UIWidget* getWidget() const { return mWidget; }
    AE::ISceneNode* getScene() const { return mScene; }

    // The shared button handlers. close: the window's own hide. decline and accept: only while
    // shown, result 0 or 1 and hide. resultAndHide0..2: result and hide without the state test.
    void closeClicked();
    void declineClicked();
    void acceptClicked();
    void resultAndHide0();
    void resultAndHide1();
    void resultAndHide2();

protected:
    // A window without a widget tree or scene; it follows the same states when driven by hand.
    struct Detached {};
    explicit DialogWindow(Detached);

    void setState(int32_t state);
    // Enables or disables every button of the tree below widget (null: the window's own tree).
    void enableInput(bool enable, TK::UIWidget* widget);
    // Connects a handler of the window to the "clicked" slot of the named button; false (with an
    // "ERROR:" line) when the tree has no such widget.
    template <class T>
    bool connectButton(const std::string& name, void (T::*handler)());
    // The show marker has ended while showing: shown, buttons enabled, listeners told. A window
    // without a "show" marker gets here at once.
    virtual void showEnded();
    // The hide marker has ended while hiding: hidden, widget hidden, listeners told.
    virtual void hideEnded();
    // Tells every listener, in registration order, that the window has shown or hidden. A
    // listener added during the call is not told; one removed (or destroyed) during it is not
    // told any more. Safe when a listener frees the window.
    void notifyShown() { notify(true); }
    void notifyHidden() { notify(false); }
    // Looks the scene's marker up (logging a missing one) and listens to it until the window goes.
    AE::Marker* listenToSceneMarker(const std::string& name);
    AE::Marker* getShowMarker() const { return mShowMarker; }
    AE::Marker* getHideMarker() const { return mHideMarker; }

    // The scene's node of that name, or null.
    AE::ISceneNode* findSceneNode(const std::string& name) const;
    // The frame the widgets are drawn in (null without a scene).
    PanelFrame* getPanelFrame() const { return mPanelFrame; }

private:
    friend class DialogWindowManager;
    bool findButton(const std::string& name, TK::UIWidget** button) const;
    void notify(bool shown);

    TK::UIWidget* mWidget = nullptr;
    TK::UIWidget::Handle mTree;  // reads null once the UI has freed the tree
    AE::ISceneNode* mScene = nullptr;
    PanelFrame* mPanelFrame = nullptr;  // a component of the tree
    std::vector<std::pair<TK::UIWidget*, TK::Vector2<float>>> mPlaces;  // the tree's children as described
    int32_t mState = HIDDEN;
    std::vector<DialogWindowListener*> mListeners;
    AE::Marker* mShowMarker = nullptr;
    AE::Marker* mHideMarker = nullptr;
    std::vector<AE::Marker*> mOtherMarkers;
    bool mMarkedForDeletion = false;
    int32_t mResult = 0;
    std::string mName;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);  // cleared by the destructor
};

template <class T>
bool DialogWindow::connectButton(const std::string& name, void (T::*handler)()) {
    TK::UIWidget* button = nullptr;
    if (!findButton(name, &button))
        return false;
    button->connect("clicked", new TK::Function<T>(static_cast<T*>(this), handler));
    return true;
}

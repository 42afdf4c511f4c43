#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "LifeHandle.h"
#include "Mutex.h"
#include "PressHold.h"
#include "Singleton.h"

namespace TK {

class LuaScript2;
class Signal;
class UIComponent;
class UIController;
class UIDescriptionReader;
class UIState;
class UIWidget;

// Owner of every top-level widget tree. Builds trees from UI descriptions (Lua tables), keeps the
// shown widgets in drawing order, the mouse capture and the queue of posted signals, runs input
// routing, the per-frame update and purge, and drawing, all under one recursive lock. Trees are
// built without the lock (a loading job may build one) and only registered under it.
class UIManager : public Singleton<UIManager> {
public:
    using ComponentFactory = std::function<UIComponent*()>;

    // Deepest nesting of widget tables (children, instances and related descriptions together).
    static constexpr int kMaxNesting = 64;

    UIManager();
    ~UIManager() override;

    // Builds the tree of the global table tableName of the script; without a parent the root is
    // registered as a top-level tree. The root, or null when the description gives no widget.
    UIWidget* loadUI(const std::string& scriptKey, const std::string& tableName, UIWidget* parent = nullptr,
                     const std::string& package = "default");
    // Builds one widget and its subtree from the table open in the script.
    UIWidget* createWidget(LuaScript2& script, UIWidget* parent);
    // The keys every widget class reads.
    void loadWidgetProperties(UIWidget* widget, LuaScript2& script);
    void loadStates(UIWidget* widget, LuaScript2& script);
    // One property change of the open change table, appended to the state.
    void createState(LuaScript2& script, UIWidget* widget, UIState* state);

    // Splits "name:arg1, arg2" into the name (text before the first ':') and the arguments (text
    // after it cut at ',', every space removed, empty pieces dropped). False when the name is
    // shorter than 2 characters.
    static bool parseCommand(const std::string& command, std::string* name, std::vector<std::string>* arguments);
    // Binds the command to the slot of the widget (nothing when the command is not registered).
    void bindEvent(UIWidget* widget, const std::string& slot, const std::string& command);

    // Per frame: input routing, then under the lock every tree steps and marked trees are freed.
    void update();
    // Draws the shown widgets in order, each at most once.
    void render();

    // Registers a root (once).
    void addWidget(UIWidget* widget);
    // Frees a tree at once (deferred to the end of signal emission when a handler frees it).
    void destroyWidget(UIWidget* widget);
    void hideAllForcibly();

    void addToShown(UIWidget* widget);
    void onWidgetHidden(UIWidget* widget);
    // The last shown widget of the shown list whose last state is not "onHide".
    UIWidget* getTopWidget();
    // Whether no shown modal widget lies above the widget's tree.
    bool isReachable(UIWidget* widget);

    // The capture: while a widget holds it, every message goes to that widget (and, unless the
    // capture is exclusive, to its children). One rule for every capture, that of PressHold: it is
    // taken only through takePress, with a press of the left button at that press's own down edge
    // (not one something else spent) that landed on the widget while no other widget holds the
    // capture, and it lasts as long as that press: once the press ends by its release, by the
    // buttons put up without one (the focus went with the button down), by a new press or by
    // something else spending it, the capture ends at the next update and its widget takes its idle
    // look. A widget freed while it holds the capture leaves no capture behind.
    bool releaseCapture(UIWidget* widget);
    UIWidget* getCapturedWidget() const { return mCaptured.get(); }
    bool isCaptureExclusive() const { return mCaptureExclusive; }

    // Presses of the left button, for every widget that takes them (buttons, check boxes, text
    // edits, list views, progress bars): a widget owns a press only when the press landed on it,
    // holding the capture from the press to the release, and acts on it only while it holds it
    // and can be reached (no shown modal window lies above it).
    // At the press: takes it for the widget when the controller's press position hits the widget
    // and no other widget holds the capture. True when the widget owns the press. An exclusive
    // capture keeps the messages from the widget's children while it holds the press.
    bool takePress(UIWidget* widget, bool exclusive = false);
    // A right press, which no widget acts on, is owned all the same by the widget it lands on, so
    // that nothing beneath (the board) takes it: at the press, for the first widget the
    // controller's press position hits. True when the widget owns the press.
    bool takeRightPress(UIWidget* widget);
    // A widget owns the button's current press (for the left, holds the capture).
    bool holdsPress(MouseButton button) const;
    // The widget owns the press it took and can be reached now.
    bool ownsReachablePress(UIWidget* widget);
    // At the release: whether the widget may act on it (ownsReachablePress); the press is let go in
    // any case.
    bool endPress(UIWidget* widget);

    void postSignal(Signal* signal);
    // Takes a signal out of the queue (its owner is going away).
    void cancelSignal(Signal* signal);
    // Emits the queued signals one at a time with the lock released.
    void emitPostedSignals();

    UIController* getController() const { return mController; }
    const std::string& getClickSoundName() const { return mClickSoundName; }
    Mutex* getLock() { return &mLock; }
    const std::vector<UIWidget*>& getTopLevelWidgets() const { return mTopLevelWidgets; }
    const std::vector<UIWidget*>& getShownWidgets() const { return mShownWidgets; }

    // The UI commands, reached through the command registry.
    void commandShow(std::string name);
    void commandShowForcibly(std::string name);
    void commandHide(std::string name);
    void commandHideForcibly(std::string name);

    // Creators of the widget classes: construct, read the class keys, run load, append to the parent.
    UIWidget* createUIWidget(LuaScript2& script, const std::string& name, UIWidget* parent);
    UIWidget* createUISprite(LuaScript2& script, const std::string& name, UIWidget* parent);
    UIWidget* createUIButton(LuaScript2& script, const std::string& name, UIWidget* parent);
    UIWidget* createUILabel(LuaScript2& script, const std::string& name, UIWidget* parent);
    UIWidget* createUIProgressBar(LuaScript2& script, const std::string& name, UIWidget* parent);
    UIWidget* createUIScrollArea(LuaScript2& script, const std::string& name, UIWidget* parent);
    UIWidget* createUICheckBox(LuaScript2& script, const std::string& name, UIWidget* parent);
    UIWidget* createUITextEdit(LuaScript2& script, const std::string& name, UIWidget* parent);
    UIWidget* createUIListView(LuaScript2& script, const std::string& name, UIWidget* parent);
    UIWidget* createUIParticleFX(LuaScript2& script, const std::string& name, UIWidget* parent);
    UIWidget* createUISceneNode(LuaScript2& script, const std::string& name, UIWidget* parent);
    UIWidget* createUISceneList(LuaScript2& script, const std::string& name, UIWidget* parent);

    // The class keys of the open table, read by each class's load (and for implicit children).
    void loadSpriteProperties(UIWidget* widget, LuaScript2& script);
    void loadLabelProperties(UIWidget* widget, LuaScript2& script);
    void loadProgressBarProperties(UIWidget* widget, LuaScript2& script);
    void loadScrollAreaProperties(UIWidget* widget, LuaScript2& script);
    void loadCheckBoxProperties(UIWidget* widget, LuaScript2& script);
    void loadTextEditProperties(UIWidget* widget, LuaScript2& script);
    void loadListViewProperties(UIWidget* widget, LuaScript2& script);

    // Implicit children: the caption label of a button, check box or text edit, and the child
    // scroll area of a list view, described by the widget's own table.
    void createCaption(UIWidget* widget, LuaScript2& script);
    void createChildScrollArea(UIWidget* widget, LuaScript2& script);

private:
    UIWidget* buildWidget(LuaScript2& script, UIWidget* parent);
    void loadRelated(UIDescriptionReader& reader);
    UIWidget* createInstance(UIDescriptionReader& reader, const std::string& reference, UIWidget* parent);
    void loadChilds(UIWidget* widget, UIDescriptionReader& reader);
    void loadEvents(UIWidget* widget, UIDescriptionReader& reader);
    void loadComponents(UIWidget* widget, UIDescriptionReader& reader);
    void applyInitialState(UIWidget* widget, UIDescriptionReader& reader);
    UIWidget* findInTrees(const std::string& name);
    // Takes a root off both lists (with every shown descendant) and frees it, or keeps it until
    // signal emission ends.
    void freeTree(UIWidget* widget);
    // Lets go of the capture when the widget holding it is the root or lies in its tree.
    void dropCaptureIn(const UIWidget* root);
    // The capture to the widget with the press that begins now; false when none begins.
    bool capture(UIWidget* widget, bool exclusive);
    void endCapture();
    // At each update, before the routing: a capture whose press has ended (or whose widget was
    // freed) ends, and its widget takes its idle look.
    void endEndedCapture();
    void clearDrawnFlags();

    std::vector<UIWidget*> mTopLevelWidgets;
    std::vector<UIWidget*> mShownWidgets;
    UIController* mController = nullptr;
    std::deque<Signal*> mPostedSignals;
    LifeHandle<UIWidget> mCaptured;
    bool mCaptureExclusive = true;
    // The press the capture was taken with.
    PressHold mCapturePress;
    // The widget that owns the right press, and that press (see takeRightPress).
    LifeHandle<UIWidget> mRightHolder;
    PressHold mRightPress{MouseButton::Right};
    std::string mClickSoundName = "button_clicked_sound";
    Mutex mLock;
    std::map<std::string, ComponentFactory> mComponentFactories;
    int mEmitting = 0;
    std::vector<UIWidget*> mFreedWhileEmitting;
};

// The UI manager's controller, or null without a UI manager.
UIController* currentController();

}  // namespace TK

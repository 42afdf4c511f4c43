/*
 * Builds widget trees from Lua tables and then runs them frame by frame. A widget is created first
 * and its children, states, events and components are read after it, so that states and events can
 * name widgets below it. Parentless roots go into one list; shown widgets stand in a second one,
 * drawn from front to back of the list, so its end is the top. A press captured by a widget is
 * tied to it until the press ends. The lists hold raw pointers, so a tree freed at run time goes
 * through freeTree, which takes it off both first.
 */
#include "ui/UIManager.h"

#include <algorithm>

#include "Assert.h"
#include "LogSystem.h"
#include "LuaScript2.h"
#include "TimerManager.h"
#include "ui/LexBindedFunctionManager.h"
#include "ui/LexBinder.h"
#include "ui/Signal.h"
#include "ui/UIComponent.h"
#include "ui/UIController.h"
#include "ui/UIDescriptionReader.h"
#include "ui/UIState.h"
#include "ui/UIWidget.h"
#include "ui/UIWidgetClasses.h"

namespace TK {

namespace {

const char kSourceFile[] = "src/ui/ui_manager";

// For descriptions that cannot be used at all. It does not return, and callers go on without
// checking again; lesser errors are logged and only cost the one widget or change.
[[noreturn]] void fatal(const std::string& description) { reportAssert("TK", description.c_str(), kSourceFile, 0); }

// Nesting depth of the widget tables being built on this thread.
thread_local int tNesting = 0;

// The destructor steps the depth back, so that both exits of createWidget leave the count as they
// found it.
struct NestingScope {
    NestingScope() { ++tNesting; }
    ~NestingScope() { --tNesting; }
};

using UICommand = void (UIManager::*)(std::string);
struct UICommandEntry {
    const char* name;
    UICommand command;
};
// Read by the constructor and the destructor alike, so a command added here is also taken back
// when the manager goes.
const UICommandEntry kUICommands[] = {
    {"hide", &UIManager::commandHide},
    {"hideForcibly", &UIManager::commandHideForcibly},
    {"show", &UIManager::commandShow},
    {"showForcibly", &UIManager::commandShowForcibly},
};

// The widget is the root or lies in its tree.
bool inTree(const UIWidget* root, const UIWidget* widget) {
    // A null widget is in no tree, which lets dropCaptureIn pass a missing capture holder straight
    // in.
    return widget && (widget == root || root->isAncestorOf(widget));
}

// Removes every entry that is the root or lies in its tree.
void eraseTree(std::vector<UIWidget*>& list, const UIWidget* root) {
    // remove_if keeps the order of the remaining entries, which is the drawing order of the shown
    // list. The test walks the tree, so this must run before the root is deleted.
    list.erase(std::remove_if(list.begin(), list.end(), [root](UIWidget* w) { return inTree(root, w); }), list.end());
}

}  // namespace

UIManager::UIManager() {
    mLock.init(1);
    mController = new UIPCController();
    if (LexBindedFunctionManager* registry = LexBindedFunctionManager::instancePointer())
        for (const UICommandEntry& entry : kUICommands)
            registry->registerBinder(entry.name, new LexBinder1<std::string, UIManager>(this, entry.command));
}

UIManager::~UIManager() {
    // The commands call this manager: they go with it, so that a later manager can register its own.
    if (LexBindedFunctionManager* registry = LexBindedFunctionManager::instancePointer())
        for (const UICommandEntry& entry : kUICommands)
            registry->unregisterBinderOf(entry.name, this);
    for (UIWidget* widget : mTopLevelWidgets)
        delete widget;
    mTopLevelWidgets.clear();
    mShownWidgets.clear();
    // Trees parked by freeTree are on neither list any more, so the loop above does not reach
    // them.
    for (UIWidget* widget : mFreedWhileEmitting)
        delete widget;
    mFreedWhileEmitting.clear();
    delete mController;
    mController = nullptr;
    mComponentFactories.clear();
}

// ---- building --------------------------------------------------------------------------------------

UIWidget* UIManager::loadUI(const std::string& scriptKey, const std::string& tableName, UIWidget* parent,
                            const std::string& package) {
    // The script lives only for this call, so everything the tree needs from it has to be read
    // before the return.
    LuaScript2 script;
    if (!script.load(scriptKey, package))
        fatal("Failed to load ui script " + scriptKey);
    if (!script.openTable(tableName.c_str()))
        fatal("Failed to load UI table " + tableName + " from " + scriptKey);
    UIWidget* root = createWidget(script, parent);
    script.closeTable();
    // A root with a parent is owned through that parent and must not be listed here as well, or it
    // would be deleted twice.
    if (root && !parent)
        addWidget(root);
    return root;
}

UIWidget* UIManager::createWidget(LuaScript2& script, UIWidget* parent) {
    NestingScope nesting;
    // The scope above has counted this widget already, so level 64 is built and level 65 refused.
    // Instances and related tables come back through here too, so a description that refers to
    // itself ends with a log entry instead of exhausting the stack.
    if (tNesting > kMaxNesting) {
        std::string id;
        script.getString("id", &id);
        logf("ERROR: UI description nesting deeper than %d levels at widget '%s'; the widget is not built",
             kMaxNesting, id.c_str());
        return nullptr;
    }
    return buildWidget(script, parent);
}

UIWidget* UIManager::buildWidget(LuaScript2& script, UIWidget* parent) {
    // The id is itself one of the keys to read, so the first keys are read before the widget's
    // name is known.
    UIDescriptionReader anonymous(script, "");
    // Related trees are built before this widget and stay registered even if the widget itself
    // then cannot be built.
    loadRelated(anonymous);

    std::string id;
    std::string className;
    if (!anonymous.getString("id", &id))
        fatal("Failed to read UI identity");
    if (!anonymous.getString("class", &className))
        fatal("Failed to read UI class name");
    UIDescriptionReader reader(script, id);

    std::string instance;
    reader.getString("instance", &instance);
    const UIWidgetClass* widgetClass = findWidgetClass(className);
    UIWidget* widget = nullptr;
    // An instance goes before the class: its widget comes from another description, and an unknown
    // class is then no error. A known class still adds its implicit children further down.
    if (!instance.empty() && instance[0] == '#') {
        widget = createInstance(reader, instance, parent);
    } else if (!widgetClass) {
        logf("ERROR: Unknown UI class '%s' of widget '%s'; the widget is not built", className.c_str(), id.c_str());
    } else if (!widgetClass->create) {
        logf("ERROR: UI class '%s' of widget '%s' is not available; the widget is not built", className.c_str(),
             id.c_str());
    } else {
        widget = (this->*widgetClass->create)(script, id, parent);
    }
    if (!widget)
        return nullptr;

    // Children come before states and events, because createState and loadEvents look their
    // targets up by name among the widgets built so far.
    loadChilds(widget, reader);
    if (widgetClass && widgetClass->implicitChildren)
        (this->*widgetClass->implicitChildren)(widget, script);
    loadStates(widget, script);
    loadEvents(widget, reader);
    loadComponents(widget, reader);
    widget->addDefaultHideState();
    // Last, because the description may name a state that loadStates has to have added.
    applyInitialState(widget, reader);
    return widget;
}

void UIManager::loadRelated(UIDescriptionReader& reader) {
    // Each entry becomes a top-level tree of its own, as no parent is passed. An entry without a
    // file name or id is skipped, but one naming a script or table that cannot be loaded is fatal.
    reader.forEachEntry("related", [&] {
        UIDescriptionReader entry(reader.script(), reader.widgetName());
        std::string fileName;
        std::string table;
        entry.getString("filename", &fileName);
        entry.getString("id", &table);
        if (!fileName.empty() && !table.empty())
            loadUI(fileName, table, nullptr, "default");
    });
}

UIWidget* UIManager::createInstance(UIDescriptionReader& reader, const std::string& reference, UIWidget* parent) {
    // For "#menus:Main" the colon is at 6, so the key is the 5 characters from 1, "menus", and the
    // table is "Main". Without a colon the table stays empty, which is fatal below.
    const size_t colon = reference.find(':');
    const std::string scriptKey = reference.substr(1, colon == std::string::npos ? std::string::npos : colon - 1);
    const std::string table = colon == std::string::npos ? std::string() : reference.substr(colon + 1);
    if (scriptKey.empty() || table.empty())
        fatal("Bad url specified in UI");
    UIWidget* widget = loadUI(scriptKey, table, parent, "default");
    if (!widget)
        return nullptr;
    // The outer name replaces the one from the instance's own table, and does so before load,
    // which reads the keys under the widget's current name.
    widget->setName(reader.widgetName());
    // Second load of the same widget: keys in the outer table override those of the instance,
    // while most keys missing there leave the instance's values alone.
    widget->load(reader.script());
    return widget;
}

UIWidget* UIManager::createUIWidget(LuaScript2& script, const std::string& name, UIWidget* parent) {
    auto* widget = new UIWidget(name, parent);
    widget->load(script);
    if (parent)
        parent->addChild(widget);
    return widget;
}

void UIManager::loadChilds(UIWidget* widget, UIDescriptionReader& reader) {
    // The creator appends the child to the widget, so the result is not needed here. A child that
    // is not built is left out and its siblings still follow.
    reader.forEachEntry("childs", [&] { createWidget(reader.script(), widget); });
}

void UIManager::loadWidgetProperties(UIWidget* widget, LuaScript2& script) {
    if (!widget)
        return;
    UIDescriptionReader reader(script, widget->getName());
    Vector2<float> position;
    if (reader.getVector("position", &position))
        widget->setPosition(position);
    bool flag = false;
    if (reader.getBool("modal", &flag))
        widget->setModal(flag);
    float seconds = 0.0f;
    if (reader.getFloat("hideStateDuration", &seconds)) {
        widget->setHideStateDuration(seconds);
        // A new widget is loaded before its children exist, so this matters for an instance, whose
        // tree already stands when the outer table is read. Only direct children are reached.
        for (UIWidget* child : widget->getChildren())
            child->setHideStateDuration(seconds);
    }
    Rect rect;
    // Without this key the rectangle is cleared and switched off, even on an instance whose own
    // table had set one. The two customContentRect keys are read further down and so have the last
    // word.
    const bool customRect = reader.getRect("customClientRect", &rect);
    widget->setCustomContentRect(customRect ? rect : Rect());
    widget->setCustomContentRectEnabled(customRect);
    if (reader.getBool("enabled", &flag))
        widget->setEnabled(flag);
    if (reader.getBool("notSelecting", &flag))
        widget->setSelectable(!flag);
    int32_t number = 0;
    if (reader.getInt("tabOrder", &number))
        widget->setTabOrder(number);
    // Only the low 8 bits are kept: 65 stays 65, and 321 becomes 65 too.
    if (reader.getInt("hotkey", &number))
        widget->setHotkey(static_cast<uint8_t>(number));
    if (reader.getInt("defaultChildTabOrder", &number))
        widget->setDefaultChildTabOrder(number);
    if (reader.getInt("tabNavigation", &number))
        widget->setTabNavigation(number);
    // number may still hold an earlier key's value. Since the setter runs either way, a missing
    // key has to mean 0.
    number = 0;
    reader.getInt("processMessageReturnValue", &number);
    widget->setProcessMessageReturnValue(number);
    if (reader.getBool("enableCustomContentRect", &flag))
        widget->setCustomContentRectEnabled(flag);
    if (reader.getRect("customContentRect", &rect))
        widget->setCustomContentRect(rect);
    if (reader.getBool("hideWidgetOnOutsideClick", &flag))
        widget->setHideWidgetOnOutsideClick(flag);
}

// ---- states ----------------------------------------------------------------------------------------

void UIManager::loadStates(UIWidget* widget, LuaScript2& script) {
    UIDescriptionReader reader(script, widget->getName());
    reader.forEachEntry("states", [&] {
        std::string name;
        // Leaves only this entry; the loop goes on with the next state.
        if (!reader.getString("id", &name))
            return;
        auto* state = new UIState(name);
        reader.forEachEntry("propertyChanges", [&] { createState(script, widget, state); });
        // A state with no usable change is never offered to the widget. One that is empty or
        // refused still belongs to this function and is deleted here; an accepted one is the
        // widget's.
        if (!state->hasPropertyChanges() || !widget->addState(name, state))
            delete state;
    });
    if (UIState* current = widget->getCurrentState())
        current->finish();
}

void UIManager::createState(LuaScript2& script, UIWidget* widget, UIState* state) {
    UIDescriptionReader reader(script, widget->getName());
    std::string targetName;
    std::string property;
    std::string transition;
    float duration = 0.0f;
    reader.getString("target", &targetName);
    reader.getString("property", &property);
    reader.getString("transition", &transition);
    reader.getFloat("duration", &duration);
    // An unknown target costs only this one change; the other changes of the state are still read.
    UIWidget* target = widget->findChild(targetName);
    if (!target) {
        logf("ERROR: UIManager::createState bad target widget specified '%s', widget '%s'", targetName.c_str(),
             widget->getName().c_str());
        return;
    }
    // Stays null until a known property fills it, so that all unusable cases meet in the one error
    // below.
    UIState::IPropertyChange* change = nullptr;
    if (property == "transparency") {
        float value = 0.0f;
        reader.getFloat("value", &value);
        change = new UIState::PropertyChange<float>(target->getTransparencyField(), value, duration);
    } else if (property == "offset") {
        Vector2<float> value;
        reader.getVector("value", &value);
        change = new UIState::PropertyChange<Vector2<float>>(target->getOffsetField(), value, duration);
    } else if (property == "color") {
        Color value;
        reader.getColor("value", &value);
        change = new UIState::PropertyChange<Color>(target->getColorField(), value, duration);
    } else if (property == "scale" && target->getType() == 9) {
        Vector2<float>* scale = target->getScaleField();
        if (scale) {
            Vector2<float> value;
            reader.getVector("value", &value);
            change = new UIState::PropertyChange<Vector2<float>>(scale, value, duration);
        }
    }
    if (!change) {
        logf("ERROR: UIManager::createState bad property change specified '%s', widget '%s'", property.c_str(),
             widget->getName().c_str());
        return;
    }
    state->addPropertyChange(change);
}

// ---- events, components, initial state -------------------------------------------------------------

bool UIManager::parseCommand(const std::string& command, std::string* name, std::vector<std::string>* arguments) {
    // "show: menu, shop" gives the name "show" and the arguments "menu" and "shop". Later colons
    // are ordinary characters of an argument.
    const size_t colon = command.find(':');
    *name = command.substr(0, colon);
    // Cleared before the name is checked, so a failed parse does not leave arguments from an
    // earlier call.
    arguments->clear();
    if (name->size() < 2)
        return false;
    if (colon == std::string::npos)
        return true;
    std::string piece;
    // Runs one step past the last character, so the end of the text closes the last piece just as
    // a comma does. "show:a,,b c" gives "a" and "bc".
    for (size_t i = colon + 1; i <= command.size(); ++i) {
        if (i == command.size() || command[i] == ',') {
            if (!piece.empty())
                arguments->push_back(piece);
            piece.clear();
        } else if (command[i] != ' ') {
            piece += command[i];
        }
    }
    return true;
}

void UIManager::bindEvent(UIWidget* widget, const std::string& slot, const std::string& command) {
    std::string name;
    std::vector<std::string> arguments;
    if (!widget || !parseCommand(command, &name, &arguments))
        return;
    // The command is looked up now and not when the slot fires, so it has to be registered before
    // the description is loaded. An unknown command leaves the slot unbound without a log entry.
    LexBindedFunctionManager* registry = LexBindedFunctionManager::instancePointer();
    ILexBinder* binder = registry ? registry->findBinder(name) : nullptr;
    if (!binder)
        return;
    widget->connect(slot, new LexBindedFunction(binder->bind(arguments)));
}

void UIManager::loadEvents(UIWidget* widget, UIDescriptionReader& reader) {
    reader.forEachEntry("events", [&] {
        std::string element;
        std::string slot;
        std::string command;
        reader.getString("element", &element);
        reader.getString("slot", &slot);
        reader.getString("command", &command);
        // An element that is not found is passed over silently, unlike a bad target in
        // createState.
        if (UIWidget* target = widget->findChild(element))
            bindEvent(target, slot, command);
    });
}

void UIManager::loadComponents(UIWidget* widget, UIDescriptionReader& reader) {
    reader.forEachEntry("components", [&] {
        std::string className;
        if (!reader.getString("class", &className))
            return;
        auto it = mComponentFactories.find(className);
        if (it == mComponentFactories.end())
            return;
        UIComponent* component = it->second();
        if (!component)
            return;
        // Set before load, so that the component can reach its widget while it reads its keys.
        component->setOwner(widget);
        component->load(reader.script());
        widget->addComponent(component);
    });
}

void UIManager::applyInitialState(UIWidget* widget, UIDescriptionReader& reader) {
    // The described initialState is ignored for a widget that is not interactive.
    if (!widget->isInteractive()) {
        widget->setStateForcibly("onDisable");
        return;
    }
    std::string initial;
    if (reader.getString("initialState", &initial))
        widget->setStateForcibly(initial);
}

// ---- per frame -------------------------------------------------------------------------------------

void UIManager::update() {
    // Runs before the controller, so that this frame's messages are not routed to a widget whose
    // press is already over.
    endEndedCapture();
    mController->update();
    ScopedLock lock(&mLock);
    TimerManager* timer = TimerManager::instancePointer();
    // Without a timer manager the trees are still updated, but with a step of 0.
    const float dt = timer ? timer->getDeltaTime() : 0.0f;
    // A tree's update may free another tree: each root is checked against the live list first.
    const std::vector<UIWidget*> roots = mTopLevelWidgets;
    for (UIWidget* root : roots)
        if (std::find(mTopLevelWidgets.begin(), mTopLevelWidgets.end(), root) != mTopLevelWidgets.end())
            root->update(dt);
    // Copied anew: the updates may have added or freed roots, and freeTree shortens the live list
    // during the loop. Marked roots go only after every tree has had its update.
    const std::vector<UIWidget*> remaining = mTopLevelWidgets;
    for (UIWidget* root : remaining)
        if (root->isMarkedForDeletion())
            freeTree(root);
}

void UIManager::render() {
    ScopedLock lock(&mLock);
    // This walks the live list, so drawing must not show or free a widget. One already drawn with
    // its ancestor may come up again under its own entry, which is what the drawn flags are for.
    for (UIWidget* widget : mShownWidgets)
        widget->draw(false);
    clearDrawnFlags();
}

void UIManager::clearDrawnFlags() {
    for (UIWidget* root : mTopLevelWidgets)
        root->resetDrawn();
    // A shown widget of a tree that is not registered is reset too, so it is drawn every frame.
    for (UIWidget* widget : mShownWidgets)
        widget->resetDrawn();
}

// ---- trees -----------------------------------------------------------------------------------------

void UIManager::addWidget(UIWidget* widget) {
    if (!widget)
        return;
    ScopedLock lock(&mLock);
    // A root built from an "instance" was registered by the inner load already, before the outer
    // table gave it its states: it is listed once, and shown when it ends up shown.
    if (std::find(mTopLevelWidgets.begin(), mTopLevelWidgets.end(), widget) == mTopLevelWidgets.end())
        mTopLevelWidgets.push_back(widget);
    // addToShown takes the lock again while it is held here, which relies on the lock being
    // recursive.
    if (widget->isShown())
        addToShown(widget);
}

void UIManager::freeTree(UIWidget* widget) {
    // Only a press held in this tree goes with it: one held in another window still clicks.
    dropCaptureIn(widget);
    mTopLevelWidgets.erase(std::remove(mTopLevelWidgets.begin(), mTopLevelWidgets.end(), widget),
                           mTopLevelWidgets.end());
    // The whole tree is searched, because descendants can have shown entries of their own that
    // would dangle after the deletion.
    eraseTree(mShownWidgets, widget);
    // During emission the tree is parked: off both lists it is no longer updated or drawn, but its
    // memory stays valid for the handler that is still running.
    if (mEmitting > 0)
        mFreedWhileEmitting.push_back(widget);
    else
        delete widget;
}

void UIManager::destroyWidget(UIWidget* widget) {
    if (!widget)
        return;
    ScopedLock lock(&mLock);
    freeTree(widget);
}

void UIManager::hideAllForcibly() {
    ScopedLock lock(&mLock);
    // A copy, so that the loop stays valid if hiding a root changes the list.
    const std::vector<UIWidget*> roots = mTopLevelWidgets;
    for (UIWidget* root : roots)
        root->hideForcibly();
}

void UIManager::addToShown(UIWidget* widget) {
    if (!widget)
        return;
    ScopedLock lock(&mLock);
    // The next update frees a marked root, so it is not raised to the top again.
    if (widget->isMarkedForDeletion())
        return;
    // Taking the old entry out first keeps the widget listed once and moves it to the top: showing
    // A in A, B, C gives B, C, A.
    mShownWidgets.erase(std::remove(mShownWidgets.begin(), mShownWidgets.end(), widget), mShownWidgets.end());
    mShownWidgets.push_back(widget);
    mController->setTopWidget(widget);
}

void UIManager::onWidgetHidden(UIWidget* widget) {
    // A window that goes lets go of a press held in it: the widgets beneath take the hover where the
    // pointer is at the next routing, and the release does not reach the window.
    dropCaptureIn(widget);
    // The hidden widget keeps its entry in the shown list; getTopWidget passes over it and gives
    // the next one down.
    mController->setTopWidget(getTopWidget());
}

UIWidget* UIManager::getTopWidget() {
    ScopedLock lock(&mLock);
    for (auto it = mShownWidgets.rbegin(); it != mShownWidgets.rend(); ++it)
        if ((*it)->isShown())
            return *it;
    return nullptr;
}

bool UIManager::isReachable(UIWidget* widget) {
    ScopedLock lock(&mLock);
    // Walks from the top down. With a modal dialog above a menu, a button of the dialog is found
    // at the first step, while one of the menu meets the modal dialog first and is not reachable.
    for (auto it = mShownWidgets.rbegin(); it != mShownWidgets.rend(); ++it) {
        UIWidget* walked = *it;
        if (!walked->isShown())
            continue;
        // Tested before the modal check, or a modal window would block its own widgets.
        if (walked == widget || walked->isAncestorOf(widget))
            return true;
        if (walked->isModal())
            return false;
    }
    return false;
}

UIWidget* UIManager::findInTrees(const std::string& name) {
    // Does not lock, so the caller has to hold the lock. If several trees contain the name, the
    // root registered first wins.
    for (UIWidget* root : mTopLevelWidgets)
        if (UIWidget* found = root->findChild(name))
            return found;
    return nullptr;
}

// ---- capture and signals ---------------------------------------------------------------------------

bool UIManager::capture(UIWidget* widget, bool exclusive) {
    // Taken into a local first, so that a failure leaves the present capture untouched.
    PressHold press;
    if (!widget || !press.take())
        return false;
    // A handle and not a pointer, so a widget freed during its press reads back as null.
    mCaptured = widget->handle();
    mCapturePress = press;
    mCaptureExclusive = exclusive;
    return true;
}

bool UIManager::releaseCapture(UIWidget* widget) {
    // Only the holder can let go; a call from another widget changes nothing.
    if (!widget || getCapturedWidget() != widget)
        return false;
    endCapture();
    return true;
}

void UIManager::endCapture() {
    // mCaptureExclusive keeps its last value, so it has a meaning only while a widget is captured.
    mCaptured = UIWidget::Handle();
    mCapturePress.drop();
}

void UIManager::dropCaptureIn(const UIWidget* root) {
    if (inTree(root, getCapturedWidget()))
        endCapture();
}

bool UIManager::takePress(UIWidget* widget, bool exclusive) {
    // Tests where the button went down, not where the pointer is now, as it may have moved since.
    if (!widget || !widget->hitTest(mController->getPressPosition()))
        return false;
    UIWidget* holder = getCapturedWidget();
    // The holder may take a new press itself. With another holder, capture is not even tried, so
    // the press is not spent.
    return (!holder || holder == widget) && capture(widget, exclusive);
}

bool UIManager::takeRightPress(UIWidget* widget) {
    // A right press that is already owned is refused to everyone, its present owner included.
    if (!widget || !widget->hitTest(mController->getPressPosition()) || holdsPress(MouseButton::Right))
        return false;
    PressHold press(MouseButton::Right);
    if (!press.take())
        return false;
    // Unlike the left button this sets no capture, so messages are not redirected to the widget.
    mRightHolder = widget->handle();
    mRightPress = press;
    return true;
}

bool UIManager::holdsPress(MouseButton button) const {
    if (button == MouseButton::Left)
        return getCapturedWidget() != nullptr;
    // No release step is needed for the right button: an ended press or a freed widget makes this
    // false by itself.
    return mRightHolder.get() && mRightPress.isCurrent();
}

bool UIManager::ownsReachablePress(UIWidget* widget) {
    return widget && getCapturedWidget() == widget && isReachable(widget) && mCapturePress.isCurrent();
}

bool UIManager::endPress(UIWidget* widget) {
    // Has to be asked before releaseCapture, which clears the state the answer is drawn from.
    const bool owned = ownsReachablePress(widget);
    releaseCapture(widget);
    return owned;
}

void UIManager::endEndedCapture() {
    ScopedLock lock(&mLock);
    // Fetched before endCapture, which drops the handle. A release handled through endPress has
    // cleared the capture already, so a holder found here with an ended press missed its release
    // and still needs its idle look.
    UIWidget* holder = getCapturedWidget();
    if (mCapturePress.isCurrent() && holder)
        return;
    endCapture();
    if (holder)
        holder->setState("onIdle");
}

void UIManager::postSignal(Signal* signal) {
    if (signal)
        mPostedSignals.push_back(signal);
}

void UIManager::cancelSignal(Signal* signal) {
    ScopedLock lock(&mLock);
    // Removes every entry of the signal, as it can be queued more than once. The signal itself is
    // not deleted.
    mPostedSignals.erase(std::remove(mPostedSignals.begin(), mPostedSignals.end(), signal), mPostedSignals.end());
}

void UIManager::emitPostedSignals() {
    mLock.lock();
    // A counter and not a flag, because a handler may call this method again; only the outermost
    // call deletes the parked trees.
    ++mEmitting;
    while (!mPostedSignals.empty()) {
        Signal* signal = mPostedSignals.front();
        // Removed before it is emitted, so the handler can post the same signal again. Signals
        // posted by handlers are emitted in this same call, so one that always posts another would
        // keep the loop running.
        mPostedSignals.pop_front();
        mLock.unlock();
        signal->emit();
        mLock.lock();
    }
    // Trees that handlers freed were kept until now: a signal of theirs may have been running.
    std::vector<UIWidget*> freed;
    // The swap empties the member under the lock, and the trees are then deleted after the unlock,
    // so their destructors run without this hold on it.
    if (--mEmitting == 0)
        freed.swap(mFreedWhileEmitting);
    mLock.unlock();
    for (UIWidget* widget : freed)
        delete widget;
}

// ---- UI commands -----------------------------------------------------------------------------------

void UIManager::commandShow(std::string name) {
    // Signals are emitted with the lock released, so each command takes it itself, over both the
    // search and the call, to keep another thread from freeing the widget in between. An unknown
    // name does nothing.
    ScopedLock lock(&mLock);
    if (UIWidget* widget = findInTrees(name))
        widget->show();
}

void UIManager::commandShowForcibly(std::string name) {
    ScopedLock lock(&mLock);
    if (UIWidget* widget = findInTrees(name))
        widget->showForcibly();
}

void UIManager::commandHide(std::string name) {
    ScopedLock lock(&mLock);
    if (UIWidget* widget = findInTrees(name))
        widget->hide();
}

void UIManager::commandHideForcibly(std::string name) {
    ScopedLock lock(&mLock);
    if (UIWidget* widget = findInTrees(name))
        widget->hideForcibly();
}

UIController* currentController() {
    // Uses instancePointer so that a missing manager gives null here, which callers have to check.
    UIManager* manager = UIManager::instancePointer();
    return manager ? manager->getController() : nullptr;
}

}  // namespace TK

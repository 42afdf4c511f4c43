/*
 * Turns a scene tree into a list row by scanning node names, then translates the pointer into
 * button looks and clicks. Both constructors end in collect(), which fills the element list that
 * the text and icon setters search and processPointer() walks. At most one element is active at a
 * time; it moves between the regular, select and pressed looks by playing the marker named after
 * the change, and a completed click goes to the listeners. The list pointer also decides
 * ownership: the node is deleted here only while the item is in no list.
 */
#include "ui/UISceneListItem.h"

#include <algorithm>
#include <cstdlib>

#include "Assert.h"
#include "LogSystem.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/SceneXmlLoader.h"
#include "animationeditor/SpriteSceneNode.h"
#include "animationeditor/TextSceneNode.h"
#include "animationeditor/markers/Marker.h"

namespace TK {

namespace {

// Indexed by ElementState, so the order must match that enum; the words are also the parts of the
// transition marker names.
const char* const kStateNames[] = {"regular", "select", "pressed"};

// The setters use their node right after this check, so it must not return. For a slot "title" the
// text reads "Not found title text slot!".
[[noreturn]] void fatalSlot(const char* format, const std::string& slot) {
    const std::string text = format + slot + " slot!";
    reportAssert("TK", text.c_str(), "src/ui/ui_scene_list_item", 0);
}

bool contains(AE::ISceneNode* node, const Vector2<float>& p) { return node->hitTest(int(p.x), int(p.y), false); }

// A disabled or fully transparent button ignores the pointer once it is active.
bool takesPointer(const UISceneListItem::Element& element) {
    return element.node->isEnabled() && element.node->getColor().getAlpha() != 0;
}

}  // namespace

void parseSceneNumbers(const std::string& text, float* first, float* second, bool* hadSecond) {
    char* end = nullptr;
    // "10/20" gives 10 and 20, and "10" gives 10 twice. Text that does not start with a number
    // gives 0, since strtof then converts nothing.
    const float a = std::strtof(text.c_str(), &end);
    *first = a;
    *second = a;
    const bool slash = end && *end == '/';
    if (slash)
        *second = std::strtof(end + 1, nullptr);
    if (hadSecond)
        *hadSecond = slash;
}

UISceneListItem::Element::Element(ElementKind k, const std::string& n, AE::ISceneNode* nd) : kind(k), name(n), node(nd) {
    if (AE::Marker* regular = node->findMarker("regular"))
        regular->finish();
    // Not limited to buttons: a text or icon node with such a marker can become active too, but
    // only a button reports clicks.
    hasTransitions = node->findMarker("regular>select") || node->findMarker("select>pressed");
}

UISceneListItem::UISceneListItem(const std::string& sceneKey, const std::string& id) : mId(id) {
    mNode = AE::loadScene(sceneKey);
    if (!mNode)
        logf("ERROR: List item '%s': scene '%s' cannot be loaded", id.c_str(), sceneKey.c_str());
    // Also called after a failed load, where it does nothing: the item then has no elements, and a
    // list refuses it.
    collect();
}

UISceneListItem::UISceneListItem(AE::ISceneNode* node, const std::string& id) : mNode(node), mId(id) { collect(); }

UISceneListItem::~UISceneListItem() {
    for (Element* element : mElements)
        delete element;
    mElements.clear();
    if (!mList)
        delete mNode;
    mNode = nullptr;
}

void UISceneListItem::collect() {
    if (!mNode)
        return;
    collectNode(mNode);
    for (AE::ISceneNode* child : mNode->getChildren()) {
        const std::string& name = child->getName();
        // Only direct children of the root are looked at, and the last matching one wins.
        // "#size:200" makes the row 200 x 200.
        if (name.starts_with("#size:"))
            parseSceneNumbers(name.substr(6), &mSize.x, &mSize.y);
    }
    if (mId.empty())
        mId = mNode->getName();
}

void UISceneListItem::collectNode(AE::ISceneNode* node) {
    const std::string& name = node->getName();
    if (name.starts_with("#btn:"))
        mElements.push_back(new Element(BUTTON, name.substr(5), node));
    else if (name.starts_with("#text:"))
        mElements.push_back(new Element(TEXT, name.substr(6), node));
    else if (name.starts_with("#icon:"))
        mElements.push_back(new Element(ICON, name.substr(6), node));
    // Parents are stored before their children. Both findSlot() and processPointer() take the
    // first match, so an outer element wins over one nested in it.
    for (AE::ISceneNode* child : node->getChildren())
        collectNode(child);
}

UISceneListItem::Element* UISceneListItem::findSlot(ElementKind kind, const std::string& name) const {
    for (Element* element : mElements)
        if (element->kind == kind && element->name == name)
            return element;
    return nullptr;
}

void UISceneListItem::setText(const std::string& slotName, const std::u16string& text) {
    Element* slot = findSlot(TEXT, slotName);
    // The cast also catches a node that carries the text prefix but is of another type; it is
    // treated like an absent slot.
    auto* node = slot ? dynamic_cast<AE::TextSceneNode*>(slot->node) : nullptr;
    if (!node)
        fatalSlot("Not found ", slotName + " text");
    node->setWideText(text);
}

void UISceneListItem::setTextTranslate(const std::string& slotName, bool translate) {
    Element* slot = findSlot(TEXT, slotName);
    auto* node = slot ? dynamic_cast<AE::TextSceneNode*>(slot->node) : nullptr;
    if (!node)
        fatalSlot("Not found ", slotName + " text");
    node->setLocalized(translate);
}

void UISceneListItem::setIcon(const std::string& slotName, Sprite* sprite) {
    Element* slot = findSlot(ICON, slotName);
    auto* node = slot ? dynamic_cast<AE::SpriteSceneNode*>(slot->node) : nullptr;
    if (!node)
        fatalSlot("Not found ", slotName + " icon");
    node->setSprite(sprite);
}

void UISceneListItem::addListener(UISceneListItemListener* listener) {
    // Adding a listener twice has no effect, so it hears each click once. Listeners are not owned
    // and cannot be taken off, so they must outlive the item's last click.
    if (std::find(mListeners.begin(), mListeners.end(), listener) == mListeners.end())
        mListeners.push_back(listener);
}

void UISceneListItem::setElementState(Element& element, int state) {
    // Callers may ask for the current state again; without this return the running transition
    // would be stopped and a marker such as "select>select" asked for.
    if (element.state == state)
        return;
    for (int i = 0; i < element.node->getMarkerCount(); ++i)
        element.node->getMarkerAt(i)->stop(true);
    // Going from SELECT to PRESSED plays "select>pressed". releaseActive() can go straight from
    // PRESSED to REGULAR, so that pair is asked for as well.
    element.node->playMarker(std::string(kStateNames[element.state]) + ">" + kStateNames[state], true);
    element.state = state;
}

void UISceneListItem::releaseActive() {
    mHoldsPress = false;
    if (!mActiveElement)
        return;
    setElementState(*mActiveElement, REGULAR);
    mActiveElement = nullptr;
}

void UISceneListItem::processPointer(const Vector2<float>& p, PressStep press, int& result) {
    if (mElements.empty())
        return;
    const bool held = isHeld(press);
    // With nothing active, this step only looks for an element under the pointer; following the
    // active one starts with the next call.
    if (!mActiveElement) {
        for (Element* element : mElements) {
            if (!element->hasTransitions || !contains(element->node, p))
                continue;
            setElementState(*element, SELECT);
            mActiveElement = element;
            mLastPointer = p;
            result = 1;
            // A press that comes with the pointer (a tap, or a click at the end of a quick move)
            // is taken at once, as a button takes it: the release that may follow in the next
            // frame then clicks.
            mHoldsPress = press == PressStep::Began && takesPointer(*element);
            if (mHoldsPress)
                setElementState(*element, PRESSED);
            return;
        }
        result = 0;
        return;
    }
    Element& active = *mActiveElement;
    // The result is left as the caller set it, so the list sees no change and keeps this row.
    if (!takesPointer(active))
        return;
    mLastPointer = p;
    const bool over = contains(active.node, p);
    if (press == PressStep::Began)
        mHoldsPress = over;
    if (!over) {
        // A held press that slips off keeps its button active, so it can come back and still
        // click. Only without a held press does the button let go, and a release outside therefore
        // never clicks.
        if (held)
            return;
        mHoldsPress = false;
        setElementState(active, REGULAR);
        mActiveElement = nullptr;
        result = 2;
        return;
    }
    if (held) {
        // A press that began elsewhere has mHoldsPress false and leaves the button at its select
        // look.
        if (mHoldsPress && active.state != PRESSED)
            setElementState(active, PRESSED);
        return;
    }
    // Worked out before the next lines reset both the flag and the state it depends on.
    const bool clicked = press == PressStep::Released && mHoldsPress && active.state == PRESSED;
    mHoldsPress = false;
    if (active.state == PRESSED)
        setElementState(active, SELECT);
    if (clicked && active.kind == BUTTON) {
        const std::string name = active.name;
        // A listener may call addListener() from its handler; walking a copy keeps that from
        // invalidating the loop.
        const std::vector<UISceneListItemListener*> listeners = mListeners;
        for (UISceneListItemListener* listener : listeners)
            listener->onEvent(this, name);
    }
}

}  // namespace TK

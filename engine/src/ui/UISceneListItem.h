#pragma once
#include <string>
#include <vector>

#include "PressHold.h"
#include "Vector2.h"

namespace AE {
class ISceneNode;
}

namespace TK {

class Sprite;
class UIController;
class UISceneList;
class UISceneListItem;

// Told when a button of a list item is clicked.
class UISceneListItemListener {
public:
    virtual ~UISceneListItemListener() = default;
    virtual void onEvent(UISceneListItem* item, const std::string& elementName) {
        (void)item;
        (void)elementName;
    }
};

// One item of a scene list: a scene node tree whose nodes named "#btn:NAME" are buttons (their
// looks are the markers "regular", "select", "pressed" and the transitions "old>new"), "#text:NAME"
// text slots and "#icon:NAME" icon slots. A direct child named "#size:W[/H]" gives the item's
// extent in the list (100 x 100 without one).
class UISceneListItem {
public:
    enum ElementKind { BUTTON, TEXT, ICON };
    enum ElementState { REGULAR = 0, SELECT = 1, PRESSED = 2 };

    struct Element {
        // Shows the node's regular look; the node has transitions when it has a "regular>select"
        // or a "select>pressed" marker.
        Element(ElementKind kind, const std::string& name, AE::ISceneNode* node);
        virtual ~Element() = default;
        ElementKind kind;
        std::string name;  // the node name after its prefix
        AE::ISceneNode* node;
        int state = REGULAR;
        bool hasTransitions = false;
    };

    // Loads the scene of the key and owns it while the item is in no list (no node when the
    // scene cannot be read).
    UISceneListItem(const std::string& sceneKey, const std::string& id);
    // An item on a given node (owned while the item is in no list).
    UISceneListItem(AE::ISceneNode* node, const std::string& id);
    // Deletes the elements and, when the item is in no list, its node.
    virtual ~UISceneListItem();
    UISceneListItem(const UISceneListItem&) = delete;
    UISceneListItem& operator=(const UISceneListItem&) = delete;

    // Fatal when the item has no text slot of that name.
    void setText(const std::string& slotName, const std::u16string& text);
    void setTextTranslate(const std::string& slotName, bool translate);
    // The sprite goes to the icon node, which owns it; fatal when there is no such icon slot.
    void setIcon(const std::string& slotName, Sprite* sprite);
    void addListener(UISceneListItemListener* listener);

    // The pointer step of the list, with what became of the list's press in this frame: result 1
    // when a button became active (pressed at once when the press began in this frame), 2 when the
    // active one was left. A button is pressed only by a press that began on it, and clicks only
    // when that press is let go over it.
    void processPointer(const Vector2<float>& pointer, PressStep press, int& result);
    // The active button back to its regular look.
    void releaseActive();
    // Stops every marker of the element's node and plays the "old>new" transition.
    void setElementState(Element& element, int state);

    AE::ISceneNode* getNode() const { return mNode; }
    AE::ISceneNode* getScene() const { return mNode; }
    const std::string& getId() const { return mId; }
    const Vector2<float>& getSize() const { return mSize; }
    UISceneList* getList() const { return mList; }
    void setList(UISceneList* list) { mList = list; }
    const std::vector<Element*>& getElements() const { return mElements; }
    Element* getActiveElement() const { return mActiveElement; }

private:
    void collect();
    void collectNode(AE::ISceneNode* node);
    Element* findSlot(ElementKind kind, const std::string& name) const;

    AE::ISceneNode* mNode = nullptr;
    std::string mId;
    UISceneList* mList = nullptr;
    Vector2<float> mLastPointer;
    std::vector<Element*> mElements;
    Element* mActiveElement = nullptr;
    // The active element holds the list's press (it began on it).
    bool mHoldsPress = false;
    std::vector<UISceneListItemListener*> mListeners;
    Vector2<float> mSize = Vector2<float>(100.0f, 100.0f);
};

// The number after a name's prefix, and a second one after '/' (the first again without one).
void parseSceneNumbers(const std::string& text, float* first, float* second, bool* hadSecond = nullptr);

}  // namespace TK

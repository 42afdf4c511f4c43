// The widget class creators, the class key loaders and the implicit children of UIManager.
#include <string>

#include "Assert.h"
#include "FastSprite.h"
#include "LogSystem.h"
#include "LuaScript2.h"
#include "ParticleSystem.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "ui/FontPreset.h"
#include "ui/UIButton.h"
#include "ui/UICheckBox.h"
#include "ui/UIDescriptionReader.h"
#include "ui/UIFontManager.h"
#include "ui/UILabel.h"
#include "ui/UIListView.h"
#include "ui/UIManager.h"
#include "ui/UIParticleFX.h"
#include "ui/UIProgressBar.h"
#include "ui/UISceneList.h"
#include "ui/UISceneListItem.h"
#include "ui/UISceneNode.h"
#include "ui/UIScrollArea.h"
#include "ui/UISprite.h"
#include "ui/UITextEdit.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/SceneXmlLoader.h"

namespace TK {

namespace {

// Used by a label that has no font after its keys are read, and by a list view with no
// "fontPreset" key.
const char kDefaultFont[] = "system_font_fnt";

// Loads a constructed widget from the table and appends it to the parent.
UIWidget* finish(UIWidget* widget, LuaScript2& script, UIWidget* parent) {
    // The widget loads before it joins the parent's children. While its keys are read it can
    // therefore find siblings attached earlier, but the parent does not list it yet. With a null
    // parent it is returned unattached and the caller has to keep it.
    widget->load(script);
    if (parent)
        parent->addChild(widget);
    return widget;
}

// W needs a constructor taking just a name and a parent. Widgets that wrap a sprite, an effect or
// a scene build themselves first and call finish directly.
template <class W>
UIWidget* makeAndLoad(LuaScript2& script, const std::string& name, UIWidget* parent) {
    return finish(new W(name, parent), script, parent);
}

// A script that exists and has the table: checked first, so a wrong name is an error line, not
// a stop.
bool spriteTableExists(const std::string& scriptName, const std::string& table, const std::string& package) {
    LuaScript2 script;
    // The table is opened only after the script has loaded; the short-circuit keeps openTable off
    // a script that failed.
    if (!script.load(scriptName, package) || !script.openTable(table.c_str()))
        return false;
    script.closeTable();
    return true;
}

// "file:table" of a font preset read into the preset; false without a ':' or when it does not load.
bool readPreset(const std::string& reference, FontPreset* preset) {
    // The split is at the first colon, so "a:b:c" gives file "a" and table "b:c". loadPreset
    // reports success as 0, which becomes true here.
    const size_t colon = reference.find(':');
    UIFontManager* fonts = UIFontManager::instancePointer();
    if (colon == std::string::npos || !fonts)
        return false;
    return fonts->loadPreset(reference.substr(0, colon), reference.substr(colon + 1), preset) == 0;
}

// A '/'-separated path whose first part is the searched node's own name; one leading '/' is
// dropped, so that "@parent/root/child" and "/root/child" name the same node.
std::string scenePath(const std::string& text) { return !text.empty() && text[0] == '/' ? text.substr(1) : text; }

// The node of a "scene" key: after "@parent", the path in the scene of the nearest scene-node
// ancestor that has it (borrowed); otherwise the scene of that key, loaded (owned).
AE::ISceneNode* findSceneNode(const std::string& scene, UIWidget* parent, bool* owned) {
    *owned = false;
    AE::ISceneNode* node = nullptr;
    if (scene.find("@parent") != std::string::npos) {
        // "@parent" is 7 characters long, so "@parent/root/child" leaves "/root/child" and
        // scenePath turns that into "root/child". A bare "@parent" gives an empty path.
        const std::string path = scenePath(scene.size() > 7 ? scene.substr(7) : std::string());
        // An ancestor that lacks the path does not end the search; the walk goes on upwards until
        // one has it or the parents run out. The type 7 test is what makes the cast to UISceneNode
        // valid.
        for (UIWidget* w = parent; w && !node; w = w->getParent())
            if (w->getType() == 7)
                if (AE::ISceneNode* root = static_cast<UISceneNode*>(w)->getNode())
                    node = root->findByPath(path);
    } else {
        node = AE::loadScene(scene);
        *owned = node != nullptr;
    }
    // Both branches end here on failure. The caller gets null with owned false and still builds
    // its widget around the null node.
    if (!node)
        logf("ERROR: Can't load scene node from %s!", scene.c_str());
    return node;
}

}  // namespace

// ---- creators --------------------------------------------------------------------------------------

UIWidget* UIManager::createUISprite(LuaScript2& script, const std::string& name, UIWidget* parent) {
    UIDescriptionReader reader(script, name);
    std::string image;
    std::string table;
    std::string package = "default";
    // The results of these reads are not tested: a missing key leaves the initial value, so the
    // package stays "default" and the names stay empty.
    reader.getString("imagename", &image);
    reader.getString("tablename", &table);
    reader.getString("package", &package);
    FastSprite* sprite = nullptr;
    // A sprite without both names is a legal widget with no picture, and nothing is logged for it.
    // Only names that are given but cannot be found are an error.
    if (!image.empty() && !table.empty()) {
        SpriteManager<FastSprite>* sprites = SpriteManager<FastSprite>::instancePointer();
        if (sprites && spriteTableExists(image, table, package))
            sprite = sprites->createSpriteFromScript(image, table, package);
        else
            logf("ERROR: Can't load sprite %s:%s of widget '%s'", image.c_str(), table.c_str(), name.c_str());
    }
    // The sprite may be null here; loadSpriteProperties copes with that case.
    return finish(new UISprite(name, sprite, parent, true), script, parent);
}

UIWidget* UIManager::createUIButton(LuaScript2& script, const std::string& name, UIWidget* parent) {
    return makeAndLoad<UIButton>(script, name, parent);
}
UIWidget* UIManager::createUILabel(LuaScript2& script, const std::string& name, UIWidget* parent) {
    return makeAndLoad<UILabel>(script, name, parent);
}
UIWidget* UIManager::createUIProgressBar(LuaScript2& script, const std::string& name, UIWidget* parent) {
    return makeAndLoad<UIProgressBar>(script, name, parent);
}
UIWidget* UIManager::createUIScrollArea(LuaScript2& script, const std::string& name, UIWidget* parent) {
    return makeAndLoad<UIScrollArea>(script, name, parent);
}
UIWidget* UIManager::createUICheckBox(LuaScript2& script, const std::string& name, UIWidget* parent) {
    return makeAndLoad<UICheckBox>(script, name, parent);
}
UIWidget* UIManager::createUITextEdit(LuaScript2& script, const std::string& name, UIWidget* parent) {
    return makeAndLoad<UITextEdit>(script, name, parent);
}
UIWidget* UIManager::createUIListView(LuaScript2& script, const std::string& name, UIWidget* parent) {
    return makeAndLoad<UIListView>(script, name, parent);
}

UIWidget* UIManager::createUIParticleFX(LuaScript2& script, const std::string& name, UIWidget* parent) {
    UIDescriptionReader reader(script, name);
    std::string file;
    if (!reader.getString("filename", &file))
        reportAssert("TK", "Failed to read filename for UIParticleFX", "src/ui/ui_manager", 0);
    ParticleFX* effect = nullptr;
    // A missing or damaged effect leaves the widget empty instead of ending the program.
    if (ParticleSystem* system = ParticleSystem::instancePointer())
        effect = system->createParticleFX(file, false);
    // Null also covers the case where there is no particle system at all. The widget is made
    // either way, and UIParticleFX tests for a null effect before using it.
    if (!effect)
        logf("ERROR: Can't load particle effect %s of widget '%s'", file.c_str(), name.c_str());
    return finish(new UIParticleFX(name, effect, parent), script, parent);
}

UIWidget* UIManager::createUISceneNode(LuaScript2& script, const std::string& name, UIWidget* parent) {
    UIDescriptionReader reader(script, name);
    std::string scene;
    std::string package = "default";
    Vector2<float> scale(1.0f, 1.0f);
    reader.getString("scene", &scene);
    reader.getString("package", &package);
    reader.getVector("scale", &scale);
    bool owned = false;
    AE::ISceneNode* node = findSceneNode(scene, parent, &owned);
    // The flag is true only for a scene loaded for this widget. A node found through "@parent" is
    // part of an ancestor's scene, so the widget must be told that it does not own it.
    auto* widget = new UISceneNode(name, node, parent, owned);
    // Applied before finish, so the scale is already in place when the widget's own load runs.
    // Without the key it is 1 by 1.
    widget->setScale(scale);
    return finish(widget, script, parent);
}

UIWidget* UIManager::createUISceneList(LuaScript2& script, const std::string& name, UIWidget* parent) {
    UIDescriptionReader reader(script, name);
    std::string scene;
    std::string package = "default";
    std::string type = "strip";
    reader.getString("scene", &scene);
    reader.getString("package", &package);
    reader.getString("type", &type);
    bool owned = false;
    AE::ISceneNode* node = findSceneNode(scene, parent, &owned);
    // Only the exact text "book" selects 1; the default "strip" and any other text select 0.
    auto* list = new UISceneList(name, node, type == "book" ? 1 : 0, owned, parent);
    int32_t flags = 0;
    // Set only when the key is present, so that a missing key leaves the list's own flags alone
    // rather than passing 0. The same holds for "orient" below, where every text but "hor" means
    // vertical.
    if (reader.getInt("scrolling", &flags))
        list->setScrollingFlags(flags);
    std::string orient;
    if (reader.getString("orient", &orient))
        list->setVertical(orient != "hor");
    // An inert list (its scene has no "#list" or "#mask") takes no items.
    if (list->getListNode()) {
        reader.forEachEntry("items", [&]() {
            UIDescriptionReader entry(script, name);
            std::string itemScene;
            std::string id;
            entry.getString("scene", &itemScene);
            entry.getString("id", &id);
            // A leading '/' names a node inside the list's own scene: "/root/page" is searched as
            // "root/page". Any other text is handed to the item as a scene of its own.
            if (!itemScene.empty() && itemScene[0] == '/') {
                if (AE::ISceneNode* found = node->findByPath(scenePath(itemScene)))
                    list->addItem(new UISceneListItem(found, id));
                else
                    logf("ERROR: Scene list '%s': no node %s for item '%s'", name.c_str(), itemScene.c_str(), id.c_str());
                // This leaves the lambda only, not createUISceneList, so one bad item does not
                // cost the list its other items.
                return;
            }
            // The item has to be built before it is known whether its scene gave a node. One
            // without a node never reaches the list, so it is deleted here.
            auto* item = new UISceneListItem(itemScene, id);
            if (item->getNode())
                list->addItem(item);
            else
                delete item;
        });
    }
    // The items are already in the list when its load runs.
    return finish(list, script, parent);
}

// ---- class keys ------------------------------------------------------------------------------------

void UIManager::loadSpriteProperties(UIWidget* widget, LuaScript2& script) {
    // The cast is unchecked: the caller must pass a UISprite. The other class key loaders have the
    // same precondition for their own class.
    auto* sprite = static_cast<UISprite*>(widget);
    UIDescriptionReader reader(script, widget->getName());
    FastSprite* picture = sprite->getSprite();
    // Without a picture the keys still give the widget its size and scale (its hit box).
    Vector2<float> size = picture ? picture->getSize() : Vector2<float>();
    // The order of the two conditions matters, because getVector has to run even when there is a
    // picture. A 64 by 32 picture with no key gives the widget 64 by 32; a key of 100 by 50
    // resizes both. With neither, the widget's size is left as it was.
    if (reader.getVector("size", &size) || picture) {
        if (picture)
            picture->setSize(size);
        sprite->setSize(size);
    }
    Color color;
    // Colour needs a picture, and the key is not even read without one.
    if (picture && reader.getColor("color", &color)) {
        picture->setColor(color);
        sprite->setSpriteColor(color);
    }
    // Unlike size and colour, the scale is set on every load: a missing key puts it back to 1 by
    // 1.
    Vector2<float> scale(1.0f, 1.0f);
    reader.getVector("scale", &scale);
    if (picture)
        picture->setScale(scale);
    sprite->setScale(scale);
}

void UIManager::loadLabelProperties(UIWidget* widget, LuaScript2& script) {
    auto* label = static_cast<UILabel*>(widget);
    UIDescriptionReader reader(script, widget->getName());
    UIFontManager* fonts = UIFontManager::instancePointer();
    std::string text;
    // The preset comes first so that the single keys below can override what it set.
    if (reader.getString("fontPreset", &text)) {
        FontPreset preset;
        if (readPreset(text, &preset)) {
            label->applyFontPreset(preset);
            // The label has applied the preset by now, so the font is taken out of it and
            // released. This keeps the temporary preset from holding on to a font.
            if (UIFont* font = preset.takeFont(); font && fonts)
                fonts->releaseFont(font);
        }
    }
    if (reader.getString("text", &text))
        label->setText(text);
    Vector2<float> size;
    if (reader.getVector("size", &size))
        label->setSize(size);
    int32_t number = 0;
    if (reader.getInt("halign", &number))
        label->setHAlign(number);
    if (reader.getInt("valign", &number))
        label->setVAlign(number);
    // Read after "size", so it wins when both are given. The name is looked up below the label's
    // parent; an unknown name leaves the size unchanged. Since finish attaches widgets after
    // loading, a sibling described later is not found yet.
    if (reader.getString("sizeof", &text) && label->getParent())
        if (UIWidget* other = label->getParent()->findChild(text))
            label->setSize(other->getExtent());
    bool flag = false;
    if (reader.getBool("wordWrap", &flag))
        label->setWordWrap(flag);
    UIFont* font = nullptr;
    if (reader.getString("font", &text) && fonts)
        font = fonts->acquireFont(text);
    // The default font is a last resort. If the "font" key is missing or fails but the preset
    // supplied a font, the label keeps the preset's font, because setFont below is skipped for
    // null.
    if (!font && !label->getFont() && fonts)
        font = fonts->acquireFont(kDefaultFont);
    if (font)
        label->setFont(font);
    float value = 0.0f;
    if (reader.getFloat("xcoeff", &value))
        label->setXCoeff(value);
    if (reader.getFloat("ycoeff", &value))
        label->setYCoeff(value);
    if (reader.getBool("pixelPrecision", &flag))
        label->setPixelPrecision(flag);
    Color color;
    if (reader.getColor("color", &color))
        label->setColor(color);
}

void UIManager::loadProgressBarProperties(UIWidget* widget, LuaScript2& script) {
    auto* bar = static_cast<UIProgressBar*>(widget);
    UIDescriptionReader reader(script, widget->getName());
    std::string text;
    // Only the names of the fill and the thumb are stored here. UIProgressBar::updateDerived looks
    // the children up on its first run, so they need not exist yet.
    if (reader.getString("bar", &text))
        bar->setBarName(text);
    // For a vertical bar, x is still the offset at the start of the bar's length and y the one at
    // its end.
    Vector2<float> offsets;
    if (reader.getVector("lrOffsets", &offsets))
        bar->setLROffsets(offsets);
    if (reader.getString("thumb", &text))
        bar->setThumbName(text);
    // The orientation is a number here, while a scroll area takes the text "hor".
    int32_t number = 0;
    if (reader.getInt("orientation", &number))
        bar->setOrientation(number);
    bool flag = false;
    if (reader.getBool("kinetic", &flag))
        bar->setKinetic(flag);
    float value = 0.0f;
    if (reader.getFloat("kineticSpeed", &value))
        bar->setKineticSpeed(value);
    if (reader.getFloat("step", &value))
        bar->setStep(value);
    if (reader.getBool("locked", &flag))
        bar->setLocked(flag);
}

void UIManager::loadScrollAreaProperties(UIWidget* widget, LuaScript2& script) {
    auto* area = static_cast<UIScrollArea*>(widget);
    UIDescriptionReader reader(script, widget->getName());
    std::string text;
    if (reader.getString("progressBar", &text))
        area->setProgressBarName(text);
    Vector2<float> size;
    if (reader.getVector("size", &size))
        area->setViewSize(size);
    // Reset first, so that a missing key means vertical even for an area that already existed, as
    // can happen through createChildScrollArea.
    area->setHorizontal(false);
    if (reader.getString("orientation", &text))
        area->setHorizontal(text == "hor");
    bool flag = false;
    if (reader.getBool("kinetic", &flag))
        area->setKinetic(flag);
    float value = 0.0f;
    if (reader.getFloat("kineticSpeed", &value))
        area->setKineticSpeed(value);
}

void UIManager::loadCheckBoxProperties(UIWidget* widget, LuaScript2& script) {
    // Just the thumb's name is passed on; no child is searched for here.
    UIDescriptionReader reader(script, widget->getName());
    std::string text;
    if (reader.getString("thumb", &text))
        static_cast<UICheckBox*>(widget)->setThumbName(text);
}

void UIManager::loadTextEditProperties(UIWidget* widget, LuaScript2& script) {
    auto* edit = static_cast<UITextEdit*>(widget);
    UIDescriptionReader reader(script, widget->getName());
    int32_t number = 0;
    // As with the keys below, a missing one leaves the edit's current setting in place.
    if (reader.getInt("maxLength", &number))
        edit->setMaxLength(number);
    bool flag = false;
    if (reader.getBool("filterSpecialCharacters", &flag))
        edit->setFilterSpecialCharacters(flag);
}

void UIManager::loadListViewProperties(UIWidget* widget, LuaScript2& script) {
    auto* list = static_cast<UIListView*>(widget);
    UIDescriptionReader reader(script, widget->getName());
    std::string text;
    // The built-in preset stands in for a missing key only. A key whose preset does not load
    // leaves the list with the preset it had.
    if (reader.getString("fontPreset", &text)) {
        FontPreset preset;
        if (readPreset(text, &preset))
            list->setPreset(preset);
    } else {
        FontPreset preset;
        preset.halign = 1;
        preset.valign = 1;
        if (UIFontManager* fonts = UIFontManager::instancePointer())
            preset.font = fonts->acquireFont(kDefaultFont);
        list->setPreset(preset);
    }
    std::string image;
    std::string table;
    reader.getString("selectionImagename", &image);
    reader.getString("selectionTablename", &table);
    // The selection needs both names. It comes from the Sprite manager, not the FastSprite one
    // used by createUISprite, and from the "default" package whatever the widget's own package is.
    if (!image.empty() && !table.empty())
        if (SpriteManager<Sprite>* sprites = SpriteManager<Sprite>::instancePointer())
            list->setSelectionSprite(sprites->tryCreateSpriteFromScript(image, table, "default"));
    float value = 0.0f;
    if (reader.getFloat("lineHeight", &value))
        list->setLineHeight(value);
}

// ---- implicit children -----------------------------------------------------------------------------

void UIManager::createCaption(UIWidget* widget, LuaScript2& script) {
    UIDescriptionReader reader(script, widget->getName());
    // Without "captionOrder" the caption goes behind the existing children: with three of them the
    // index is 3. An order of 0 puts it first.
    int32_t index = int32_t(widget->getChildren().size());
    reader.getInt("captionOrder", &index);
    UIWidget* found = widget->findChild("caption");
    // findChild can return the widget it was called on, so a widget that is itself named "caption"
    // must be ruled out. The type 3 test has to precede the unchecked cast to UILabel.
    if (found && (found == widget || found->getType() != 3)) {
        logf("ERROR: Widget 'caption' of '%s' is not a label; no caption is made", widget->getName().c_str());
        return;
    }
    auto* label = static_cast<UILabel*>(found);
    const bool made = !label;
    if (made)
        label = new UILabel("caption", widget);
    // These are defaults, set before the label's keys are read so that the keys can override them.
    // A label that already existed gets them too.
    label->setSize(widget->getExtent());
    label->setHAlign(1);
    label->setVAlign(1);
    label->setWordWrap(false);
    loadLabelProperties(label, script);
    // An existing label already has its place among the children, so "captionOrder" does not move
    // it.
    if (!made)
        return;
    label->addDefaultShowState();
    // The new label belongs to nobody until insertChild returns 0. A negative index is refused
    // before the call, and in either failure the label is deleted here.
    if (index < 0 || widget->insertChild(label, index) != 0)
        delete label;
}

void UIManager::createChildScrollArea(UIWidget* widget, LuaScript2& script) {
    UIWidget* found = widget->findChild("childScrollArea");
    // A null result means either no such child or one of another class; found tells the two apart.
    auto* area = dynamic_cast<UIScrollArea*>(found);
    if (found && !area) {
        logf("ERROR: Widget 'childScrollArea' of '%s' is not a scroll area; the list has none",
             widget->getName().c_str());
        return;
    }
    const bool made = !area;
    if (made)
        area = new UIScrollArea("childScrollArea", widget);
    loadScrollAreaProperties(area, script);
    // Only a new area gets the default show state.
    if (made)
        area->addDefaultShowState();
    // A new area is not added as a child here; it is handed over through this call alone. The cast
    // requires widget to be a UIListView.
    static_cast<UIListView*>(widget)->setScrollArea(area);
}

}  // namespace TK

// Particle, scene-node and scene-list widgets built from descriptions with real scenes and
// effects, driven by scripted mouse input frame by frame: drawing and fading, "@parent" lookup,
// state markers, list layout and settings, item buttons with the 16.5-pixel cancel, snap-back,
// the strip helper (wheel, drag with inertia, scroll bar) and the book helper (drag to a page,
// navigation buttons, page times).
#include <cmath>
#include <sstream>

#include "ParticleEmitter.h"
#include "ParticleFX.h"
#include "WidgetLua.h"
#include "WidgetsTestSupport.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/markers/Marker.h"
#include "support/ParticleEffects.h"
#include "ui/UIBookScrollingHelper.h"
#include "ui/UIController.h"
#include "ui/UIParticleFX.h"
#include "ui/UISceneList.h"
#include "ui/UISceneListItem.h"
#include "ui/UISceneNode.h"
#include "ui/UIScrollingHelper.h"

using namespace widgetstest;
using V2 = TK::Vector2<float>;

namespace {

// ---- scene text builders -----------------------------------------------------------------------

const char kPlain[] = "scaleX=\"1\" scaleY=\"1\" R=\"1\" G=\"1\" B=\"1\" A=\"1\" Enable=\"1\"";

std::string at(float x, float y) {
    std::ostringstream s;
    s << "X=\"" << x << "\" Y=\"" << y << "\" ";
    return s.str();
}

std::string marker(const std::string& name, const std::string& node, int from, int to, bool looped = false) {
    std::string escaped;
    for (char c : name)
        escaped += c == '>' ? std::string("&gt;") : std::string(1, c);
    return "<m><name>" + escaped + "</name><playList><s name=\"" + node + "\" from=\"" + std::to_string(from) +
           "\" to=\"" + std::to_string(to) + "\"" + (looped ? " looped=\"1\"" : "") + "/></playList></m>";
}

// A node (plain, or a sprite of "test_sprites") with its parameters and inner elements.
std::string object(const std::string& name, const std::string& parameters, const std::string& inner = "",
                   const std::string& sprite = "") {
    const std::string kind =
        sprite.empty() ? "" : " type=\"Sprite\" filename=\"test_sprites\" tablename=\"" + sprite + "\"";
    return "<Object name=\"" + name + "\"" + kind + "><Parameters " + parameters + kPlain + "/>" + inner + "</Object>";
}

// Two equal keys (frames 0 and 10), so that markers have frames to play.
std::string twoKeys(float x, float y) {
    const std::string a = "<Attributes " + at(x, y) + kPlain + "/>";
    return "<frames><frame StartFrame=\"0\">" + a + "</frame><frame StartFrame=\"10\">" + a + "</frame></frames>";
}

// A button node "#btn:NAME" of the 100 x 40 white cell with its looks and transitions.
std::string button(const std::string& name) {
    const std::string node = "#btn:" + name;
    std::string markers = marker("regular", node, 0, 0);
    for (const char* m : {"regular>select", "select>pressed", "pressed>select", "select>regular", "pressed>regular"})
        markers += marker(m, node, 0, 10);
    return object(node, at(0, 0), twoKeys(0, 0) + "<markers>" + markers + "</markers>", "cell");
}

class SceneWidgets : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        addAtlas();
        addMediaFile("particle_atlas", "/textures/particle_atlas.png");
        addMediaFile("particle_sprites", "/particles/particle_sprites.lua");
        addFile("block_fx", "/particles/block.xml", testsupport::blockEffectText(100.0f, 1));
        sprites(200, 120);
        // An item of 100 x 40 with one button, and a page of 100 x 120 without any.
        addFile("item_xml", "/scenes/item.xml", "<Scene>" + object("#size:100/40", "") + button("buy") + "</Scene>");
        addFile("page_xml", "/scenes/page.xml", "<Scene>" + object("#size:100/120", "") + "</Scene>");
    }
    // "cell": 100 x 40 white; "mask": the list window, white; "red": 40 x 40 red.
    void sprites(int maskWidth, int maskHeight) {
        addFile("test_sprites", "/sprites/test_sprites.lua",
                "cell = { Image0 = \"test_atlas\", SrcRect0 = {0, 0, 16, 16}, Size = {100, 40} }\n"
                "mask = { Image0 = \"test_atlas\", SrcRect0 = {0, 0, 16, 16}, Size = {" +
                    std::to_string(maskWidth) + ", " + std::to_string(maskHeight) +
                    "} }\n"
                    "red = { Image0 = \"test_atlas\", SrcRect0 = {40, 0, 56, 16}, Size = {40, 40} }\n");
    }
    // A list scene: an invisible mask, "#list" with the settings children, and extra nodes.
    void listScene(const std::string& settings, const std::string& extra = "") {
        std::string children;
        std::istringstream names(settings);
        for (std::string name; names >> name;)
            children += object(name, "");
        addFile("list_xml", "/scenes/list.xml",
                "<Scene>" + object("#mask", "A=\"0\" ", "", "mask") +
                    object("#list", "", "<Childs>" + children + "</Childs>") + extra + "</Scene>");
    }
    // A shown root holding one scene list of the given items.
    TK::UISceneList* buildList(const std::string& keys, int items, const char* itemScene = "item_xml") {
        std::string list;
        for (int i = 0; i < items; ++i)
            list += "{ scene = \"" + std::string(itemScene) + "\", id = \"i" + std::to_string(i) + "\" }, ";
        load(root("{ id = \"list\", class = \"UISceneList\", scene = \"list_xml\", " + keys + " items = { " + list +
                  "} }"));
        frame();
        return dynamic_cast<TK::UISceneList*>(ui().getTopLevelWidgets()[0]->findChild("list"));
    }
    static float listY(TK::UISceneList* list) { return list->getListNode()->getPosition().y; }
    // Holds the button and drags the pointer in steps of at most 10 pixels, one frame each.
    void dragTo(int x, int y) {
        int cx = mScript.x(), cy = mScript.y();
        while (cx != x || cy != y) {
            cx += std::clamp(x - cx, -10, 10);
            cy += std::clamp(y - cy, -10, 10);
            move(cx, cy);
            frame();
        }
    }
};

struct Events : TK::UISceneListItemListener {
    void onEvent(TK::UISceneListItem* item, const std::string& element) override {
        seen.push_back(item->getId() + ":" + element);
    }
    std::vector<std::string> seen;
};

}  // namespace

// ---- particle widget ---------------------------------------------------------------------------

TEST_F(SceneWidgets, AParticleWidgetDrawsItsEffectAtItsPlaceFadedWithIt) {
    load(root("{ id = \"fx\", class = \"UIParticleFX\", filename = \"block_fx\", position = {100, 80}, " + states("fx") +
              " }"));
    auto* fx = dynamic_cast<TK::UIParticleFX*>(ui().getTopLevelWidgets()[0]->findChild("fx"));
    ASSERT_NE(fx, nullptr);
    ASSERT_NE(fx->getEffect(), nullptr);
    EXPECT_TRUE(mParticles->isInUse(fx->getEffect()));
    frame(0.05f);
    testsupport::Image f = drawFrame();
    EXPECT_TRUE(testsupport::pixelNear(f, 100, 80, {249, 249, 249, -1}, 4));
    EXPECT_TRUE(testsupport::pixelNear(f, 86, 94, {249, 249, 249, -1}, 4));
    EXPECT_TRUE(testsupport::pixelNear(f, 120, 80, {0, 0, 0, -1}, 4));

    fx->setColor(TK::Color(255, 255, 255, 128));
    f = drawFrame();
    EXPECT_TRUE(testsupport::pixelNear(f, 100, 80, {125, 125, 125, -1}, 4)) << "colour alpha times transparency";

    // At 0.005 the effect runs but is not drawn; at 0 it stands still as well.
    const TK::ParticleEmitter& emitter = *fx->getEffect()->getEmitters()[0];
    struct Case {
        float transparency;
        bool advances;
    } cases[] = {{0.005f, true}, {0.0f, false}};
    for (const Case& c : cases) {
        fx->setTransparency(c.transparency);
        const float before = emitter.getTime();
        fx->updateDerived(0.5f);
        EXPECT_EQ(emitter.getTime() > before, c.advances) << c.transparency;
        f = drawFrame();
        EXPECT_TRUE(testsupport::pixelNear(f, 100, 80, {0, 0, 0, -1}, 4)) << c.transparency;
    }
}

TEST_F(SceneWidgets, AParticleWidgetWithoutItsEffectIsEmpty) {
    load(root("{ id = \"fx\", class = \"UIParticleFX\", filename = \"ghost_fx\" }"));
    auto* fx = dynamic_cast<TK::UIParticleFX*>(ui().getTopLevelWidgets()[0]->findChild("fx"));
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->getEffect(), nullptr);
    EXPECT_TRUE(log().has("ERROR:", "ghost_fx of widget 'fx'"));
    frame();
    drawFrame();
}

// ---- scene node widget -------------------------------------------------------------------------

TEST_F(SceneWidgets, AnOwnedSceneIsPlacedAtTheWidgetAndDrawn) {
    addFile("box_xml", "/scenes/box.xml", "<Scene>" + object("box", at(10, 0), "", "red") + "</Scene>");
    load(root("{ id = \"node\", class = \"UISceneNode\", scene = \"box_xml\", position = {200, 100}, " + states("node") +
              " }"));
    auto* w = dynamic_cast<TK::UISceneNode*>(ui().getTopLevelWidgets()[0]->findChild("node"));
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->getNode(), nullptr);
    EXPECT_TRUE(w->ownsNode());
    EXPECT_TRUE(w->getNode()->isPlaying()) << "started forward";
    frame();
    drawFrame();
    testsupport::Image f = drawFrame();
    EXPECT_TRUE(testsupport::pixelNear(f, 230, 120, {255, 0, 0, -1}, 4));
    EXPECT_TRUE(testsupport::pixelNear(f, 205, 120, {0, 0, 0, -1}, 4));
    EXPECT_TRUE(w->hitTest(V2(230, 120)));
    EXPECT_FALSE(w->hitTest(V2(260, 120)));

    w->setVisible(false);
    EXPECT_FALSE(w->getNode()->isEnabled());
    EXPECT_FALSE(w->getNode()->getChild(0)->isEnabled()) << "the whole subtree is disabled";
    EXPECT_FALSE(w->hitTest(V2(230, 120)));
}

TEST_F(SceneWidgets, ParentPathsFindTheNodeInTheNearestAncestorSceneThatHasIt) {
    addFile("outer_xml", "/scenes/outer.xml",
            "<Scene>" + object("panel", at(50, 50), "<Childs>" + object("btn", at(5, 5), "", "red") + "</Childs>") +
                "</Scene>");
    addFile("other_xml", "/scenes/other.xml", "<Scene>" + object("panel", at(0, 0)) + "</Scene>");
    for (const char* path : {"@parentouter_xml/panel/btn", "@parent/outer_xml/panel/btn"}) {
        SCOPED_TRACE(path);
        TK::UIWidget* top = load(root("{ id = \"outer\", class = \"UISceneNode\", scene = \"outer_xml\", childs = { "
                                      "{ id = \"near\", class = \"UISceneNode\", scene = \"other_xml\", childs = { "
                                      "{ id = \"borrowed\", class = \"UISceneNode\", scene = \"" +
                                      std::string(path) + "\" } } } } }"));
        auto* outer = dynamic_cast<TK::UISceneNode*>(top->findChild("outer"));
        auto* borrowed = dynamic_cast<TK::UISceneNode*>(top->findChild("borrowed"));
        ASSERT_NE(borrowed, nullptr);
        ASSERT_NE(borrowed->getNode(), nullptr);
        EXPECT_EQ(borrowed->getNode(), outer->getNode()->findByPath("outer_xml/panel/btn"));
        EXPECT_FALSE(borrowed->ownsNode());
        borrowed->setOffset(V2(7, 0));
        frame();
        EXPECT_EQ(borrowed->getNode()->getPosition(), V2(5, 5)) << "a borrowed node keeps its own place";
        EXPECT_FLOAT_EQ(borrowed->getNode()->getWorldMatrix().getTranslation().x, 62.0f) << "shifted by the offset";
        ui().destroyWidget(top);
    }
    load(root("{ id = \"lost\", class = \"UISceneNode\", scene = \"@parentnowhere/x\" }"));
    EXPECT_TRUE(log().has("ERROR: ", "Can't load scene node from @parentnowhere/x!"));
}

TEST_F(SceneWidgets, EnteringAStatePlaysItsMarkerAndStopsTheOthers) {
    addFile("looks_xml", "/scenes/looks.xml",
            "<Scene>" + object("face", at(0, 0), twoKeys(0, 0), "red") + "<markers>" +
                marker("onIdle", "face", 0, 10, true) + marker("onHide", "face", 0, 10) + "</markers></Scene>");
    const std::string change = "{ target = \"node\", property = \"transparency\", value = 1 }";
    load(root("{ id = \"node\", class = \"UISceneNode\", scene = \"looks_xml\", states = { "
              "{ id = \"onHide\", propertyChanges = { " +
              change + " } }, { id = \"onIdle\", propertyChanges = { " + change + " } } } }"));
    auto* w = dynamic_cast<TK::UISceneNode*>(ui().getTopLevelWidgets()[0]->findChild("node"));
    ASSERT_NE(w, nullptr);
    frame();
    AE::Marker* idle = w->getNode()->findMarker("onIdle");
    AE::Marker* hide = w->getNode()->findMarker("onHide");
    ASSERT_TRUE(idle && hide);
    // A marker of looped segments only reports "finished" while its segments go on looping.
    auto running = [](const AE::Marker* m) { return m->isPlaying() || m->getState() == AE::Marker::FINISHED; };
    EXPECT_TRUE(running(idle)) << "the widget is in onIdle since it was built";
    EXPECT_FALSE(running(hide));
    w->setStateForcibly("onHide");
    EXPECT_FALSE(running(idle));
    EXPECT_TRUE(hide->isPlaying());
}

// ---- scene list: building and layout -----------------------------------------------------------

TEST_F(SceneWidgets, ItemsAreLaidOutAlongTheAxisWithPaddingAndIndent) {
    listScene("#indent:5 #padding:10/10");
    TK::UISceneList* list = buildList("orient = \"ver\",", 3);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getItemCount(), 3);
    EXPECT_EQ(dynamic_cast<TK::StripScrollingHelper*>(list->getScrollingHelper()) != nullptr, true);
    const float ys[] = {10, 55, 100};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list->getItem(i)->getNode()->getPosition(), V2(10, ys[i])) << i;
        EXPECT_EQ(list->getItem(i)->getId(), "i" + std::to_string(i));
    }
    EXPECT_EQ(list->getContentSize().y, 155.0f);
    EXPECT_EQ(list->getMaskSize(), V2(200, 120));
    EXPECT_TRUE(list->canScroll());
    EXPECT_EQ(list->getRange(), -35.0f);

    // Taking an item out lays the rest out again; its node leaves the list.
    TK::UISceneListItem* middle = list->getItem(1);
    list->removeItem(middle);
    EXPECT_EQ(list->getItem(1)->getNode()->getPosition(), V2(10, 55));
    EXPECT_EQ(middle->getNode()->getParent(), nullptr);
    delete middle;
}

TEST_F(SceneWidgets, AListThatFitsItsMaskCannotScroll) {
    sprites(200, 200);
    listScene("#indent:5 #padding:10/10");
    TK::UISceneList* list = buildList("", 3);
    EXPECT_FALSE(list->canScroll());
    EXPECT_EQ(list->getRange(), 0.0f);
}

TEST_F(SceneWidgets, ListSettingsAreReadUntilASinglePadding) {
    struct Case {
        const char* children;
        float indent, paddingX, paddingY, outside, correction;
        V2 mask;
    } cases[] = {
        {"#padding:10 #indent:5", 0, 10, 10, 0, 0.25f, V2(200, 120)},
        {"#indent:5 #padding:10", 5, 10, 10, 0, 0.25f, V2(200, 120)},
        {"#padding:4/6 #indent:5 #outside:30 #correctionTime:0 #area_scale:0.5/2", 5, 4, 6, 30, 0.25f, V2(100, 240)},
        {"#correctionTime:0.5 #area_scale:2", 0, 0, 0, 0, 0.5f, V2(400, 240)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.children);
        listScene(c.children);
        TK::UISceneList* list = buildList("", 0);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->getIndent(), c.indent);
        EXPECT_EQ(list->getPadding(), V2(c.paddingX, c.paddingY));
        EXPECT_EQ(list->getOutside(), c.outside);
        EXPECT_EQ(list->getCorrectionTime(), c.correction);
        EXPECT_EQ(list->getMaskSize(), c.mask);
        ui().destroyWidget(ui().getTopLevelWidgets()[0]);
    }
}

TEST_F(SceneWidgets, AnItemPlaceholderGivesThePaddingAndAListSceneWithoutListIsInert) {
    addFile("list_xml", "/scenes/list.xml",
            "<Scene>" + object("#mask", "A=\"0\" ", "", "mask") + object("#list", at(20, 30)) +
                object("#item", at(26, 38)) + "</Scene>");
    TK::UISceneList* list = buildList("", 1);
    EXPECT_EQ(list->getPadding(), V2(6, 8));
    EXPECT_EQ(list->getScene()->findNode("#item"), nullptr) << "the placeholder is deleted";
    EXPECT_EQ(list->getItem(0)->getNode()->getPosition(), V2(6, 8));
    ui().destroyWidget(ui().getTopLevelWidgets()[0]);

    addFile("list_xml", "/scenes/list.xml", "<Scene>" + object("#mask", "", "", "mask") + "</Scene>");
    list = buildList("", 2);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getItemCount(), 0);
    EXPECT_TRUE(log().has("ERROR: ", "Not found #list scene node!"));
    frames(2);
    drawFrame();
}

// ---- scene list: item buttons ------------------------------------------------------------------

TEST_F(SceneWidgets, ReleasingOverAPressedItemButtonTellsTheListenersOnce) {
    listScene("#indent:5 #padding:10/10");
    TK::UISceneList* list = buildList("scrolling = 3,", 3);
    Events events;
    list->getItem(1)->addListener(&events);
    list->getItem(1)->addListener(&events);  // once only
    const TK::UISceneListItem::Element& buy = *list->getItem(1)->getElements()[0];
    EXPECT_EQ(buy.name, "buy");
    EXPECT_TRUE(buy.hasTransitions);

    move(50, 70);  // over the second item's button (10..110, 55..95)
    frame();
    EXPECT_EQ(list->getPressedItem(), list->getItem(1));
    EXPECT_EQ(buy.state, TK::UISceneListItem::SELECT);
    EXPECT_TRUE(buy.node->findMarker("regular>select")->isPlaying());
    press();
    frames(2);
    EXPECT_EQ(buy.state, TK::UISceneListItem::PRESSED);
    EXPECT_TRUE(events.seen.empty());
    release();
    frame();
    EXPECT_EQ(events.seen, std::vector<std::string>{"i1:buy"});
    EXPECT_EQ(buy.state, TK::UISceneListItem::SELECT);
    frames(3);
    EXPECT_EQ(events.seen.size(), 1u);

    move(300, 200);  // away, with the button up: back to regular
    frames(2);
    EXPECT_EQ(buy.state, TK::UISceneListItem::REGULAR);
    EXPECT_EQ(list->getPressedItem(), nullptr);
}

// An item button acts only on the release of a press that began on it while the list could be
// reached: a press a window above took, let go over the button once the window went, clicks
// nothing; a button pressed before a window covered the list lets go there, and clicks nothing
// when the window goes, though the button came up under the window. A press of its own then
// clicks as a first one does.
TEST_F(SceneWidgets, AnItemButtonActsOnlyOnItsOwnPressWhileTheListIsReached) {
    enum class Order { WindowTookThePress, WindowCameOverThePress };
    for (Order order : {Order::WindowTookThePress, Order::WindowCameOverThePress}) {
        SCOPED_TRACE(order == Order::WindowTookThePress ? "a window took the press" : "a window came over the press");
        listScene("#indent:5 #padding:10/10");
        TK::UISceneList* list = buildList("scrolling = 3,", 3);
        Events events;
        list->getItem(1)->addListener(&events);
        const TK::UISceneListItem::Element& buy = *list->getItem(1)->getElements()[0];
        move(50, 70);  // over the second item's button
        frame();
        TK::UIWidget* cover = nullptr;
        if (order == Order::WindowTookThePress) {
            cover = loadWindow("cover", true);
            frame();
            press();
            frames(3);
            cover->hideForcibly();
            frames(3);
            release();
            frames(2);
        } else {
            press();
            frames(2);
            ASSERT_EQ(buy.state, TK::UISceneListItem::PRESSED);
            cover = loadWindow("cover", true);
            frames(2);
            release();
            frames(2);
            cover->hideForcibly();
            frames(3);
        }
        EXPECT_TRUE(events.seen.empty());
        EXPECT_NE(buy.state, TK::UISceneListItem::PRESSED);
        press();
        frames(2);
        release();
        frame();
        EXPECT_EQ(events.seen, std::vector<std::string>{"i1:buy"});
        while (!ui().getTopLevelWidgets().empty())
            ui().destroyWidget(ui().getTopLevelWidgets()[0]);
    }
}

TEST_F(SceneWidgets, MovingAHeldPressFarEnoughCancelsTheButton) {
    struct Case {
        int moveBy;
        bool cancelled;
    } cases[] = {{16, false}, {17, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moveBy);
        listScene("#indent:5 #padding:10/10");
        TK::UISceneList* list = buildList("", 3);
        Events events;
        list->getItem(0)->addListener(&events);
        const TK::UISceneListItem::Element& buy = *list->getItem(0)->getElements()[0];
        move(30, 20);
        frame();
        press();
        frames(2);
        ASSERT_EQ(buy.state, TK::UISceneListItem::PRESSED);
        move(30 + c.moveBy, 20);
        frames(2);  // the move is seen, then the press is let go
        EXPECT_EQ(buy.state, c.cancelled ? TK::UISceneListItem::REGULAR : TK::UISceneListItem::PRESSED);
        release();
        frame();
        EXPECT_EQ(events.seen.size(), c.cancelled ? 0u : 1u);
        ui().destroyWidget(ui().getTopLevelWidgets()[0]);
    }
}

// A press that comes with the pointer belongs to the row under it, as a button takes it: a tap
// (pressed and let go before the next frame) or a held press, made where the pointer has just
// arrived from outside the list, from another row it rested on, or from far along the same row.
// A press already held when the pointer comes onto a row is no click.
TEST_F(SceneWidgets, APressThatComesWithThePointerIsTheRowsUnderIt) {
    struct Case {
        const char* name;
        int fromX, fromY;  // where the pointer rests first, with the button up
        int toX, toY;      // where it arrives with the press
        int heldFrames;    // 0: let go before the next frame
        bool heldBefore;   // the button went down before the pointer left its resting place
        const char* event;  // the listeners' event, "" for none
    } cases[] = {
        {"tap from outside the list", 300, 200, 50, 70, 0, false, "i1:buy"},
        {"tap from another row", 30, 20, 50, 105, 0, false, "i2:buy"},
        {"tap far along the same row", 15, 70, 105, 70, 0, false, "i1:buy"},
        {"held press from another row", 30, 20, 50, 70, 2, false, "i1:buy"},
        {"held press from outside the list", 300, 200, 50, 105, 2, false, "i2:buy"},
        {"dragged onto a row, held before", 300, 200, 50, 70, 2, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        listScene("#indent:5 #padding:10/10");
        TK::UISceneList* list = buildList("scrolling = 3,", 3);
        ASSERT_NE(list, nullptr);
        Events events;
        for (int i = 0; i < 3; ++i)
            list->getItem(i)->addListener(&events);
        move(c.fromX, c.fromY);
        frames(2);
        if (c.heldBefore) {
            press();
            frame();
            move(c.toX, c.toY);
        } else {
            move(c.toX, c.toY);
            press();
        }
        if (c.heldFrames > 0)
            frames(c.heldFrames);
        release();
        frames(2);
        EXPECT_EQ(events.seen, std::string(c.event).empty() ? std::vector<std::string>{}
                                                            : std::vector<std::string>{c.event});
        for (int i = 0; i < 3; ++i)
            EXPECT_NE(list->getItem(i)->getElements()[0]->state, TK::UISceneListItem::PRESSED) << i;
        ui().destroyWidget(ui().getTopLevelWidgets()[0]);
    }
}

TEST_F(SceneWidgets, AListBelowAnotherTreeNeitherRoutesNorScrolls) {
    listScene("#indent:5 #padding:10/10");
    TK::UISceneList* list = buildList("scrolling = 3,", 3);
    addFile("cover_ui", "/ui/cover.lua",
            "Cover = { id = \"cover\", class = \"UIWidget\", modal = 0, " + states("cover") +
                ", initialState = \"onIdle\" }");
    ui().loadUI("cover_ui", "Cover");
    ASSERT_NE(ui().getTopWidget(), ui().getTopLevelWidgets()[0]);
    move(30, 20);
    frame();
    EXPECT_EQ(list->getPressedItem(), nullptr);
    EXPECT_EQ(list->getItem(0)->getElements()[0]->state, TK::UISceneListItem::REGULAR);
}

// ---- scene list: snap-back and strip scrolling -------------------------------------------------

TEST_F(SceneWidgets, AnOverScrolledListSnapsBackAlongAStraightLine) {
    listScene("#indent:5 #padding:10/10 #outside:50 #correctionTime:0.5");
    TK::UISceneList* list = buildList("", 3);
    move(600, 600);
    list->getListNode()->setPosition(V2(0, 30));
    frame(0.1f);  // starts the snap-back
    EXPECT_EQ(list->getCorrectionTimer(), 0.5f);
    const float expected[] = {24, 18, 12, 6, 0};
    for (float y : expected) {
        frame(0.1f);
        EXPECT_NEAR(listY(list), y, 1e-4f);
    }
}

TEST_F(SceneWidgets, WheelStepsMoveTheStripBy24WithinItsRange) {
    listScene("#indent:5 #padding:10/10");
    TK::UISceneList* list = buildList("scrolling = 1,", 3);  // range -35
    move(150, 60);
    frame();
    wheel(1);  // away from the user: towards the start, where the list already is
    frame();
    EXPECT_EQ(listY(list), 0.0f) << "held at 0 without an outside margin";
    wheel(-1);
    frame();
    EXPECT_EQ(listY(list), -24.0f);
    wheel(-1);
    frame();
    EXPECT_EQ(listY(list), -35.0f) << "held at the range";
    wheel(1);
    frame();
    EXPECT_EQ(listY(list), -11.0f);

    // Without the drag flag a press and move does not drag.
    press();
    dragTo(150, 20);
    EXPECT_EQ(listY(list), -11.0f);
    release();
    frame();
}

TEST_F(SceneWidgets, AQuickDragLeavesTheStripCoastingUntilItSlowsDown) {
    listScene("#indent:5 #padding:10/10");
    TK::UISceneList* list = buildList("scrolling = 2,", 10);  // content 470, range -350
    move(150, 100);
    frame();
    press();
    frame();
    dragTo(150, 60);
    EXPECT_TRUE(list->getScrollingHelper()->isDragging());
    const float dragged = listY(list);
    EXPECT_LT(dragged, -20.0f);
    move(150, 50);
    release();
    frame();
    auto* strip = dynamic_cast<TK::StripScrollingHelper*>(list->getScrollingHelper());
    ASSERT_NE(strip, nullptr);
    EXPECT_FALSE(strip->isDragging());
    EXPECT_TRUE(strip->hasInertia());
    // Each frame the speed drops by 4.33 x the frame time, and the list keeps moving up.
    float y = listY(list);
    float step = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float speed = strip->getVelocity().y;
        frame();
        EXPECT_NEAR(strip->getVelocity().y, speed * (1.0f - 4.33f / 60.0f), 0.01f);
        const float next = listY(list);
        EXPECT_LT(next, y);
        if (i > 0) {
            EXPECT_LT(y - next, step) << "slowing down";
        }
        step = y - next;
        y = next;
    }
    frames(60);
    EXPECT_FALSE(strip->hasInertia());
    EXPECT_EQ(strip->getVelocity(), V2(0, 0));
    EXPECT_GE(listY(list), -350.0f);
}

TEST_F(SceneWidgets, TheScrollBarShowsThePositionThroughItsThumbsMarker) {
    // The bar: keys at frames 0, 6 and 30 (edge 0.25 s, length 1.25 s at 24 frames a second);
    // "#thumbs" animates the "fill" node.
    const std::string bar = "<Object name=\"#scroll_bar\"><Parameters " + std::string(kPlain) +
                            "/><frames><frame StartFrame=\"0\"><Attributes " + kPlain +
                            "/></frame><frame StartFrame=\"6\"><Attributes " + kPlain +
                            "/></frame><frame StartFrame=\"30\"><Attributes " + kPlain + "/></frame></frames>" +
                            "<Childs>" + object("fill", "", twoKeys(0, 0)) + "</Childs><markers>" +
                            marker("#thumbs", "fill", 0, 30) + "</markers></Object>";
    listScene("#indent:5 #padding:10/10", bar);
    TK::UISceneList* list = buildList("scrolling = 1,", 3);
    auto* strip = dynamic_cast<TK::StripScrollingHelper*>(list->getScrollingHelper());
    ASSERT_NE(strip->getScrollBar(), nullptr);
    EXPECT_FLOAT_EQ(strip->getScrollBar()->getEdgeTime(), 0.25f);
    EXPECT_FLOAT_EQ(strip->getScrollBar()->getDuration(), 1.25f);
    AE::ISceneNode* fill = list->getScene()->findNode("fill");
    move(150, 60);
    frame();
    EXPECT_FLOAT_EQ(fill->getAnimation()->getTime(), 0.25f) << "the start of the content";
    strip->scrollTo(35.0f);
    frame();
    EXPECT_FLOAT_EQ(fill->getAnimation()->getTime(), 1.0f) << "its end: duration - edge";

    // A bar with a single key is refused.
    const std::string broken = "<Object name=\"#scroll_bar\"><Parameters " + std::string(kPlain) +
                               "/><frames><frame StartFrame=\"0\"><Attributes " + kPlain +
                               "/></frame></frames></Object>";
    ui().destroyWidget(ui().getTopLevelWidgets()[0]);
    listScene("#indent:5 #padding:10/10", broken);
    list = buildList("", 3);
    EXPECT_EQ(dynamic_cast<TK::StripScrollingHelper*>(list->getScrollingHelper())->getScrollBar(), nullptr);
    EXPECT_TRUE(log().has("ERROR: ", "Progress bar must be contains 2 or 4 key frames!"));
}

// ---- scene list: book --------------------------------------------------------------------------

TEST_F(SceneWidgets, ABookDragSnapsToThePageItReachesByToScrolling) {
    struct Case {
        int dragBy;
        float page;
    } cases[] = {{60, 1.0f}, {48, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dragBy);
        listScene("#indent:0");
        TK::UISceneList* list = buildList("type = \"book\", scrolling = 3,", 4, "page_xml");  // 4 pages of 120
        auto* book = dynamic_cast<TK::BookScrollingHelper*>(list->getScrollingHelper());
        ASSERT_NE(book, nullptr);
        EXPECT_EQ(book->getLastPage(), 3);
        move(150, 100);
        frame();
        press();
        frame();
        dragTo(150, 100 - c.dragBy);
        EXPECT_TRUE(book->isDragging());
        EXPECT_FLOAT_EQ(listY(list), -float(c.dragBy));
        release();
        frames(30);
        EXPECT_FLOAT_EQ(listY(list), -120.0f * c.page);
        ui().destroyWidget(ui().getTopLevelWidgets()[0]);
    }
}

TEST_F(SceneWidgets, TheEndButtonAnimatesThroughThePagesAtListTimeEach) {
    listScene("#indent:0 #listTime:0.3", object("#btn_end", at(250, 0), "", "red") +
                                             object("#btn_next", at(250, 60), "", "red"));
    TK::UISceneList* list = buildList("type = \"book\", scrolling = 3,", 4, "page_xml");
    auto* book = dynamic_cast<TK::BookScrollingHelper*>(list->getScrollingHelper());
    ASSERT_NE(book, nullptr);
    EXPECT_FLOAT_EQ(book->getListTime(), 0.3f);
    ASSERT_EQ(book->getButtons().size(), 2u);
    move(260, 10);
    frame(0.1f);
    press();
    frame(0.1f);  // a navigation button acts on the press
    EXPECT_FLOAT_EQ(book->getToPage(), 3.0f);
    EXPECT_NEAR(book->getRemaining(), 0.8f, 1e-4f) << "0.9 s for three pages, 0.1 s gone";
    frames(4, 0.1f);
    EXPECT_NEAR(listY(list), -200.0f, 0.01f) << "0.4 s left of 0.9: page 3 - 3 x 4/9";
    frames(5, 0.1f);
    EXPECT_FLOAT_EQ(listY(list), -360.0f);
    release();
    frame(0.1f);

    // "#btn_next" on the last page stays there.
    move(260, 70);
    frame(0.1f);
    press();
    frame(0.1f);
    EXPECT_FLOAT_EQ(book->getToPage(), 3.0f);
    release();
    frames(3, 0.1f);
    EXPECT_FLOAT_EQ(listY(list), -360.0f);
}

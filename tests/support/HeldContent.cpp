/*
 * Measures whether what a button or other holder shows stands in its middle, by hiding parts and
 * comparing frames. Scenes and widgets are first searched for faces and the nodes drawn over them,
 * and each find becomes a Held with a switch that hides and shows its content. The list check then
 * reads the holders' ink, uses it to choose where to look for the held ink, and compares the two.
 * Switches remember node states from the moment they are made, so they have to be built while the
 * content is on show.
 */
#include "support/HeldContent.h"

#include <algorithm>

#include "FastSprite.h"
#include "animationeditor/SpriteSceneNode.h"
#include "animationeditor/TextSceneNode.h"
#include "support/CentredLabels.h"
#include "support/DrawnInks.h"
#include "ui/UIButton.h"
#include "ui/UICheckBox.h"
#include "ui/UILabel.h"
#include "ui/UISceneList.h"
#include "ui/UISceneListItem.h"
#include "ui/UISceneNode.h"
#include "ui/UISprite.h"

namespace testsupport {

namespace {

// A disabled node ends the search of its branch, while an enabled one that draws nothing itself (a
// plain group, an empty text) is still searched for drawn children. Parents come before their
// children.
void gatherDrawn(AE::ISceneNode* node, std::vector<AE::ISceneNode*>& out) {
    if (!node->isEnabled())
        return;
    if (isDrawn(node))
        out.push_back(node);
    for (AE::ISceneNode* child : node->getChildren())
        gatherDrawn(child, out);
}

// The middle is taken in whole pixels and the face's edges count as inside: a box from 10 to 21
// has its middle at 15.
bool middleInside(const DrawnRect& box, const DrawnRect& face) {
    const int x = (box.left + box.right) / 2, y = (box.top + box.bottom) / 2;
    return x >= face.left && x <= face.right && y >= face.top && y <= face.bottom;
}

// The drawn nodes of the scenes that stand over the face: their middle on it, no larger than it,
// and none of them above the face or the face's own picture.
std::vector<AE::ISceneNode*> nodesOver(const std::vector<AE::ISceneNode*>& scenes, const DrawnRect& face,
                                       AE::ISceneNode* faceNode) {
    std::vector<AE::ISceneNode*> out;
    for (AE::ISceneNode* scene : scenes)
        for (AE::ISceneNode* node : drawnNodes(scene)) {
            // A node above the face is no content of it: hiding that node would take the face away
            // too. With a null faceNode nothing is left out here.
            if (node == faceNode || (faceNode && isUnder(faceNode, node)))
                continue;
            const DrawnRect box = nodeBox(node);
            if (middleInside(box, face) && widthOf(box) <= widthOf(face) && heightOf(box) <= heightOf(face))
                out.push_back(node);
        }
    return out;
}

// Goes through disabled nodes as well, so that a child which was off before the hiding is put back
// off and not switched on.
void recordEnabled(AE::ISceneNode* node, std::vector<std::pair<AE::ISceneNode*, bool>>& out) {
    out.emplace_back(node, node->isEnabled());
    for (AE::ISceneNode* child : node->getChildren())
        recordEnabled(child, out);
}

DrawnRect boxesOf(const std::vector<AE::ISceneNode*>& nodes) {
    DrawnRect out;
    for (AE::ISceneNode* node : nodes)
        out = unionOf(out, nodeBox(node));
    return out;
}

// The first visible picture child with a sprite is the face; the other visible children are its
// parts, save labels without text. A button without a face adds nothing, but the search still goes
// on into its children, so buttons inside it are found.
void gatherWidgetButtons(TK::UIWidget* widget, const std::vector<AE::ISceneNode*>& scenes, std::vector<Held>& out) {
    if (!widget->isVisible())
        return;
    const bool check = dynamic_cast<TK::UICheckBox*>(widget) != nullptr;
    if (check || dynamic_cast<TK::UIButton*>(widget)) {
        TK::UISprite* face = nullptr;
        std::vector<TK::UIWidget*> parts;
        for (TK::UIWidget* child : widget->getChildren()) {
            if (!child->isVisible())
                continue;
            auto* sprite = dynamic_cast<TK::UISprite*>(child);
            if (!face && sprite && sprite->getSprite())
                face = sprite;
            else if (auto* label = dynamic_cast<TK::UILabel*>(child); !label || !label->getText().empty())
                parts.push_back(child);
        }
        if (face) {
            // The picture may sit at an offset inside its widget, so that offset is added to the
            // widget's position before the corners are turned into frame pixels.
            const TK::Vector2<float> at = face->getAbsolutePosition() + face->getSprite()->getPosition();
            const TK::Vector2<float> size = face->getSize();
            const DrawnRect box = designRect(at.x, at.y, at.x + size.x, at.y + size.y);
            const std::vector<AE::ISceneNode*> over = nodesOver(scenes, box, nullptr);
            // A bare face is left out, as there would be nothing to hide and measure.
            if (!parts.empty() || !over.empty()) {
                out.push_back({"the button " + widget->getName(), box, partsSwitch(over, parts), true, true,
                               boxesOf(over)});
                // Only a label among the widget parts brings the room rule; a text node of a scene
                // drawn over the face does not.
                const bool captioned = std::any_of(parts.begin(), parts.end(),
                                                   [](TK::UIWidget* p) { return dynamic_cast<TK::UILabel*>(p); });
                if (captioned && !check)
                    out.back().room = kCaptionRoom;
            }
            if (check) {
                // The label beside the box, level with it.
                for (AE::ISceneNode* scene : scenes)
                    for (AE::ISceneNode* node : drawnNodes(scene)) {
                        // A label counts when it starts 0 to 48 pixels right of the box and shares
                        // a pixel row with it: for a box ending at 100, a left edge from 100 to
                        // 148. Its middle is compared down only, since it stands beside the box by
                        // design.
                        const DrawnRect label = nodeBox(node);
                        if (dynamic_cast<AE::TextSceneNode*>(node) && label.left >= box.right &&
                            label.left <= box.right + 48 && label.top <= box.bottom && label.bottom >= box.top)
                            out.push_back({"the label " + node->getName() + " beside " + widget->getName(), box,
                                           nodesSwitch({node}), false, true, label});
                    }
            }
        }
    }
    for (TK::UIWidget* child : widget->getChildren())
        gatherWidgetButtons(child, scenes, out);
}

// Case counts: "btnClose" and "#btn:ok" pass, "Button" does not.
bool namesButton(const std::string& name) { return name.starts_with("#btn:") || name.starts_with("btn"); }

}  // namespace

DrawnRect drawnPart(gameapp::GameApplicationTest& game, const std::function<void(bool)>& part) {
    return game.drawnRectWithout([&] { part(false); }, [&] { part(true); });
}

// Reads holder and held part one after the other, each by its own switch. The expectations do not
// stop the function, so the ink is returned even when a check fails.
DrawnRect expectHeldInTheMiddle(gameapp::GameApplicationTest& game, const Held& held) {
    SCOPED_TRACE(held.name);
    const DrawnRect holder = held.holder ? drawnPart(game, held.holder) : held.box;
    const DrawnRect ink = drawnPart(game, held.held);
    EXPECT_FALSE(holder.empty()) << "the holder is drawn";
    EXPECT_FALSE(ink.empty()) << "what it holds is drawn";
    EXPECT_TRUE(middleNear(holder, ink, held.across, held.down, held.middleOff));
    return ink;
}

int expectHeldInTheMiddle(gameapp::GameApplicationTest& game, const std::vector<Held>& held, const std::string& what) {
    SCOPED_TRACE(what);
    // Taken before any check, so that the picture is written only for failures added by this call.
    const int failures = failureCount();
    const AreaRender render = [&game](const DrawnRect& area) { return game.renderedFrame(area); };
    // This one frame with everything shown is the base both readings below are compared with, so
    // the scene must not change until they are done.
    const Image with = game.renderedFrame();
    const DrawnRect whole{0, 0, with.width - 1, with.height - 1};
    // The holders read from the frame, then what each holds.
    std::vector<InkPart> holders, parts;
    // The places in `held` of the holders that have a switch. If entries 0 and 2 have one, `read`
    // is {0, 2} and the second rectangle read goes back to entry 2.
    std::vector<size_t> read;
    for (size_t i = 0; i < held.size(); ++i)
        if (held[i].holder) {
            holders.push_back({held[i].box.empty() ? whole : aroundOf(held[i].box, 8), held[i].holder});
            read.push_back(i);
        }
    const std::vector<DrawnRect> drawnHolders = inksOf(render, with, holders);
    std::vector<DrawnRect> holderOf;
    for (const Held& h : held)
        holderOf.push_back(h.box);
    for (size_t k = 0; k < read.size(); ++k)
        holderOf[read[k]] = drawnHolders[k];
    // One part for each entry, in the same order, so that inks[i] belongs to held[i]. This has to
    // wait for the holders' ink, since the search area is built around it and widened by `reach`
    // to take in a label that runs past its holder.
    for (size_t i = 0; i < held.size(); ++i)
        parts.push_back({holderOf[i].empty() ? whole : unionOf(aroundOf(holderOf[i]), aroundOf(held[i].reach, 8)),
                         held[i].held});
    const std::vector<DrawnRect> inks = inksOf(render, with, parts);
    int checked = 0;
    for (size_t i = 0; i < held.size(); ++i) {
        // A holder that was not drawn is passed over as well, as there is no middle to compare
        // with.
        if (inks[i].empty() || holderOf[i].empty())
            continue;  // not drawn
        ++checked;
        EXPECT_TRUE(middleNear(holderOf[i], inks[i], held[i].across, held[i].down, held[i].middleOff)) << held[i].name;
        // The narrower side decides: in a holder from 100 to 300, ink from 114 to 287 keeps 14 and
        // 13 pixels, so room is 13 and a caption needing 14 fails although its middle is only half
        // a pixel off. An entry with room 0 skips this rule.
        const int room = std::min(inks[i].left - holderOf[i].left, holderOf[i].right - inks[i].right);
        EXPECT_TRUE(held[i].room == 0 || room >= held[i].room) << held[i].name << ": the ink " << inks[i].text() << " keeps " << room
                                      << " pixels to the edges of " << holderOf[i].text();
    }
    // An empty list fails here too.
    EXPECT_GT(checked, 0) << what << ": nothing found to measure was drawn (" << held.size() << " found)";
    writeOnNewFailures(failures, with, "held", what);
    return checked;
}

// The states are recorded now, not when the part is hidden: a switch made over a disabled node
// would leave it disabled when showing. Null nodes are passed over. The switch keeps plain
// pointers, so nodes and widgets must outlive it.
std::function<void(bool)> partsSwitch(const std::vector<AE::ISceneNode*>& nodes, std::vector<TK::UIWidget*> widgets) {
    std::vector<std::pair<AE::ISceneNode*, bool>> states;
    for (AE::ISceneNode* node : nodes)
        if (node)
            recordEnabled(node, states);
    return [nodes, states, widgets](bool on) {
        if (on) {
            for (const auto& [node, enabled] : states)
                node->setEnabled(enabled);
        } else {
            for (AE::ISceneNode* node : nodes)
                if (node)
                    node->setEnabled(false);
        }
        // Widgets have no recorded state: each is made visible when showing, so pass only those
        // that were visible.
        for (TK::UIWidget* widget : widgets)
            widget->setVisible(on);
    };
}

std::function<void(bool)> nodesSwitch(const std::vector<AE::ISceneNode*>& nodes) { return partsSwitch(nodes, {}); }

std::function<void(bool)> widgetsSwitch(std::vector<TK::UIWidget*> widgets) {
    return partsSwitch({}, std::move(widgets));
}

// A hidden widget takes its whole branch out, and a null root gives an empty list. Taking from the
// back of the list visits the last child first.
std::vector<TK::UIWidget*> visibleWidgets(TK::UIWidget* root) {
    std::vector<TK::UIWidget*> out;
    std::vector<TK::UIWidget*> pending{root};
    while (!pending.empty()) {
        TK::UIWidget* widget = pending.back();
        pending.pop_back();
        if (!widget || !widget->isVisible())
            continue;
        out.push_back(widget);
        for (TK::UIWidget* child : widget->getChildren())
            pending.push_back(child);
    }
    return out;
}

bool isUnder(AE::ISceneNode* node, AE::ISceneNode* above) {
    for (AE::ISceneNode* n = node; n; n = n->getParent())
        if (n == above)
            return true;
    return false;
}

// The test for a digit is needed beside the other, which an empty text or bare separators would
// pass: "1,250" and "x3" are numbers, "+-" and "3 d" are not.
bool showsANumber(const std::u16string& text) {
    const auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    const std::u16string_view separators = u" +-x.,:/";
    const auto between = [&](char16_t c) { return separators.find(c) != std::u16string_view::npos; };
    return std::any_of(text.begin(), text.end(), digit) &&
           std::all_of(text.begin(), text.end(), [&](char16_t c) { return digit(c) || between(c); });
}

// Walks up to the top because gatherDrawn only looks down from its root and would miss a disabled
// node above it.
bool isDrawn(AE::ISceneNode* node) {
    for (AE::ISceneNode* n = node; n; n = n->getParent())
        if (!n->isEnabled())
            return false;
    if (node->getDerivedColor().getAlpha() <= 0)
        return false;
    if (auto* text = dynamic_cast<AE::TextSceneNode*>(node))
        return !text->getText().empty();
    return dynamic_cast<AE::SpriteSceneNode*>(node) != nullptr;
}

std::vector<AE::ISceneNode*> drawnNodes(AE::ISceneNode* root) {
    std::vector<AE::ISceneNode*> out;
    if (root)
        gatherDrawn(root, out);
    return out;
}

// A text is measured by its text area and not by its node size.
DrawnRect nodeBox(AE::ISceneNode* node) {
    if (auto* text = dynamic_cast<AE::TextSceneNode*>(node))
        return boxOf(node, text->getTextArea());
    return boxOf(node, node->getSize());
}

// A scene shown by two widgets, or equal to `own`, is listed once; otherwise its nodes would be
// gathered and judged twice. List rows are added without that check, and rows without a node are
// left out.
std::vector<AE::ISceneNode*> scenesOf(TK::UIWidget* root, AE::ISceneNode* own) {
    std::vector<AE::ISceneNode*> scenes;
    if (own)
        scenes.push_back(own);
    for (TK::UIWidget* widget : visibleWidgets(root)) {
        if (auto* shown = dynamic_cast<TK::UISceneNode*>(widget);
            shown && shown->getNode() && std::find(scenes.begin(), scenes.end(), shown->getNode()) == scenes.end())
            scenes.push_back(shown->getNode());
        if (auto* list = dynamic_cast<TK::UISceneList*>(widget))
            for (int32_t i = 0; i < list->getItemCount(); ++i)
                if (AE::ISceneNode* row = list->getItem(i)->getNode())
                    scenes.push_back(row);
    }
    return scenes;
}

// Widget buttons come first and may hold nodes from each of the scenes; a scene's own button is
// matched only with nodes of that same scene.
std::vector<Held> heldByButtons(TK::UIWidget* root, const std::vector<AE::ISceneNode*>& scenes,
                                const std::vector<AE::ISceneNode*>& skipped) {
    std::vector<Held> out;
    if (root)
        gatherWidgetButtons(root, scenes, out);
    for (AE::ISceneNode* scene : scenes)
        for (AE::ISceneNode* face : drawnNodes(scene)) {
            if (!dynamic_cast<AE::SpriteSceneNode*>(face) || !namesButton(face->getName()) ||
                std::count(skipped.begin(), skipped.end(), face) > 0)
                continue;
            const DrawnRect box = nodeBox(face);
            const std::vector<AE::ISceneNode*> parts = nodesOver({scene}, box, face);
            if (!parts.empty())
                out.push_back({"the button " + face->getName(), box, nodesSwitch(parts), true, true,
                               boxesOf(parts)});
        }
    return out;
}

// A tree in which no button holds anything fails, because the list check wants at least one
// measured entry.
int expectButtonsHoldTheirContentInTheMiddle(gameapp::GameApplicationTest& game, TK::UIWidget* root,
                                             const std::string& where) {
    return expectHeldInTheMiddle(game, heldByButtons(root, scenesOf(root, nullptr)), where + " buttons");
}

}  // namespace testsupport

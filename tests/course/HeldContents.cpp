/*
 * Finds out whether the parts drawn on a button, card, panel or picture stand in its middle, by
 * comparing rendered frames instead of trusting layout numbers. The gathering functions walk a
 * dialog's scenes and widgets and return Held entries: a name, the holder's box, the axes to check
 * and a function that hides or shows the held parts. expectHeldInTheMiddle takes such entries,
 * renders with and without the parts and measures the pixels that differ;
 * expectLikeRowsKeepTheirMargins does the same by itself for the rows of lists. The entries keep
 * plain pointers and boxes taken while gathering, so the window must stay alive and its layout
 * unchanged until the check is over. Whatever is hidden for a frame has to be shown again before
 * the next comparison.
 */
#include "course/HeldContents.h"

#include <algorithm>
#include <cmath>

#include "FastSprite.h"
#include "animationeditor/SpriteSceneNode.h"
#include "animationeditor/TextSceneNode.h"
#include "support/CentredLabels.h"
#include "ui/UIButton.h"
#include "ui/UICheckBox.h"
#include "ui/UILabel.h"
#include "ui/UISceneList.h"
#include "ui/UISceneListItem.h"
#include "ui/UISceneNode.h"
#include "ui/UISprite.h"

namespace coursetest {

using testsupport::DrawnRect;

namespace {

// Whether the node is drawn: it and every node above it enabled, its colour not wholly faded, and
// a text with something to show.
bool drawn(AE::ISceneNode* node) {
    for (AE::ISceneNode* n = node; n; n = n->getParent())
        if (!n->isEnabled())
            return false;
    if (node->getDerivedColor().getAlpha() <= 0)
        return false;
    if (auto* text = dynamic_cast<AE::TextSceneNode*>(node))
        return !text->getText().empty();
    // A node that is neither text nor sprite, such as one that merely groups others, counts as not
    // drawn itself; gatherDrawn still looks at its children.
    return dynamic_cast<AE::SpriteSceneNode*>(node) != nullptr;
}

// The walk starts at the node itself, so a node counts as being under itself.
bool isUnder(AE::ISceneNode* node, AE::ISceneNode* above) {
    for (AE::ISceneNode* n = node; n; n = n->getParent())
        if (n == above)
            return true;
    return false;
}

// Adds the drawn nodes with parents before children. A disabled node ends the descent, since
// nothing below it can be drawn, while a faded or merely grouping node is left out but its
// children are still visited.
void gatherDrawn(AE::ISceneNode* node, std::vector<AE::ISceneNode*>& out) {
    if (!node->isEnabled())
        return;
    if (drawn(node))
        out.push_back(node);
    for (AE::ISceneNode* child : node->getChildren())
        gatherDrawn(child, out);
}

// The visible widgets of the window's tree, each with every widget above it visible.
std::vector<TK::UIWidget*> visibleWidgets(DialogWindow* window) {
    std::vector<TK::UIWidget*> out;
    // The tree is walked with a stack instead of recursion. The children of a hidden widget are
    // never pushed, so what is reached has visible widgets above it, and a window without a root
    // widget gives an empty list.
    std::vector<TK::UIWidget*> pending{window->getWidget()};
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

// The scenes the window draws: its own, those its scene widgets show and the rows of its lists.
std::vector<AE::ISceneNode*> scenesOf(DialogWindow* window) {
    std::vector<AE::ISceneNode*> scenes;
    if (window->getScene())
        scenes.push_back(window->getScene());
    for (TK::UIWidget* widget : visibleWidgets(window)) {
        // A scene widget may show the window's own scene or one already found; adding it twice
        // would gather its nodes twice and yield the same entry again.
        if (auto* shown = dynamic_cast<TK::UISceneNode*>(widget); shown && shown->getNode() &&
                                                                 std::find(scenes.begin(), scenes.end(),
                                                                           shown->getNode()) == scenes.end())
            scenes.push_back(shown->getNode());
        // The rows of a list are node trees of their own, taken from the list's items, so they are
        // added as separate scenes.
        if (auto* list = dynamic_cast<TK::UISceneList*>(widget))
            for (int32_t i = 0; i < list->getItemCount(); ++i)
                if (AE::ISceneNode* row = list->getItem(i)->getNode())
                    scenes.push_back(row);
    }
    return scenes;
}

// The rows of a list and the back of each: its sprite as large as the whole row.
struct ListRows {
    std::string name;
    // Parallel vectors: backs[i] is the back of rows[i].
    std::vector<AE::ISceneNode*> rows, backs;
};

// A row without a node or without a drawn sprite among its direct children is left out of both
// vectors, which keeps them in step. An index into them therefore counts the kept rows and can
// differ from the item's index in the list.
std::vector<ListRows> listsOf(DialogWindow* window) {
    std::vector<ListRows> out;
    for (TK::UIWidget* widget : visibleWidgets(window)) {
        auto* list = dynamic_cast<TK::UISceneList*>(widget);
        if (!list || list->getItemCount() == 0)
            continue;
        ListRows rows{list->getName(), {}, {}};
        for (int32_t i = 0; i < list->getItemCount(); ++i) {
            AE::ISceneNode* row = list->getItem(i)->getNode();
            if (!row)
                continue;
            AE::ISceneNode* back = nullptr;
            float largest = 0.0f;
            for (AE::ISceneNode* child : row->getChildren())
                if (dynamic_cast<AE::SpriteSceneNode*>(child) && drawn(child)) {
                    const DrawnRect box = testsupport::boxOf(child, child->getSize());
                    // The edges of a box are inclusive, hence the added 1: left 10 and right 19
                    // make 10 pixels.
                    const float area = float(box.right - box.left + 1) * float(box.bottom - box.top + 1);
                    // The comparison is strict, so the first of several equally large sprites
                    // becomes the back, and one without area is never chosen.
                    if (area > largest) {
                        largest = area;
                        back = child;
                    }
                }
            if (back) {
                rows.rows.push_back(row);
                rows.backs.push_back(back);
            }
        }
        // A list is kept even when none of its rows had a back; users of the result must cope with
        // empty vectors.
        out.push_back(std::move(rows));
    }
    return out;
}

// The middle is rounded to a whole pixel and the face's edges count as inside.
bool middleInside(const DrawnRect& box, const DrawnRect& face) {
    const int x = (box.left + box.right) / 2, y = (box.top + box.bottom) / 2;
    return x >= face.left && x <= face.right && y >= face.top && y <= face.bottom;
}

int widthOf(const DrawnRect& r) { return r.right - r.left + 1; }
int heightOf(const DrawnRect& r) { return r.bottom - r.top + 1; }

// The drawn nodes of the scenes that stand over the face: their middle on it, no larger than it,
// and none of them above the face or the face's own picture.
std::vector<AE::ISceneNode*> nodesOver(const std::vector<AE::ISceneNode*>& scenes, const DrawnRect& face,
                                       AE::ISceneNode* faceNode) {
    // Being no larger than the face is what tells a caption or icon from a background: a panel
    // whose middle happens to fall on the button is wider or higher than it and stays out.
    std::vector<AE::ISceneNode*> out;
    for (AE::ISceneNode* scene : scenes) {
        std::vector<AE::ISceneNode*> nodes;
        gatherDrawn(scene, nodes);
        for (AE::ISceneNode* node : nodes) {
            // Hiding a node above the face would hide the face as well, and the difference between
            // the frames would then show the holder instead of its contents. With no face node
            // given, nothing is left out here.
            if (node == faceNode || (faceNode && isUnder(faceNode, node)))
                continue;
            const DrawnRect box = nodeBox(node);
            if (middleInside(box, face) && widthOf(box) <= widthOf(face) && heightOf(box) <= heightOf(face))
                out.push_back(node);
        }
    }
    return out;
}

// Parents are recorded before their children, the order in which showing() has to put the states
// back.
void recordEnabled(AE::ISceneNode* node, std::vector<std::pair<AE::ISceneNode*, bool>>& out) {
    out.emplace_back(node, node->isEnabled());
    for (AE::ISceneNode* child : node->getChildren())
        recordEnabled(child, out);
}

// Hides and shows the nodes and widgets. A node is enabled or disabled with its whole tree, so
// each node of the trees gets back the state it had (parents first).
std::function<void(bool)> showing(const std::vector<AE::ISceneNode*>& nodes, std::vector<TK::UIWidget*> widgets) {
    // The states are taken now, when the entry is made, and not when the parts are hidden. A node
    // enabled or disabled in between gets its older state back.
    std::vector<std::pair<AE::ISceneNode*, bool>> states;
    for (AE::ISceneNode* node : nodes)
        recordEnabled(node, states);
    return [nodes, states, widgets](bool on) {
        if (on) {
            // Enabling a parent also enables what is below it, so the children's own states must
            // follow. In the reverse order a child that was disabled from the start would come
            // back visible.
            for (const auto& [node, enabled] : states)
                node->setEnabled(enabled);
        } else {
            for (AE::ISceneNode* node : nodes)
                node->setEnabled(false);
        }
        // No earlier state is kept for widgets: they are made visible on return, so callers may
        // pass only widgets that are visible now.
        for (TK::UIWidget* widget : widgets)
            widget->setVisible(on);
    };
}

// Makes entries for the buttons and check boxes in this widget's tree. Contents may be child
// widgets or nodes of a scene drawn over the button, so both are collected and hidden together as
// one entry.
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
            // The first visible sprite child that has a picture is the face. Other visible
            // children are contents, later sprites included, except labels without text, which
            // leave no ink.
            if (!face && sprite && sprite->getSprite())
                face = sprite;
            else if (auto* label = dynamic_cast<TK::UILabel*>(child); !label || !label->getText().empty())
                parts.push_back(child);
        }
        if (face) {
            // The sprite may be offset within its widget, so its own position is added to the
            // widget's before the box is made.
            const TK::Vector2<float> at = face->getAbsolutePosition() + face->getSprite()->getPosition();
            const TK::Vector2<float> size = face->getSize();
            const DrawnRect box = testsupport::designRect(at.x, at.y, at.x + size.x, at.y + size.y);
            // The face is a widget here and not a scene node, so there is no node to leave out.
            const std::vector<AE::ISceneNode*> over = nodesOver(scenes, box, nullptr);
            // A button with nothing on it gives no entry, as there would be no ink to measure.
            if (!parts.empty() || !over.empty())
                out.push_back({"the button " + widget->getName(), box, true, true, showing(over, parts)});
            if (check) {
                // The label beside the box, level with it.
                for (AE::ISceneNode* scene : scenes) {
                    std::vector<AE::ISceneNode*> nodes;
                    gatherDrawn(scene, nodes);
                    for (AE::ISceneNode* node : nodes) {
                        const DrawnRect label = nodeBox(node);
                        // The label has to start at the box's right edge or up to 48 pixels
                        // further and overlap it in height. With the box's right edge at 100, a
                        // left edge from 100 to 148 fits. Such a text stands beside its holder, so
                        // only its height is checked.
                        if (dynamic_cast<AE::TextSceneNode*>(node) && label.left >= box.right &&
                            label.left <= box.right + 48 && label.top <= box.bottom && label.bottom >= box.top)
                            out.push_back({"the label " + node->getName() + " beside " + widget->getName(), box,
                                           false, true, showing({node}, {})});
                    }
                }
            }
        }
    }
    // The children are visited even below a button, so buttons nested in other widgets are found
    // too.
    for (TK::UIWidget* child : widget->getChildren())
        gatherWidgetButtons(child, scenes, out);
}

// The colon matters after the hash: "#btn:play" and "btnPlay" match, "#btnPlay" does not.
bool namesButton(const std::string& name) { return name.starts_with("#btn:") || name.starts_with("btn"); }

}  // namespace

// A text is boxed by its text area and other nodes by their size. The box says where the layout
// puts a node, not where its ink falls; that comes from the frames.
DrawnRect nodeBox(AE::ISceneNode* node) {
    if (auto* text = dynamic_cast<AE::TextSceneNode*>(node))
        return testsupport::boxOf(node, text->getTextArea());
    return testsupport::boxOf(node, node->getSize());
}

// Buttons come from two sources: widgets, whose contents are looked for in all the window's
// scenes, and sprites named as buttons, whose contents are looked for in their own scene.
std::vector<Held> heldByButtons(DialogWindow* window) {
    std::vector<Held> out;
    const std::vector<AE::ISceneNode*> scenes = scenesOf(window);
    if (window->getWidget())
        gatherWidgetButtons(window->getWidget(), scenes, out);
    const std::vector<ListRows> lists = listsOf(window);
    for (AE::ISceneNode* scene : scenes) {
        std::vector<AE::ISceneNode*> nodes;
        gatherDrawn(scene, nodes);
        for (AE::ISceneNode* face : nodes) {
            if (!dynamic_cast<AE::SpriteSceneNode*>(face) || !namesButton(face->getName()))
                continue;
            // A row that is a button as a whole holds the row's layout, its parts to its sides.
            if (std::any_of(lists.begin(), lists.end(),
                            [&](const ListRows& l) { return std::count(l.backs.begin(), l.backs.end(), face) > 0; }))
                continue;
            const DrawnRect box = nodeBox(face);
            // Passing the face keeps it and the nodes above it out of its own contents.
            std::vector<AE::ISceneNode*> parts = nodesOver({scene}, box, face);
            if (!parts.empty())
                out.push_back({"the button " + face->getName(), box, true, true, showing(parts, {})});
        }
    }
    return out;
}

// Gives entries for the day cards, today's reward and the list rows. Without a drawn node named
// "panel" the result is empty, because that node is the holder for several of them.
std::vector<Held> heldByCards(DialogWindow* window) {
    std::vector<Held> out;
    AE::ISceneNode* scene = window->getScene();
    AE::ISceneNode* panel = scene ? scene->findNode("panel") : nullptr;
    if (!panel || !drawn(panel))
        return out;
    std::vector<AE::ISceneNode*> days;
    // The days are counted from 1 until a name is missing, so a gap ends the search: with
    // "#day_1", "#day_2" and "#day_4" only the first two are found.
    for (int day = 1; AE::ISceneNode* card = scene->findNode("#day_" + std::to_string(day)); ++day) {
        days.push_back(card);
        AE::ISceneNode* face = nullptr;
        std::vector<AE::ISceneNode*> rest;
        // The first drawn child whose name starts with "#sub_" is the face. The others need only
        // be enabled, not drawn themselves, so a node that groups several pictures counts as one
        // part.
        for (AE::ISceneNode* child : card->getChildren())
            if (drawn(child) && !face && child->getName().starts_with("#sub_"))
                face = child;
            else if (child->isEnabled())
                rest.push_back(child);
        // A card without a face has no lines to check, but it is already in days and still counts
        // in the row of cards.
        if (!face)
            continue;
        // Each line of the card (the parts side by side, as a coin and its amount) on its own.
        std::vector<std::pair<DrawnRect, std::vector<AE::ISceneNode*>>> lines;
        for (AE::ISceneNode* part : rest) {
            const DrawnRect box = nodeBox(part);
            // Parts belong to one line when their heights overlap. A part from 10 to 30 starts a
            // line, one from 25 to 40 joins and stretches it to 40, and one from 41 starts the
            // next. A part joins the first line that fits; lines are not merged afterwards.
            const auto line = std::find_if(lines.begin(), lines.end(), [&](const auto& l) {
                return box.top <= l.first.bottom && l.first.top <= box.bottom;
            });
            if (line == lines.end()) {
                lines.push_back({box, {part}});
            } else {
                line->first.top = std::min(line->first.top, box.top);
                line->first.bottom = std::max(line->first.bottom, box.bottom);
                line->second.push_back(part);
            }
        }
        // A line is checked across only: several lines share the card's height, so none of them
        // needs to be in its middle.
        for (const auto& [box, parts] : lines)
            out.push_back(heldByNode("a line of the card of day " + std::to_string(day), face, parts, true, false));
    }
    // The cards are hidden together, so their joint ink is what has to stand in the middle of the
    // panel, not each card.
    if (!days.empty())
        out.push_back(heldByNode("the row of day cards", panel, days, true, false));
    // The first child decides whether the reward is shown; since drawn() walks upwards, a disabled
    // reward node rules it out too.
    for (const char* today : {"#today_panel_1", "#today_panel_2"})
        if (AE::ISceneNode* reward = scene->findNode(today); reward && drawn(reward->getChild(0)))
            out.push_back(heldByNode("today's reward", panel, {reward}, true, false));
    for (const ListRows& list : listsOf(window)) {
        for (size_t i = 0; i < list.rows.size(); ++i) {
            // A row's picture is measured against the row's own back and in height only, as it
            // stands to one side.
            AE::ISceneNode* picture = list.rows[i]->findNode("#icon:icon");
            if (picture && drawn(picture))
                out.push_back(heldByNode("the picture of row " + std::to_string(i) + " of " + list.name, list.backs[i],
                                         {picture}, false, true));
        }
        out.push_back(heldByNode("the rows of " + list.name, panel, list.rows, true, false));
    }
    return out;
}

// Compares the rows of each list with one another: the distances from a row's ink to the edges of
// its back must match those of the first row in sight to within one pixel.
void expectLikeRowsKeepTheirMargins(gameapp::GameApplicationTest& game, DialogWindow* window,
                                    const std::string& what) {
    SCOPED_TRACE(what);
    for (const ListRows& list : listsOf(window)) {
        // A single row has nothing to be compared with.
        if (list.rows.size() < 2)
            continue;
        // The parts of all rows are hidden at once, so two frames are enough for a list however
        // many rows it has. The backs stay visible, otherwise they would count as ink.
        std::vector<AE::ISceneNode*> parts;
        for (size_t i = 0; i < list.rows.size(); ++i)
            for (AE::ISceneNode* child : list.rows[i]->getChildren())
                if (child != list.backs[i] && child->isEnabled())
                    parts.push_back(child);
        const std::function<void(bool)> show = showing(parts, {});
        const testsupport::Image with = game.renderedFrame();
        show(false);
        const testsupport::Image without = game.renderedFrame();
        // Shown again before the checks, because the ASSERT below leaves the function when it
        // fails and would leave the rows hidden.
        show(true);
        std::vector<std::pair<size_t, DrawnRect>> inks;
        for (size_t i = 0; i < list.rows.size(); ++i) {
            const DrawnRect back = nodeBox(list.backs[i]);
            const DrawnRect ink = testsupport::differingRect(with, without, back);
            if (ink.empty())
                continue;  // scrolled out of sight
            // The margins are pixel distances between edges: a back from 100 to 399 with ink from
            // 112 to 380 has 12 on the left and 19 on the right. Ink touching the edge gives 0,
            // which the check of the first row refuses.
            inks.emplace_back(i, DrawnRect{ink.left - back.left, ink.top - back.top, back.right - ink.right,
                                           back.bottom - ink.bottom});
        }
        // The first entry is read next, which needs at least one row with ink. A failure ends the
        // function, so later lists are not looked at.
        ASSERT_FALSE(inks.empty()) << list.name << " shows its rows";
        const DrawnRect& first = inks.front().second;
        EXPECT_TRUE(first.left > 0 && first.top > 0 && first.right > 0 && first.bottom > 0)
            << list.name << ": the first row's parts reach its edge (margins " << first.text() << ")";
        // With 12 in the first row, margins of 11 to 13 pass and 14 fails. The first row is
        // compared with itself as well, which always holds.
        for (const auto& [row, margins] : inks)
            EXPECT_TRUE(std::abs(margins.left - first.left) <= 1 && std::abs(margins.right - first.right) <= 1 &&
                        std::abs(margins.top - first.top) <= 1 && std::abs(margins.bottom - first.bottom) <= 1)
                << list.name << ": row " << row << " keeps the margins " << margins.text() << " where row "
                << inks.front().first << " keeps " << first.text() << " (left, top, right, bottom)";
    }
}

// Pairs each number named "#price" with the picture next to it, such as a coin, and checks the
// number's height against the picture. Where the pair stands over a button, a second entry checks
// the pair across the button's face.
std::vector<Held> heldByPictures(DialogWindow* window) {
    std::vector<Held> out;
    std::vector<AE::ISceneNode*> nodes;
    for (AE::ISceneNode* scene : scenesOf(window))
        gatherDrawn(scene, nodes);
    std::vector<DrawnRect> faces;
    // Entries checked on both axes have a real button face as holder; the labels beside check
    // boxes are checked in height only and are left out.
    for (const Held& button : heldByButtons(window))
        if (button.across && button.down)
            faces.push_back(button.holder);
    for (AE::ISceneNode* node : nodes) {
        auto* text = dynamic_cast<AE::TextSceneNode*>(node);
        // The conditional yields a temporary string, which the reference keeps alive to the end of
        // this pass of the loop.
        const std::u16string& shown = text ? text->getText() : std::u16string();
        // Only plain digits count as a number: "250" is taken, while a word or "1 000" with its
        // space is passed over.
        if (!text || text->getName() != "#price" || shown.empty() ||
            !std::all_of(shown.begin(), shown.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }))
            continue;
        const DrawnRect number = nodeBox(text);
        for (AE::ISceneNode* picture : nodes) {
            // Having the same parent keeps a number from being paired with a picture of another
            // item nearby.
            if (!dynamic_cast<AE::SpriteSceneNode*>(picture) || picture->getParent() != text->getParent())
                continue;
            const DrawnRect box = nodeBox(picture);
            const bool level = number.top <= box.bottom && number.bottom >= box.top;
            // The number may overlap the picture by one pixel or follow at up to 24: for a right
            // edge at 60, its left edge lies from 59 to 84.
            const bool after = number.left >= box.right - 1 && number.left <= box.right + 24;
            // Here the picture's left edge may lie up to 48 pixels into or after the start of the
            // text's box.
            const bool before = text->getHAlign() == 0 && box.left >= number.left && box.left <= number.left + 48;
            if (!level || (!after && !before) || widthOf(box) > 64)
                continue;
            out.push_back({"the number " + text->getName() + " beside " + picture->getName(), box, false, true,
                           showing({text}, {})});
            // A price standing over a button: the pair in the middle of the face across.
            for (const DrawnRect& face : faces)
                if (face.top > box.bottom && face.top <= box.bottom + 40 && face.left <= box.left &&
                    face.right >= number.left)
                    out.push_back({"the price " + text->getName() + " over its button", face, true, false,
                                   showing({text, picture}, {})});
        }
    }
    return out;
}

// The holder's box is read now and not followed later. The held nodes need not be visible; an
// entry without ink is skipped by the check.
Held heldByNode(const std::string& name, AE::ISceneNode* holder, std::vector<AE::ISceneNode*> held, bool across,
                bool down) {
    return {name, nodeBox(holder), across, down, showing(std::move(held), {})};
}

// Returns how many entries left ink and were measured, so a caller can tell a passed check from
// one that found nothing to look at.
int expectHeldInTheMiddle(gameapp::GameApplicationTest& game, const std::vector<Held>& held, const std::string& what) {
    SCOPED_TRACE(what);
    // Where a held part's ink is looked for: its holder and as much again around it.
    const auto searched = [](const Held& h) {
        // A holder from 100 to 199 is 100 wide, so its ink is looked for from 0 to 299; that still
        // finds parts that have slipped well off the holder.
        const int x = widthOf(h.holder), y = heightOf(h.holder);
        return DrawnRect{h.holder.left - x, h.holder.top - y, h.holder.right + x, h.holder.bottom + y};
    };
    std::vector<DrawnRect> areas;
    for (const Held& h : held)
        areas.push_back(searched(h));
    // The entries of one group are hidden in the same frame to save rendering. This works only if
    // their areas lie apart, since a changed pixel must belong to a single entry.
    const std::vector<std::vector<size_t>> groups = testsupport::groupsApart(areas);
    // Remembered so that only failures added by this call lead to a picture. The test info is null
    // outside a running test, so this must be called from within one.
    const int failures = ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
    int checked = 0;
    const testsupport::Image with = game.renderedFrame();
    for (const std::vector<size_t>& group : groups) {
        for (size_t i : group)
            held[i].show(false);
        const testsupport::Image without = game.renderedFrame();
        // Restored before the next group is rendered, because the frame with everything shown is
        // taken once and compared with each group's frame.
        for (size_t i : group)
            held[i].show(true);
        for (size_t i : group) {
            const Held& h = held[i];
            const DrawnRect area = searched(h);
            DrawnRect ink = testsupport::differingRect(with, without, area);
            // Ink at the edge of the area may go on beyond it or belong to a neighbour. The entry
            // is then hidden alone and the whole frame compared, which gives its full extent at
            // the price of one more frame.
            if (!ink.empty() &&
                (ink.left <= area.left || ink.top <= area.top || ink.right >= area.right || ink.bottom >= area.bottom)) {
                h.show(false);
                ink = testsupport::differingRect(with, game.renderedFrame());
                h.show(true);
            }
            if (ink.empty())
                continue;  // not drawn
            ++checked;
            // Twice the offsets, in the frame's whole pixels.
            const int dx = ink.left + ink.right - h.holder.left - h.holder.right;
            // Adding the edges instead of halving them keeps half pixels: ink from 10 to 20 in a
            // holder from 8 to 21 gives 30 - 29 = 1, half a frame pixel below the middle.
            const int dy = ink.top + ink.bottom - h.holder.top - h.holder.bottom;
            // The limit kHeldMiddleOff is in screen pixels, so the offsets are halved and scaled
            // before the comparison.
            const double screenX = dx / 2.0 * kScreenPerFramePixel, screenY = dy / 2.0 * kScreenPerFramePixel;
            if (h.across) {
                EXPECT_LE(std::abs(screenX), kHeldMiddleOff)
                    << h.name << ": the ink " << ink.text() << " stands " << std::abs(screenX) << " screen pixels "
                    << (dx < 0 ? "left" : "right") << " of the middle of " << h.holder.text();
            }
            if (h.down) {
                EXPECT_LE(std::abs(screenY), kHeldMiddleOff)
                    << h.name << ": the ink " << ink.text() << " stands " << std::abs(screenY) << " screen pixels "
                    << (dy < 0 ? "above" : "below") << " the middle of " << h.holder.text();
            }
        }
    }
    // Passing expectations add no part to the result, so a higher count means that an entry was
    // off; the frame with everything shown is then written out.
    if (::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() > failures) {
        std::string name = testsupport::currentTestName() + ".held." + what;
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // may hold. Characters such as spaces and slashes become underscores in the picture's
        // name.
        const auto unfit = [](char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '.'; };
        std::replace_if(name.begin(), name.end(), unfit, '_');
        testsupport::writePng(with, name);
    }
    return checked;
}

}  // namespace coursetest

/*
 * Finds what the pictures of a dialog window hold and describes each case as a Held: the holder's
 * box, a switch that shows or hides the held nodes, the axes to judge and the box the held nodes
 * reach. Lists are first reduced to rows with their backs, which the button, card and margin
 * functions share. The heldBy functions only build records and draw nothing;
 * expectLikeRowsKeepTheirMargins renders and judges by itself. The boxes are taken at the moment
 * of the call, so the window has to be at rest by then and stay so until the records are judged.
 */
#include "support/WindowContents.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "FastSprite.h"
#include "animationeditor/SpriteSceneNode.h"
#include "animationeditor/TextSceneNode.h"
#include "support/CentredLabels.h"
#include "support/DrawnInks.h"
#include "ui/UIButton.h"
#include "ui/UICheckBox.h"
#include "ui/UIFont.h"
#include "ui/UILabel.h"
#include "ui/UISceneList.h"
#include "ui/UISceneListItem.h"
#include "ui/UISceneNode.h"
#include "ui/UISprite.h"

namespace testsupport {


namespace {

// The scenes the window draws: its own, those its scene widgets show and the rows of its lists.
std::vector<AE::ISceneNode*> scenesOf(DialogWindow* window) {
    // The qualifier is needed: an unqualified name would stop at this one-argument function and
    // never reach the one that takes a tree and a scene.
    return testsupport::scenesOf(window->getWidget(), window->getScene());
}

// The visible widgets of the window's tree, each with every widget above it visible.
std::vector<TK::UIWidget*> visibleWidgets(DialogWindow* window) {
    return testsupport::visibleWidgets(window->getWidget());
}

// The rows of a list and the back of each: its sprite as large as the whole row.
struct ListRows {
    std::string name;
    // The two run in parallel: backs[i] belongs to rows[i]. A row without a node or without a
    // drawn picture is in neither, so an index here can be lower than the item's index in the
    // list.
    std::vector<AE::ISceneNode*> rows, backs;
};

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
                if (dynamic_cast<AE::SpriteSceneNode*>(child) && isDrawn(child)) {
                    const DrawnRect box = boxOf(child, child->getSize());
                    // The edges are inclusive, hence the + 1: left 10 and right 19 are 10 pixels.
                    const float area = float(box.right - box.left + 1) * float(box.bottom - box.top + 1);
                    // Strictly larger, so of two pictures of the same area the earlier child stays
                    // the back.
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
        // A list whose rows all lack a back is still added, with empty vectors, so a caller cannot
        // count on a first row.
        out.push_back(std::move(rows));
    }
    return out;
}

// The pixels a part of a list's row covers: a picture's box, a text's line as its font lays it
// out in its box.
DrawnRect coveredBy(AE::ISceneNode* part) {
    DrawnRect box = nodeBox(part);
    auto* text = dynamic_cast<AE::TextSceneNode*>(part);
    if (!text || !text->getFont())
        return box;
    // Only the width of this box is used, so the height of 1 is arbitrary. The measured width goes
    // through boxOf to be in the same pixels as the node's box.
    const DrawnRect line = boxOf(part, {text->getFont()->measureText(text->textToShow(), text->getXCoeff()), 1.0f});
    const int width = widthOf(line), room = widthOf(box) - width;
    // Alignment 0 keeps the left edge, 1 moves by half the spare room, any other value by all of
    // it. In a box from 100 to 199 a line of 40 pixels has 60 to spare and covers 100 to 139, 130
    // to 169 or 160 to 199.
    box.left += text->getHAlign() == 0 ? 0 : text->getHAlign() == 1 ? room / 2 : room;
    box.right = box.left + width - 1;
    return box;
}

// The drawn parts of a list's row beside its back, in columns: the parts one over another
// across (a title over its message, a tick over its box) together.
std::vector<std::vector<AE::ISceneNode*>> columnsOf(AE::ISceneNode* row, AE::ISceneNode* back) {
    std::vector<std::pair<DrawnRect, std::vector<AE::ISceneNode*>>> columns;
    for (AE::ISceneNode* child : row->getChildren()) {
        if (child == back || !isDrawn(child))
            continue;
        std::pair<DrawnRect, std::vector<AE::ISceneNode*>> column{coveredBy(child), {child}};
        // One pass is enough: the columns kept so far do not overlap across, and two overlapping
        // ranges join without a hole, so the growing column cannot come to touch one already
        // passed. With columns 0 to 10 and 20 to 30, a part at 8 to 22 takes in the first, becomes
        // 0 to 22, then takes in the second.
        for (auto c = columns.begin(); c != columns.end();) {
            // One shared pixel column is enough to join; neighbours such as 0 to 10 and 11 to 20
            // stay apart.
            if (c->first.left <= column.first.right && column.first.left <= c->first.right) {
                column.first = unionOf(column.first, c->first);
                column.second.insert(column.second.end(), c->second.begin(), c->second.end());
                c = columns.erase(c);
            } else {
                ++c;
            }
        }
        columns.push_back(std::move(column));
    }
    std::vector<std::vector<AE::ISceneNode*>> out;
    for (auto& column : columns)
        out.push_back(std::move(column.second));
    return out;
}

}  // namespace

std::vector<Held> heldByButtons(DialogWindow* window) {
    // A row that is a button as a whole holds the row's layout, its parts to its sides.
    std::vector<AE::ISceneNode*> rowBacks;
    for (const ListRows& list : listsOf(window))
        rowBacks.insert(rowBacks.end(), list.backs.begin(), list.backs.end());
    return testsupport::heldByButtons(window->getWidget(), scenesOf(window), rowBacks);
}

std::vector<Held> heldByCards(DialogWindow* window) {
    std::vector<Held> out;
    AE::ISceneNode* scene = window->getScene();
    AE::ISceneNode* panel = scene ? scene->findNode("panel") : nullptr;
    // Without a drawn panel the result is empty, the rows of the lists included, since the panel
    // is the holder of the widest groups.
    if (!panel || !isDrawn(panel))
        return out;
    std::vector<AE::ISceneNode*> days;
    // The first number without a node ends the loop, so the cards have to be numbered from 1
    // without a hole.
    for (int day = 1; AE::ISceneNode* card = scene->findNode("#day_" + std::to_string(day)); ++day) {
        days.push_back(card);
        AE::ISceneNode* face = nullptr;
        std::vector<AE::ISceneNode*> rest;
        // The first drawn child with the "#sub_" prefix is the card's face. A later one with that
        // prefix counts as content like any other enabled child.
        for (AE::ISceneNode* child : card->getChildren())
            if (isDrawn(child) && !face && child->getName().starts_with("#sub_"))
                face = child;
            else if (child->isEnabled())
                rest.push_back(child);
        // Such a card still belongs to the row of cards but gives no entries of its own.
        if (!face)
            continue;
        // Each line of the card (the parts side by side, as a coin and its amount) on its own.
        std::vector<std::pair<DrawnRect, std::vector<AE::ISceneNode*>>> lines;
        for (AE::ISceneNode* part : rest) {
            const DrawnRect box = nodeBox(part);
            // Overlap down decides the line: a coin at 40 to 60 and an amount at 45 to 55 share
            // one, a part at 61 to 80 starts the next.
            const auto line = std::find_if(lines.begin(), lines.end(), [&](const auto& l) {
                return box.top <= l.first.bottom && l.first.top <= box.bottom;
            });
            if (line == lines.end()) {
                lines.push_back({box, {part}});
            } else {
                // Only top and bottom grow because this box serves the grouping alone; heldByNode
                // works out the full reach from the parts.
                line->first.top = std::min(line->first.top, box.top);
                line->first.bottom = std::max(line->first.bottom, box.bottom);
                line->second.push_back(part);
            }
        }
        for (const auto& [box, parts] : lines)
            out.push_back(heldByNode("a line of the card of day " + std::to_string(day), face, parts, true, false));
        // And its lines together in the middle of the card down.
        out.push_back(heldByNode("the card of day " + std::to_string(day), face, rest, false, true));
    }
    if (!days.empty())
        out.push_back(heldByNode("the row of day cards", panel, days, true, false));
    // Either node may be missing. One that is there counts only while its first child is drawn.
    for (const char* today : {"#today_panel_1", "#today_panel_2"})
        if (AE::ISceneNode* reward = scene->findNode(today); reward && isDrawn(reward->getChild(0)))
            out.push_back(heldByNode("today's reward", panel, {reward}, true, false));
    for (const ListRows& list : listsOf(window)) {
        for (size_t i = 0; i < list.rows.size(); ++i)
            for (const std::vector<AE::ISceneNode*>& column : columnsOf(list.rows[i], list.backs[i])) {
                // The names of the parts tell the columns of a row apart in a failure message.
                std::string names;
                for (AE::ISceneNode* part : column)
                    names += (names.empty() ? "" : ", ") + part->getName();
                out.push_back(heldByNode("the column of " + names + " of row " + std::to_string(i) + " of " + list.name,
                                         list.backs[i], column, false, true));
            }
        out.push_back(heldByNode("the rows of " + list.name, panel, list.rows, true, false));
    }
    return out;
}

void expectLikeRowsKeepTheirMargins(gameapp::GameApplicationTest& game, DialogWindow* window,
                                    const std::string& what) {
    SCOPED_TRACE(what);
    for (const ListRows& list : listsOf(window)) {
        // A single row has nothing to be compared with, so its margins are not checked either.
        if (list.rows.size() < 2)
            continue;
        std::vector<AE::ISceneNode*> parts;
        for (size_t i = 0; i < list.rows.size(); ++i)
            for (AE::ISceneNode* child : list.rows[i]->getChildren())
                if (child != list.backs[i] && child->isEnabled())
                    parts.push_back(child);
        // One switch covers the parts of all rows, so two frames serve the whole list. They may
        // differ only by these parts: anything else that moves over a back between the frames
        // would count as ink.
        const std::function<void(bool)> show = nodesSwitch(parts);
        const Image with = game.renderedFrame();
        show(false);
        const Image without = game.renderedFrame();
        // Shown again before the first assertion, which can leave the function, so the window is
        // left as it was found.
        show(true);
        std::vector<std::pair<size_t, DrawnRect>> inks;
        for (size_t i = 0; i < list.rows.size(); ++i) {
            const DrawnRect back = nodeBox(list.backs[i]);
            const DrawnRect ink = differingRect(with, without, back);
            if (ink.empty())
                continue;  // scrolled out of sight
            // The four fields hold distances to the back's edges, not a rectangle. A back from
            // (10, 100) to (209, 149) with ink from (20, 110) to (189, 139) gives 10, 10, 20, 10.
            inks.emplace_back(i, DrawnRect{ink.left - back.left, ink.top - back.top, back.right - ink.right,
                                           back.bottom - ink.bottom});
        }
        // Keeps front() below from being called on an empty vector. Being fatal, it also ends the
        // check of the lists that follow.
        ASSERT_FALSE(inks.empty()) << list.name << " shows its rows";
        const DrawnRect& first = inks.front().second;
        EXPECT_TRUE(first.left > 0 && first.top > 0 && first.right > 0 && first.bottom > 0)
            << list.name << ": the first row's parts reach its edge (margins " << first.text() << ")";
        // The first row in sight is the measure for the others, to within one pixel a side.
        for (const auto& [row, margins] : inks)
            EXPECT_TRUE(std::abs(margins.left - first.left) <= 1 && std::abs(margins.right - first.right) <= 1 &&
                        std::abs(margins.top - first.top) <= 1 && std::abs(margins.bottom - first.bottom) <= 1)
                << list.name << ": row " << row << " keeps the margins " << margins.text() << " where row "
                << inks.front().first << " keeps " << first.text() << " (left, top, right, bottom)";
        // Down, the rows in sight one under another with alike gaps between their backs.
        std::vector<std::pair<size_t, int>> gaps;  // by the row under the gap
        // Only rows with consecutive numbers give a gap, so a row without ink does not make one
        // that is too large: rows 0, 1 and 3 in sight give just the gap over row 1. Backs that
        // touch have a gap of 1, as the edges are inclusive.
        for (size_t k = 1; k < inks.size(); ++k)
            if (inks[k].first == inks[k - 1].first + 1)
                gaps.emplace_back(inks[k].first, nodeBox(list.backs[inks[k].first]).top -
                                                     nodeBox(list.backs[inks[k - 1].first]).bottom);
        // With no gaps the loop does not run, so front() is not reached.
        for (const auto& [row, gap] : gaps)
            EXPECT_LE(std::abs(gap - gaps.front().second), 1)
                << list.name << ": " << gap << " pixels between the backs of rows " << row - 1 << " and " << row
                << " where " << gaps.front().second << " lie over row " << gaps.front().first;
    }
}

std::vector<Held> heldByPictures(DialogWindow* window) {
    std::vector<Held> out;
    std::vector<AE::ISceneNode*> nodes;
    for (AE::ISceneNode* scene : scenesOf(window))
        for (AE::ISceneNode* node : drawnNodes(scene))
            nodes.push_back(node);
    std::vector<DrawnRect> faces;
    // Only buttons judged on both axes offer their face as the holder of a price's row.
    for (const Held& button : heldByButtons(window))
        if (button.across && button.down)
            faces.push_back(button.box);
    AE::ISceneNode* panel = window->getScene() ? window->getScene()->findNode("panel") : nullptr;
    for (AE::ISceneNode* node : nodes) {
        auto* text = dynamic_cast<AE::TextSceneNode*>(node);
        if (!text || text->isLocalized() || !showsANumber(text->getText()))
            continue;
        const DrawnRect number = nodeBox(text);
        // Each picture that passes gives its own entries, so one number can appear more than once.
        for (AE::ISceneNode* picture : nodes) {
            if (!dynamic_cast<AE::SpriteSceneNode*>(picture) || picture->getParent() != text->getParent())
                continue;
            const DrawnRect box = nodeBox(picture);
            const bool level = number.top <= box.bottom && number.bottom >= box.top;
            // The distance between the facing edges, whichever of the two is on the left: a number
            // at 100 to 130 and a coin at 140 to 171 give 10. Below zero they overlap, and -1
            // means two shared pixel columns.
            const int gap = std::max(number.left, box.left) - std::min(number.right, box.right);
            const bool beside = gap >= -1 && gap <= 24;
            // The box of a left-aligned text can take in the picture as well. A number's box at
            // 100 to 299 with a coin at 110 to 141 has a gap of -31, which is not beside, but the
            // coin starts 10 pixels in and passes here.
            const bool before = text->getHAlign() == 0 && box.left >= number.left && box.left <= number.left + 48;
            if (!level || (!beside && !before) || widthOf(box) > 64)
                continue;
            // The digits' ink level with the picture's.
            Held digits("the number " + text->getName() + " beside " + picture->getName(), nodesSwitch({picture}),
                        nodesSwitch({text}), false, true);
            // As in the other records, box is the holder's and reach that of what it holds; here
            // the picture plays the holder.
            digits.box = box;
            digits.reach = number;
            out.push_back(std::move(digits));
            // A price's row (the parts of the window's own scene level with its coin) in the
            // middle, across, of the button face just over or under it that holds the row, or else
            // of the window's panel.
            if (text->getName().find("price") == std::string::npos || !isUnder(text, window->getScene()))
                continue;
            // The picture passes this test itself, and so does the text unless its box is wider
            // than 160 pixels. The width limit keeps a broad background in the same parent out of
            // the row.
            std::vector<AE::ISceneNode*> row;
            DrawnRect rowBox;
            for (AE::ISceneNode* part : nodes) {
                const DrawnRect at = nodeBox(part);
                if (part->getParent() == text->getParent() && at.top <= box.bottom && at.bottom >= box.top &&
                    widthOf(at) <= 160) {
                    row.push_back(part);
                    rowBox = unionOf(rowBox, at);
                }
            }
            const DrawnRect* holder = nullptr;
            for (const DrawnRect& face : faces) {
                // This gap runs down, unlike the outer one of the same name. A row at 200 to 230
                // over a face at 250 to 300 gives 20; a face that spans the row gives a negative
                // value and so beats one that lies clear of it.
                const int gap = std::max(face.top - rowBox.bottom, rowBox.top - face.bottom);
                if (gap <= 40 && face.left <= rowBox.left && face.right >= box.right &&
                    (!holder || gap < std::max(holder->top - rowBox.bottom, rowBox.top - holder->bottom)))
                    holder = &face;
            }
            // A near button goes before the panel. With neither, only the entry for the digits
            // remains.
            if (holder)
                out.push_back({"the row of " + text->getName() + " at its button", *holder, nodesSwitch(row),
                               true, false, rowBox});
            else if (panel && isDrawn(panel)) {
                // A row laid out by its parts' boxes stands as any content on its panel; the
                // pictures at its ends fill their boxes unevenly.
                Held onPanel{"the row of " + text->getName() + " on the panel", nodeBox(panel), nodesSwitch(row),
                             true, false, rowBox};
                onPanel.middleOff = kRowOnPanelMiddleOff;
                out.push_back(std::move(onPanel));
            }
        }
    }
    return out;
}

Held heldByNode(const std::string& name, AE::ISceneNode* holder, std::vector<AE::ISceneNode*> held, bool across,
                bool down) {
    // Starts empty and grows by each node, so with no held nodes the reach stays empty.
    DrawnRect reach;
    for (AE::ISceneNode* node : held)
        reach = unionOf(reach, nodeBox(node));
    return {name, nodeBox(holder), nodesSwitch(held), across, down, reach};
}

}  // namespace testsupport

#include "support/WindowContents.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "FastSprite.h"
#include "RenderSystem.h"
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
    return testsupport::scenesOf(window->getWidget(), window->getScene());
}

// The visible widgets of the window's tree, each with every widget above it visible.
std::vector<TK::UIWidget*> visibleWidgets(DialogWindow* window) {
    return testsupport::visibleWidgets(window->getWidget());
}

// The rows of a list and the back of each: its sprite as large as the whole row.
struct ListRows {
    std::string name;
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
                    const float area = float(box.right - box.left + 1) * float(box.bottom - box.top + 1);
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
        out.push_back(std::move(rows));
    }
    return out;
}

// Whether a text shows a number: digits, with signs and separators between them.
bool showsANumber(const std::u16string& text) {
    const auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    const std::u16string_view separators = u" +-x.,:/";
    const auto between = [&](char16_t c) { return separators.find(c) != std::u16string_view::npos; };
    return std::any_of(text.begin(), text.end(), digit) &&
           std::all_of(text.begin(), text.end(), [&](char16_t c) { return digit(c) || between(c); });
}

// The pixels a part of a list's row covers: a picture's box, a text's line as its font lays it
// out in its box.
DrawnRect coveredBy(AE::ISceneNode* part) {
    DrawnRect box = nodeBox(part);
    auto* text = dynamic_cast<AE::TextSceneNode*>(part);
    if (!text || !text->getFont())
        return box;
    const DrawnRect line = boxOf(part, {text->getFont()->measureText(text->textToShow(), text->getXCoeff()), 1.0f});
    const int width = widthOf(line), room = widthOf(box) - width;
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
        for (auto c = columns.begin(); c != columns.end();) {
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
    if (!panel || !isDrawn(panel))
        return out;
    std::vector<AE::ISceneNode*> days;
    for (int day = 1; AE::ISceneNode* card = scene->findNode("#day_" + std::to_string(day)); ++day) {
        days.push_back(card);
        AE::ISceneNode* face = nullptr;
        std::vector<AE::ISceneNode*> rest;
        for (AE::ISceneNode* child : card->getChildren())
            if (isDrawn(child) && !face && child->getName().starts_with("#sub_"))
                face = child;
            else if (child->isEnabled())
                rest.push_back(child);
        if (!face)
            continue;
        // Each line of the card (the parts side by side, as a coin and its amount) on its own.
        std::vector<std::pair<DrawnRect, std::vector<AE::ISceneNode*>>> lines;
        for (AE::ISceneNode* part : rest) {
            const DrawnRect box = nodeBox(part);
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
        for (const auto& [box, parts] : lines)
            out.push_back(heldByNode("a line of the card of day " + std::to_string(day), face, parts, true, false));
        // And its lines together in the middle of the card down.
        out.push_back(heldByNode("the card of day " + std::to_string(day), face, rest, false, true));
    }
    if (!days.empty())
        out.push_back(heldByNode("the row of day cards", panel, days, true, false));
    for (const char* today : {"#today_panel_1", "#today_panel_2"})
        if (AE::ISceneNode* reward = scene->findNode(today); reward && isDrawn(reward->getChild(0)))
            out.push_back(heldByNode("today's reward", panel, {reward}, true, false));
    for (const ListRows& list : listsOf(window)) {
        for (size_t i = 0; i < list.rows.size(); ++i)
            for (const std::vector<AE::ISceneNode*>& column : columnsOf(list.rows[i], list.backs[i])) {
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
        if (list.rows.size() < 2)
            continue;
        std::vector<AE::ISceneNode*> parts;
        for (size_t i = 0; i < list.rows.size(); ++i)
            for (AE::ISceneNode* child : list.rows[i]->getChildren())
                if (child != list.backs[i] && child->isEnabled())
                    parts.push_back(child);
        const std::function<void(bool)> show = nodesSwitch(parts);
        const Image with = game.renderedFrame();
        show(false);
        const Image without = game.renderedFrame();
        show(true);
        std::vector<std::pair<size_t, DrawnRect>> inks;
        for (size_t i = 0; i < list.rows.size(); ++i) {
            const DrawnRect back = nodeBox(list.backs[i]);
            const DrawnRect ink = differingRect(with, without, back);
            if (ink.empty())
                continue;  // scrolled out of sight
            inks.emplace_back(i, DrawnRect{ink.left - back.left, ink.top - back.top, back.right - ink.right,
                                           back.bottom - ink.bottom});
        }
        ASSERT_FALSE(inks.empty()) << list.name << " shows its rows";
        const DrawnRect& first = inks.front().second;
        EXPECT_TRUE(first.left > 0 && first.top > 0 && first.right > 0 && first.bottom > 0)
            << list.name << ": the first row's parts reach its edge (margins " << first.text() << ")";
        for (const auto& [row, margins] : inks)
            EXPECT_TRUE(std::abs(margins.left - first.left) <= 1 && std::abs(margins.right - first.right) <= 1 &&
                        std::abs(margins.top - first.top) <= 1 && std::abs(margins.bottom - first.bottom) <= 1)
                << list.name << ": row " << row << " keeps the margins " << margins.text() << " where row "
                << inks.front().first << " keeps " << first.text() << " (left, top, right, bottom)";
        // Down, the rows in sight one under another with alike gaps between their backs.
        std::vector<std::pair<size_t, int>> gaps;  // by the row under the gap
        for (size_t k = 1; k < inks.size(); ++k)
            if (inks[k].first == inks[k - 1].first + 1)
                gaps.emplace_back(inks[k].first, nodeBox(list.backs[inks[k].first]).top -
                                                     nodeBox(list.backs[inks[k - 1].first]).bottom);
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
    for (const Held& button : heldByButtons(window))
        if (button.across && button.down)
            faces.push_back(button.box);
    AE::ISceneNode* panel = window->getScene() ? window->getScene()->findNode("panel") : nullptr;
    for (AE::ISceneNode* node : nodes) {
        auto* text = dynamic_cast<AE::TextSceneNode*>(node);
        if (!text || text->isLocalized() || !showsANumber(text->getText()))
            continue;
        const DrawnRect number = nodeBox(text);
        for (AE::ISceneNode* picture : nodes) {
            if (!dynamic_cast<AE::SpriteSceneNode*>(picture) || picture->getParent() != text->getParent())
                continue;
            const DrawnRect box = nodeBox(picture);
            const bool level = number.top <= box.bottom && number.bottom >= box.top;
            const int gap = std::max(number.left, box.left) - std::min(number.right, box.right);
            const bool beside = gap >= -1 && gap <= 24;
            const bool before = text->getHAlign() == 0 && box.left >= number.left && box.left <= number.left + 48;
            if (!level || (!beside && !before) || widthOf(box) > 64)
                continue;
            // The digits' ink level with the picture's.
            Held digits("the number " + text->getName() + " beside " + picture->getName(), nodesSwitch({picture}),
                        nodesSwitch({text}), false, true);
            digits.box = box;
            digits.reach = number;
            out.push_back(std::move(digits));
            // A price's row (the parts of the window's own scene level with its coin) in the
            // middle, across, of the button face just over or under it that holds the row, or else
            // of the window's panel.
            if (text->getName().find("price") == std::string::npos || !isUnder(text, window->getScene()))
                continue;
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
                const int gap = std::max(face.top - rowBox.bottom, rowBox.top - face.bottom);
                if (gap <= 40 && face.left <= rowBox.left && face.right >= box.right &&
                    (!holder || gap < std::max(holder->top - rowBox.bottom, rowBox.top - holder->bottom)))
                    holder = &face;
            }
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
    DrawnRect reach;
    for (AE::ISceneNode* node : held)
        reach = unionOf(reach, nodeBox(node));
    return {name, nodeBox(holder), nodesSwitch(held), across, down, reach};
}

namespace {

// How far (frame pixels) the inner rectangle's middle stands right of the outer one's.
double offAcross(const DrawnRect& outer, const DrawnRect& inner) {
    return (inner.left + inner.right - outer.left - outer.right) / 2.0;
}

// How far (frame pixels) the inner rectangle's middle stands below the outer one's.
double offDown(const DrawnRect& outer, const DrawnRect& inner) {
    return (inner.top + inner.bottom - outer.top - outer.bottom) / 2.0;
}

// The parts in bands: those whose inks share pixel rows (level with one another, a row of
// parts), or pixel columns (one over another, a column of a row), together.
std::vector<std::vector<size_t>> bandsOf(const std::vector<size_t>& parts, const std::vector<DifferingPixels>& inks,
                                         bool level) {
    const auto shared = [&](size_t i, size_t j) {
        const DrawnRect &a = inks[i].box, &b = inks[j].box;
        return level ? a.top <= b.bottom && b.top <= a.bottom : a.left <= b.right && b.left <= a.right;
    };
    std::vector<std::vector<size_t>> bands;
    for (size_t i : parts) {
        std::vector<size_t> band{i};
        for (auto b = bands.begin(); b != bands.end();) {
            if (std::any_of(b->begin(), b->end(), [&](size_t j) { return shared(i, j); })) {
                band.insert(band.end(), b->begin(), b->end());
                b = bands.erase(b);
            } else {
                ++b;
            }
        }
        bands.push_back(band);
    }
    return bands;
}

// kPanelMiddleOff in pixels of the frame as the display the game runs on shows it.
double allowedOff(gameapp::GameApplicationTest& game) {
    const int frameWidth = TK::RenderSystem::getInstance()->getFrameTarget().getWidth();
    return kPanelMiddleOff * frameWidth / std::max(frameWidth, game.windowWidth);
}

DrawnRect grown(const DrawnRect& r, int by) { return {r.left - by, r.top - by, r.right + by, r.bottom + by}; }

// A part of a window for the content check: a node beside the panel or a widget of the tree.
struct WindowPart {
    std::string name;
    DrawnRect box;
    std::function<void(bool)> show;
    bool isWidget = false;
};

std::vector<WindowPart> partsOf(TK::UIWidget* root, AE::ISceneNode* panel) {
    std::vector<WindowPart> parts;
    for (AE::ISceneNode* child : panel->getParent()->getChildren()) {
        if (child == panel)
            continue;
        DrawnRect box;
        for (AE::ISceneNode* node : drawnNodes(child))
            box = unionOf(box, nodeBox(node));
        if (!box.empty())
            parts.push_back({child->getName(), box, nodesSwitch({child}), false});
    }
    // The outermost visible widgets with an area of their own (a button, a check box, a list, a
    // group of buttons).
    std::vector<TK::UIWidget*> pending{root};
    while (!pending.empty()) {
        TK::UIWidget* widget = pending.back();
        pending.pop_back();
        if (!widget || !widget->isVisible())
            continue;
        const TK::Rect area = widget->getCustomContentRect();
        const TK::Vector2<float> at = widget->getAbsolutePosition();
        const DrawnRect box = designRect(at.x + area.left, at.y + area.top, at.x + area.right, at.y + area.bottom);
        if (widget != root && area.right > area.left && area.bottom > area.top &&
            widget->getName() != "gui" && widthOf(box) < 1200) {
            parts.push_back({widget->getName(), box, widgetsSwitch({widget}), true});
            continue;
        }
        for (TK::UIWidget* child : widget->getChildren())
            pending.push_back(child);
    }
    return parts;
}

std::string namesOf(const std::vector<const WindowPart*>& parts) {
    std::string out;
    for (const WindowPart* part : parts)
        out += (out.empty() ? "" : ", ") + part->name;
    return out;
}

}  // namespace

int expectContentInTheMiddleOfItsPanel(gameapp::GameApplicationTest& game, DialogWindow* window,
                                       const std::string& what, const PlacedOtherwise& otherwise) {
    return expectContentInTheMiddleOfItsPanel(game, window->getWidget(), window->getScene(), what, otherwise);
}

int expectContentInTheMiddleOfItsPanel(gameapp::GameApplicationTest& game, TK::UIWidget* root, AE::ISceneNode* scene,
                                       const std::string& what, const PlacedOtherwise& otherwise) {
    SCOPED_TRACE(what);
    const int failures = failureCount();
    const double allowed = allowedOff(game);
    AE::ISceneNode* panel = scene ? scene->findNode("panel") : nullptr;
    if (!panel || !isDrawn(panel)) {
        ADD_FAILURE() << what << " shows no panel to judge its content against";
        return 0;
    }
    std::vector<WindowPart> parts = partsOf(root, panel);
    for (const auto& [name, reason] : otherwise.parts)
        EXPECT_TRUE(std::any_of(parts.begin(), parts.end(), [&](const WindowPart& p) { return p.name == name; }))
            << "no part " << name << " to leave as it is (" << reason << ")";

    // Each part's ink read alone over the window with all its parts hidden (the bare window, to
    // which a part shown is what support/DrawnInks.h reads hidden), the parts that lie apart shown
    // together.
    for (const WindowPart& part : parts)
        part.show(false);
    const Image bare = game.renderedFrame();
    panel->setEnabled(false);
    const Image noPanel = game.renderedFrame();
    panel->setEnabled(true);
    const DrawnRect panelInk = differingRect(bare, noPanel, grown(nodeBox(panel), 8));
    // Where each part's ink is looked for: its boxes and a margin, more below (a text's box is its
    // first line's top where it sets no height).
    std::vector<InkPart> overBare;
    for (const WindowPart& part : parts) {
        DrawnRect area = grown(part.box, 24);
        area.bottom += 24;
        const std::function<void(bool)> show = part.show;
        overBare.push_back({area, [show](bool hidden) { show(!hidden); }});
    }
    const std::vector<DifferingPixels> inks =
        inkPixelsOf([&game] { return game.renderedFrame(); }, bare, overBare);
    for (const WindowPart& part : parts)
        part.show(true);

    // The content: every part drawn on the panel but those placed otherwise and a close button in
    // the panel's top right corner, which keeps alike margins to the panel's two edges there.
    std::vector<size_t> content;
    DrawnRect block;
    for (size_t i = 0; i < parts.size(); ++i) {
        const DrawnRect& ink = inks[i].box;
        const int x = (ink.left + ink.right) / 2, y = (ink.top + ink.bottom) / 2;
        if (ink.empty() || otherwise.parts.count(parts[i].name))
            continue;
        if (x < panelInk.left || x > panelInk.right || y < panelInk.top || y > panelInk.bottom) {
            ADD_FAILURE() << "the part " << parts[i].name << " " << ink.text() << " stands off the panel "
                          << panelInk.text();
            continue;
        }
        const bool corner = (parts[i].name == "btnClose" || parts[i].name == "close") && 4 * (y - panelInk.top) < heightOf(panelInk) &&
                            4 * (x - panelInk.left) > 3 * widthOf(panelInk);
        if (corner) {
            const int top = ink.top - panelInk.top, right = panelInk.right - ink.right;
            EXPECT_LE(std::abs(top - right), allowed)
                << "the close button " << ink.text() << " keeps " << top << " pixels to the top of the panel "
                << panelInk.text() << " and " << right << " to its right";
            continue;
        }
        content.push_back(i);
        block = unionOf(block, ink);
    }
    EXPECT_FALSE(block.empty()) << what << " draws no content on its panel";
    if (!block.empty() && !panelInk.empty()) {
        EXPECT_LE(std::abs(offAcross(panelInk, block)), allowed)
            << "the whole content " << block.text() << " stands " << offAcross(panelInk, block)
            << " pixels right of the middle of the panel " << panelInk.text();
        const int top = block.top - panelInk.top, bottom = panelInk.bottom - block.bottom;
        EXPECT_LE(std::abs(top - bottom), allowed)
            << "the content " << block.text() << " keeps " << top << " pixels under the top of the panel "
            << panelInk.text() << " and " << bottom << " over its bottom";
    }
    // Each row of parts level with one another in the middle across.
    const std::vector<std::vector<size_t>> rows = bandsOf(content, inks, true);
    // A row hanging just over or under a button that spans it (a price under its Buy) is the
    // button's, judged in the middle of its face.
    for (const std::vector<size_t>& row : rows) {
        DrawnRect ink;
        std::vector<const WindowPart*> named;
        for (size_t i : row) {
            ink = unionOf(ink, inks[i].box);
            named.push_back(&parts[i]);
        }
        DrawnRect holder = panelInk;
        std::string by = "the panel";
        for (size_t i : content) {
            const DrawnRect& face = inks[i].box;
            if (parts[i].isWidget && std::count(row.begin(), row.end(), i) == 0 && face.left <= ink.left &&
                face.right >= ink.right && std::max(face.top - ink.bottom, ink.top - face.bottom) <= 40) {
                holder = face;
                by = parts[i].name;
            }
        }
        EXPECT_LE(std::abs(offAcross(holder, ink)), allowed)
            << "the row of " << namesOf(named) << " " << ink.text() << " stands " << offAcross(holder, ink)
            << " pixels right of the middle of " << by << " " << holder.text();
        // Down, each column of the row (the parts one over another) in the middle of the row.
        for (const std::vector<size_t>& column : bandsOf(row, inks, false)) {
            DrawnRect stack;
            std::vector<const WindowPart*> stacked;
            for (size_t i : column) {
                stack = unionOf(stack, inks[i].box);
                stacked.push_back(&parts[i]);
            }
            EXPECT_LE(std::abs(offDown(ink, stack)), allowed)
                << namesOf(stacked) << " " << stack.text() << " stand " << offDown(ink, stack)
                << " pixels below the middle of their row " << ink.text() << " (the row of " << namesOf(named) << ")";
        }
    }
    // No part's ink under another's.
    int checked = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (inks[i].box.empty())
            continue;
        ++checked;
        for (size_t j = i + 1; j < parts.size(); ++j) {
            if (inks[j].box.empty())
                continue;
            const DrawnRect &a = inks[i].box, &b = inks[j].box;
            const bool meant = otherwise.overlapping.count({parts[i].name, parts[j].name}) ||
                               otherwise.overlapping.count({parts[j].name, parts[i].name});
            if (!a.meets(b) || meant)
                continue;
            int shared = 0;
            for (int y = std::max(a.top, b.top); y <= std::min(a.bottom, b.bottom); ++y)
                for (int x = std::max(a.left, b.left); x <= std::min(a.right, b.right); ++x)
                    shared += inks[i].at(x, y) && inks[j].at(x, y) ? 1 : 0;
            EXPECT_LE(shared, 2) << "the ink of " << parts[i].name << " " << a.text() << " and of " << parts[j].name
                                 << " " << b.text() << " share " << shared << " pixels";
        }
    }
    if (failureCount() > failures) {
        std::string list;
        for (size_t i = 0; i < parts.size(); ++i)
            list += "\n  " + parts[i].name + " " + inks[i].box.text();
        ADD_FAILURE() << what << ": the panel " << panelInk.text() << " and the parts' ink:" << list;
    }
    writeOnNewFailures(failures, game.renderedFrame(), "panel", what);
    return checked;
}

void expectPointerOverItsTarget(gameapp::GameApplicationTest& game, AE::ISceneNode* pointer, AE::ISceneNode* target,
                                const std::string& what) {
    SCOPED_TRACE(what);
    const int failures = failureCount();
    const auto inkOf = [&game](AE::ISceneNode* node) {
        const Image with = game.renderedFrame();
        const bool enabled = node->isEnabled();
        node->setEnabled(false);
        const Image without = game.renderedFrame();
        node->setEnabled(enabled);
        return differingPixels(with, without, DrawnRect{0, 0, with.width - 1, with.height - 1});
    };
    const DifferingPixels arrow = inkOf(pointer);
    const DifferingPixels aim = inkOf(target);
    ASSERT_FALSE(arrow.box.empty()) << "the pointer is drawn";
    ASSERT_FALSE(aim.box.empty()) << "what it points at is drawn";
    // The tip: the pointer's first three rows of ink on the target's side.
    const bool up = aim.box.top + aim.box.bottom < arrow.box.top + arrow.box.bottom;
    int left = arrow.box.right, right = arrow.box.left;
    for (int k = 0; k < 3; ++k) {
        const int y = up ? arrow.box.top + k : arrow.box.bottom - k;
        for (int x = arrow.box.left; x <= arrow.box.right; ++x)
            if (arrow.at(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    }
    const DrawnRect tip = up ? DrawnRect{left, arrow.box.top, right, arrow.box.top + 2}
                             : DrawnRect{left, arrow.box.bottom - 2, right, arrow.box.bottom};
    EXPECT_LE(std::abs(offAcross(aim.box, tip)), allowedOff(game))
        << "the pointer's tip " << tip.text() << " stands " << offAcross(aim.box, tip) << " pixels right of the middle of "
        << target->getName() << " " << aim.box.text() << " (the pointer's ink " << arrow.box.text() << ")";
    writeOnNewFailures(failures, game.renderedFrame(), "pointer", what);
}

}  // namespace testsupport

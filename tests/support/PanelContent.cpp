#include "support/PanelContent.h"

#include <gtest/gtest-spi.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include "RenderSystem.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/SpriteSceneNode.h"
#include "animationeditor/TextSceneNode.h"
#include "support/CentredLabels.h"
#include "support/DrawnInks.h"
#include "support/FramePixels.h"
#include "support/HeldContent.h"
#include "ui/UIWidget.h"

namespace testsupport {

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

// Frame pixels between a number's ink and its picture's at most, beside it.
constexpr int kBesideGap = 16;

DrawnRect grown(const DrawnRect& r, int by) { return {r.left - by, r.top - by, r.right + by, r.bottom + by}; }

// A part of a window for the content check: a node beside the panel or a widget of the tree,
// shown or hidden by its switch; `move` moves it by frame pixels and returns what puts it back.
struct WindowPart {
    std::string name;
    DrawnRect box;
    std::function<void(bool)> show;
    bool isWidget = false;
    std::function<std::function<void()>(int, int)> move;
    bool isNumber = false;   // a text that shows a number (a price, a balance)
    bool isPicture = false;  // a sprite
};

std::vector<WindowPart> partsOf(TK::UIWidget* root, AE::ISceneNode* panel) {
    std::vector<WindowPart> parts;
    for (AE::ISceneNode* child : panel->getParent()->getChildren()) {
        if (child == panel)
            continue;
        DrawnRect box;
        for (AE::ISceneNode* node : drawnNodes(child))
            box = unionOf(box, nodeBox(node));
        if (box.empty())
            continue;
        const auto move = [child](int x, int y) -> std::function<void()> {
            const TK::Vector2<float> was = child->getPosition();
            child->setWorldPosition(child->getWorldPosition() + TK::Vector2<float>(float(x), float(y)));
            return [child, was] {
                child->setPosition(was);
                child->refreshTransform();
            };
        };
        const auto* text = dynamic_cast<const AE::TextSceneNode*>(child);
        parts.push_back({child->getName(), box, nodesSwitch({child}), false, move,
                         text && !text->isLocalized() && showsANumber(text->getText()),
                         dynamic_cast<const AE::SpriteSceneNode*>(child) != nullptr});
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
            const auto move = [widget](int x, int y) -> std::function<void()> {
                const TK::Vector2<float> was = widget->getPosition();
                widget->setPosition(was + TK::Vector2<float>(float(x), float(y)));
                return [widget, was] { widget->setPosition(was); };
            };
            parts.push_back({widget->getName(), box, widgetsSwitch({widget}), true, move});
            continue;
        }
        for (TK::UIWidget* child : widget->getChildren())
            pending.push_back(child);
    }
    return parts;
}

std::string namesOf(const std::vector<size_t>& which, const std::vector<WindowPart>& parts) {
    std::string out;
    for (size_t i : which)
        out += (out.empty() ? "" : ", ") + parts[i].name;
    return out;
}

DrawnRect inkOf(const std::vector<size_t>& which, const std::vector<DifferingPixels>& inks) {
    DrawnRect out;
    for (size_t i : which)
        out = unionOf(out, inks[i].box);
    return out;
}

// The window's content as read from the frame: the panel's ink, the parts and each part's ink
// over the bare window (all parts hidden).
struct ReadContent {
    AE::ISceneNode* panel = nullptr;
    DrawnRect panelInk;
    std::vector<WindowPart> parts;
    std::vector<InkPart> searched;  // each part shown over the bare window by its switch
    Image bare;
    std::vector<DifferingPixels> inks;
};

// Where each part's ink is looked for: its boxes and a margin, more below (a text's box is its
// first line's top where it sets no height), and as far again as the part is moved.
DrawnRect searchedFor(const WindowPart& part, int moved) {
    DrawnRect area = grown(part.box, 24 + moved);
    area.bottom += 24;
    return area;
}

// Reads the parts' inks, each alone over the bare window, the parts that lie apart shown
// together. Fails (and reads nothing) when the scene shows no panel.
bool readContent(gameapp::GameApplicationTest& game, TK::UIWidget* root, AE::ISceneNode* scene,
                 const std::string& what, ReadContent& read) {
    read.panel = scene ? scene->findNode("panel") : nullptr;
    if (!read.panel || !isDrawn(read.panel)) {
        ADD_FAILURE() << what << " shows no panel to judge its content against";
        return false;
    }
    read.parts = partsOf(root, read.panel);
    for (const WindowPart& part : read.parts)
        part.show(false);
    read.bare = game.renderedFrame();
    const DrawnRect aroundPanel = grown(nodeBox(read.panel), 8);
    read.panel->setEnabled(false);
    const Image noPanel = game.renderedFrame(aroundPanel);
    read.panel->setEnabled(true);
    read.panelInk = differingRect(read.bare, noPanel, aroundPanel);
    for (const WindowPart& part : read.parts) {
        const std::function<void(bool)> show = part.show;
        read.searched.push_back({searchedFor(part, 0), [show](bool hidden) { show(!hidden); }});
    }
    read.inks = inkPixelsOf([&game](const DrawnRect& area) { return game.renderedFrame(area); }, read.bare, read.searched);
    for (const WindowPart& part : read.parts)
        part.show(true);
    return true;
}

// Judges the content read, with the parts' inks given (those read, or one of them moved).
// Returns the number of parts drawn.
int judgeContent(const ReadContent& read, const std::vector<DifferingPixels>& inks, double allowed,
                 const std::string& what, const PlacedOtherwise& otherwise) {
    const std::vector<WindowPart>& parts = read.parts;
    const DrawnRect& panelInk = read.panelInk;
    // The content: every part drawn on the panel but those placed otherwise and a close button in
    // the panel's top right corner, which keeps like margins to the panel's two edges there.
    std::vector<size_t> content;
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
        const bool corner = (parts[i].name == "btnClose" || parts[i].name == "close") &&
                            4 * (y - panelInk.top) < heightOf(panelInk) &&
                            4 * (x - panelInk.left) > 3 * widthOf(panelInk);
        if (corner) {
            const int top = ink.top - panelInk.top, right = panelInk.right - ink.right;
            EXPECT_LE(std::abs(top - right), allowed)
                << "the close button " << ink.text() << " keeps " << top << " pixels to the top of the panel "
                << panelInk.text() << " and " << right << " to its right";
            continue;
        }
        content.push_back(i);
    }
    const DrawnRect block = inkOf(content, inks);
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
    for (const std::vector<size_t>& row : bandsOf(content, inks, true)) {
        const DrawnRect ink = inkOf(row, inks);
        // A row hanging just over or under a button that spans it (a price under its Buy) is the
        // button's, judged against its face.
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
        std::vector<std::vector<size_t>> columns = bandsOf(row, inks, false);
        if (columns.size() < 2) {
            EXPECT_LE(std::abs(offAcross(holder, ink)), allowed)
                << "the row of " << namesOf(row, parts) << " " << ink.text() << " stands " << offAcross(holder, ink)
                << " pixels right of the middle of " << by << " " << holder.text();
            continue;
        }
        // A row of parts side by side keeps like margins: one of them moved moves only one end.
        const int left = ink.left - holder.left, right = holder.right - ink.right;
        EXPECT_LE(std::abs(left - right), allowed)
            << "the row of " << namesOf(row, parts) << " " << ink.text() << " keeps " << left
            << " pixels to the left of " << by << " " << holder.text() << " and " << right << " to its right";
        // Each column of the row (its parts one over another) level with the rest of the row.
        for (const std::vector<size_t>& column : columns) {
            std::vector<size_t> rest;
            for (size_t i : row)
                if (std::count(column.begin(), column.end(), i) == 0)
                    rest.push_back(i);
            const DrawnRect stack = inkOf(column, inks), others = inkOf(rest, inks);
            EXPECT_LE(std::abs(offDown(others, stack)), allowed)
                << namesOf(column, parts) << " " << stack.text() << " stand " << offDown(others, stack)
                << " pixels below the level of the rest of their row " << others.text() << " ("
                << namesOf(rest, parts) << ")";
        }
        // The gaps between neighbours, alike or clearly apart.
        if (columns.size() < 3)
            continue;
        std::sort(columns.begin(), columns.end(), [&](const std::vector<size_t>& a, const std::vector<size_t>& b) {
            return inkOf(a, inks).left < inkOf(b, inks).left;
        });
        std::vector<int> gaps;
        for (size_t k = 0; k + 1 < columns.size(); ++k)
            gaps.push_back(inkOf(columns[k + 1], inks).left - inkOf(columns[k], inks).right);
        const double apart = 2 * (allowed + kClearlyMoved);
        for (size_t a = 0; a < gaps.size(); ++a)
            for (size_t b = a + 1; b < gaps.size(); ++b) {
                const int differ = std::abs(gaps[a] - gaps[b]);
                EXPECT_TRUE(differ <= allowed || differ >= apart)
                    << "in the row of " << namesOf(row, parts) << " " << ink.text() << " the gap of " << gaps[a]
                    << " pixels after " << namesOf(columns[a], parts) << " and the gap of " << gaps[b]
                    << " pixels after " << namesOf(columns[b], parts) << " are neither alike nor clearly apart";
            }
    }
    // The numbers beside their pictures (a price beside its coin, a balance beside its mark) keep
    // alike gaps to them: each number with the nearest picture level with it, on its left or its
    // right.
    struct Beside {
        size_t number, picture;
        int gap;
    };
    std::vector<Beside> besides;
    for (size_t i : content) {
        if (!parts[i].isNumber)
            continue;
        std::optional<Beside> nearest;
        for (size_t j : content) {
            const DrawnRect &number = inks[i].box, &picture = inks[j].box;
            const int gap = std::max(number.left, picture.left) - std::min(number.right, picture.right);
            if (parts[j].isPicture && number.top <= picture.bottom && picture.top <= number.bottom && gap >= 0 &&
                gap <= kBesideGap && (!nearest || gap < nearest->gap))
                nearest = Beside{i, j, gap};
        }
        if (nearest)
            besides.push_back(*nearest);
    }
    for (size_t a = 0; a < besides.size(); ++a)
        for (size_t b = a + 1; b < besides.size(); ++b)
            EXPECT_LE(std::abs(besides[a].gap - besides[b].gap), allowed)
                << parts[besides[a].number].name << " stands " << besides[a].gap << " pixels beside "
                << parts[besides[a].picture].name << " and " << parts[besides[b].number].name << " "
                << besides[b].gap << " pixels beside " << parts[besides[b].picture].name
                << ": the numbers beside their pictures keep unlike gaps";
    // No part's ink under another's; a pair drawn one over the other on purpose stands middle on
    // middle.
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
            if (meant) {
                EXPECT_TRUE(std::abs(offAcross(a, b)) <= allowed && std::abs(offDown(a, b)) <= allowed)
                    << parts[j].name << " " << b.text() << " is drawn over " << parts[i].name << " " << a.text()
                    << " off its middle";
                continue;
            }
            if (!a.meets(b))
                continue;
            int shared = 0;
            for (int y = std::max(a.top, b.top); y <= std::min(a.bottom, b.bottom); ++y)
                for (int x = std::max(a.left, b.left); x <= std::min(a.right, b.right); ++x)
                    shared += inks[i].at(x, y) && inks[j].at(x, y) ? 1 : 0;
            EXPECT_LE(shared, 2) << "the ink of " << parts[i].name << " " << a.text() << " and of " << parts[j].name
                                 << " " << b.text() << " share " << shared << " pixels";
        }
    }
    return checked;
}

// The failures the judgement reports, kept from the running test.
std::vector<std::string> failuresOf(const ReadContent& read, const std::vector<DifferingPixels>& inks, double allowed,
                                    const PlacedOtherwise& otherwise) {
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        judgeContent(read, inks, allowed, "the content", otherwise);
    }
    std::vector<std::string> out;
    for (int i = 0; i < results.size(); ++i)
        out.push_back(results.GetTestPartResult(i).message());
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
    ReadContent read;
    if (!readContent(game, root, scene, what, read))
        return 0;
    for (const auto& [name, reason] : otherwise.parts)
        EXPECT_TRUE(std::any_of(read.parts.begin(), read.parts.end(), [&](const WindowPart& p) { return p.name == name; }))
            << "no part " << name << " to leave as it is (" << reason << ")";
    const int checked = judgeContent(read, read.inks, allowedOff(game), what, otherwise);
    if (failureCount() > failures) {
        std::string list;
        for (size_t i = 0; i < read.parts.size(); ++i)
            list += "\n  " + read.parts[i].name + " " + read.inks[i].box.text();
        ADD_FAILURE() << what << ": the panel " << read.panelInk.text() << " and the parts' ink:" << list;
    }
    writeOnNewFailures(failures, [&game] { return game.renderedFrame(); }, "panel", what);
    return checked;
}

ContentMoves moveEachPartOfTheContent(gameapp::GameApplicationTest& game, TK::UIWidget* root, AE::ISceneNode* scene,
                                      const PlacedOtherwise& otherwise) {
    ContentMoves out;
    ReadContent read;
    if (!readContent(game, root, scene, "the content", read))
        return out;
    const double allowed = allowedOff(game);
    out.asItStands = failuresOf(read, read.inks, allowed, otherwise);
    const struct {
        int x, y;
        const char* name;
    } directions[] = {{-kClearlyMoved, 0, "left"}, {kClearlyMoved, 0, "right"}, {0, -kClearlyMoved, "up"},
                      {0, kClearlyMoved, "down"}};
    for (const auto& d : directions) {
        // Each part moved and shown over the bare window, those that lie apart in one frame.
        std::vector<InkPart> moved;
        for (const WindowPart& part : read.parts) {
            const std::function<void(bool)> show = part.show;
            const auto move = part.move;
            const int x = d.x, y = d.y;
            auto undo = std::make_shared<std::function<void()>>();
            moved.push_back({searchedFor(part, kClearlyMoved), [show, move, x, y, undo](bool back) {
                                 if (back) {
                                     show(false);
                                     (*undo)();
                                 } else {
                                     *undo = move(x, y);
                                     show(true);
                                 }
                             }});
        }
        for (const WindowPart& part : read.parts)
            part.show(false);
        const std::vector<DifferingPixels> inks =
            inkPixelsOf([&game](const DrawnRect& area) { return game.renderedFrame(area); }, read.bare, moved);
        for (const WindowPart& part : read.parts)
            part.show(true);
        for (size_t i = 0; i < read.parts.size(); ++i) {
            if (read.inks[i].box.empty() || inks[i].box.empty() || otherwise.parts.count(read.parts[i].name) ||
                (inks[i].box.left == read.inks[i].box.left && inks[i].box.top == read.inks[i].box.top &&
                 inks[i].pixels == read.inks[i].pixels))
                continue;  // not drawn, or drawn where it was
            std::vector<DifferingPixels> withMove = read.inks;
            withMove[i] = inks[i];
            const std::vector<std::string> failures = failuresOf(read, withMove, allowed, otherwise);
            ++out.judged;
            if (std::all_of(failures.begin(), failures.end(), [&](const std::string& f) {
                    return std::count(out.asItStands.begin(), out.asItStands.end(), f) > 0;
                }))
                out.unseen.push_back(read.parts[i].name + " " + read.inks[i].box.text() + " moved " + d.name +
                                     " to " + inks[i].box.text());
        }
    }
    return out;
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
    writeOnNewFailures(failures, [&game] { return game.renderedFrame(); }, "pointer", what);
}

}  // namespace testsupport

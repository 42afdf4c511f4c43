// Room around what the level's screen shows, measured on the drawn frame of the whole game on the
// bundled levels: each rectangle is where the frame drawn with a node differs from the same moment
// drawn without it. A goal's picture keeps clear of the goal panel's frame; the "Buy" under a
// booster stands under the middle of its circle, its picture inside the circle clear of its badge
// and its count inside the count's disc; the limit panel's "+" keeps inside its frame; the level's
// labels stand in the middle of their cards and inside their panels.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include <pugixml.hpp>

#include "animationeditor/SceneNode.h"
#include "game_helpers/BonusGoldHelper.h"
#include "animationeditor/TextSceneNode.h"
#include "game_helpers/GoalsHelper.h"
#include "game_helpers/LimitHelper.h"
#include "GameProperties.h"
#include "PlayerProfile.h"
#include "ui/UIWidget.h"
#include "support/DrawnInks.h"
#include "support/FramePixels.h"
#include "support/HeldContent.h"
#include "support/TesterLevelFixture.h"

namespace levelscreenmargins {

constexpr uint32_t kSeed = 20261216;

using testsupport::DrawnRect;

class LevelScreenMargins : public testsupport::TesterLevelFixture {
protected:
    // Frames until the level's panels have faded in.
    void settle() {
        for (int i = 0; i < 20; ++i)
            step();
    }
    // A held booster's count stands inside the rim of its disc: `badgeAlone` is the frame drawn
    // with the disc and the count and without the booster's picture; the frame drawn with the disc
    // alone is read against it.
    void expectCountInsideItsDisc(AE::ISceneNode* button, const testsupport::Image& badgeAlone);
    // The level started full screen on a display of that size, its panels faded in.
    void startFullScreen(const TK::Point& size, const char* name) {
        windowWidth = size.x;
        windowHeight = size.y;
        ASSERT_NO_FATAL_FAILURE(startLevel(name, kSeed));
        settle();
    }
};

std::string sizeText(const TK::Point& size) { return std::to_string(size.x) + " x " + std::to_string(size.y); }

// The rim of the goal panel is light on a dark inside. How many pixels from the panel's outer edge
// inwards, walking from (x, y) by (dx, dy), are not yet the inside's colour (read `depth` pixels in).
int rimWidth(const testsupport::Image& frame, int x, int y, int dx, int dy, int depth) {
    const uint8_t* inside = frame.at(x + dx * depth, y + dy * depth);
    int width = 0;
    for (; width < depth; ++width) {
        const uint8_t* p = frame.at(x + dx * width, y + dy * width);
        if (std::abs(p[0] - inside[0]) + std::abs(p[1] - inside[1]) + std::abs(p[2] - inside[2]) <= 12)
            break;
    }
    return width;
}

// The goal's picture keeps clear of the goal panel's frame: at least 4 pixels of the panel's inside
// between the rim and the picture, above it and left of it.
TEST_F(LevelScreenMargins, TheGoalPictureKeepsClearOfThePanelsFrame) {
    struct Case {
        const char* level;
        const char* icon;
    };
    for (const Case& c : {Case{"course_02", "#icon0"}, Case{"course_07", "#icon1"}, Case{"course_01", "score_icon"}}) {
        SCOPED_TRACE(c.level);
        ASSERT_NO_FATAL_FAILURE(startLevel(c.level, kSeed));
        settle();
        AE::ISceneNode* dial = mode->getGoalsHelper()->getScene();
        ASSERT_NE(dial, nullptr);
        const DrawnRect panel = drawnRect(dial->findNode("panel"));
        const DrawnRect icon = drawnRect(dial->findNode(c.icon));
        ASSERT_FALSE(panel.empty());
        ASSERT_FALSE(icon.empty()) << c.icon;
        // The rim, read in the panel's bottom-right corner region, which nothing else covers.
        const testsupport::Image frame = renderedFrame();
        const int rimX = rimWidth(frame, panel.right, panel.bottom - 20, -1, 0, 20);
        const int rimY = rimWidth(frame, panel.right - 20, panel.bottom, 0, -1, 20);
        EXPECT_GT(rimX, 0);
        EXPECT_GT(rimY, 0);
        const DrawnRect inside{panel.left + rimX, panel.top + rimY, panel.right - rimX, panel.bottom - rimY};
        EXPECT_TRUE(testsupport::holdsWithMargin(inside, icon, 4)) << c.icon << " in the goal panel";
        if (HasFailure()) {
            testsupport::writePng(frame, testsupport::currentTestName() + "." + c.level);
            return;
        }
    }
}

// The Russian text of a string id, as the bundled Russian strings give it.
std::string russianText(const std::string& id) {
    pugi::xml_document document;
    EXPECT_TRUE(document.load_file("./media/strings/ru/strings0.xml"));
    for (pugi::xml_node entry : document.child("root").children("string"))
        if (id == entry.child("text").text().get())
            return entry.child("translate").text().get();
    ADD_FAILURE() << "no Russian text for " << id;
    return id;
}

// Frame pixels of the level's own room between a booster's ring, its badge and its "Buy": 3 are
// 4.5 pixels of a 1920 x 1080 screen.
constexpr int kBuyGap = 3;

// The "Buy" under each booster's ring, in English and in Russian, on full screens of both sizes:
// centred under the ring, clear of the ring and of the ring's "+" badge by a gap, and nearer them
// than the next ring below.
TEST_F(LevelScreenMargins, EachBuyStandsUnderTheMiddleOfItsRingClearOfItAndItsBadge) {
    const std::string russian = russianText("BUY");
    for (const TK::Point size : {TK::Point(1920, 1080), TK::Point(1366, 768)}) {
        SCOPED_TRACE(sizeText(size));
        ASSERT_NO_FATAL_FAILURE(startFullScreen(size, "booster_comet"));
        BonusGoldHelper* panel = mode->getBoosterPanel();
        ASSERT_NE(panel, nullptr);
        // Each slot's ring (its booster's, or the empty slot's own) and a booster's "+" badge.
        std::vector<DrawnRect> rings, badges;
        std::vector<AE::TextSceneNode*> buys;
        for (int slot = 0; slot < BonusGoldHelper::kSlots; ++slot) {
            BoosterButton* button = panel->getButton(slot);
            if (!button) {
                rings.push_back(drawnRect(panel->getScene()->findNode("base" + std::to_string(slot))));
                break;
            }
            AE::ISceneNode* scene = button->getScene();
            auto* buy = dynamic_cast<AE::TextSceneNode*>(scene->findNode("#buy"));
            ASSERT_NE(buy, nullptr);
            rings.push_back(drawnRect(scene->findNode("face")));
            badges.push_back(buy->isEnabled() ? drawnRect(scene->findNode("#plus")) : DrawnRect{});
            buys.push_back(buy->isEnabled() ? buy : nullptr);
        }
        for (const bool inRussian : {false, true}) {
            SCOPED_TRACE(inRussian ? "in Russian" : "in English");
            int checked = 0;
            for (size_t slot = 0; slot < buys.size(); ++slot) {
                SCOPED_TRACE("slot " + std::to_string(slot));
                AE::TextSceneNode* buy = buys[slot];
                if (!buy)
                    continue;
                if (inRussian) {
                    buy->setLocalized(false);
                    buy->setText(russian);
                }
                const DrawnRect& ring = rings[slot];
                const DrawnRect& badge = badges[slot];
                const DrawnRect label = drawnRect(buy);
                ASSERT_FALSE(ring.empty());
                ASSERT_FALSE(badge.empty());
                ASSERT_FALSE(label.empty());
                EXPECT_NEAR(label.left + label.right, ring.left + ring.right, 4)
                    << "Buy " << label.text() << " under the ring " << ring.text();
                EXPECT_GE(label.top - ring.bottom - 1, kBuyGap)
                    << "room between the ring " << ring.text() << " and Buy " << label.text();
                const DrawnRect room{label.left - kBuyGap, label.top - kBuyGap, label.right + kBuyGap,
                                     label.bottom + kBuyGap};
                EXPECT_FALSE(room.meets(badge)) << "room between the badge " << badge.text() << " and Buy "
                                                << label.text();
                // The room over Buy (under the lower of the ring and its badge) against the room
                // under it, to the next slot's ring.
                const int above = label.top - std::max(ring.bottom, badge.bottom) - 1;
                if (slot + 1 < rings.size()) {
                    const DrawnRect& next = rings[slot + 1];
                    ASSERT_FALSE(next.empty());
                    EXPECT_GE(next.top - label.bottom - 1, above)
                        << "Buy " << label.text() << " nearer its ring " << ring.text() << " and badge "
                        << badge.text() << " than the next ring " << next.text();
                }
                ++checked;
            }
            EXPECT_GT(checked, 0) << "a booster shows its Buy";
            if (HasFailure()) {
                testsupport::writePng(renderedFrame(), testsupport::currentTestName() + (inRussian ? ".ru" : ".en"));
                return;
            }
        }
    }
}

// Frame pixels of the booster button's dark inside left between its picture and its rim, and
// between its picture and its badge: 3 are 4.5 pixels of a 1920 x 1080 screen.
constexpr int kPictureRoom = 3;

// The dark inside of a round face drawn on the frame (a light rim on a dark inside, as a booster's
// ring and the disc of its count): its middle and radius, the rim read at the face's left.
struct RoundInside {
    float x = 0, y = 0, radius = 0;
    // How far the far corner of the pixel at (px, py) lies inside it (below 0: beyond it).
    float roomAt(int px, int py) const {
        const float dx = std::max(std::abs(px - x), std::abs(px + 1 - x));
        const float dy = std::max(std::abs(py - y), std::abs(py + 1 - y));
        return radius - std::sqrt(dx * dx + dy * dy);
    }
};

RoundInside roundInsideOf(const testsupport::Image& frame, const DrawnRect& face) {
    RoundInside inside;
    inside.x = (face.left + face.right + 1) / 2.0f;
    inside.y = (face.top + face.bottom + 1) / 2.0f;
    const int rim = rimWidth(frame, face.left, int(inside.y), 1, 0, (face.right - face.left) / 3);
    EXPECT_GT(rim, 0) << "the rim of the face " << face.text();
    inside.radius = (face.right - face.left + 1) / 2.0f - float(rim);
    return inside;
}

void LevelScreenMargins::expectCountInsideItsDisc(AE::ISceneNode* button, const testsupport::Image& badgeAlone) {
    AE::ISceneNode* icon = button->findNode("icon");
    AE::ISceneNode* count = button->findNode("#count");
    AE::ISceneNode* disc = button->findNode("#active");
    ASSERT_TRUE(icon && count && disc);
    icon->setEnabled(false);
    count->setEnabled(false);
    const DrawnRect discRect = drawnRect(disc);
    const testsupport::Image discAlone = renderedFrame();
    count->setEnabled(true);
    icon->setEnabled(true);
    ASSERT_FALSE(discRect.empty());
    const RoundInside inside = roundInsideOf(discAlone, discRect);
    float room = inside.radius;
    DrawnRect ink;
    const DrawnRect searched = testsupport::aroundOf(discRect);
    for (int y = searched.top; y <= searched.bottom; ++y)
        for (int x = searched.left; x <= searched.right; ++x)
            if (testsupport::differsAt(badgeAlone, discAlone, x, y)) {
                ink = testsupport::unionOf(ink, DrawnRect{x, y, x, y});
                room = std::min(room, inside.roomAt(x, y));
            }
    ASSERT_FALSE(ink.empty());
    EXPECT_GE(room, 0.0f) << "the count " << ink.text() << " inside the rim of its disc " << discRect.text()
                          << " (inside " << inside.radius << " pixels from its middle)";
}

// Each booster's picture sits inside the dark inside of its ring, kPictureRoom clear of the rim
// all round and of its badge, full screen at 1920 x 1080 and 1366 x 768: the "+" that offers to
// buy one when none is held, the count on its disc when one is held and when two digits are (88
// stands for any two: the font's digits are all as wide); the count itself stands inside its
// disc's rim. The ring is round and so are most pictures, so the picture and the badge are read
// pixel by pixel (the frame drawn with each alone against the frame drawn with neither) and each
// pixel of the picture measured from the ring's middle and from the badge's pixels.
TEST_F(LevelScreenMargins, EachBoostersPictureSitsInsideItsRingClearOfItsBadge) {
    for (const TK::Point size : {TK::Point(1920, 1080), TK::Point(1366, 768)}) {
        SCOPED_TRACE(sizeText(size));
        ASSERT_NO_FATAL_FAILURE(startFullScreen(size, "booster_comet"));
        BonusGoldHelper* panel = mode->getBoosterPanel();
        ASSERT_NE(panel, nullptr);
        PlayerProfile* profile = GameProperties::getInstance()->getProfile();
        ASSERT_NE(profile, nullptr);
        // How many of each booster the player holds: none, one, and as many as take two digits.
        for (const int held : {0, 1, 88}) {
            SCOPED_TRACE(std::to_string(held) + " held");
            const int failures = testsupport::failureCount();
            for (int type = 0; type < Bonus::kTypeCount; ++type)
                while (profile->getBoosterCount(type) != held)
                    profile->changeBoosterCount(type, profile->getBoosterCount(type) < held);
            panel->refresh();
            settle();
            int checked = 0;
            for (int slot = 0; slot < BonusGoldHelper::kSlots; ++slot) {
                BoosterButton* button = panel->getButton(slot);
                if (!button)
                    continue;
                SCOPED_TRACE("slot " + std::to_string(slot));
                AE::ISceneNode* scene = button->getScene();
                AE::ISceneNode* face = scene->findNode("face");
                AE::ISceneNode* icon = scene->findNode("icon");
                ASSERT_NE(face, nullptr);
                ASSERT_NE(icon, nullptr);
                // The badge: its nodes that show.
                std::vector<AE::ISceneNode*> badgeNodes;
                for (const char* name : {"#plus", "#active", "#count"}) {
                    AE::ISceneNode* node = scene->findNode(name);
                    ASSERT_NE(node, nullptr) << name;
                    if (node->isEnabled())
                        badgeNodes.push_back(node);
                }
                ASSERT_EQ(badgeNodes.size(), held ? 2u : 1u) << "the count on its disc, or the +";
                const auto showBadge = [&](bool shown) {
                    for (AE::ISceneNode* node : badgeNodes)
                        node->setEnabled(shown);
                };

                // The ring alone, its picture and badge hidden: its middle, its outer radius and
                // the thickness of its rim, read at its left. Then the picture alone and the
                // badge alone.
                icon->setEnabled(false);
                showBadge(false);
                const DrawnRect ring = drawnRect(face);
                const testsupport::Image bare = renderedFrame();
                icon->setEnabled(true);
                const testsupport::Image pictureAlone = renderedFrame();
                icon->setEnabled(false);
                showBadge(true);
                const testsupport::Image badgeAlone = renderedFrame();
                icon->setEnabled(true);
                ASSERT_FALSE(ring.empty());
                const RoundInside inside = roundInsideOf(bare, ring);

                std::vector<TK::Point> badge;
                const DrawnRect around = testsupport::aroundOf(ring);
                for (int y = around.top; y <= around.bottom; ++y)
                    for (int x = around.left; x <= around.right; ++x)
                        if (testsupport::differsAt(badgeAlone, bare, x, y))
                            badge.push_back({x, y});
                ASSERT_FALSE(badge.empty());

                // The room each pixel of the picture leaves to the rim (its far corner from the
                // ring's middle) and to the badge (the pixels between them).
                float rimRoom = inside.radius;
                int badgeRoom = around.right - around.left;
                DrawnRect picture;
                for (int y = around.top; y <= around.bottom; ++y)
                    for (int x = around.left; x <= around.right; ++x) {
                        if (!testsupport::differsAt(pictureAlone, bare, x, y))
                            continue;
                        picture = testsupport::unionOf(picture, DrawnRect{x, y, x, y});
                        rimRoom = std::min(rimRoom, inside.roomAt(x, y));
                        for (const TK::Point& b : badge)
                            badgeRoom = std::min(badgeRoom, std::max(std::abs(b.x - x), std::abs(b.y - y)) - 1);
                    }
                ASSERT_FALSE(picture.empty());
                EXPECT_GE(rimRoom, float(kPictureRoom))
                    << "the picture " << picture.text() << " inside the rim of the ring " << ring.text()
                    << " (inside " << inside.radius << " pixels from its middle)";
                EXPECT_GE(badgeRoom, kPictureRoom)
                    << "room between the picture " << picture.text() << " and its badge";
                if (held)
                    expectCountInsideItsDisc(scene, badgeAlone);
                ++checked;
            }
            EXPECT_EQ(checked, Bonus::kTypeCount) << "every booster on the panel";
            testsupport::writeOnNewFailures(failures, [this] { return renderedFrame(); }, std::to_string(size.x),
                                            "boosters_" + std::to_string(held));
        }
    }
}

// The "+" badge on the moves panel stands inside the panel's frame, at least 3 pixels clear of its
// inner edge on every side, on full screens of both sizes.
TEST_F(LevelScreenMargins, TheMovesPanelsPlusKeepsInsideItsFrame) {
    struct Case {
        const char* level;
        int width, height;
    };
    for (const Case& c : {Case{"course_02", 1366, 768}, Case{"course_02", 1920, 1080}, Case{"course_07", 1366, 768},
                          Case{"course_07", 1920, 1080}}) {
        SCOPED_TRACE(std::string(c.level) + " at " + std::to_string(c.width) + " x " + std::to_string(c.height));
        windowWidth = c.width;
        windowHeight = c.height;
        ASSERT_NO_FATAL_FAILURE(startLevel(c.level, kSeed));
        settle();
        LimitHelper* limit = mode->getLimitHelper();
        ASSERT_NE(limit, nullptr);
        TK::UIWidget* buy = limit->getWindow()->findChild("btnBuy");
        ASSERT_NE(buy, nullptr);
        ASSERT_TRUE(buy->isVisible()) << "the panel shows its +";
        const DrawnRect panel = drawnRect(limit->getScene()->findNode("panel"));
        const DrawnRect badge = drawnRect(buy);
        ASSERT_FALSE(panel.empty());
        ASSERT_FALSE(badge.empty());
        // The frame, read where nothing stands over it: the right side in the panel's upper part
        // (above the +), the top and bottom two thirds along (past the title and the counter,
        // before the +).
        const testsupport::Image frame = renderedFrame();
        const int middle = panel.left + (panel.right - panel.left) * 2 / 3;
        const int rimRight = rimWidth(frame, panel.right, panel.top + 12, -1, 0, 20);
        const int rimBottom = rimWidth(frame, middle, panel.bottom, 0, -1, 20);
        const int rimTop = rimWidth(frame, middle, panel.top, 0, 1, 20);
        EXPECT_GT(rimRight, 0);
        EXPECT_GT(rimBottom, 0);
        const DrawnRect inside{panel.left + rimRight, panel.top + rimTop, panel.right - rimRight,
                               panel.bottom - rimBottom};
        EXPECT_TRUE(testsupport::holdsWithMargin(inside, badge, 3)) << "the + " << badge.text() << " in the frame";
        if (HasFailure()) {
            testsupport::writePng(frame, testsupport::currentTestName() + "." + c.level);
            return;
        }
    }
}

// The inside of a panel (a light rim on a dark inside) on the frame, its rim read at the right
// side `down` pixels under the top and at the bottom `along` pixels from the left.
DrawnRect insideOf(const testsupport::Image& frame, const DrawnRect& panel, int down, int along) {
    const int rimX = rimWidth(frame, panel.right, panel.top + down, -1, 0, 20);
    const int rimY = rimWidth(frame, panel.left + along, panel.bottom, 0, -1, 20);
    EXPECT_GT(rimX, 0);
    EXPECT_GT(rimY, 0);
    return {panel.left + rimX, panel.top + rimY, panel.right - rimX, panel.bottom - rimY};
}

AE::TextSceneNode* textNode(AE::ISceneNode* scene, const char* name) {
    auto* text = dynamic_cast<AE::TextSceneNode*>(scene ? scene->findNode(name) : nullptr);
    EXPECT_NE(text, nullptr) << name;
    return text;
}

// Frame pixels a label's middle may stand off: the frame is drawn at the design size and
// stretched by 1.5 onto a screen of 1920 x 1080, so 2 of them are 3 pixels there.
constexpr int kOff = 2;

// The longest amount a limit shows: a time limit's minutes and seconds (a move limit's count is
// shorter).
const char* const kLongestLimit = "99:59";

// On a level with a score goal and a move limit, full screen at 1920 x 1080, each label drawn with
// the longest text it can show: the announcement card's "Moves" and its amount stand in the
// middle of the card, clear of its rim; the moves panel's title and counter stand one above the
// other, as far from its inner edge as each other and clear of it; the score goal's count, also
// once the score has passed the goal, stays inside the goal panel beside the middle of its star.
TEST_F(LevelScreenMargins, TheLevelsLabelsStandInTheMiddleOfTheirPanels) {
    windowWidth = 1920;
    windowHeight = 1080;
    ASSERT_NO_FATAL_FAILURE(startLevel("course_01", kSeed, &TesterLevelFixture::announcing));
    // The card has grown in and holds.
    for (int i = 0; i < 14; ++i)
        step();
    LimitHelper* limit = mode->getLimitHelper();
    ASSERT_EQ(limit->getState(), 0) << "the card still holds";
    AE::ISceneNode* card = limit->getPreview();
    const DrawnRect backdrop = drawnRect(card->findNode("backdrop"));
    ASSERT_FALSE(backdrop.empty());
    const DrawnRect cardInside = insideOf(renderedFrame(), backdrop, 12, 12);
    const std::pair<const char*, const char*> cardLabels[] = {{"#limit_title", nullptr},
                                                              {"#limit_text", kLongestLimit}};
    for (const auto& [name, text] : cardLabels) {
        SCOPED_TRACE(name);
        AE::TextSceneNode* label = textNode(card, name);
        ASSERT_NE(label, nullptr);
        if (text)
            label->setText(text);
        const DrawnRect ink = drawnRect(label);
        EXPECT_TRUE(testsupport::middleNear(backdrop, ink, true, false, kOff)) << "across the card";
        EXPECT_TRUE(testsupport::holdsWithMargin(cardInside, ink, 4)) << "clear of the card's rim";
    }
    if (HasFailure())
        testsupport::writePng(renderedFrame(), testsupport::currentTestName() + ".card");

    for (int i = 0; i < 600 && !begun(); ++i)
        step();
    ASSERT_TRUE(begun());
    settle();
    AE::ISceneNode* dial = mode->getGoalsHelper()->getScene();
    ASSERT_NE(dial, nullptr);
    const testsupport::Image frame = renderedFrame();
    const DrawnRect goalPanel = drawnRect(dial->findNode("panel"));
    const DrawnRect goalInside = insideOf(frame, goalPanel, 20, 20);
    const DrawnRect movesPanel = drawnRect(limit->getScene()->findNode("panel"));
    // The moves panel's rim is read past its title and counter, before its "+".
    const DrawnRect movesInside = insideOf(frame, movesPanel, 12, (movesPanel.right - movesPanel.left) * 2 / 3);
    const std::pair<const char*, const char*> panelLabels[] = {{"#title", nullptr}, {"#textNode", kLongestLimit}};
    std::vector<int> rooms;
    for (const auto& [name, text] : panelLabels) {
        SCOPED_TRACE(name);
        AE::TextSceneNode* label = textNode(limit->getScene(), name);
        ASSERT_NE(label, nullptr);
        if (text)
            label->setText(text);
        const DrawnRect ink = drawnRect(label);
        ASSERT_FALSE(ink.empty());
        EXPECT_TRUE(testsupport::holdsWithMargin(movesInside, ink, 4))
            << ink.text() << " in the moves panel " << movesInside.text();
        rooms.push_back(ink.left - movesInside.left);
    }
    EXPECT_NEAR(rooms[0], rooms[1], kOff) << "room left of the moves panel's title and of its counter";
    // The course's score goals run to four digits; the score shown once it has passed its goal
    // may run to five. The helper writes the count.
    GoalsHelper* goals = mode->getGoalsHelper();
    for (const auto& [target, score] : {std::pair(600, 1140), std::pair(9999, 99999)}) {
        SCOPED_TRACE(std::to_string(score) + "/" + std::to_string(target));
        goals->setScoreGoal(target);
        goals->addScore(score);
        goals->update(1.0f);
        const DrawnRect star = drawnRect(dial->findNode("score_icon"));
        const DrawnRect ink = drawnRect(dial->findNode("#score_text"));
        EXPECT_TRUE(testsupport::holdsWithMargin(goalInside, ink, 4)) << "inside the goal panel";
        EXPECT_TRUE(testsupport::middleNear(star, ink, false, true, kOff)) << "beside the star's middle";
    }
    if (HasFailure())
        testsupport::writePng(renderedFrame(), testsupport::currentTestName() + ".panels");
}

// The goal panel's shown rows (the goals' pictures and counts, or the score's star and count).
std::function<void(bool)> goalRows(AE::ISceneNode* dial) {
    return testsupport::nodesSwitch({dial->findNode("goal1"), dial->findNode("goal2"), dial->findNode("#score")});
}

// The room the inner part leaves above it in the outer one and the room it leaves below differ by
// one pixel at most (their heights may differ by an odd count).
::testing::AssertionResult evenDown(const DrawnRect& outer, const DrawnRect& inner) {
    const int above = inner.top - outer.top, below = outer.bottom - inner.bottom;
    if (std::abs(above - below) <= 1)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << inner.text() << " in " << outer.text() << " leaves " << above
                                         << " pixels above it and " << below << " below";
}

// The goal panel holds what it shows in its middle, across and down, full screen at 1920 x 1080
// and 1366 x 768: one goal alone, two goals together (pictures that fill their boxes differently),
// the score goal's star and count, also once the count has grown by digits; each goal's count
// stands beside the middle of its picture, on the first row and on the second. Down, the rooms
// above and below are even to a pixel.
TEST_F(LevelScreenMargins, TheGoalPanelHoldsItsGoalsInTheMiddleCountsBesideTheirPictures) {
    struct Case {
        const char* level;
        const char* icon;
        const char* text;
    };
    for (const TK::Point size : {TK::Point(1920, 1080), TK::Point(1366, 768)}) {
        for (const Case& c : {Case{"course_02", "#icon0", "#text0"}, Case{"course_07", "#icon1", "#text1"},
                              Case{"course_01", "score_icon", "#score_text"}}) {
            SCOPED_TRACE(std::string(c.level) + " at " + sizeText(size));
            const int failures = testsupport::failureCount();
            ASSERT_NO_FATAL_FAILURE(startFullScreen(size, c.level));
            GoalsHelper* goals = mode->getGoalsHelper();
            AE::ISceneNode* dial = goals->getScene();
            ASSERT_NE(dial, nullptr);
            const DrawnRect panel = drawnRect(dial->findNode("panel"));
            ASSERT_FALSE(panel.empty());
            const DrawnRect rows = testsupport::drawnPart(*this, goalRows(dial));
            ASSERT_FALSE(rows.empty());
            EXPECT_TRUE(testsupport::middleNear(panel, rows, true, false, kOff))
                << "the goals " << rows.text() << " in the panel " << panel.text();
            EXPECT_TRUE(evenDown(panel, rows)) << "the goals in the panel";
            const DrawnRect icon = drawnRect(dial->findNode(c.icon));
            const DrawnRect ink = drawnRect(dial->findNode(c.text));
            EXPECT_TRUE(testsupport::middleNear(icon, ink, false, true, kOff)) << c.text << " beside " << c.icon;
            if (goals->hasNoGoals()) {
                // The score runs on past its goal: the count the helper writes grows by digits.
                goals->setScoreGoal(9999);
                goals->addScore(99999);
                goals->update(1.0f);
                const DrawnRect grown = testsupport::drawnPart(*this, goalRows(dial));
                EXPECT_TRUE(testsupport::middleNear(panel, grown, true, false, kOff))
                    << "the score " << grown.text() << " in the panel " << panel.text();
                EXPECT_TRUE(evenDown(panel, grown)) << "the score in the panel";
            }
            testsupport::writeOnNewFailures(failures, [this] { return renderedFrame(); }, std::to_string(size.x), c.level);
        }
    }
}

// A panel's frame, read with what it holds hidden: the thickness of its rim at the middle of each
// side (left, top, right, bottom).
struct Rims {
    int left = 0, top = 0, right = 0, bottom = 0;

    std::string text() const {
        return "left " + std::to_string(left) + ", top " + std::to_string(top) + ", right " + std::to_string(right) +
               ", bottom " + std::to_string(bottom);
    }
    int thinnest() const { return std::min({left, top, right, bottom}); }
    int thickest() const { return std::max({left, top, right, bottom}); }
};

Rims rimsOf(const testsupport::Image& frame, const DrawnRect& panel) {
    const int midX = (panel.left + panel.right) / 2, midY = (panel.top + panel.bottom) / 2;
    return {rimWidth(frame, panel.left, midY, 1, 0, 20), rimWidth(frame, midX, panel.top, 0, 1, 20),
            rimWidth(frame, panel.right, midY, -1, 0, 20), rimWidth(frame, midX, panel.bottom, 0, -1, 20)};
}

// Like panels keep like margins, full screen at 1920 x 1080 and 1366 x 768: the goal panel's and
// the moves panel's frames are as thick at the sides as at the top and bottom, and as thick as
// each other; "Moves" keeps as much room under the moves panel's inner top as the first goal's
// picture keeps under the goal panel's when two goals fill it.
TEST_F(LevelScreenMargins, LikePanelsKeepEvenFramesAndLikeMargins) {
    for (const TK::Point size : {TK::Point(1920, 1080), TK::Point(1366, 768)}) {
        SCOPED_TRACE(sizeText(size));
        ASSERT_NO_FATAL_FAILURE(startFullScreen(size, "course_07"));
        AE::ISceneNode* dial = mode->getGoalsHelper()->getScene();
        LimitHelper* limit = mode->getLimitHelper();
        ASSERT_NE(dial, nullptr);
        ASSERT_NE(limit, nullptr);
        AE::ISceneNode* counter = limit->getScene();
        const DrawnRect goalPanel = drawnRect(dial->findNode("panel"));
        const DrawnRect movesPanel = drawnRect(counter->findNode("panel"));
        const DrawnRect picture = drawnRect(dial->findNode("#icon0"));
        const DrawnRect title = drawnRect(counter->findNode("#title"));
        ASSERT_FALSE(goalPanel.empty());
        ASSERT_FALSE(movesPanel.empty());
        ASSERT_FALSE(picture.empty());
        ASSERT_FALSE(title.empty());

        // The frames, with everything the panels hold hidden.
        const auto goals = goalRows(dial);
        const auto moves = testsupport::nodesSwitch({counter->findNode("#title"), counter->findNode("counter")});
        TK::UIWidget* buy = limit->getWindow()->findChild("btnBuy");
        ASSERT_NE(buy, nullptr);
        goals(false);
        moves(false);
        buy->setVisible(false);
        const testsupport::Image bare = renderedFrame();
        goals(true);
        moves(true);
        buy->setVisible(true);
        const Rims goalRims = rimsOf(bare, goalPanel);
        const Rims movesRims = rimsOf(bare, movesPanel);
        EXPECT_GT(goalRims.thinnest(), 0) << goalRims.text();
        EXPECT_GT(movesRims.thinnest(), 0) << movesRims.text();
        EXPECT_LE(goalRims.thickest() - goalRims.thinnest(), 1) << "the goal panel's frame: " << goalRims.text();
        EXPECT_LE(movesRims.thickest() - movesRims.thinnest(), 1) << "the moves panel's frame: " << movesRims.text();
        EXPECT_LE(std::max(goalRims.thickest(), movesRims.thickest()) - std::min(goalRims.thinnest(), movesRims.thinnest()),
                  1)
            << "the goal panel's frame (" << goalRims.text() << ") and the moves panel's (" << movesRims.text() << ")";

        const int goalRoom = picture.top - (goalPanel.top + goalRims.top);
        const int movesRoom = title.top - (movesPanel.top + movesRims.top);
        EXPECT_NEAR(movesRoom, goalRoom, testsupport::kHeldMiddleOff)
            << "room over \"Moves\" " << title.text() << " in the moves panel " << movesPanel.text()
            << ", over the goal's picture " << picture.text() << " in the goal panel " << goalPanel.text();
        if (HasFailure()) {
            testsupport::writePng(bare, testsupport::currentTestName() + ".frames");
            testsupport::writePng(renderedFrame(), testsupport::currentTestName() + ".panels");
            return;
        }
    }
}

// Every button of the level's screen holds what it shows in the middle of its face, full screen at
// 1920 x 1080 and 1366 x 768: the menu button its caption, each booster's button its picture.
TEST_F(LevelScreenMargins, EachButtonHoldsItsContentInTheMiddleOfItsFace) {
    for (const TK::Point size : {TK::Point(1920, 1080), TK::Point(1366, 768)}) {
        SCOPED_TRACE(sizeText(size));
        ASSERT_NO_FATAL_FAILURE(startFullScreen(size, "booster_comet"));
        EXPECT_GE(testsupport::expectButtonsHoldTheirContentInTheMiddle(*this, level->getInterface(), "the level's"), 1);
        BonusGoldHelper* panel = mode->getBoosterPanel();
        ASSERT_NE(panel, nullptr);
        int boosters = 0;
        for (int slot = 0; slot < BonusGoldHelper::kSlots; ++slot) {
            BoosterButton* button = panel->getButton(slot);
            if (!button)
                continue;
            AE::ISceneNode* body = button->getScene()->findNode("body");
            ASSERT_NE(body, nullptr);
            testsupport::expectHeldInTheMiddle(*this, {"the booster of slot " + std::to_string(slot),
                                                       testsupport::nodesSwitch({body->findNode("face")}),
                                                       testsupport::nodesSwitch({body->findNode("icon")})});
            ++boosters;
        }
        EXPECT_GT(boosters, 0) << "the level shows its boosters";
        if (HasFailure()) {
            testsupport::writePng(renderedFrame(), testsupport::currentTestName());
            return;
        }
    }
}

}  // namespace levelscreenmargins

// The level's windows come in with their panel: the win window after a won level, "Out of
// moves!" after the moves ran out, the fail window after "End level" and the start window after
// "Play again", each as the game opens it over the level, with and without the social session (the friends' lists beside and below).
// In every frame drawn while a window shows, each of its buttons and lists is read back from the
// frame and found no stronger than the panel it stands on.
#include "course/CourseFixture.h"

#include "RenderSystem.h"
#include "facebook/FacebookIntegration.h"
#include "support/FramePixels.h"

using namespace coursetest;

namespace {

namespace windowfade {

struct Area {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom excluded
    bool empty() const { return right <= left || bottom <= top; }
};

// One part of a window that can be left out of a frame: the panel node, or a widget over it.
struct Part {
    std::string name;
    AE::ISceneNode* node = nullptr;
    TK::UIWidget* widget = nullptr;

    void setDrawn(bool drawn) const {
        if (node)
            node->setEnabled(drawn);
        else
            widget->setVisible(drawn);
    }
    // Where the part stands in this frame, a few pixels in from its edges.
    Area area() const {
        float left, top, right, bottom;
        if (node) {
            float scaleX = 1.0f, scaleY = 1.0f;
            for (AE::ISceneNode* n = node; n; n = n->getParent()) {
                scaleX *= n->getScaleX();
                scaleY *= n->getScaleY();
            }
            const TK::Vector2<float> at = node->getWorldPosition();
            left = at.x;
            top = at.y;
            right = at.x + node->getSize().x * scaleX;
            bottom = at.y + node->getSize().y * scaleY;
        } else {
            const TK::Vector2<float> at = widget->getAbsolutePosition();
            const TK::Rect client = widget->getCustomContentRect();
            const bool sized = client.right > client.left;
            left = at.x + (sized ? client.left : 0.0f);
            top = at.y + (sized ? client.top : 0.0f);
            right = sized ? at.x + client.right : at.x + widget->getSize().x;
            bottom = sized ? at.y + client.bottom : at.y + widget->getSize().y;
        }
        const int in = 6;
        return Area{int(left) + in, int(top) + in, int(right) - in, int(bottom) - in};
    }
};

// The part's pixels of one frame drawn with it and without it (no time passing between the two),
// inside its area.
struct Sample {
    Area area;
    testsupport::Image with, without;  // the area's pixels only

    const uint8_t* withAt(int x, int y) const { return with.at(x - area.left, y - area.top); }
    const uint8_t* withoutAt(int x, int y) const { return without.at(x - area.left, y - area.top); }
};

// The area (cut to the image) of a frame.
testsupport::Image cut(const testsupport::Image& image, Area& area) {
    area.left = std::max(area.left, 0);
    area.top = std::max(area.top, 0);
    area.right = std::max(area.left, std::min(area.right, image.width));
    area.bottom = std::max(area.top, std::min(area.bottom, image.height));
    testsupport::Image out;
    out.width = area.right - area.left;
    out.height = area.bottom - area.top;
    for (int y = area.top; y < area.bottom; ++y) {
        const uint8_t* row = image.rgba.data() + size_t(y) * size_t(image.width) * 4;
        out.rgba.insert(out.rgba.end(), row + size_t(area.left) * 4, row + size_t(area.right) * 4);
    }
    return out;
}

int distance(const uint8_t* a, const uint8_t* b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// The pixels where the part draws at rest: where the shown window's frame (`rest`) differs from
// the same frame drawn without the part (`restWithout`).
template <class Each>
void forDrawnPixels(const Area& area, const testsupport::Image& rest, const testsupport::Image& restWithout, Each each) {
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (distance(rest.at(x, y), restWithout.at(x, y)) >= 60)
                each(x, y);
}

// Whether the part draws anything at rest.
bool draws(const Area& area, const testsupport::Image& rest, const testsupport::Image& restWithout) {
    int count = 0;
    forDrawnPixels(area, rest, restWithout, [&](int, int) { ++count; });
    return count >= 40;
}

// How strong the part was drawn in the sample, 0 (not at all) to 1 (as at rest): at the pixels
// where it draws at rest, how far it moved the frame from what lies under it, over how far its
// colour at rest stands from that; their median. Below 0 when no pixel tells.
float strength(const Sample& s, const testsupport::Image& rest, const testsupport::Image& restWithout) {
    std::vector<float> ratios;
    forDrawnPixels(s.area, rest, restWithout, [&](int x, int y) {
        const int full = distance(rest.at(x, y), s.withoutAt(x, y));
        if (full >= 30)
            ratios.push_back(float(distance(s.withAt(x, y), s.withoutAt(x, y))) / float(full));
    });
    if (ratios.size() < 40)
        return -1.0f;
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    return ratios[ratios.size() / 2];
}

}  // namespace windowfade

class WindowFade : public CourseFixture, public ::testing::WithParamInterface<bool> {
public:
    void SetUp() override {
        CourseFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(startCourse());
        if (GetParam())
            FacebookIntegration::getInstance()->openSession();
    }

    static testsupport::Image drawn(GameApplication* app) {
        app->render();
        TK::RenderSystem* device = TK::RenderSystem::getInstance();
        device->flush();
        const TK::GL::Framebuffer& target = device->getFrameTarget();
        return testsupport::readFramebuffer(target.getName(), target.getWidth(), target.getHeight(), false);
    }

    // The window's panel, then its buttons and lists that are drawn.
    static std::vector<windowfade::Part> partsOf(DialogWindow* window) {
        std::vector<windowfade::Part> parts;
        AE::ISceneNode* panel = window->getScene()->findNode("panel");
        EXPECT_NE(panel, nullptr) << "a window without a panel";
        if (panel)
            parts.push_back({"the panel", panel, nullptr});
        for (TK::UIWidget* child : window->getWidget()->getChildren()) {
            const bool list = child->getName().find("List") != std::string::npos;
            if (child->isVisible() && (child->getType() == 1 || list))
                parts.push_back({child->getName(), nullptr, child});
        }
        return parts;
    }

    // From the step where the window starts to show (the frames are drawn from there on) until it
    // has shown: every frame drawn meanwhile, read with and without each part, and then the
    // shown window. Each button and list is no stronger than the panel in any of those frames.
    // With the session open the friends' lists hold three friends' rows (the offline storage
    // has no friends' results).
    void expectPartsComeInWithThePanel(DialogWindow* window, FriendLists* friends, const std::string& name) {
        SCOPED_TRACE(name);
        for (int i = 0; i < 3000 && window->getState() == DialogWindow::HIDDEN; ++i)
            step();
        ASSERT_EQ(window->getState(), DialogWindow::SHOWING) << "the window starts to show";
        if (friends && GetParam()) {
            friends->fill({{1, 300}, {2, 200}, {3, 100}});
            ASSERT_EQ(friends->size(), 3u);
        }
        const std::vector<windowfade::Part> parts = partsOf(window);
        ASSERT_GE(parts.size(), 2u) << "the panel and a button";
        std::vector<std::vector<windowfade::Sample>> frames;
        // The panel's alpha in each frame: read from its pixels, a panel that still scales looks
        // fainter than it is, and what rests on it may be drawn as strong as its alpha.
        std::vector<int> panelAlphas;
        while (window->getState() == DialogWindow::SHOWING && frames.size() < 60) {
            std::vector<windowfade::Sample> samples;
            const testsupport::Image with = drawn(app);
            for (const windowfade::Part& part : parts) {
                windowfade::Sample sample{part.area(), {}, {}};
                part.setDrawn(false);
                sample.without = windowfade::cut(drawn(app), sample.area);
                part.setDrawn(true);
                sample.with = windowfade::cut(with, sample.area);
                samples.push_back(std::move(sample));
            }
            frames.push_back(std::move(samples));
            panelAlphas.push_back(parts[0].node ? parts[0].node->getDerivedColor().getAlpha() : 255);
            frame(kStep);
        }
        ASSERT_EQ(window->getState(), DialogWindow::SHOWN);
        ASSERT_GE(frames.size(), 3u) << "the window comes in over frames";
        const testsupport::Image rest = drawn(app);
        std::vector<testsupport::Image> restWithout;
        for (const windowfade::Part& part : parts) {
            part.setDrawn(false);
            restWithout.push_back(drawn(app));
            part.setDrawn(true);
        }
        const int restAlpha = parts[0].node ? parts[0].node->getDerivedColor().getAlpha() : 255;
        // Each part that draws at rest (an invisible button over the scene does not) is read in
        // some frame of the show; with the session the lists hold rows and draw.
        for (size_t p = 0; p < parts.size(); ++p) {
            const bool drawsAtRest = windowfade::draws(frames.back()[p].area, rest, restWithout[p]);
            if (parts[p].widget && friends && GetParam() && parts[p].widget->getType() != 1) {
                EXPECT_TRUE(drawsAtRest) << parts[p].name << " shows its rows";
            }
            if (!drawsAtRest)
                continue;
            bool read = false;
            for (size_t f = 0; f < frames.size(); ++f) {
                const float panelAlpha = restAlpha > 0 ? float(panelAlphas[f]) / float(restAlpha) : 1.0f;
                const float panel = std::max(windowfade::strength(frames[f][0], rest, restWithout[0]), panelAlpha);
                const float part = windowfade::strength(frames[f][p], rest, restWithout[p]);
                read = read || part >= 0.0f;
                if (p > 0 && panel >= 0.0f) {
                    EXPECT_LE(part, panel + 0.1f) << parts[p].name << " in frame " << f << " of the show: drawn at "
                                                  << part << " of its strength, the panel at " << panel;
                }
            }
            EXPECT_TRUE(read) << parts[p].name << " is read from the frames";
        }
        const float first = windowfade::strength(frames.front()[0], rest, restWithout[0]);
        EXPECT_LT(first, 0.5f) << "the show starts faint";
        if (HasFailure()) {
            const std::string file = testsupport::currentTestName() + "." + window->getWidget()->getName();
            testsupport::writePng(frames[frames.size() / 2][0].with, file + ".showing_panel");
            testsupport::writePng(rest, file + ".shown");
        }
    }
};

TEST_P(WindowFade, TheWinWindowsButtonsAndListsComeInWithItsPanel) {
    ASSERT_NO_FATAL_FAILURE(playFromStartDialog());
    // The mode's own automatic moves (one each time the board is idle) play the level to its win.
    WinLevelWindow* win = mode->getWinWindow();
    for (int i = 0; i < 20000 && win->getState() == DialogWindow::HIDDEN; ++i) {
        if (mode->getOutcome() == MainMode::Outcome::kNone && !mode->getMoveLimitHelper()->isExhausted())
            mode->autoMove();
        step();
    }
    ASSERT_EQ(mode->getOutcome(), MainMode::Outcome::kWon);
    expectPartsComeInWithThePanel(win, &win->getFriendLists(), "the win window");
}

// Out of moves, "End level" to the fail window, and "Play again" to the start window over the level.
TEST_P(WindowFade, TheOutOfMovesFailAndStartWindowsButtonsAndListsComeInWithTheirPanel) {
    ASSERT_NO_FATAL_FAILURE(playFromStartDialog());
    spendMovesOnSmallGroups();
    ASSERT_NO_FATAL_FAILURE(expectPartsComeInWithThePanel(mode->getNomovesWindow(), nullptr, "out of moves"));
    click(mode->getNomovesWindow(), "btnEndLevel");
    ASSERT_NO_FATAL_FAILURE(expectPartsComeInWithThePanel(mode->getFailWindow(), &mode->getFailWindow()->getFriendLists(),
                                                            "the fail window"));
    click(mode->getFailWindow(), "btnReplay");
    PlayLevelWindow* start = mode->getPlayLevelWindow();
    expectPartsComeInWithThePanel(start, &start->getFriendLists(), "the start window");
}

INSTANTIATE_TEST_SUITE_P(Social, WindowFade, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("FriendsLists") : std::string("NoSession");
                         });

}  // namespace

// The tutorial window on the bundled content with the real device: showing, closing by its
// button and by its lesson, arrow markers per orientation, the aura, the blackout it owns, and
// the solid and masked blackouts read back from the frame against stored frames.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameStateManager.h"
#include "PressHold.h"
#include "RenderData.h"
#include "RenderSystem.h"
#include "ScenePointer.h"
#include "Sprite.h"
#include "Texture.h"
#include "VertexBuffer.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/TextSceneNode.h"
#include "dialogs/DialogTestSupport.h"
#include "support/Golden.h"
#include "tutorial/Blackout.h"
#include "tutorial/TutorialWindow.h"

namespace {

using dialogtest::kHeight;
using dialogtest::kWidth;

// The room the player sees between the arrow's tip and what it points at, in design units (7.5
// pixels of a 1920 x 1080 screen).
constexpr float kSeenGap = 5.0f;

// Records the window's reports; may delete the window when it has closed, as lessons do.
class Listener : public TutorialWindowListener {
public:
    void onWindowShown() override { calls.push_back("shown"); }
    void onWindowClosed() override {
        calls.push_back("closed");
        if (deleteOnClose) {
            delete window;
            window = nullptr;
            if (afterDelete)
                afterDelete();
        }
    }
    std::vector<std::string> calls;
    // Runs in the report right after the delete, while the window's tree still exists (the UI
    // manager frees it at the end of the same frame).
    std::function<void()> afterDelete;
    TutorialWindow* window = nullptr;
    bool deleteOnClose = false;
};

class TutorialWindowTest : public dialogtest::DialogTest {
protected:
    void TearDown() override {
        delete listener.window;
        listener.window = nullptr;
        states.reset();
        DialogTest::TearDown();
    }

    TutorialWindow* make(bool arrow, bool close) {
        listener.window = new TutorialWindow(arrow, close, &listener);
        return listener.window;
    }
    // Frames until the marker has stopped playing (at most two seconds).
    void untilStopped(AE::Marker* marker) {
        for (int i = 0; i < 120 && marker && marker->isPlaying(); ++i)
            frame();
        ASSERT_FALSE(marker && marker->isPlaying());
    }
    static AE::Marker* marker(TutorialWindow* window, const char* name) {
        return window->getScene() ? window->getScene()->findMarker(name) : nullptr;
    }
    // Where the arrow's tip is drawn, the window's scene brought to the window's place.
    static TK::Vector2<float> tipOf(TutorialWindow* window) {
        window->getWidget()->update(0.0f);
        TK::Vector2<float> tip, direction;
        EXPECT_TRUE(arrowTip(window->getScene()->findNode("arrowSprite"), tip, direction));
        return tip;
    }
    // Whether two points lie within a hundredth of a unit of each other.
    static ::testing::AssertionResult near(const TK::Vector2<float>& got, const TK::Vector2<float>& wanted) {
        if (std::fabs(got.x - wanted.x) < 0.01f && std::fabs(got.y - wanted.y) < 0.01f)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "(" << got.x << ", " << got.y << ") instead of (" << wanted.x << ", "
                                             << wanted.y << ")";
    }
    static bool played(TutorialWindow* window, const char* name) {
        AE::Marker* m = marker(window, name);
        return m && m->getState() != AE::Marker::STOPPED;
    }
    // A left click pressed and released at a screen point.
    void clickAt(int x, int y) {
        mScript.move(x, y);
        frame();
        mScript.press();
        frames(2);
        mScript.release();
        frame();
    }
    // The frame cleared to one colour with the blackout drawn over it.
    testsupport::Image drawBlackout(Blackout& blackout) {
        return drawOverColour([&] { blackout.draw(); });
    }
    testsupport::Image drawOverColour(const std::function<void()>& draw) {
        return testsupport::drawAndRead(device(), *mTextures, [&] {
            device()->clear(200, 120, 40, 255);
            draw();
        });
    }
    static std::string rgb(const testsupport::Image& image, int x, int y) {
        const uint8_t* p = image.at(x, y);
        return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
    }

    Listener listener;
    std::unique_ptr<GameStateManager> states;
};

TEST_F(TutorialWindowTest, ShowsModalWithItsTextAndBlackoutAndClosesByItsButtonOnceShown) {
    TutorialWindow* window = make(true, true);
    TK::UIWidget* widget = window->getWidget();
    ASSERT_NE(widget, nullptr);
    ASSERT_NE(window->getScene(), nullptr);
    EXPECT_TRUE(widget->isModal());
    EXPECT_FALSE(window->isShown()) << "made hidden";
    ASSERT_FALSE(widget->getChildren().empty());
    EXPECT_EQ(widget->getChildren().front(), window->getBlackoutRenderer()) << "drawn beneath the window";
    EXPECT_EQ(window->getBlackoutRenderer()->getName(), "blackout");
    EXPECT_EQ(window->getArrowMarker(0), "90");
    EXPECT_EQ(window->getArrowMarker(1), "90");

    window->setText("TUTORIAL_CLICK");
    auto* text = dynamic_cast<AE::TextSceneNode*>(window->getScene()->findNode("#text"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isLocalized());
    EXPECT_EQ(TK::wideToUtf8(text->getText()), "TUTORIAL_CLICK") << "a key, translated when drawn";
    window->setBlackout(new SolidBlackout());
    window->show(TK::Vector2<float>(300, 400));
    EXPECT_TRUE(window->isShown());
    EXPECT_TRUE(window->getBlackoutRenderer()->isVisible());
    EXPECT_TRUE(widget->findChild("btnClose")->isEnabled());
    EXPECT_TRUE(played(window, "show_arrow"));
    EXPECT_TRUE(played(window, "show_button"));
    EXPECT_TRUE(played(window, "90"));
    EXPECT_TRUE(near(tipOf(window), TK::Vector2<float>(300, 400 - kSeenGap))) << "the arrow points down at it";

    window->closeClicked();  // during the show: ignored
    EXPECT_FALSE(window->isClosing());
    untilStopped(marker(window, "show"));
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"shown"}));

    // A click anywhere lands on the close button.
    listener.deleteOnClose = true;
    clickAt(100, 600);
    ASSERT_NE(listener.window, nullptr);
    EXPECT_TRUE(window->isClosing());
    EXPECT_TRUE(marker(window, "hide")->isPlaying());
    EXPECT_TRUE(window->getBlackoutRenderer()->isVisible()) << "until the hide marker ends";
    window->closeClicked();  // during the hide: ignored
    frame();
    AE::Marker* show = marker(window, "show");
    AE::Marker* hide = marker(window, "hide");
    ASSERT_TRUE(show && hide);
    bool shownAfterDelete = true, markedAfterDelete = false;
    int showListeners = -1, hideListeners = -1;
    listener.afterDelete = [&] {
        shownAfterDelete = widget->isShown();
        markedAfterDelete = widget->isMarkedForDeletion();
        showListeners = show->getListenerCount();
        hideListeners = hide->getListenerCount();
    };
    // The hide marker's end closes the window; its tree, markers included, is gone after that frame.
    for (int i = 0; i < 120 && listener.window; ++i)
        frame();
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"shown", "closed"}));
    EXPECT_EQ(listener.window, nullptr) << "deleted from within its report";
    EXPECT_FALSE(shownAfterDelete);
    EXPECT_TRUE(markedAfterDelete);
    EXPECT_EQ(showListeners, 0) << "the dead window left the markers";
    EXPECT_EQ(hideListeners, 0);
    frame();  // the UI manager has freed the tree with its blackout
    EXPECT_TRUE(mUi->getTopLevelWidgets().empty() ||
                std::find(mUi->getTopLevelWidgets().begin(), mUi->getTopLevelWidgets().end(), widget) ==
                    mUi->getTopLevelWidgets().end());
}

// A window whose tree the UI freed behind its back (its lesson deletes it later) leaves alone a
// tree made in the same place: it neither hides it nor hands it to the UI to be freed. (Its scene
// has no show and hide markers, so that a window taking the new tree for its own would not touch
// freed markers first.)
TEST_F(TutorialWindowTest, AWindowWhoseTreeWentLeavesATreeMadeInItsPlaceAlone) {
    {
        dialogtest::BorrowedFile plainScene("tutorial_window_scene_xml", "social_list_xml");
        make(false, true);
    }
    TutorialWindow* window = listener.window;
    ASSERT_NE(window->getScene(), nullptr);
    ASSERT_EQ(window->getScene()->getMarker("hide"), nullptr);
    TK::UIWidget* other = freeTreeAndTakeItsPlace(window->getWidget());
    delete window;
    listener.window = nullptr;
    frames(2);
    if (!other)
        GTEST_SKIP() << "no new tree took the freed place";
    EXPECT_TRUE(leftAloneThenFreed(other));
}

TEST_F(TutorialWindowTest, WithoutTheCloseButtonOnlyItsLessonHidesItAndTheBlackoutGoesAtOnce) {
    TutorialWindow* window = make(true, false);
    window->setBlackout(new SolidBlackout());
    window->show(TK::Vector2<float>(640, 360));
    EXPECT_FALSE(window->getWidget()->findChild("btnClose")->isEnabled());
    EXPECT_TRUE(played(window, "hide_button"));
    untilStopped(marker(window, "show"));
    clickAt(100, 600);
    EXPECT_FALSE(window->isClosing()) << "the disabled button takes no click";
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"shown"}));

    window->hide();
    EXPECT_FALSE(window->getBlackoutRenderer()->isVisible());
    EXPECT_FALSE(window->isClosing());
    untilStopped(marker(window, "hide"));
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"shown", "closed"}));
    EXPECT_FALSE(window->isShown());
}

// A lesson's window takes the input from the moment it comes until it has gone: a burst of clicks
// made before it came does not close it once shown (a click anywhere on it does then), and the
// rest of a burst whose first click closed it does not reach what takes presses beneath it (a
// holder reached while no lesson's window shows) once it has gone. A click made then does.
TEST_F(TutorialWindowTest, ABurstActsOnlyOnWhatTookTheInputWhenItWasMade) {
    TutorialWindow* window = make(true, true);
    TK::PressHold beneath;
    int beneathClicks = 0;
    const auto run = [&](int count) {
        for (int i = 0; i < count; ++i) {
            frame();
            const auto anywhere = [](const TK::Point&) { return true; };
            if (beneath.update(anywhere, !window->isShown()) == TK::PressStep::Released)
                ++beneathClicks;
        }
    };
    // Made between two frames, taken one button change a frame.
    const auto burst = [&](int clicks) {
        mScript.move(100, 600);
        for (int i = 0; i < clicks; ++i) {
            mScript.press();
            mScript.release();
        }
    };

    burst(40);
    run(1);
    window->show(TK::Vector2<float>(640, 360));
    for (int i = 0; i < 120 && listener.calls.empty(); ++i)
        run(1);
    ASSERT_EQ(listener.calls, (std::vector<std::string>{"shown"}));
    run(100);
    EXPECT_FALSE(window->isClosing()) << "a click made before the window came closed it";
    EXPECT_EQ(lines->count("made before a lesson's window came: "), 1);

    beneathClicks = 0;
    burst(40);
    for (int i = 0; i < 120 && listener.calls.size() < 2; ++i)
        run(1);
    ASSERT_EQ(listener.calls, (std::vector<std::string>{"shown", "closed"})) << "the first click closes it";
    run(100);
    EXPECT_EQ(beneathClicks, 0) << "a click made on the window acted beneath it once it went";
    EXPECT_EQ(lines->count("made before a lesson's window went: "), 1);

    burst(1);
    run(5);
    EXPECT_EQ(beneathClicks, 1) << "a click made once the window went";
}

TEST_F(TutorialWindowTest, TheArrowMarkerFollowsTheOrientationAndAWindowWithoutArrowStaysCentred) {
    states = std::make_unique<GameStateManager>();
    struct Case {
        bool arrow;
        int portrait;
        const char* marker;  // expected to have played, or null
        float x, y;          // the arrow's tip, or the widget's place without an arrow
    };
    const Case cases[] = {
        {true, 0, "0", 500 - kSeenGap, 200},
        {true, 1, "270", 500, 200 + kSeenGap},
        {false, 0, nullptr, kWidth * 0.5f, kHeight * 0.5f},
        {false, 1, nullptr, kWidth * 0.5f, kHeight * 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.arrow ? "arrow" : "no arrow") + (c.portrait ? ", portrait" : ", landscape"));
        states->onOrientationChanged(c.portrait);
        TutorialWindow* window = make(c.arrow, true);
        EXPECT_EQ(played(window, "center"), !c.arrow) << "the panel is centred on the window without an arrow";
        auto* mask = new MaskBlackout("tutorial_sprites", "mask_round");
        mask->setOffsets(TK::Vector2<float>(-64, -64), TK::Vector2<float>(-10, -20));
        window->setArrowMarkers("0", "270");
        window->setBlackout(mask);
        window->show(TK::Vector2<float>(500, 200));
        EXPECT_EQ(played(window, "show_arrow"), c.arrow);
        EXPECT_EQ(played(window, "hide_arrow"), !c.arrow);
        if (c.marker) {
            EXPECT_TRUE(played(window, c.marker));
            EXPECT_FALSE(played(window, c.portrait ? "0" : "270"));
        }
        if (c.arrow)
            EXPECT_TRUE(near(tipOf(window), TK::Vector2<float>(c.x, c.y)));
        else
            EXPECT_TRUE(near(window->getWidget()->getPosition(), TK::Vector2<float>(c.x, c.y)));
        // The hole follows the target with the offset of the orientation.
        const float* topLeft = mask->getRenderData()->getVertexBuffer()->position(4 * 4);
        EXPECT_EQ(topLeft[0], 500 + (c.portrait ? -10 : -64));
        EXPECT_EQ(topLeft[1], 200 + (c.portrait ? -20 : -64));
        delete listener.window;
        listener.window = nullptr;
    }
}

// Whichever way its marker turns the arrow, its tip stops kSeenGap short of the edge of what is
// drawn over the target's size around the target, and stays so when the window is re-targeted; the
// hole stays on the target itself.
TEST_F(TutorialWindowTest, TheArrowsTipStopsTheGapShortOfWhatItPointsAtFromEverySide) {
    const TK::Vector2<float> target(640, 360), size(60, 40), later(400, 300);
    const struct {
        const char* marker;
        TK::Vector2<float> direction;  // the way the arrow points
    } cases[] = {{"0", {1, 0}}, {"90", {0, 1}}, {"180", {-1, 0}}, {"270", {0, -1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("marker ") + c.marker);
        TutorialWindow* window = make(true, false);
        auto* mask = new MaskBlackout("tutorial_sprites", "mask_round");
        mask->setOffsets(TK::Vector2<float>(-64, -64), TK::Vector2<float>(-64, -64));
        window->setBlackout(mask);
        window->setArrowMarkers(c.marker, c.marker);
        window->setTargetSize(size);
        window->show(target);
        const float reach = std::fabs(c.direction.x) * size.x / 2 + std::fabs(c.direction.y) * size.y / 2;
        EXPECT_TRUE(near(tipOf(window), target - c.direction * (reach + kSeenGap)));
        EXPECT_EQ(mask->getTarget(), target);
        window->setTarget(later);
        EXPECT_TRUE(near(tipOf(window), later - c.direction * (reach + kSeenGap)));
        delete listener.window;
        listener.window = nullptr;
    }
}

TEST_F(TutorialWindowTest, TurningTheScreenReplaysTheArrowAndMovesTheHole) {
    states = std::make_unique<GameStateManager>();
    TutorialWindow* window = make(true, true);
    auto* mask = new MaskBlackout("tutorial_sprites", "mask_round");
    mask->setOffsets(TK::Vector2<float>(-64, -64), TK::Vector2<float>(-64, 30));
    window->setArrowMarkers("180", "90");
    window->setBlackout(mask);
    window->show(TK::Vector2<float>(200, 300));
    untilStopped(marker(window, "show"));
    EXPECT_TRUE(played(window, "180"));
    EXPECT_FALSE(played(window, "90"));
    states->onOrientationChanged(1);
    window->setTarget(TK::Vector2<float>(200, 300));
    EXPECT_TRUE(played(window, "90"));
    EXPECT_EQ(mask->getTarget().x, 200);
    EXPECT_EQ(mask->getRenderData()->getVertexBuffer()->position(16)[1], 330);
}

TEST_F(TutorialWindowTest, TheAuraSwitchesAndAReplacedBlackoutIsDeleted) {
    TutorialWindow* window = make(false, true);
    AE::ISceneNode* aura = window->getScene()->findNode("#aura");
    ASSERT_NE(aura, nullptr);
    EXPECT_TRUE(aura->isEnabled()) << "on from the start";
    window->setAura(false);
    EXPECT_FALSE(aura->isEnabled());
    window->setAura(true);
    EXPECT_TRUE(aura->isEnabled());

    struct Counted : SolidBlackout {
        explicit Counted(int* deleted) : deleted(deleted) {}
        ~Counted() override { ++*deleted; }
        int* deleted;
    };
    int deleted = 0;
    window->setBlackout(new Counted(&deleted));
    window->setBlackout(new Counted(&deleted));
    EXPECT_EQ(deleted, 1);
    delete listener.window;
    listener.window = nullptr;
    frame();  // the tree, its renderer and the second blackout go with the UI manager's update
    EXPECT_EQ(deleted, 2);
}

TEST_F(TutorialWindowTest, TheMaskMeshInsetsTheImageAndStretchesItsEdgesOverTheScreen) {
    MaskBlackout mask("tutorial_sprites", "mask_round");
    ASSERT_NE(mask.getSprite(), nullptr);
    TK::RenderData* data = mask.getRenderData();
    ASSERT_EQ(data->getVertexBuffer()->getCount(), 36u);
    EXPECT_EQ(data->getAddressMode(), TK::RenderData::AM_CLAMP);
    ASSERT_EQ(data->getTextures().size(), 1u);
    EXPECT_EQ(data->getFirstTexture(), mask.getSprite()->getTexture(0));
    EXPECT_EQ(data->getBlendMode(), mask.getSprite()->getQuad()->getBlendMode());
    EXPECT_EQ(mask.getMaskSize().x, 128);

    mask.setOffsets(TK::Vector2<float>(-64, -64), TK::Vector2<float>(0, 0));
    mask.setPadding(TK::Vector2<float>(5, 10));
    mask.setTarget(TK::Vector2<float>(20, 400));
    // The atlas is 268 x 200 and the mask its 128 x 128 cell at (2, 2), inset by 3 texels.
    const float a = 5.0f / 268, b = 127.0f / 268, top = 5.0f / 200, bottom = 127.0f / 200;
    const float hole[4] = {20 - 64 - 5.0f, 20 - 64 - 5.0f + 128, 0, kWidth};  // x edges: o, o + s
    const float xs[4] = {0, hole[0], hole[1], float(kWidth)};
    const float ys[4] = {0, 400 - 64 - 10.0f, 400 - 64 - 10.0f + 128, float(kHeight)};
    const float us[2] = {a, b}, vs[2] = {top, bottom};
    const int cornerX[4] = {0, 1, 1, 0}, cornerY[4] = {0, 0, 1, 1};
    TK::VertexBuffer* vb = data->getVertexBuffer();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            for (int k = 0; k < 4; ++k) {
                SCOPED_TRACE("quad " + std::to_string(row * 3 + column) + " corner " + std::to_string(k));
                const uint32_t i = uint32_t((row * 3 + column) * 4 + k);
                EXPECT_EQ(vb->position(i)[0], xs[column + cornerX[k]]);
                EXPECT_EQ(vb->position(i)[1], ys[row + cornerY[k]]);
                EXPECT_EQ(vb->position(i)[2], 1.0f);
                EXPECT_FLOAT_EQ(vb->texCoord(i)[0], column == 0 ? a : column == 2 ? b : us[cornerX[k]]);
                EXPECT_FLOAT_EQ(vb->texCoord(i)[1], row == 0 ? top : row == 2 ? bottom : vs[cornerY[k]]);
                EXPECT_EQ(TK::Color::fromARGB(*vb->color(i)).getAlpha(), 127);
            }
    // The hole reaches past the left edge: the first column has a negative extent.
    EXPECT_LT(vb->position(1)[0], 0.0f);
    EXPECT_EQ(vb->position(4 + 1)[0] - vb->position(4)[0], 128) << "the hole keeps the mask's size";
}

TEST_F(TutorialWindowTest, SolidBlackoutHalvesTheWholeFrame) {
    SolidBlackout blackout;
    blackout.setTarget(TK::Vector2<float>(300, 300));  // ignored: the whole screen
    const testsupport::Image image = drawBlackout(blackout);
    for (auto [x, y] : {std::pair{0, 0}, {kWidth - 1, kHeight - 1}, {300, 300}, {kWidth / 2, 10}})
        EXPECT_EQ(rgb(image, x, y), "100,60,20") << x << "," << y;
    EXPECT_TRUE(testsupport::matchesGolden(image, TEST_FIXTURE_DIR, "solid_blackout"));
}

TEST_F(TutorialWindowTest, MaskBlackoutLeavesItsHoleAroundTheTargetAndDarkensTheRest) {
    struct Case {
        const char* golden;
        const char* table;
        float tx, ty;
    };
    const Case cases[] = {
        {"mask_round", "mask_round", 400, 300},
        {"mask_button_at_corner", "mask_button", 20, 30},  // the hole partly off the screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        MaskBlackout blackout("tutorial_sprites", c.table);
        blackout.setOffsets(TK::Vector2<float>(-64, -64), TK::Vector2<float>(-64, -64));
        blackout.setTarget(TK::Vector2<float>(c.tx, c.ty));
        const testsupport::Image image = drawBlackout(blackout);
        EXPECT_EQ(rgb(image, int(c.tx), int(c.ty)), "200,120,40") << "the hole's middle is clear";
        EXPECT_EQ(rgb(image, int(c.tx) + 150, int(c.ty) + 150), "100,60,20") << "beyond the mask";
        EXPECT_EQ(rgb(image, kWidth - 1, kHeight - 1), "100,60,20") << "the stretched edge reaches the corner";
        EXPECT_TRUE(testsupport::matchesGolden(image, TEST_FIXTURE_DIR, c.golden));
    }
}

TEST_F(TutorialWindowTest, TheShownWindowPointsItsArrowAtTheTargetOverItsBlackout) {
    TutorialWindow* window = make(true, true);
    window->setText("TUTORIAL_CLICK");
    auto* mask = new MaskBlackout("tutorial_sprites", "mask_round");
    mask->setOffsets(TK::Vector2<float>(-64, -64), TK::Vector2<float>(-64, -64));
    window->setBlackout(mask);
    window->show(TK::Vector2<float>(640, 520));
    untilStopped(marker(window, "show"));
    const testsupport::Image image = drawOverColour([&] { mUi->render(); });
    EXPECT_EQ(rgb(image, 640, 526), "200,120,40") << "the hole's middle, below the arrow's tip";
    EXPECT_EQ(rgb(image, 100, 100), "100,60,20");
    EXPECT_TRUE(testsupport::matchesGolden(image, TEST_FIXTURE_DIR, "window_arrow_down"));
}

TEST_F(TutorialWindowTest, AMissingMaskSpriteIsReportedAndDarkensEvenly) {
    MaskBlackout blackout("tutorial_sprites", "no_such_mask");
    EXPECT_EQ(blackout.getSprite(), nullptr);
    EXPECT_TRUE(lines->has("ERROR:", "tutorial mask sprite"));
    blackout.setTarget(TK::Vector2<float>(400, 300));
    const testsupport::Image image = drawBlackout(blackout);
    EXPECT_EQ(rgb(image, 400, 300), "100,60,20");
    EXPECT_EQ(rgb(image, 5, 5), "100,60,20");
}

}  // namespace

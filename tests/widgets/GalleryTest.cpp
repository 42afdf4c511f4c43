// The bundled widget gallery built from the real content files, driven by scripted input, with
// its widgets' state and pixels of its frames checked, and whole frames at rest and after the
// input compared with stored pictures (tests/widgets/fixtures/golden).
#include <cmath>

#include "Random.h"
#include "WidgetLua.h"
#include "WidgetsTestSupport.h"
#include "ui/UIButton.h"
#include "ui/UICheckBox.h"
#include "ui/UILabel.h"
#include "ui/UIListView.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/markers/Marker.h"
#include "support/Golden.h"
#include "ui/UIBookScrollingHelper.h"
#include "ui/UIParticleFX.h"
#include "ui/UIProgressBar.h"
#include "ui/UISceneList.h"
#include "ui/UISceneListItem.h"
#include "ui/UISceneNode.h"
#include "ui/UIScrollArea.h"
#include "ui/UITextEdit.h"

using namespace widgetstest;

namespace {

class Gallery : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        addMediaFile("ui_gallery_ui", "/ui/ui_gallery.lua");
        addMediaFile("ui_gallery_sprites", "/ui/ui_gallery_sprites.lua");
        addMediaFile("ui_gallery_atlas", "/ui/ui_gallery_atlas.png");
        addMediaFile("font_presets_lua", "/fonts/font_presets.lua");
        addMediaFile("font2_fnt", "/fonts/font2.lua");
        addMediaFile("small_font_fnt", "/fonts/small_font.lua");
        addMediaFile("small_font_x1_img", "/fonts/small_font_x1.png");
        addMediaFile("small_font_x2_img", "/fonts/small_font_x2.png");
        addMediaFile("title_font_fnt", "/fonts/title_font.lua");
        addMediaFile("title_font_x1_img", "/fonts/title_font_x1.png");
        addMediaFile("title_font_x05_img", "/fonts/title_font_x05.png");
        addMediaFile("title_font_x2_img", "/fonts/title_font_x2.png");
        addMediaFile("particle_atlas", "/textures/particle_atlas.png");
        addMediaFile("particle_sprites", "/particles/particle_sprites.lua");
        addMediaFile("fire_fx", "/particles/fire.xml");
        for (const char* scene : {"badge", "strip", "item", "book", "page"})
            addMediaFile(std::string("ui_gallery_") + scene + "_xml", std::string("/ui/gallery_") + scene + ".xml");
        TK::srand(1);  // the particles of the effect, as the viewer seeds them
        gallery = mUi->loadUI("ui_gallery_ui", "UiGallery");
        ASSERT_NE(gallery, nullptr);
    }
    template <class W>
    W* find(const char* name) {
        auto* widget = dynamic_cast<W*>(gallery->findChild(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void click(int x, int y) {
        move(x, y);
        frame();
        press();
        frames(2);
        release();
        frame();
    }
    TK::UIWidget* gallery = nullptr;
};

TEST_F(Gallery, EveryWidgetAnswersScriptedInput) {
    auto* button = find<TK::UIButton>("galleryButton");
    auto* check = find<TK::UICheckBox>("galleryCheck");
    auto* progress = find<TK::UIProgressBar>("galleryProgress");
    auto* edit = find<TK::UITextEdit>("galleryEdit");
    auto* scroll = find<TK::UIScrollArea>("galleryScroll");
    auto* list = find<TK::UIListView>("galleryList");
    ASSERT_TRUE(button && check && progress && edit && scroll && list);
    int clicks = 0;
    button->connect("clicked", new Call([&] { ++clicks; }));
    frames(20);
    EXPECT_FALSE(log().has("ERROR:", "")) << "the gallery builds cleanly";

    // At rest (the plain root draws nothing: black): the button face's border and body, the check box frame without its mark, the
    // progress bar's start cap only, the scroll lines.
    testsupport::Image image = drawFrame();
    EXPECT_TRUE(testsupport::matchesGolden(image, std::string(TEST_FIXTURE_DIR) + "/golden", "gallery_rest"));
    EXPECT_TRUE(testsupport::pixelNear(image, 82, 150, {150, 190, 255, -1}, 4));
    EXPECT_TRUE(testsupport::pixelNear(image, 100, 165, {40, 70, 150, -1}, 4));
    EXPECT_TRUE(testsupport::pixelNear(image, 96, 226, {50, 50, 60, -1}, 4));
    EXPECT_TRUE(testsupport::pixelNear(image, 600, 142, {0, 0, 0, -1}, 4)) << "empty bar";
    EXPECT_TRUE(testsupport::pixelNear(image, 482, 302, {90, 90, 100, -1}, 4));

    click(180, 148);
    EXPECT_EQ(clicks, 1);
    click(96, 226);
    EXPECT_TRUE(check->isChecked());

    move(484, 142);
    frame();
    press();
    frames(2);
    move(690, 142);
    frames(2);
    release();
    frames(60);
    const float expected = (690.0f - 480.0f) / progress->getLength();
    EXPECT_NEAR(progress->getValue(), expected, 0.01f);

    for (const char* name : {"P", "E", "L", "L", "O", ".", "Return"}) {
        key(name);
        frames(2);
    }
    EXPECT_EQ(edit->getCaption()->getText(), u"pello");

    move(600, 380);
    frame();
    wheel(-1);
    frames(30);
    // Six lines 40 pixels apart, the last 38 high, in a 160-pixel view: one step of 0.15 over the
    // 78 hidden pixels.
    EXPECT_NEAR(scroll->findChild("scrollLine1")->getPosition().y, -0.15f * 78.0f, 0.01f);
    EXPECT_NEAR(scroll->findChild("scrollLine6")->getPosition().y, 200.0f - 0.15f * 78.0f, 0.01f);

    click(1030, 210);
    EXPECT_EQ(list->getSelectedIndex(), 2);

    // The scene node widget plays "onSelect" under the pointer; its child borrows the badge.
    auto* badge = find<TK::UISceneNode>("galleryBadge");
    auto* face = find<TK::UISceneNode>("galleryBadgeFace");
    auto* effect = find<TK::UIParticleFX>("galleryEffect");
    ASSERT_TRUE(badge && face && effect);
    ASSERT_NE(effect->getEffect(), nullptr);
    EXPECT_EQ(face->getNode(), badge->getNode()->findNode("badge"));
    move(592, 552);
    frames(4);
    EXPECT_EQ(badge->getCurrentStateName(), "onSelect");
    EXPECT_TRUE(badge->getNode()->findMarker("onSelect")->isPlaying());

    // The strip: two wheel notches towards the user scroll it 48 pixels; a click on an item's
    // button leaves it selected.
    auto* strip = find<TK::UISceneList>("galleryStrip");
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->getItemCount(), 6);
    move(1000, 420);
    frame();
    wheel(-1);
    frame();
    wheel(-1);
    frame();
    EXPECT_FLOAT_EQ(strip->getListNode()->getPosition().y, -48.0f);
    click(1000, 380);  // the second item, the first being scrolled out of the window
    EXPECT_EQ(strip->getItem(1)->getElements()[0]->state, TK::UISceneListItem::SELECT);

    // The book: the next button turns to the second page.
    auto* book = find<TK::UISceneList>("galleryBook");
    ASSERT_NE(book, nullptr);
    click(1244, 600);
    frames(30);
    auto* helper = dynamic_cast<TK::BookScrollingHelper*>(book->getScrollingHelper());
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->getToPage(), 1.0f);
    EXPECT_FLOAT_EQ(book->getListNode()->getPosition().x, -300.0f);

    move(1200, 650);
    frames(20);

    image = drawFrame();
    EXPECT_TRUE(testsupport::matchesGolden(image, std::string(TEST_FIXTURE_DIR) + "/golden", "gallery_after"));
    EXPECT_TRUE(testsupport::pixelNear(image, 89, 231, {90, 220, 110, -1}, 4)) << "the check mark's stroke shows";
    EXPECT_TRUE(testsupport::pixelNear(image, 600, 142, {240, 150, 40, -1}, 4)) << "the bar is filled";
    // The selection over the third entry, a translucent yellow over the background.
    const uint8_t* selected = image.at(885, 130 + 64 + 4);
    EXPECT_GT(selected[0], 100);
    EXPECT_LT(selected[2], 80);
    const uint8_t* other = image.at(885, 130 + 4);
    EXPECT_LT(other[0], 60);
}

}  // namespace

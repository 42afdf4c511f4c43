/*
 * Builds the managers a dialog window needs for each test, drives them frame by frame with
 * scripted mouse input, and takes them down again. The log capture is made first and the dialog
 * manager last, and both the UI and the dialog manager are gone before the texts, fonts and
 * sprites are released. Tests act through frame, settle and click, which all come down to runUI
 * followed by updateDialogs. The other helpers swap content files, read scene state and check what
 * a window does to a widget tree it no longer owns.
 */
#include "DialogTestSupport.h"

#include <algorithm>

#include "FileSystem.h"
#include "RenderSystem.h"
#include "support/SceneXml.h"
#include "ui/UIWidget.h"

namespace dialogtest {

void DialogTest::SetUp() {
    ASSERT_NE(DeviceEnvironment::get(), nullptr);
    mLog = std::make_unique<testsupport::LogScope>();
    lines = mLog->lines;
    mTextures = std::make_unique<TK::TextureManager>();
    mSprites = std::make_unique<TK::SpriteManager<TK::Sprite>>();
    mGlyphs = std::make_unique<TK::SpriteManager<TK::FastSprite>>();
    mFonts = std::make_unique<TK::UIFontManager>();
    mTexts = std::make_unique<TK::TextManager>();
    mTexts->load();
    openUI();
    mDialogs = std::make_unique<DialogWindowManager>();
    // Messages logged while the managers load are dropped here, so a test that counts "ERROR:"
    // lines sees only what it caused itself.
    lines->clear();
}

void DialogTest::TearDown() {
    testsupport::closeTestFrame(device());
    mDialogs.reset();
    closeUI();
    mTexts.reset();
    mFonts.reset();
    mGlyphs.reset();
    mSprites.reset();
    mTextures.reset();
    mLog.reset();
}

void DialogTest::frame(float seconds) {
    runUI(seconds);
    // A test may have reset the manager already, and the UI still has to run for the windows that
    // are left.
    if (mDialogs)
        mDialogs->updateDialogs(seconds);
}

void DialogTest::settle(const std::vector<DialogWindow*>& windows) {
    // 120 frames of 1/60 second are the two seconds. States are read before each frame, so windows
    // already at rest cost no frame.
    for (int i = 0; i < 120; ++i) {
        bool moving = false;
        for (DialogWindow* window : windows) {
            // A window the manager has freed meanwhile (one marked for deletion) is not read again.
            if (mDialogs && !mDialogs->isRegistered(window))
                continue;
            if (window->getState() == DialogWindow::SHOWING || window->getState() == DialogWindow::HIDING)
                moving = true;
        }
        if (!moving)
            return;
        frame();
    }
    ADD_FAILURE() << "windows still moving after two seconds";
}

void DialogTest::click(DialogWindow* window, const std::string& button) {
    TK::UIWidget* widget = window->getWidget() ? window->getWidget()->findChild(button) : nullptr;
    // A failed assertion leaves only this function; the calling test carries on.
    ASSERT_NE(widget, nullptr) << button;
    // The content rectangle is relative to the widget's position: with x 100, left 0 and right 80
    // the pointer goes to 140.
    const TK::Vector2<float> at = widget->getAbsolutePosition();
    const TK::Rect& area = widget->getCustomContentRect();
    mScript.move(int(at.x + (area.left + area.right) / 2), int(at.y + (area.top + area.bottom) / 2));
    // Move, press and release each get frames of their own, four in all, so the UI meets the
    // pointer over the button before the press.
    frame();
    mScript.press();
    frames(2);
    mScript.release();
    frame();
}

TK::UIWidget* DialogTest::freeTreeAndTakeItsPlace(TK::UIWidget* tree) {
    mUi->destroyWidget(tree);
    // Glibc's allocator hands the place last freed back first; one under a sanitizer keeps it.
    std::vector<TK::UIWidget*> elsewhere;
    TK::UIWidget* found = nullptr;
    for (int i = 0; i < 64 && !found; ++i) {
        auto* made = new TK::UIWidget("newTree", nullptr);
        // Misses stay alive until the search ends; deleted at once, the same wrong place could be
        // handed out again and again.
        if (made == tree)
            found = made;
        else
            elsewhere.push_back(made);
    }
    for (TK::UIWidget* widget : elsewhere)
        delete widget;
    if (found) {
        mUi->addWidget(found);
        found->showForcibly();
    }
    return found;
}

::testing::AssertionResult DialogTest::leftAloneThenFreed(TK::UIWidget* tree) {
    const std::vector<TK::UIWidget*>& roots = mUi->getTopLevelWidgets();
    // The tree is looked up by address alone, since it may be freed already. Its flags are read
    // before destroyWidget, after which they are gone.
    if (std::find(roots.begin(), roots.end(), tree) == roots.end())
        return ::testing::AssertionFailure() << "the tree was freed";
    const bool shown = tree->isShown();
    const bool marked = tree->isMarkedForDeletion();
    mUi->destroyWidget(tree);
    if (!shown || marked)
        return ::testing::AssertionFailure() << "the tree was " << (shown ? "left shown" : "hidden")
                                             << (marked ? " and marked for deletion" : "");
    return ::testing::AssertionSuccess();
}

BorrowedFile::BorrowedFile(const std::string& key, const std::string& lender) : mKey(key) {
    TK::FileSystem* files = TK::FileSystem::getInstance();
    auto locations = files->getLocations();
    // The key's own location is kept before it is overwritten, for the destructor to put back. The
    // table indexed here is a local copy.
    mOwn = locations["default"][key];
    files->setFileLocation(key, locations["default"][lender], "default");
}

BorrowedFile::~BorrowedFile() { TK::FileSystem::getInstance()->setFileLocation(mKey, mOwn, "default"); }

std::string DialogTest::textOf(DialogWindow* window, const std::string& node) {
    return testsupport::textOf(window->getScene() ? window->getScene()->findNode(node) : nullptr);
}

bool DialogTest::hasPlayed(DialogWindow* window, const std::string& marker) {
    return testsupport::hasPlayed(window->getScene(), marker);
}

}  // namespace dialogtest

namespace {
::testing::Environment* const gDeviceEnvironment = testsupport::registerDeviceEnvironment(
    dialogtest::kWidth, dialogtest::kHeight, "dialog test", testsupport::ProgramContent::Bundled);
}  // namespace

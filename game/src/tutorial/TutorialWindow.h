#pragma once
// The message box a tutorial lesson shows over the level: the modal window "TutorialWindow" of the
// UI description "tutorial_window_ui" with a localised text, an optional arrow pointing at a
// target point, an optional close button, and a blackout drawn beneath it. The scene of its
// element "gui" animates it in and out with its markers "show" and "hide"; the window tells its
// listener when the show has ended and when it has hidden itself.
//
// Lifetime: the lesson owns the window and deletes it, typically from within onWindowClosed. The
// destructor leaves the scene's markers and marks the widget tree for deletion; the UI manager
// frees the tree, the blackout renderer and its blackout later.
#include <memory>
#include <string>

#include "Vector2.h"
#include "animationeditor/markers/Marker.h"
#include "tutorial/Blackout.h"
#include "ui/UIWidget.h"

namespace AE {
class ISceneNode;
}

class TutorialWindowListener {
public:
    virtual ~TutorialWindowListener() = default;
    // The show marker has ended.
    virtual void onWindowShown() {}
    // The hide marker has ended and the window widget is hidden.
    virtual void onWindowClosed() {}
};

class TutorialWindow : public AE::MarkerListener {
public:
    // The first child of the window widget: draws the blackout, when there is one, beneath the
    // window's other children.
    class BlackoutRenderer : public TK::UIWidget {
    public:
        explicit BlackoutRenderer(TK::UIWidget* parent);
        ~BlackoutRenderer() override;
        // Deletes the previous blackout; takes ownership of the new one (null: none).
        void setBlackout(Blackout* blackout);
        Blackout* getBlackout() const { return mBlackout; }
        void render() override;
        void updateDerived(float dt) override;

    private:
        Blackout* mBlackout = nullptr;
    };

    TutorialWindow(bool arrowShown, bool closeButtonShown, TutorialWindowListener* listener);
    ~TutorialWindow() override;
    TutorialWindow(const TutorialWindow&) = delete;
    TutorialWindow& operator=(const TutorialWindow&) = delete;

    // The arrow markers played in landscape and in portrait.
    void setArrowMarkers(const std::string& landscape, const std::string& portrait);
    // The text is a localisation key.
    void setText(const std::string& text);
    void setBlackout(Blackout* blackout);
    void show(const TK::Vector2<float>& target);
    void hide();
    // The arrow's tip stops kPointerGap short of the edge of what it points at (ScenePointer.h),
    // whichever way its marker turns it: the target is the middle of what is pointed at, drawn
    // over `size` (set it before the window is shown; zero, the default: the target lies on that
    // edge). The blackout's hole stands on the target itself.
    void setTargetSize(const TK::Vector2<float>& size) { mTargetSize = size; }
    void setTarget(const TK::Vector2<float>& target);
    void setAura(bool on);
    bool isShown() const;
    // Shown, its show over and its hide not begun: what the window points at may take a click
    // only now (the clicks made before were made on a window the player had not seen).
    bool isFullyShown() const;

    void onMarker(AE::Marker* marker) override;
    // The close button: ignored while the show or the hide marker plays.
    void closeClicked();

    TK::UIWidget* getWidget() const { return mWidget; }
    AE::ISceneNode* getScene() const { return mScene; }
    BlackoutRenderer* getBlackoutRenderer() const { return mBlackoutRenderer; }
    const TK::Vector2<float>& getTarget() const { return mTarget; }
    bool isClosing() const { return mClosing; }
    const std::string& getArrowMarker(int portrait) const { return mArrowMarkers[portrait ? 1 : 0]; }

private:
    void playIfPresent(const std::string& marker);
    // Where the window stands for its arrow's tip to stand by the rule of pointers.
    TK::Vector2<float> arrowPlace(const TK::Vector2<float>& target);

    BlackoutRenderer* mBlackoutRenderer = nullptr;
    std::string mArrowMarkers[2];
    TK::UIWidget* mWidget = nullptr;
    TK::UIWidget::Handle mTree;  // reads null once the UI has freed the tree
    AE::ISceneNode* mScene = nullptr;
    bool mArrowShown;
    bool mCloseButtonShown;
    TutorialWindowListener* mListener;
    TK::Vector2<float> mTarget;
    TK::Vector2<float> mTargetSize;
    bool mClosing = false;
    AE::Marker* mShowMarker = nullptr;
    AE::Marker* mHideMarker = nullptr;
};

#pragma once
// The options window, one for the whole game: full screen and the game's own cursor (check boxes
// "checkFullScreen" and "checkGameCursor"), the sound and music volume bars, the authors window and
// the progress reset, confirmed in a ResetQuestionWindow by holding the button. It also hosts the
// social message window.
//
// Accept stores the check boxes in the profile (the main loop switches the window to the stored
// mode, the cursor changes at once) and saves; close puts the volumes back as they were at open.
// A confirmed reset clears the progress of the profile and of every profile component, restarts the
// tutorial and saves.
#include "Singleton.h"
#include "dialogs/DialogWindow.h"
#include "dialogs/VolumeBars.h"

class AuthorsWindow;
class FacebookMessageWnd;
class ResetQuestionWindow;

class OptionsWindow : public DialogWindow,
                      public TK::Singleton<OptionsWindow>,
                      public DialogWindowListener,
                      public ScrollBarListener {
public:
    OptionsWindow();
    // Marks the reset question and the authors window for deletion.
    ~OptionsWindow() override;

    // Reports event 1, shows the profile's settings (the marker "ingame_menu" from a level, else
    // "main_menu"), keeps the volumes and shows the window.
    void open(bool replace, bool fromLevel);
    void update(float dt) override;
    void scrolled(ScrollBar* bar, float value) override;
    // The reset question: confirmed (0) resets and saves.
    void hidden(DialogWindow* window) override;

    void resetClicked();
    void acceptClicked();
    void closeClicked();

    // The social message window in that mode (FacebookMessageWnd::Mode), shown without replace.
    // The main menu reports the social connection through it.
    void showSocialMessage(uint32_t mode);
    FacebookMessageWnd* getSocialMessageWindow() const { return mSocialMessage; }

    VolumeBars& getBars() { return mBars; }
    ResetQuestionWindow* getResetQuestion() const { return mReset; }
    AuthorsWindow* getAuthorsWindow() const { return mAuthors; }

private:
    // The two check boxes and their captions as one row across the middle of the panel, whatever
    // the captions' length.
    void centreCheckRow();

    VolumeBars mBars;
    AuthorsWindow* mAuthors = nullptr;
    AE::ISceneNode* mSocialButtonText = nullptr;
    FacebookMessageWnd* mSocialMessage = nullptr;  // only when the social layer exists
    ResetQuestionWindow* mReset = nullptr;
};

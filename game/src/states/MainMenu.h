#pragma once
// The title screen after the logos, to which the game returns from the level map. It shows the UI
// description "main_menu_ui" (table "MainMenu"), whose buttons run the commands "exit" (asks
// first), "activateMode" (the named game mode enters its level map), "showOptions" and
// "connectFacebook"; it prints the program's version in "#version", bends its "#mesh:" pictures
// and shows its social button while no social session is open (the social messages keep it so).
//
// The menu is built on a loading job each time the state is entered (the application shows its
// loading scene meanwhile) and torn down each time it is left. Its buttons act only once it is
// shown (its pieces have faded in): the clicks made before, on the logos, the loading scene or the
// menu fading in, go then.
#include <string>

#include "GameState.h"
#include "dialogs/DialogWindow.h"
#include "facebook/FacebookMessage.h"

namespace TK {
class UIWidget;
}
namespace AE {
class ISceneNode;
}
class ConfirmWindow;

class MainMenu : public IGameState, public FacebookMessageListener, public DialogWindowListener {
public:
    static constexpr const char* kName = "MainMenu";
    static constexpr const char* kUiKey = "main_menu_ui";
    static constexpr const char* kUiTable = "MainMenu";
    static constexpr const char* kExitUiKey = "exit_question_window_ui";
    static constexpr const char* kExitWindowName = "ExitQuestionWindow";
    static constexpr const char* kVersion = "v1.1";
    // Listens to the social messages from the first build on (the dispatcher may come later).
    MainMenu() : FacebookMessageListener(false) {}
    ~MainMenu() override;

    // Starts the build on a loading job (at once without a job manager).
    void load() override;
    // Builds the menu: the commands, the widget, the mesh nodes, the exit question, the version.
    void onActivate() override;
    void unload() override;
    void update(float dt) override;
    void render() override;
    void onDeactivate() override;
    std::string getName() const override { return kName; }
    void onOrientationChanged(int portrait) override;

    // The exit question: accepted, the program ends.
    void hidden(DialogWindow* window) override;
    // A message of the social layer: session opened hides the social button; closed or failed
    // shows it.
    void onMessage(const FacebookMessage* message) override;

    // --- the Lua commands ---
    void exitCommand();
    // The named mode's initialize; a name no mode bears is ignored.
    void activateMode(std::string name);
    void showOptions();
    // Without an open session: hides the social button and opens the session.
    void connectFacebook();

    void showSocialButton(bool visible);
    // The menu's pieces have faded in since it was last built; its buttons act from then on.
    bool isShown() const { return mShown; }

    TK::UIWidget* getMenuWidget() const { return mMenuWidget; }
    ConfirmWindow* getExitWindow() const { return mExitWindow; }
    // The menu's scene (that of its scene widget "gui"), or null.
    AE::ISceneNode* getScene() const;

    // How the program ends after the exit question: the main window is closed, as its close button
    // does, unless a test replaces it (null restores it).
    using ExitHandler = void (*)();
    static void setExitHandler(ExitHandler handler);

private:
    friend struct TesterKeys;

    void initialize();
    void registerCommands();
    void unregisterCommands();
    void loadWidget();
    // Marks the menu shown once nothing in it moves any more; the clicks still waiting then were
    // made before the player saw it and go.
    void checkShown();
    // What the buttons run: the commands above once the menu is shown, nothing before.
    void exitClicked();
    void playClicked(std::string name);
    void optionsClicked();
    void socialClicked();

    TK::UIWidget* mMenuWidget = nullptr;
    ConfirmWindow* mExitWindow = nullptr;
    bool mCommandsRegistered = false;
    bool mShown = false;
};

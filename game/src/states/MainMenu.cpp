/*
 * Builds the title menu, holds its buttons back until it has stopped moving, and takes it down
 * again when the state is left. Loading starts the build, on a job where there is a job manager,
 * and the initialised flag is set only once the build is done; drawing, the check for stillness
 * and unloading all wait for that flag. Commands from the UI pass through the "Clicked" methods,
 * which act only while the menu counts as shown. The exit question and the social layer answer
 * through listener calls.
 */
#include "states/MainMenu.h"

#include <utility>

#include "GameProperties.h"
#include "GameStateManager.h"
#include "IFunction.h"
#include "InputManager.h"
#include "JobManager.h"
#include "LogSystem.h"
#include "MainWindow.h"
#include "SceneLayout.h"
#include "TesterHooks.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/TextSceneNode.h"
#include "dialogs/ConfirmWindow.h"
#include "dialogs/OptionsWindow.h"
#include "facebook/FacebookIntegration.h"
#include "facebook/FacebookMessageDispatcher.h"
#include "mesh_anim/MeshSceneNode.h"
#include "modes/Mode.h"
#include "ui/LexBindedFunctionManager.h"
#include "ui/LexBinder.h"
#include "ui/UIManager.h"
#include "ui/UISceneNode.h"
#include "ui/UIState.h"
#include "ui/UIWidget.h"

namespace {

constexpr const char* kUiPackage = "default";
constexpr const char* kSceneChild = "gui";
constexpr const char* kVersionNode = "#version";
constexpr const char* kSocialButton = "btnFacebook";
constexpr const char* kSocialButtonNode = "s_bt_f_pdloja_bkg_psd";
// unregisterCommands walks this list, so a command added to registerCommands must be added here
// too, or its binder would stay registered with a pointer to a menu that may be gone.
constexpr const char* kCommands[] = {"exit", "activateMode", "showOptions", "connectFacebook"};

// The program ends as when its window is closed: the window's destroy message saves the social
// data and ends the main loop, after which the program releases the game and exits.
void closeMainWindow() { TK::shell::mainWindowProc(TK::shell::WindowMessage::Destroy, 0, 0); }

MainMenu::ExitHandler gExitHandler = &closeMainWindow;

TK::UIManager* uiManager() { return TK::UIManager::instancePointer(); }

// A property of the widget or of one below it still moves towards its state's value.
bool moving(const TK::UIWidget* widget) {
    // A widget without a current state counts as still, but its children are looked at all the
    // same. One active change anywhere below is enough to end the search.
    if (const TK::UIState* state = widget->getCurrentState())
        for (const TK::UIState::IPropertyChange* change : state->getPropertyChanges())
            if (change->isActive())
                return true;
    for (const TK::UIWidget* child : widget->getChildren())
        if (moving(child))
            return true;
    return false;
}

}  // namespace

void MainMenu::setExitHandler(ExitHandler handler) { gExitHandler = handler ? handler : &closeMainWindow; }

MainMenu::~MainMenu() {
    unload();
    TK::logLine("MainMenu::~MainMenu()");
}

void MainMenu::load() {
    TK::logLine("MainMenu::load");
    if (FacebookMessageDispatcher* messages = FacebookMessageDispatcher::instancePointer())
        messages->addListener(this);
    TK::logLine("void MainMenu::initializeAsync() -begin");
    if (TK::JobManager* jobs = TK::JobManager::instancePointer())
        jobs->createJob(new TK::Function<MainMenu>(this, &MainMenu::initialize))->start();
    else
        initialize();
    TK::logLine("void MainMenu::initializeAsync() -end");
}

void MainMenu::initialize() {
    TK::logLine("void MainMenu::initialize() -begin");
    onActivate();
    // Set last: the build may run on a job while the main thread already calls update and render,
    // and checkShown and render leave the menu alone until the flag is set.
    setInitialised(true);
    TK::logLine("void MainMenu::initialize() -end");
}

void MainMenu::registerCommands() {
    TK::LexBindedFunctionManager* commands = TK::LexBindedFunctionManager::instancePointer();
    // onActivate can run again without an unload between; the mark keeps the commands from being
    // registered twice.
    if (!commands || mCommandsRegistered)
        return;
    commands->registerBinder("exit", new TK::LexBinder<MainMenu>(this, &MainMenu::exitClicked));
    commands->registerBinder("activateMode", new TK::LexBinder1<std::string, MainMenu>(this, &MainMenu::playClicked));
    commands->registerBinder("showOptions", new TK::LexBinder<MainMenu>(this, &MainMenu::optionsClicked));
    commands->registerBinder("connectFacebook", new TK::LexBinder<MainMenu>(this, &MainMenu::socialClicked));
    mCommandsRegistered = true;
}

void MainMenu::unregisterCommands() {
    TK::LexBindedFunctionManager* commands = TK::LexBindedFunctionManager::instancePointer();
    if (commands && mCommandsRegistered)
        for (const char* name : kCommands)
            commands->unregisterBinderOf(name, this);
    // Cleared even when the manager is gone, so that the next build registers the commands anew.
    mCommandsRegistered = false;
}

AE::ISceneNode* MainMenu::getScene() const {
    if (!mMenuWidget)
        return nullptr;
    // The cast gives null both when the child is absent and when it is no scene widget, so callers
    // have one case to test.
    auto* scene = dynamic_cast<TK::UISceneNode*>(mMenuWidget->findChild(kSceneChild));
    return scene ? scene->getNode() : nullptr;
}

void MainMenu::loadWidget() {
    TK::UIManager* ui = uiManager();
    mMenuWidget = ui ? ui->loadUI(kUiKey, kUiTable, nullptr, kUiPackage) : nullptr;
    // Done right after loading, so that the later steps of onActivate, such as the search for the
    // version text and the layout, work on the scene with its nodes already replaced.
    if (AE::ISceneNode* scene = getScene())
        MeshSceneNode::replaceMeshNodes(scene);
}

void MainMenu::onActivate() {
    registerCommands();
    if (!mMenuWidget)
        loadWidget();
    // Cleared before the widget is shown, so the buttons wait until checkShown finds the menu
    // still again.
    mShown = false;
    if (mMenuWidget)
        mMenuWidget->show();
    // The connect button shows while no session is open: the offline network never speaks first,
    // so a button waiting for its message would never appear.
    const FacebookIntegration* social = FacebookIntegration::instancePointer();
    showSocialButton(social && !social->isSessionOpen());
    // Made once and kept until unload, so a repeated activation does not add this listener a
    // second time.
    if (!mExitWindow) {
        mExitWindow = new ConfirmWindow(kExitUiKey, kExitWindowName);
        mExitWindow->addListener(this);
    }
    if (AE::ISceneNode* scene = getScene())
        if (auto* version = dynamic_cast<AE::TextSceneNode*>(scene->findNode(kVersionNode)))
            version->setText(kVersion);
    GameStateManager* states = GameStateManager::instancePointer();
    // Lays the scene out now instead of waiting for the first change of orientation. The value
    // passed does not matter, as the method ignores it.
    onOrientationChanged(states ? states->getPortrait() : 0);
}

void MainMenu::showSocialButton(bool visible) {
    if (!mMenuWidget)
        return;
    // The button is a widget and, apart from it, a picture node in the scene. Both are switched
    // together, or the picture would remain without its button or the button without its picture.
    if (TK::UIWidget* button = mMenuWidget->findChild(kSocialButton))
        button->setVisible(visible);
    if (AE::ISceneNode* scene = getScene())
        if (AE::ISceneNode* node = scene->findNode(kSocialButtonNode))
            node->setEnabled(visible);
}

void MainMenu::onMessage(const FacebookMessage* message) {
    if (!message)
        return;
    if (message->kind == FacebookMessage::kSessionOpened)
        showSocialButton(false);
    else if (message->kind == FacebookMessage::kSessionClosed || message->kind == FacebookMessage::kConnectionFailed)
        showSocialButton(true);
}

void MainMenu::exitCommand() {
    if (!mExitWindow)
        return;
    // The question says the progress is saved only while saving works, and never in a run whose
    // saves are held.
    GameProperties* properties = GameProperties::instancePointer();
    // Looked up each time the question is asked, since saving may have failed or recovered since
    // the last time. Without game properties the ordinary text is used.
    const bool unsaved = properties && (properties->hasLastSaveFailed() || properties->areSavesHeld());
    AE::ISceneNode* scene = mExitWindow->getScene();
    if (auto* text = dynamic_cast<AE::TextSceneNode*>(scene ? scene->findNode("text") : nullptr)) {
        text->setLocalized(true);
        text->setText(unsaved ? "EXIT_QUESTION_TEXT_UNSAVED" : "EXIT_QUESTION_TEXT");
    }
    mExitWindow->show(true);
}

void MainMenu::activateMode(std::string name) {
    GameProperties* properties = GameProperties::instancePointer();
    // The cast also turns away a component that bears the name but is no mode.
    if (auto* mode = dynamic_cast<Mode*>(properties ? properties->getComponent(name) : nullptr))
        mode->initialize();
}

void MainMenu::showOptions() {
    if (OptionsWindow* options = OptionsWindow::instancePointer())
        options->open(true, false);
}

void MainMenu::connectFacebook() {
    FacebookIntegration* social = FacebookIntegration::instancePointer();
    if (social && social->isSessionOpen())
        return;
    // Hidden before the session is opened: should a failure be reported from within openSession,
    // onMessage shows the button again, and hiding it afterwards would undo that.
    showSocialButton(false);
    if (OptionsWindow* options = OptionsWindow::instancePointer())
        options->showSocialMessage(0);  // waiting for the connection
    if (social)
        social->openSession();
}

void MainMenu::exitClicked() {
    // Only this way in from the UI is held back; a direct call of exitCommand asks the question
    // whether or not the menu is shown. The other three commands are split in the same way.
    if (mShown)
        exitCommand();
}

void MainMenu::playClicked(std::string name) {
    if (mShown)
        activateMode(std::move(name));
}

void MainMenu::optionsClicked() {
    if (mShown)
        showOptions();
}

void MainMenu::socialClicked() {
    if (mShown)
        connectFacebook();
}

void MainMenu::checkShown() {
    // The pointer is tested before moving, which reads through it. Once mShown is set, the walk
    // over the widgets is spared and the input change is reported just once per build.
    if (mShown || !isInitialised() || !mMenuWidget || moving(mMenuWidget))
        return;
    mShown = true;
    TK::inputTakerChanged("the main menu was shown");
}

void MainMenu::hidden(DialogWindow* window) {
    // Result 0 is the accepted answer; with another result the menu simply stays.
    if (window == mExitWindow && window->getResult() == 0)
        gExitHandler();
}

void MainMenu::update(float dt) {
    (void)dt;
    checkShown();
    if (testerHooks().mainMenuKeys)
        testerHooks().mainMenuKeys(*this);
}

void MainMenu::render() {
    if (isInitialised())
        if (TK::UIManager* ui = uiManager())
            ui->render();
}

void MainMenu::onOrientationChanged(int portrait) {
    (void)portrait;
    layoutSceneTree(mMenuWidget);
}

void MainMenu::onDeactivate() {
    if (isInitialised())
        unload();
}

void MainMenu::unload() {
    if (!isInitialised())
        return;
    TK::UIManager* ui = uiManager();
    if (ui)
        ui->hideAllForcibly();
    if (mMenuWidget && ui)
        ui->destroyWidget(mMenuWidget);
    // Cleared so that the next onActivate loads a new widget instead of using the destroyed one.
    mMenuWidget = nullptr;
    unregisterCommands();
    if (mExitWindow) {
        // The window is only marked here and may outlive this call, so it must first forget this
        // listener, which may be destroyed before it.
        mExitWindow->removeListener(this);
        mExitWindow->markForDeletion();
    }
    mExitWindow = nullptr;
    mShown = false;
    setInitialised(false);
}

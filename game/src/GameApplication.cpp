#include "GameApplication.h"

#include <utf8.h>

#include <algorithm>

#include "ConfigManager.h"
#include "GameProperties.h"
#include "GameStateManager.h"
#include "ProgressSaver.h"
#include "RemoteStorage.h"
#include "RenderSystem.h"
#include "TimerManager.h"
#include "facebook/FacebookDataSaver.h"
#include "game_level/LevelTester.h"
#include "ui/TextManager.h"

GameApplication::GameApplication() {
    const std::u16string title = TK::TextManager::getInstance()->translate("APP_WINDOW_TITLE");
    std::string narrow;
    utf8::utf16to8(title.begin(), title.end(), std::back_inserter(narrow));
    setTitle(narrow);
    TK::ConfigManager::getInstance()->setVertexFormat(21);
}

GameApplication::~GameApplication() = default;

void GameApplication::onUpdate() {
    const float dt = std::min(TK::TimerManager::getInstance()->getDeltaTime(), 0.033f);
    if (GameStateManager* states = GameStateManager::instancePointer())
        states->update(dt);
}

void GameApplication::onRender() {
    TK::RenderSystem* render = getRenderSystem();
    render->beginFrame();
    if (GameStateManager* states = GameStateManager::instancePointer())
        states->render();
    render->endFrame();
    render->present();
}

void GameApplication::create() {
    if (!RemoteStorage::instancePointer())
        new RemoteStorage();
    if (!ProgressSaver::instancePointer())
        new ProgressSaver();
    RemoteStorage::getInstance()->addListener(ProgressSaver::getInstance());
    new GameProperties();
    new GameStateManager();
    GameProperties::getInstance()->getProfile()->setStartCount(GameProperties::getInstance()->getProfile()->getStartCount() + 1);
    new FacebookDataSaver();
    LevelTester::start();
}

void GameApplication::destroy() {
    LevelTester::stop();
    delete GameStateManager::instancePointer();
    if (ProgressSaver* saver = ProgressSaver::instancePointer())
        saver->saveProgress();
    delete GameProperties::instancePointer();
    delete ProgressSaver::instancePointer();
    delete RemoteStorage::instancePointer();
    delete FacebookDataSaver::instancePointer();
}

void GameApplication::onUpdateLoading() {
    // The loading scene advances by at most 0.033 s a frame; there is no loading scene yet.
    const float dt = std::min(TK::TimerManager::getInstance()->getDeltaTime(), 0.033f);
    (void)dt;
}

void GameApplication::renderOverlay() {
    TK::RenderSystem* render = getRenderSystem();
    render->beginFrame();
    render->endFrame();
    render->present();
}

void GameApplication::drawCursor(float scale) {
    // No cursor sprite is loaded: nothing to draw.
    (void)scale;
}

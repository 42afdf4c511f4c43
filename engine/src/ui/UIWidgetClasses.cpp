#include "ui/UIWidgetClasses.h"

#include "ui/UIManager.h"

namespace TK {

namespace {

// Classes without a creator are not available in this build: a description that names them
// makes no widget (reported by the manager).
const UIWidgetClass kClasses[] = {
    {"UIWidget", 0, &UIManager::createUIWidget, nullptr},
    {"UISprite", 9, &UIManager::createUISprite, nullptr},
    {"UISceneNode", 7, &UIManager::createUISceneNode, nullptr},
    {"UIButton", 1, &UIManager::createUIButton, &UIManager::createCaption},
    {"UIParticleFX", 5, &UIManager::createUIParticleFX, nullptr},
    {"UILabel", 3, &UIManager::createUILabel, nullptr},
    {"UIProgressBar", 6, &UIManager::createUIProgressBar, nullptr},
    {"UIScrollArea", 0, &UIManager::createUIScrollArea, nullptr},
    {"UICheckBox", 2, &UIManager::createUICheckBox, &UIManager::createCaption},
    {"UITextEdit", 10, &UIManager::createUITextEdit, &UIManager::createCaption},
    {"UIListView", 4, &UIManager::createUIListView, &UIManager::createChildScrollArea},
    {"UISceneList", 11, &UIManager::createUISceneList, nullptr},
};

}  // namespace

const UIWidgetClass* findWidgetClass(const std::string& className) {
    for (const UIWidgetClass& entry : kClasses)
        if (className == entry.name)
            return &entry;
    return nullptr;
}

}  // namespace TK

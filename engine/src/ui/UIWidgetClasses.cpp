#include "ui/UIWidgetClasses.h"

#include "ui/UIManager.h"

namespace TK {

namespace {

// The widget classes other than the plain container register their creators here as they are
// built; until then a description that names them makes no widget (reported by the manager).
const UIWidgetClass kClasses[] = {
    {"UIWidget", 0, &UIManager::createUIWidget, nullptr},
    {"UISprite", 9, nullptr, nullptr},
    {"UISceneNode", 7, nullptr, nullptr},
    {"UIButton", 1, nullptr, nullptr},
    {"UIParticleFX", 5, nullptr, nullptr},
    {"UILabel", 3, nullptr, nullptr},
    {"UIProgressBar", 6, nullptr, nullptr},
    {"UIScrollArea", 0, nullptr, nullptr},
    {"UICheckBox", 2, nullptr, nullptr},
    {"UITextEdit", 10, nullptr, nullptr},
    {"UIListView", 4, nullptr, nullptr},
    {"UISceneList", 11, nullptr, nullptr},
};

}  // namespace

const UIWidgetClass* findWidgetClass(const std::string& className) {
    for (const UIWidgetClass& entry : kClasses)
        if (className == entry.name)
            return &entry;
    return nullptr;
}

}  // namespace TK

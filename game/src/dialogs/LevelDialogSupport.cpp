/*
 * Gives the level dialogs their common ways to write texts, name goals and react to the social
 * session. Texts go through helpers that quietly do nothing when a scene or node is missing, so
 * dialogs with different layouts can share them. showSocialState() switches the connect buttons
 * and friends' lists, then measures the enabled sprites to find how far the window must move to
 * stay centred.
 */
#include "dialogs/LevelDialogSupport.h"

#include <algorithm>
#include <cmath>

#include "StringUtils.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/TextSceneNode.h"
#include "dialogs/DialogWindow.h"
#include "facebook/FacebookIntegration.h"
#include "modes/LevelInfo.h"
#include "ui/TextManager.h"
#include "ui/UIWidget.h"

namespace leveldialog {

const char* goalTextKey(int32_t kind) {
    switch (kind) {
    case kTiles: return "TILES_TARGET";
    case kFalling: return "FALLING_TARGET";
    case kStrongWalls: return "STRONG_WALLS_TARGET";
    case kChipUp: return "CHIP_UP_TARGET";
    default: return "WALLS_TARGET";
    }
}

const char* goalIcon(int32_t kind) {
    switch (kind) {
    case kTiles: return "s_tiles_ui_p_psd";
    case kFalling: return "s_falling_ui_p_psd";
    case kStrongWalls: return "s_strong_wall_ui_p_psd";
    case kChipUp: return "s_chip_up_ui_p_psd";
    default: return "s_walls_ui_p_psd";
    }
}

void setText(AE::ISceneNode* scene, const std::string& node, const std::string& text, bool localised) {
    auto* target = dynamic_cast<AE::TextSceneNode*>(scene ? scene->findNode(node) : nullptr);
    if (!target)
        return;
    target->setLocalized(localised);
    target->setText(text);
}

void setWideText(AE::ISceneNode* scene, const std::string& node, const std::u16string& text) {
    auto* target = dynamic_cast<AE::TextSceneNode*>(scene ? scene->findNode(node) : nullptr);
    if (!target)
        return;
    target->setLocalized(false);
    target->setWideText(text);
}

std::u16string fillTranslated(const std::string& key, std::initializer_list<FormatArg> args) {
    // Without a text manager the bare key is returned and the values are dropped, so a caller
    // still gets a visible text.
    const TK::TextManager* texts = TK::TextManager::instancePointer();
    if (!texts)
        return TK::utf8ToWide(key);
    const std::u16string translation = texts->translate(key);
    if (translation.find(u'%') == std::u16string::npos)
        return translation;
    return formatTranslatedText(translation, args, key);
}

void setTitle(AE::ISceneNode* scene, const std::string& node, const LevelInfo& level) {
    setText(scene, node, level.title, level.titleIsKey);
}

std::string titleOf(const LevelInfo& level) {
    const TK::TextManager* texts = TK::TextManager::instancePointer();
    return level.titleIsKey && texts ? TK::wideToUtf8(texts->translate(level.title)) : level.title;
}

bool isSocialSessionOpen() {
    const FacebookIntegration* social = FacebookIntegration::instancePointer();
    return social && social->isSessionOpen();
}

namespace {

// Widens [left, right] over the span along x of every enabled sprite under the node (itself
// included), in the coordinates of `frame`, one of their ancestors, by the nodes' own places and
// scales.
void gatherSpans(AE::ISceneNode* node, AE::ISceneNode* frame, float& left, float& right) {
    // A disabled node ends the walk for its whole subtree, which is how a hidden friends' list
    // adds nothing to the width.
    if (!node->isEnabled())
        return;
    if (node->getType() == AE::SCENE_NODE_SPRITE) {
        float from = 0.0f, to = node->getSize().x;
        // Climbs from the sprite to the frame, turning both ends into each parent's coordinates. A
        // sprite 100 wide at x 10 with scale 2 spans 10 to 210; under a parent at 50 with scale
        // 0.5 that becomes 55 to 155.
        for (AE::ISceneNode* n = node; n && n != frame; n = n->getParent()) {
            from = n->getPosition().x + from * n->getScaleX();
            to = n->getPosition().x + to * n->getScaleX();
        }
        // Both ends go into the minimum and the maximum because a negative scale swaps them.
        left = std::min({left, from, to});
        right = std::max({right, from, to});
    }
    for (AE::ISceneNode* child : node->getChildren())
        gatherSpans(child, frame, left, right);
}

// How far the window moves along x so that its panel and the friends' panels shown beside it
// stand centred where the panel alone stands.
float friendsShift(AE::ISceneNode* scene) {
    AE::ISceneNode* panel = scene->findNode("panel");
    AE::ISceneNode* frame = panel ? panel->getParent() : nullptr;
    if (!frame)
        return 0.0f;
    // An empty span, so the first sprite found sets both ends. If none is found, left stays
    // infinite and the function returns 0.
    float left = INFINITY, right = -INFINITY;
    gatherSpans(panel, frame, left, right);
    // The panel's own middle, taken before the lists widen the span. A panel from 100 to 500 has
    // its middle at 300; a list reaching to 700 moves the joint middle to 400, so the shift is
    // -100.
    const float alone = (left + right) / 2.0f;
    for (const char* name : {"#left_list_title", "#bottom_list_title"})
        if (AE::ISceneNode* title = scene->findNode(name))
            gatherSpans(title, frame, left, right);
    return std::isfinite(left) ? alone - (left + right) / 2.0f : 0.0f;
}

}  // namespace

void showSocialState(DialogWindow& window) {
    const bool open = isSocialSessionOpen();
    if (TK::UIWidget* widget = window.getWidget())
        for (const char* name : {"facebook_btn_left", "facebook_btn_bottom"})
            if (TK::UIWidget* button = widget->findChild(name))
                button->setVisible(!open);
    AE::ISceneNode* scene = window.getScene();
    if (!scene)
        return;
    for (const char* name : {"#left_list_title", "#bottom_list_title"})
        if (AE::ISceneNode* title = scene->findNode(name))
            title->setEnabled(open);
    // Must follow the enabling of the titles above, since the measurement skips disabled nodes.
    // With the lists hidden the shift comes out as 0 and clears an earlier offset.
    window.setContentOffset(TK::Vector2<float>(friendsShift(scene), 0.0f));
}

}  // namespace leveldialog

#include "dialogs/EverydayBonusWindow.h"

#include <algorithm>
#include <string>
#include <vector>

#include "GameProperties.h"
#include "PlayerProfile.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/TextSceneNode.h"
#include "store/Store.h"

namespace {

std::vector<Reward> rewardsOf(int32_t day) {
    Store* store = Store::instancePointer();
    return store ? store->everydayReward(day) : std::vector<Reward>{};
}

void setText(AE::ISceneNode* scope, const char* name, int32_t value) {
    if (!scope)
        return;
    if (auto* text = dynamic_cast<AE::TextSceneNode*>(scope->findNode(name)))
        text->setText(std::to_string(value));
}

void enable(AE::ISceneNode* scope, const char* name, bool on) {
    if (AE::ISceneNode* node = scope ? scope->findNode(name) : nullptr)
        node->setEnabled(on);
}

}  // namespace

EverydayBonusWindow::EverydayBonusWindow() : DialogWindow("everyday_bonus_window_ui", "EverydayBonusWindow", "gui") {
    connectButton<DialogWindow>("btnOk", &DialogWindow::closeClicked);
    for (int32_t d = 1; d <= kDays; ++d) {
        AE::ISceneNode* panel = findSceneNode("#day_" + std::to_string(d));
        for (const Reward& reward : rewardsOf(d)) {
            if (reward.currency == Store::kSilver)
                setText(panel, "#amount_s", reward.amount);
            else if (reward.currency == Store::kGold)
                setText(panel, "#amount_g", reward.amount);
        }
    }
}

void EverydayBonusWindow::fill(int32_t day) {
    // The count comes from the save file: a value beyond the track names no panel.
    day = std::clamp(day, 0, kDays);
    const std::vector<Reward> rewards = rewardsOf(day);
    for (int32_t d = 1; d <= kDays; ++d) {
        AE::ISceneNode* panel = findSceneNode("#day_" + std::to_string(d));
        const bool taken = d <= day;
        enable(panel, "#silver", !taken);
        enable(panel, "#check", taken);
        enable(panel, "#sub_next", !taken);
        enable(panel, "#sub_current", taken);
    }
    AE::ISceneNode* scene = getScene();
    enable(scene, "#award", !rewards.empty());
    enable(scene, "#today_panel_1", rewards.size() == 1);
    enable(scene, "#today_panel_2", rewards.size() == 2);
    if (rewards.size() == 1) {
        setText(scene, "#today_1", rewards[0].amount);
    } else if (rewards.size() == 2) {
        for (const Reward& reward : rewards)
            setText(scene, reward.currency == Store::kSilver ? "#today_2:silver" : "#today_2:gold", reward.amount);
    }
}

void EverydayBonusWindow::setup(uint32_t run) {
    fill(int32_t(std::min<uint32_t>(run, kDays)));
    show(false);
}

void EverydayBonusWindow::setup() {
    PlayerProfile* profile = currentProfile();
    setup(profile ? profile->getDailyRewardCount() : 0);
}

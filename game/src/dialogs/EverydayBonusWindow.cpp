/*
 * Shows the daily reward track in two stages. The constructor writes each day's amounts once, as
 * they do not depend on progress, and centres the gold group on its card. fill() then does what
 * changes with the day count: it switches each panel between taken and open and lays out today's
 * reward. Both setup() forms end in fill() followed by show(false), so the panels are set before
 * the window is asked to appear.
 */
#include "dialogs/EverydayBonusWindow.h"

#include <algorithm>
#include <string>
#include <vector>

#include "GameProperties.h"
#include "PlayerProfile.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/TextSceneNode.h"
#include "dialogs/SideBySide.h"
#include "store/Store.h"

namespace {

// Without a store the list is empty: the constructor then writes no amounts, and fill() turns
// today's award off.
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

// The space between two rewards of one day.
constexpr float kRewardSpace = 32.0f;

// The middle across of `holder`'s picture in the frame of `frame`, a node beside or below the
// holder's parent.
float middleAcrossIn(const AE::ISceneNode* holder, const AE::ISceneNode* frame) {
    // Takes off the position of each node from the frame up to, but not including, the holder's
    // parent. With a middle at 400, a frame at 50 and its parent node at 30, the result is 320.
    // Only positions count, so the nodes between must not be scaled.
    float x = pictureMiddle(holder).x;
    for (const AE::ISceneNode* n = frame; n && n != holder->getParent(); n = n->getParent())
        x -= n->getPosition().x;
    return x;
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
        // The gold amount and its coin stand as one group in the middle of the day's card.
        AE::ISceneNode* card = panel ? panel->findNode("#sub_next") : nullptr;
        AE::ISceneNode* coin = panel ? panel->findNode("goldMark") : nullptr;
        if (card && coin)
            layOutSideBySide({panel->findNode("#amount_g"), coin}, {kCoinToPriceSpace / 2},
                             {pictureMiddle(card).x, pictureMiddle(coin).y});
    }
}

void EverydayBonusWindow::fill(int32_t day) {
    // The count comes from the save file: a value beyond the track names no panel.
    day = std::clamp(day, 0, kDays);
    const std::vector<Reward> rewards = rewardsOf(day);
    for (int32_t d = 1; d <= kDays; ++d) {
        AE::ISceneNode* panel = findSceneNode("#day_" + std::to_string(d));
        // A count of 3 ticks panels 1 to 3 and leaves 4 and 5 open; 0 ticks none.
        const bool taken = d <= day;
        enable(panel, "#silver", !taken);
        enable(panel, "#check", taken);
        enable(panel, "#sub_next", !taken);
        enable(panel, "#sub_current", taken);
    }
    AE::ISceneNode* scene = getScene();
    enable(scene, "#award", !rewards.empty());
    // The row is picked by the number of rewards, so at most one of the two is on.
    enable(scene, "#today_panel_1", rewards.size() == 1);
    enable(scene, "#today_panel_2", rewards.size() == 2);
    if (rewards.size() == 1) {
        setText(scene, "#today_1", rewards[0].amount);
    } else if (rewards.size() == 2) {
        // The currency picks the text node, so the order of the two rewards in the list does not
        // matter.
        for (const Reward& reward : rewards)
            setText(scene, reward.currency == Store::kSilver ? "#today_2:silver" : "#today_2:gold", reward.amount);
    }
    // Today's coins and amounts stand as one group in the middle of the window's panel.
    AE::ISceneNode* panel = scene ? scene->findNode("panel") : nullptr;
    const auto layOut = [&](const char* row, const std::vector<const char*>& parts, const std::vector<float>& gaps) {
        AE::ISceneNode* node = scene->findNode(row);
        if (!node || !panel)
            return;
        std::vector<AE::ISceneNode*> nodes;
        for (const char* part : parts)
            nodes.push_back(node->findNode(part));
        // The first part sets the height of the whole row, so it must exist.
        if (nodes.front())
            layOutSideBySide(nodes, gaps, {middleAcrossIn(panel, node), pictureMiddle(nodes.front()).y});
    };
    layOut("#today_panel_1", {"coin", "#today_1"}, {kCoinToPriceSpace});
    // Four parts take three gaps; the wider middle one parts the silver pair from the gold pair.
    layOut("#today_panel_2", {"coinS", "#today_2:silver", "coinG", "#today_2:gold"}, {kCoinToPriceSpace, kRewardSpace, kCoinToPriceSpace});
}

void EverydayBonusWindow::setup(uint32_t run) {
    // The limit is applied while the run is still unsigned: 4000000000 becomes 5, where casting
    // first could give a negative number that fill() would clamp to 0.
    fill(int32_t(std::min<uint32_t>(run, kDays)));
    show(false);
}

void EverydayBonusWindow::setup() {
    PlayerProfile* profile = currentProfile();
    setup(profile ? profile->getDailyRewardCount() : 0);
}

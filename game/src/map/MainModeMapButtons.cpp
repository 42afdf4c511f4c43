// The level map's buttons: the look of the level buttons, blockers and the player's marker, the
// hover and click on the map, and the friends' portraits.
#include <cstdio>

#include "GameStateManager.h"
#include "InputManager.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/TextSceneNode.h"
#include "animationeditor/markers/Marker.h"
#include "dialogs/BlockerMessageWindow.h"
#include "Mutex.h"
#include "SceneRow.h"
#include "facebook/FacebookIntegration.h"
#include "facebook/FacebookRequestWnd.h"
#include "facebook/HelpRandomFriendsWnd.h"
#include "facebook/SocialPhoto.h"
#include "map/MainModeMapState.h"
#include "modes/MainMode.h"
#include "modes/MapEpisode.h"
#include "ui/UIWidget.h"

// Sets the looks straight from the level and part records. buildMap calls it once the buttons,
// blockers and player exist, since it goes through all three.
void MainModeMapState::refreshButtons() {
    if (!episodeScene)
        return;
    // 1. Blockers: their price, closed or shown open.
    for (const PartEntry& entry : parts) {
        if (!entry.blocker)
            continue;
        if (auto* price = dynamic_cast<AE::TextSceneNode*>(entry.blocker->findNode("#stars")))
            price->setText(std::to_string(blockerPrice(entry.part)));
        // The star and its count stand together on the middle of the gate's bar.
        centreChildrenOnOrigin(entry.blocker->findNode("price"));
        // "init" is played first; a gate already open is then put at the end of "open" without
        // showing the opening again.
        entry.blocker->playMarkerIfExists("init", true);
        if (entry.part && !entry.part->locked)
            if (AE::Marker* open = entry.blocker->findMarker("open"))
                open->finish();
    }
    // 2. Level buttons: stars of a finished level, playable, or closed.
    for (size_t p = 0; p < parts.size(); ++p) {
        const PartEntry& entry = parts[p];
        if (!entry.part)
            continue;
        const auto& levels = entry.part->levels;
        // A level without a placeholder got no button, and the next episode's entry has none at
        // all.
        for (size_t i = 0; i < entry.buttons.size() && i < levels.size(); ++i) {
            AE::ISceneNode* node = entry.buttons[i];
            const LevelInfo& level = *levels[i];
            // Started and stopped at once so that no button keeps the selected look;
            // standAtCurrentLevel then gives it to one.
            if (AE::Marker* select = node->playMarkerIfExists("select", true))
                select->stop(true);
            if (level.finished) {
                char name[16];
                std::snprintf(name, sizeof name, "star%d", level.getStarsForScore(-1));
                node->playMarker(name, true);
            } else if (!entry.part->locked && (i == 0 || levels[i - 1]->finished)) {
                // The first level of an open part, or one whose predecessor is finished. "show" is
                // finished rather than played, so the button does not appear anew at each refresh.
                if (AE::Marker* show = node->findMarker("show"))
                    show->finish();
            } else {
                node->playMarkerIfExists("disable", true);
            }
            if (auto* title = dynamic_cast<AE::TextSceneNode*>(node->findNode("text"))) {
                title->setLocalized(level.titleIsKey);
                title->setText(level.title);
            }
        }
    }
    // 3-6. The player's marker stands at the current level of the shown episode (where a move is
    // pending, the move places it).
    if (!player)
        return;
    const int32_t E = mode->getCurrentEpisode();
    player->setEnabled(shownEpisode == E);
    if (shownEpisode != E)
        return;
    if (!movePending)
        standAtCurrentLevel();
    player->setWorldPosition(playerFrom);
    moveTimer = 0.0f;
    moveState = 0;
    showMarker = nullptr;
    blockerMarker = nullptr;
    blockerState = 0;
}

// Selects the player's button and stores its place in playerFrom. Behind a closed gate the last
// button of the part before is used: P = 2 with 10 buttons in part 1 becomes P = 1, L = 9. A part
// without buttons gives L = -1, for which button() returns null and playerFrom stays as it was.
void MainModeMapState::standAtCurrentLevel() {
    int32_t P = mode->getCurrentPart();
    int32_t L = mode->getCurrentLevelIndex();
    if (partClosed(size_t(P)) && P > 0) {
        --P;
        L = int32_t(parts[size_t(P)].buttons.size()) - 1;
    }
    if (AE::ISceneNode* stand = button(P, L)) {
        stand->playMarkerIfExists("select", true);
        playerFrom = userPosition(P, L);
    }
}

// Tells whether a click may choose the level. With the player at part 1, level 3 of the shown
// episode, part 0 is playable throughout and part 1 up to level 3.
bool MainModeMapState::isPlayable(size_t part, size_t level) const {
    if (part >= parts.size() || !parts[part].part || level >= parts[part].part->levels.size())
        return false;
    // Tested before the gate: a finished level stays playable even in a closed part.
    if (parts[part].part->levels[level]->finished)
        return true;
    if (partClosed(part))
        return false;
    // Another part's level only before the player's part; in the player's part up to the current.
    const int32_t E = mode->getCurrentEpisode();
    const int32_t P = mode->getCurrentPart();
    // Unfinished levels of open parts are playable in earlier episodes and not in later ones.
    if (shownEpisode != E)
        return shownEpisode < E;
    return int32_t(part) < P || (int32_t(part) == P && int32_t(level) <= mode->getCurrentLevelIndex());
}

// Keeps at most one button hovered. The call that leaves a button picks no new one; the next call
// looks for it.
void MainModeMapState::updateHover(int x, int y) {
    if (hoveredButton) {
        if (!hoveredButton->hitTest(x, y, true))
            leaveHoveredButton();
        return;
    }
    // The first playable button under the pointer.
    for (size_t p = 0; p < parts.size(); ++p) {
        // The first closed part ends the search, so no button behind its gate lights up.
        if (partClosed(p))
            return;
        const PartEntry& entry = parts[p];
        for (size_t i = 0; i < entry.buttons.size(); ++i) {
            // With levels 0 and 1 finished, buttons 0, 1 and 2 answer the pointer; button 3 ends
            // the part's loop because level 2 is unfinished.
            if (i > 0 && (i - 1 >= entry.part->levels.size() || !entry.part->levels[i - 1]->finished))
                break;
            if (entry.buttons[i]->hitTest(x, y, true)) {
                hoveredButton = entry.buttons[i];
                resetHoverMarkers(hoveredButton);
                hoveredButton->playMarkerIfExists("onSelect", true);
                return;
            }
        }
    }
}

// Within a part the gate wins over the rollers and the rollers over the buttons, which matters
// where they overlap. Unlike the hover it reports unplayable buttons too; clickTarget turns those
// down.
MainModeMapState::MapTarget MainModeMapState::mapTargetAt(int x, int y) const {
    for (size_t c = 0; c < parts.size(); ++c) {
        const PartEntry& entry = parts[c];
        // A gate counts only once the part before it is finished; part 0's never does, having no
        // part before it.
        if (partClosed(c) && c > 0 && parts[c - 1].part && parts[c - 1].part->isFinished() && entry.blocker &&
            entry.blocker->hitTest(x, y, true))
            return {MapTarget::kBlocker, entry.blocker->handle(), c, 0};
        for (size_t i = 0; i < entry.buttons.size(); ++i) {
            AE::ISceneNode* roller = entry.buttons[i]->findNode("#roller");
            if (roller && roller->isEnabled() && roller->hitTest(x, y, true))
                return {MapTarget::kRoller, roller->handle(), c, i};
        }
        for (size_t i = 0; i < entry.buttons.size(); ++i)
            if (entry.buttons[i]->hitTest(x, y, true))
                return {MapTarget::kLevel, entry.buttons[i]->handle(), c, i};
        if (partClosed(c))
            break;
    }
    return {};
}

void MainModeMapState::clickTarget(const MapTarget& target) {
    AE::ISceneNode* node = target.node.get();
    if (!node)
        return;
    switch (target.kind) {
    case MapTarget::kBlocker:
        if (blockerMessage)
            blockerMessage->show(true);
        break;
    case MapTarget::kRoller:
        // argb >> 24 is the alpha, 0 to 255: a roller fainter than 200 takes the click but does
        // not expand.
        if ((node->getDerivedColor().argb >> 24) >= 200)
            parts[target.part].buttons[target.level]->playMarkerIfExists("expand", true);
        break;
    case MapTarget::kLevel: {
        const PartEntry& entry = parts[target.part];
        if (entry.part && target.level < entry.part->levels.size() && isPlayable(target.part, target.level))
            selectLevel(int32_t(target.part), int32_t(target.level));
        break;
    }
    case MapTarget::kNone:
        break;
    }
}

// Runs the hover and the click, and returns true while a button holds the press, from Began
// through Released. `under` stays empty when the map moves, presses are not taken or the interface
// covers the place, so the press rule is told that nothing is hit.
bool MainModeMapState::handleMapClick() {
    const bool reachable = TK::findMouseDevice() && takesPresses();
    MapTarget under;
    // While the map moves (dragged or gliding) its buttons take neither the hover nor a press.
    // Both are tested at the press rule's place (a press or a release where it was made).
    if (reachable && !dragging && !inertia) {
        const TK::Vector2<float> place = buttonPress.placeF();
        if (interfaceTakesPoint(place)) {
            // The interface covers the map there: no button of the map is under the pointer.
            leaveHoveredButton();
        } else {
            const TK::Vector2<float> at = screenToMap(place);
            updateHover(int(at.x), int(at.y));
            under = mapTargetAt(int(at.x), int(at.y));
        }
    }
    // `under` was found at the place the rule hands the press.
    switch (buttonPress.update([&under](const TK::Point&) { return under.node.get() != nullptr; }, reachable)) {
    case TK::PressStep::Began:
        pressedTarget = under;
        return true;
    case TK::PressStep::Held:
        return true;
    case TK::PressStep::Released: {
        const MapTarget target = pressedTarget;
        pressedTarget = {};
        // A click needs press and release on the same node; sliding to a neighbouring button
        // before letting go selects neither.
        if (under.node.get() == target.node.get())
            clickTarget(target);
        return true;
    }
    case TK::PressStep::Ended:
    case TK::PressStep::None:
        pressedTarget = {};
        return false;
    }
    return false;
}

void MainModeMapState::leaveHoveredButton() {
    if (!hoveredButton)
        return;
    resetHoverMarkers(hoveredButton);
    hoveredButton->playMarkerIfExists("onRegular", true);
    hoveredButton = nullptr;
}

// Called before "onSelect" or "onRegular" starts. It ends the button's other playing markers so
// that they do not run on beside the hover's; showMarker is spared.
void MainModeMapState::resetHoverMarkers(AE::ISceneNode* button) {
    for (int i = 0; i < button->getMarkerCount(); ++i) {
        AE::Marker* marker = button->getMarkerAt(i);
        if (marker->isPlaying() && marker != showMarker && marker->getName() != "onSelect" &&
            marker->getName() != "onRegular")
            marker->finish();
    }
    button->resetMarkers(false, false);
}

// Fills in photos and friends as they become available. playerPortraitSet and friendsShown keep
// finished work from being repeated, and buildMap clears both because its nodes are new.
void MainModeMapState::refreshSocial(bool force) {
    if (!isInitialised())
        return;
    if (requestsWindow)
        requestsWindow->updatePhotos();
    if (helpFriendsWindow)
        helpFriendsWindow->updatePhotos();
    FacebookIntegration* social = FacebookIntegration::instancePointer();
    if (!playerPortraitSet || force) {
        FacebookUser* user = social && social->isSessionOpen() ? &social->getCurrentUser() : nullptr;
        bool hasPhoto = false;
        if (user) {
            TK::ScopedLock lock(user->getMutex());
            hasPhoto = user->photo != nullptr;
        }
        if (!hasPhoto) {
            playerPortraitSet = false;
        } else if (!playerPortraitSet && player) {
            showUserPhoto(user, player->findNode("portret"));
            playerPortraitSet = true;
        }
    }
    if (friendsShown && !force)
        return;
    for (const PartEntry& entry : parts)
        if (entry.part)
            for (size_t i = 0; i < entry.buttons.size() && i < entry.part->levels.size(); ++i)
                showLevelFriends(*entry.part->levels[i], entry.buttons[i]);
    friendsShown = true;
}

void MainModeMapState::showLevelFriends(const LevelInfo& level, AE::ISceneNode* button) {
    AE::ISceneNode* portraits[3] = {button->findNode("#portret"), button->findNode("#portret1"),
                                    button->findNode("#portret2")};
    // All three portraits are needed: the code below uses them without a test.
    if (!portraits[0] || !portraits[1] || !portraits[2])
        return;
    const std::vector<LevelInfo::Result> friends = level.getUnseenFriendsResults();
    FacebookIntegration* social = FacebookIntegration::instancePointer();
    size_t shown = 0;
    // Only the first three results get a portrait. One whose user is not found is still switched
    // on, with the picture it had.
    for (; shown < 3 && shown < friends.size(); ++shown) {
        portraits[shown]->setEnabled(true);
        if (FacebookUser* user = social ? social->findUser(friends[shown].first) : nullptr)
            showUserPhoto(user, portraits[shown]->findNode("#trigger"));
    }
    // With two results, portraits 0 and 1 and the roller are on and portrait 2 is off; a single
    // result needs no roller.
    if (AE::ISceneNode* roller = button->findNode("#roller"))
        roller->setEnabled(shown > 1);
    for (size_t k = shown; k < 3; ++k)
        portraits[k]->setEnabled(false);
}

// The level map's frame: scrolling with inertia and a soft edge, blocker opening, the player's walk,
// the award flights, the Lua commands and the dialog results.
#include <algorithm>
#include <cmath>

#include "GameProperties.h"
#include "GameStateManager.h"
#include "InputManager.h"
#include "PlayerProfile.h"
#include "ProgressSaver.h"
#include "SceneRow.h"
#include "TesterHooks.h"
#include "animationeditor/SceneNode.h"
#include "dialogs/BlockerMessageWindow.h"
#include "dialogs/BuyValutaWindow.h"
#include "dialogs/CalendarClock.h"
#include "dialogs/DialogReport.h"
#include "dialogs/DialogWindowManager.h"
#include "dialogs/EverydayBonusWindow.h"
#include "dialogs/HolidayPurchaseWindow.h"
#include "dialogs/MapMenuWindow.h"
#include "dialogs/PlayLevelWindow.h"
#include "facebook/FacebookIntegration.h"
#include "facebook/FacebookRequestWnd.h"
#include "facebook/HelpRandomFriendsWnd.h"
#include "map/DailyReward.h"
#include "map/MainModeMapState.h"
#include "modes/MainMode.h"
#include "modes/MapEpisode.h"
#include "store/Store.h"
#include "ui/UIWidget.h"

namespace {

using V2 = TK::Vector2<float>;

// Widens the whole-number point the press rules hand over to the float vector that the camera
// arithmetic uses.
V2 toV2(const TK::Point& at) { return V2(static_cast<float>(at.x), static_cast<float>(at.y)); }

using dialogreport::saveProgress;

// Decay only multiplies a speed, so it would come near zero without reaching it; a speed below
// kRestSpeed is made exactly zero, which is what the inertia flag tests for.
float restOrKeep(float v) { return std::fabs(v) < MainModeMapState::kRestSpeed ? 0.0f : v; }

// A marker that has nothing to play ends at once: waiting for it would never end.
bool playable(AE::Marker* marker) { return marker && marker->getSegmentCount() > 0; }

// Without a shop window the request is dropped. The pages come from the three callers at the end:
// 1 for silver, 2 for gold, 3 for stars.
void openShop(int32_t page) {
    if (BuyValutaWindowSingleton* shop = BuyValutaWindowSingleton::instancePointer())
        shop->fillOffers(page, true);
}

// The episode's name stands in the middle of its banner's plate by the letters and the picture the
// player sees, whichever of the font's pictures the screen's size draws it from.
void centreBannerName(AE::ISceneNode* scene) {
    AE::ISceneNode* banner = scene ? scene->findNode("banner") : nullptr;
    AE::ISceneNode* plate = banner ? banner->findNode("bannerPlate") : nullptr;
    AE::ISceneNode* name = banner ? banner->findNode("bannerText") : nullptr;
    TK::Rect place, letters;
    if (plate && name && plate->getParent() == name->getParent() && shownExtent(plate, place) &&
        inkExtent(name, letters))
        centreBlockIn({name}, letters, place);
}

}  // namespace

// Runs one frame in a fixed order. The start of a pending move, the blocker check and the award
// flights go on under an open dialog; the walk, the gate opening and the scrolling wait until no
// dialog is busy.
void MainModeMapState::update(float dt) {
    if (!isInitialised())
        return;
    socialTimer -= dt;
    if (socialTimer <= 0.0f) {
        refreshSocial(true);
        socialTimer = 60.0f;
    }
    if (episodeScene)
        episodeScene->update(dt);
    if (dailyRewardCheckPending) {
        // The map's first frame. On the main thread: measuring the letters may read a font's
        // picture, which the end of a frame uploads; the banner comes in faded out.
        dailyRewardCheckPending = false;
        centreBannerName(episodeScene);
        checkDailyReward();
    }
    // startPlayerMove leaves movePending set while a walk runs or another episode is shown, so the
    // request is tried again each frame until it can be served.
    if (movePending)
        startPlayerMove();
    checkBlockers();
    updateAwards(dt);
    FacebookIntegration* social = FacebookIntegration::instancePointer();
    // helpFriendsShown lets the friends be filled in once only, and a profile younger than two
    // days keeps waiting without setting it.
    if (helpFriendsWindow && social && social->isSessionOpen() && !helpFriendsShown) {
        if (PlayerProfile* player = currentProfile(); player && player->daysSinceCreated() >= 2) {
            helpFriendsWindow->fillFriends();
            helpFriendsShown = true;
        }
    }
    // The walk and the gate set the camera before the scrolling reads it. The change of input
    // taker is told before clicks are read, and a click the map handles leaves no scrolling for
    // that frame.
    if (!DialogWindowManager::busyNow()) {
        updatePlayerMove(dt);
        updateBlockerOpening(dt);
        dropClicksOfABusyWhile();
        if (!handleMapClick())
            updateScroll(dt);
    } else {
        endMapPresses();
    }
    // A hook that returns true ends the frame here, so the numbers and the arrows are not updated.
    if (testerHooks().mapKeys && testerHooks().mapKeys(*this))
        return;
    // During the flights updateAwards owns these two numbers and shows them without what is still
    // pending; writing the totals here would give the award away early.
    if (!awardsActive) {
        setNumber(silverText, silver());
        setNumber(starsText, totalStars());
    }
    // Gold bought in the shop shows at once too.
    if (PlayerProfile* player = currentProfile())
        setNumber(goldText, player->getGold());
    // The arrows beneath the interface are out of the pointer's reach.
    const auto covered = [this](const TK::Point& at) { return interfaceTakesPoint(toV2(at)); };
    // The arrows are updated even when the map takes no presses, because that is how a hover or a
    // held press gets ended.
    if (nextEpisodeButton)
        nextEpisodeButton->update(takesPresses(), covered);
    if (prevEpisodeButton)
        prevEpisodeButton->update(takesPresses(), covered);
}

bool MainModeMapState::takesPresses() const { return episode && !isBusy() && !DialogWindowManager::busyNow(); }

// Acts only on the frame where takesPresses turns from false to true; tookPresses remembers the
// answer of the frame before. The message counts episodes from one, so index 0 is named 1.
void MainModeMapState::dropClicksOfABusyWhile() {
    const bool takes = takesPresses();
    if (takes && !tookPresses)
        TK::inputTakerChanged("the map of episode " + std::to_string(shownEpisode + 1) + " took presses");
    tookPresses = takes;
}

// A dialog has come up: held presses are forgotten without acting on them, and a drag ends as if
// cut short, so the map may spring back once the dialog is gone.
void MainModeMapState::endMapPresses() {
    buttonPress.drop();
    pressedTarget = {};
    if (dragPress.isTaken() || dragging) {
        dragPress.drop();
        stopDrag();
    }
}

// inertia may still be set here; the next inertia step finds a zero speed, moves nothing and
// clears it.
void MainModeMapState::stopDrag() {
    dragging = false;
    springBack = true;
    velocity = V2();
}

bool MainModeMapState::interfaceTakesPoint(const V2& point) const {
    // A hidden interface takes no point, so presses go through to the map beneath it.
    if (!ui || !ui->isVisible())
        return false;
    if (gui && gui->hitTest(int(point.x), int(point.y), true))
        return true;
    // The interface's buttons that show (the scene widget "gui" answers by its drawn nodes above).
    for (TK::UIWidget* child : ui->getChildren())
        if (child->getName() != "gui" && child->hitTest(point))
            return true;
    return false;
}

// Works on a local copy of the camera position, in this order: drag, inertia, hard limits, spring
// back. Only the result is written to the camera, so a position beyond the limits is never set
// from here.
void MainModeMapState::updateScroll(float dt) {
    V2 c = cameraPosition();
    if (TK::findMouseDevice()) {
        // The press rule's place: the press and the release where they were made, a held press
        // where the pointer is.
        const V2 at = dragPress.placeF();
        // A press starts a drag only if neither the interface nor an arrow claims it; otherwise
        // pressing an arrow would also pull the map.
        const auto lands = [this](const TK::Point& pressed) {
            const auto arrowTakes = [&pressed](const MapEpisodeButton* arrow) {
                return arrow && arrow->takesPressAt(pressed);
            };
            return !interfaceTakesPoint(toV2(pressed)) && !arrowTakes(prevEpisodeButton) && !arrowTakes(nextEpisodeButton);
        };
        switch (dragPress.update(lands, takesPresses())) {
        case TK::PressStep::Began:
            velocity = V2();
            dragging = true;
            springBack = false;
            lastMouse = at;
            break;
        case TK::PressStep::Held:
            // The camera moves against the pointer, so the map follows it: a pointer going from x
            // 300 to 290 moves the camera 10 to the right.
            c = c + (lastMouse - at);
            lastMouse = at;
            break;
        case TK::PressStep::Released:
            dragging = false;
            springBack = true;
            // The throw takes its speed from the last frame's movement: 10 units in a dt of 0.02
            // give 500, times kReleaseFactor. A dt of zero gives no throw instead of a division by
            // zero.
            velocity = dt > 0.0f ? (lastMouse - at) / dt * kReleaseFactor : V2();
            velocity = V2(restOrKeep(velocity.x), restOrKeep(velocity.y));
            inertia = velocity.x != 0.0f || velocity.y != 0.0f;
            break;
        case TK::PressStep::Ended:
            // Cut short (the focus went, the map moved on its own): the map rests where it is.
            stopDrag();
            break;
        case TK::PressStep::None:
            break;
        }
    }
    if (inertia) {
        const V2 step = velocity * dt;
        c = c + step;
        // Each frame keeps the share 1 - dt * kInertiaDecay of the speed, so a longer frame slows
        // the map more. The glide is over when both axes have come to rest.
        velocity = velocity - step * kInertiaDecay;
        velocity = V2(restOrKeep(velocity.x), restOrKeep(velocity.y));
        inertia = velocity.x != 0.0f || velocity.y != 0.0f;
    }
    Bounds limits = bounds;
    // Only a map without a walk may be pulled past its edge: bounds of 0 to 1000 with an
    // overscroll of 80 allow -80 to 1080. During a walk the bounds themselves are the limit.
    if (moveState == 0) {
        limits.left -= overscroll.x;
        limits.right += overscroll.x;
        limits.top -= overscroll.y;
        limits.bottom += overscroll.y;
    }
    // Reaching a limit stops this axis alone, and the other glides on. std::clamp needs left not
    // to exceed right, so the bounds must stay ordered.
    if (c.x < limits.left || c.x > limits.right) {
        c.x = std::clamp(c.x, limits.left, limits.right);
        velocity.x = 0.0f;
    }
    if (c.y < limits.top || c.y > limits.bottom) {
        c.y = std::clamp(c.y, limits.top, limits.bottom);
        velocity.y = 0.0f;
    }
    // The spring waits until the drag and the glide are over, or it would fight them.
    if (springBack && !dragging && !inertia) {
        // Whole parts are compared because the camera is stored truncated. With a low bound of
        // 100.6 the camera rests at 100; compared as they are, the two would call for the spring
        // in every frame.
        const auto toward = [](float value, float low, float high) {
            const float whole = std::trunc(value);
            if (whole < std::trunc(low))
                return kSpringSpeed;
            if (whole > std::trunc(high))
                return -kSpringSpeed;
            return 0.0f;
        };
        velocity = V2(toward(c.x, bounds.left, bounds.right), toward(c.y, bounds.top, bounds.bottom));
        springBack = velocity.x != 0.0f || velocity.y != 0.0f;
        const V2 step = velocity * dt;
        c = c + step;
        // Puts the value on the bound when it is less than one step away, so the spring cannot
        // swing around the edge: from -8 a step of 5 leads to -3, which becomes the bound 0. A
        // zero step changes nothing.
        const auto land = [](float& value, float stepSize, float low, float high) {
            if (std::fabs(value - low) < std::fabs(stepSize))
                value = low;
            else if (std::fabs(value - high) < std::fabs(stepSize))
                value = high;
        };
        land(c.x, step.x, bounds.left, bounds.right);
        land(c.y, step.y, bounds.top, bounds.bottom);
    }
    setCameraPosition(V2(std::trunc(c.x), std::trunc(c.y)));
}

void MainModeMapState::selectLevel(int32_t part, int32_t level) {
    // Whatever asks (a click, the walk's next level, a marker), a level the player may not play yet
    // gets no start dialog.
    if (!episode || part < 0 || level < 0 || size_t(part) >= episode->parts.size() ||
        !isPlayable(size_t(part), size_t(level)))
        return;
    // The choice is kept because the start window only reports its result later; hidden() then
    // plays the level stored here.
    selectedPart = part;
    selectedLevel = level;
    if (PlayLevelWindow* start = mode->getPlayLevelWindow())
        start->loadLevelInfo(episode->parts[size_t(part)]->levels[size_t(level)].get(), false);
    // The chosen level also becomes the place a later walk sets out from.
    previousPart = part;
    previousLevel = level;
}

// The index must be valid, which onButtonPressed checks. The previous level is forgotten, since
// its numbers mean nothing in another episode, and the index is set before the map is taken down
// and brought up again.
void MainModeMapState::showEpisode(int32_t index) {
    previousPart = previousLevel = -1;
    savedScroll = V2();
    shownEpisode = index;
    onDeactivate();
    onActivate();
}

// Starts at most one opening at a time: a blockerState other than 0 means a gate is already on its
// way.
void MainModeMapState::checkBlockers() {
    if (blockerState != 0 || !episode)
        return;
    const int32_t E = mode->getCurrentEpisode();
    const int32_t P = mode->getCurrentPart();
    if (shownEpisode == E) {
        // The current part's gate opens when the total of stars reaches its price: with a price of
        // 20, 20 stars open it and 19 do not.
        if (P < 0 || size_t(P) >= parts.size() || !partClosed(size_t(P)) || !parts[size_t(P)].blocker ||
            blockerPrice(parts[size_t(P)].part) > totalStars())
            return;
        beginGateOpening(size_t(P));
    } else if (!parts.empty() && parts.back().buttons.empty() && parts.back().part && parts.back().part->locked &&
               blockerPrice(parts.back().part) <= totalStars() && episode->isFinished()) {
        // The gate that closes the next episode, which the player has reached, opens in view too:
        // the way on, with the arrow to the next episode beside it.
        beginGateOpening(parts.size() - 1);
    }
}

// blockerState runs 1 (the camera slides to the gate), 2 (the gate's marker plays), 3 (the gate is
// unlocked), then back to 0. An entry without a blocker node keeps the camera in place, but the
// slide's time still passes.
void MainModeMapState::beginGateOpening(size_t entry) {
    blockerState = 1;
    openingGate = entry;
    savedScroll = cameraPosition();
    AE::ISceneNode* blocker = parts[entry].blocker;
    scrollTarget = blocker ? centredOn(blocker->getWorldPosition()) : savedScroll;
    moveTimer = kStepTime;
}

void MainModeMapState::updateBlockerOpening(float dt) {
    if (blockerState == 1) {
        moveTimer = std::max(moveTimer - dt, 0.0f);
        // The timer falls from kStepTime to 0, so the share of the old position falls from 1 to 0.
        // Going from 400 to 100, the camera is at 250 halfway and exactly at 100 at the end.
        setCameraPosition(scrollTarget + (savedScroll - scrollTarget) * (moveTimer / kStepTime));
        if (moveTimer == 0.0f) {
            springBack = true;
            blockerState = 2;
            AE::ISceneNode* blocker = openingGate < parts.size() ? parts[openingGate].blocker : nullptr;
            blockerMarker = blocker ? blocker->findMarker("open") : nullptr;
            // State 2 has no branch in this method; only onMarker leads from it to 3. A gate with
            // nothing to play therefore goes to 3 by itself, as a blockerState stuck at 2 would
            // also keep checkBlockers from opening another gate.
            if (playable(blockerMarker)) {
                blockerMarker->addListener(this);
                blockerMarker->play(true);
            } else {
                blockerMarker = nullptr;
                blockerState = 3;
            }
        }
    } else if (blockerState == 3) {
        blockerState = 0;
        const size_t gate = openingGate;
        // The part is unlocked before startPlayerMove is called below, since that refuses to walk
        // into a closed part.
        if (gate < parts.size() && parts[gate].part)
            parts[gate].part->locked = false;
        playOpenMarkerBefore(gate);
        blockerMarker = nullptr;
        // Saved before the return below, so the gate of the next episode is kept open as well.
        saveProgress();
        // The gate of the next episode: the player walks there on that episode's own map.
        if (shownEpisode != mode->getCurrentEpisode())
            return;
        // The walk sets out from the last level of the part before: for gate 3 that is part 2, and
        // with 15 levels there, level index 14. startPlayerMove then finds no level 15 in that
        // part and walks on.
        const int32_t P = int32_t(gate);
        previousPart = std::max(P - 1, 0);
        previousLevel = episode && size_t(previousPart) < episode->parts.size()
                            ? int32_t(episode->parts[size_t(previousPart)]->levels.size()) - 1
                            : 0;
        if (P > 0) {
            // Whatever opened the gate (a won level, stars bought, the tester's key), the player
            // walks on from the part before it into the opened part, which shows open.
            moveAfterWin = true;
            startPlayerMove();
        } else {
            // The episode's first part: the player stands at its first level already.
            refreshButtons();
        }
    }
}

// Decides between a walk from the previous level to the current one and simply standing at the
// current level. It only prepares the walk; updatePlayerMove carries it out over the next frames.
void MainModeMapState::startPlayerMove() {
    if (moveState != 0)
        return;
    const int32_t E = mode->getCurrentEpisode();
    const int32_t P = mode->getCurrentPart();
    const int32_t L = mode->getCurrentLevelIndex();
    // On another episode's map the player is not shown. movePending stays set, so the move starts
    // when the current episode's map is up.
    if (shownEpisode != E) {
        if (player)
            player->setEnabled(false);
        return;
    }
    movePending = false;
    if (moveAfterWin && episode && previousPart >= 0 && size_t(previousPart) < episode->parts.size()) {
        const auto& levels = episode->parts[size_t(previousPart)]->levels;
        const int32_t n = previousLevel + 1;
        // A walk makes sense only if the win led somewhere new: the level after the previous one
        // is past the end of the part or not finished yet. If it is finished, an old level was
        // played again.
        if (size_t(n) >= levels.size() || !levels[size_t(n)]->finished) {
            // moveAfterWin stays set while movePending is already cleared, so the walk resumes
            // from updateBlockerOpening and not from the next frame's update.
            if (partClosed(size_t(P)))
                return;  // the blocker opening walks on afterwards
            AE::ISceneNode* target = button(P, L);
            AE::ISceneNode* from = button(previousPart, previousLevel);
            if (target && from && player) {
                moveAfterWin = false;
                moveTimer = kStepTime;
                moveState = 1;
                savedScroll = cameraPosition();
                playerFrom = userPosition(previousPart, previousLevel);
                player->setWorldPosition(playerFrom);
                scrollTarget = scrollTargetFor(P, L);
                playerTo = userPosition(P, L);
                // Brings the target to the end of its disabled look now, so that "show" can start
                // from there when the camera arrives.
                if (AE::Marker* disable = target->findMarker("disable"))
                    disable->finish();
                showMarker = target->findMarker("show");
                from->playMarkerIfExists("select", true);
                return;
            }
        }
    }
    // No walk (a level played again, or one whose next level is won already): the player stands
    // at the current level, marked, as on a map built with no move pending.
    moveAfterWin = false;
    standAtCurrentLevel();
    if (player)
        player->setWorldPosition(playerFrom);
    // State 4 skips the slide and the walk but not the closing step, which may still open the next
    // level's start dialog.
    moveState = 4;
}

// moveState runs 1 (the camera slides), 2 (the target's marker plays), 3 (the player walks), 4
// (the end), then 0. One call handles one state, so a change takes effect in the next call.
void MainModeMapState::updatePlayerMove(float dt) {
    const int32_t P = mode->getCurrentPart();
    const int32_t L = mode->getCurrentLevelIndex();
    switch (moveState) {
    case 1:
        // The slide waits for the award flights, which set out from the previous level's button.
        if (awardsActive)
            return;
        moveTimer = std::max(moveTimer - dt, 0.0f);
        setCameraPosition(scrollTarget + (savedScroll - scrollTarget) * (moveTimer / kStepTime));
        if (moveTimer == 0.0f) {
            springBack = true;
            moveState = 2;
            if (playable(showMarker)) {
                showMarker->addListener(this);
                showMarker->play(true);
            } else {
                showMarker = nullptr;
            }
        }
        break;
    case 2:
        // A null showMarker is the sign that the marker has ended: onMarker clears it, or state 1
        // did when there was nothing to play.
        if (!showMarker) {
            if (AE::ISceneNode* from = button(previousPart, previousLevel))
                from->playMarkerIfExists("unselect", true);
            if (AE::ISceneNode* to = button(P, L))
                to->playMarkerIfExists("select", true);
            moveState = 3;
            moveTimer = kStepTime;
            if (player)
                player->playMarkerIfExists("move", true);
        }
        break;
    case 3:
        moveTimer = std::max(moveTimer - dt, 0.0f);
        if (player)
            player->setWorldPosition(playerTo + (playerFrom - playerTo) * (moveTimer / kStepTime));
        if (moveTimer == 0.0f) {
            moveState = 4;
            // The player now rests at the target, so playerFrom must name that place for later
            // use.
            playerFrom = playerTo;
        }
        break;
    case 4: {
        moveState = 0;
        if (!openNextAfterMove || !episode)
            break;
        int32_t part = previousPart;
        // The level offered is the one after the previous level: after index 14 of 15 levels comes
        // level 0 of the next part. Past the last part there is none, and the wish is dropped.
        int32_t level = previousLevel + 1;
        if (part >= 0 && size_t(part) < episode->parts.size() &&
            size_t(level) >= episode->parts[size_t(part)]->levels.size()) {
            ++part;
            level = 0;
        }
        if (part < 0 || size_t(part) >= episode->parts.size())
            openNextAfterMove = false;
        else
            selectLevel(part, level);
        break;
    }
    default:
        break;
    }
}

// Runs the flights one after another: each pending star alone, then all the silver in one flight.
// Which award node is enabled tells what is in the air, and a star goes before silver.
void MainModeMapState::updateAwards(float dt) {
    if (!awardsActive)
        return;
    if (awardDelay > 0.0f) {
        awardDelay -= dt;
        return;
    }
    const bool starFlying = awardStar && awardStar->isEnabled();
    const bool silverFlying = !starFlying && awardSilver && awardSilver->isEnabled();
    if (awardTimer > 0.0f) {
        awardTimer = std::max(awardTimer - dt, 0.0f);
        AE::ISceneNode* flying = starFlying ? awardStar : silverFlying ? awardSilver : nullptr;
        AE::ISceneNode* icon = starFlying ? starIcon : silverIcon;
        if (flying) {
            AE::ISceneNode* from = button(previousPart, previousLevel);
            AE::ISceneNode* center = from ? from->findNode("#center") : nullptr;
            const V2 start = center ? center->getWorldPosition() : from ? from->getWorldPosition() : V2();
            // The icon stands on the screen while the award flies in the map's scene, so its place
            // is converted each frame; the award then still meets the icon when the camera moves.
            const V2 to = icon ? screenToMap(icon->getWorldPosition()) : start;
            flying->setWorldPosition(to + (start - to) * (awardTimer / kAwardFlightTime));
        }
        return;
    }
    // The timer has run out: whatever was flying has landed, and its icon answers. On the first
    // pass nothing was in the air and no marker plays.
    if (gui) {
        if (starFlying)
            gui->playMarkerIfExists("getStar", true);
        else if (silverFlying)
            gui->playMarkerIfExists("getSilver", true);
    }
    disableAwards();
    // Shows the totals without what is yet to land. With 30 stars in all and 3 pending, the number
    // starts at 27 and goes to 28, 29 and 30 as each star lands.
    setNumber(starsText, totalStars() - pendingStars);
    setNumber(silverText, silver() - pendingSilver);
    if (pendingStars > 0) {
        --pendingStars;
        if (awardStar) {
            awardStar->playMarkerIfExists("init", true);
            awardStar->setEnabled(true);
        }
        awardTimer = kAwardFlightTime;
        return;
    }
    if (pendingSilver > 0) {
        // The silver number was written above without this amount, so clearing it now shows
        // nothing early; the full sum appears on the pass after the landing. The delay holds back
        // the start of the flight.
        awardDelay = kSilverDelay;
        pendingSilver = 0;
        if (awardSilver) {
            awardSilver->playMarkerIfExists("init", true);
            awardSilver->setEnabled(true);
        }
        awardTimer = kAwardFlightTime;
        return;
    }
    // Nothing is pending or flying any more, so update() writes the numbers itself again and a
    // waiting walk may begin.
    awardsActive = false;
}

// Tells the markers apart by pointer and stops listening to each one that ends. Clearing
// showMarker lets the walk go on, state 3 lets the gate open, and the end of another marker opens
// the start dialog of the selected level.
void MainModeMapState::onMarker(AE::Marker* marker) {
    if (marker == showMarker) {
        marker->removeListener(this);
        showMarker = nullptr;
    } else if (marker == blockerMarker) {
        marker->removeListener(this);
        blockerState = 3;
    } else {
        marker->removeListener(this);
        selectLevel(selectedPart, selectedLevel);
    }
}

// Only notes the request; a later update() starts the move, once the map is initialised and shows
// the current episode.
void MainModeMapState::setMoveRequest(bool openNext, bool walk) {
    movePending = true;
    openNextAfterMove = openNext;
    moveAfterWin = walk;
}

// Replaces the pending count instead of adding to it, and a negative one counts as 0. Even with 0
// the awards become active, and updateAwards ends them on a pass that finds nothing to fly.
void MainModeMapState::addStarAward(int32_t stars) {
    awardsActive = true;
    pendingStars = std::max(0, stars);
}

void MainModeMapState::addSilverAward(int32_t amount) {
    awardsActive = true;
    pendingSilver = std::max(0, amount);
}

// Forgets what refers to the old progress. An index of -1 means no level: selectLevel refuses it,
// and startPlayerMove does not walk from it.
void MainModeMapState::onProgressReset() {
    shownEpisode = -1;
    savedScroll = V2();
    scrollRequest = 0;
    previousPart = previousLevel = -1;
    selectedPart = selectedLevel = -1;
    movePending = moveAfterWin = openNextAfterMove = false;
    awardsActive = false;
    pendingStars = pendingSilver = 0;
    awardTimer = awardDelay = 0.0f;
}

void MainModeMapState::checkDailyReward() {
    PlayerProfile* player = currentProfile();
    if (!player || !dailyRewardWindow)
        return;
    // Only prepares the reward: the day and the count are kept aside until the window closes, and
    // hidden() then has grantDailyReward write them.
    const dailyreward::Decision decision =
        dailyreward::decide(player->getDailyRewardDay(), player->getDailyRewardCount(), dialogclock::now());
    if (!decision.due)
        return;
    dailyRewardDue = true;
    dueRewardDay = decision.day;
    dueRewardCount = decision.count;
    dailyRewardWindow->setup(decision.count);
}

void MainModeMapState::grantDailyReward() {
    PlayerProfile* player = currentProfile();
    Store* store = Store::instancePointer();
    if (!player || !store)
        return;
    // The day, the run and every currency of the reward reach the file in one save: a game that
    // ends on the way keeps all of them or none.
    ProgressSaver::Batch oneSave;
    // The count goes into the profile first, because the reward is looked up by the profile's
    // count below.
    player->setDailyRewardDay(dueRewardDay);
    player->setDailyRewardCount(dueRewardCount);
    for (const Reward& reward : store->everydayReward(int(player->getDailyRewardCount()))) {
        // Currency 1 is silver and 2 is gold; a reward of another currency is passed over.
        if (reward.currency == 1) {
            player->setSilver(player->getSilver() + reward.amount);
            if (gui)
                gui->playMarkerIfExists("getSilver", true);
        } else if (reward.currency == 2) {
            player->setGold(player->getGold() + reward.amount);
            if (gui)
                gui->playMarkerIfExists("getGold", true);
        }
    }
    saveProgress();
}

// Takes the result of each dialog that closes, told apart by its pointer. A map menu closed with
// result 0 leaves for the main menu.
void MainModeMapState::hidden(DialogWindow* window) {
    if (window == mapMenu && mapMenu) {
        if (window->getResult() == 0)
            if (GameStateManager* states = GameStateManager::instancePointer())
                states->setState("MainMenu");
    } else if (window == requestsWindow) {
        showMailScroll(requestsWindow->hasRequests());
    } else if (window == dailyRewardWindow) {
        // Only a reward found due is granted: the tester's key opens the window for nothing.
        if (dailyRewardDue) {
            // Cleared before granting, so closing the window again gives nothing more.
            dailyRewardDue = false;
            grantDailyReward();
        }
    } else if (window == mode->getPlayLevelWindow()) {
        // Only result 1 starts the level, and only with a level selected on a map that is still
        // up.
        if (isInitialised() && selectedLevel != -1 && window->getResult() == 1)
            mode->playLevel(shownEpisode, selectedPart, selectedLevel);
    }
}

// scrollRequest is set before showEpisode brings up the other map: 2 on the way back, 1 on the way
// forward. At either end of the list no other map is shown; with 5 episodes, index 4 has no next
// one.
void MainModeMapState::onButtonPressed(MapEpisodeButton* pressed) {
    if (pressed == prevEpisodeButton) {
        scrollRequest = 2;
        if (shownEpisode > 0)
            showEpisode(shownEpisode - 1);
    } else if (pressed == nextEpisodeButton) {
        scrollRequest = 1;
        if (size_t(shownEpisode) + 1 < mode->getEpisodes().size())
            showEpisode(shownEpisode + 1);
    }
}

void MainModeMapState::showMenu() {
    if (!isBusy() && mapMenu)
        mapMenu->open();
}

void MainModeMapState::showMail() {
    if (requestsWindow && requestsWindow->hasRequests())
        requestsWindow->show(true);
}

void MainModeMapState::showMailButton(bool requestsWaiting) {
    if (TK::UIWidget* mail = ui ? ui->findChild("btnMail") : nullptr)
        mail->setVisible(requestsWaiting);
}

void MainModeMapState::showMailScroll(bool requestsWaiting) {
    showMailButton(requestsWaiting);
    AE::Marker* scroll = gui ? gui->findMarker("scroll_open") : nullptr;
    // The marker's direction doubles as the scroll's state: forward is open, reversed is closed.
    // If it already points the right way it is not played again.
    if (!scroll || scroll->isReversed() == !requestsWaiting)
        return;
    scroll->setReversed(!requestsWaiting);
    scroll->play(true);
}

// Requests may arrive while the map is not up; the window is filled all the same, and only the
// scroll needs an initialised map.
void MainModeMapState::onRequestsChanged(const std::vector<FacebookRequest>& requests) {
    if (requestsWindow)
        requestsWindow->fillRequests(requests);
    if (isInitialised())
        showMailScroll(requestsWindow && requestsWindow->hasRequests());
}

void MainModeMapState::showBuyGoldWindow() { openShop(2); }

void MainModeMapState::showBuySilverWindow() { openShop(1); }

void MainModeMapState::showBuyStarsWindow() { openShop(3); }

void MainModeMapState::buyHolidayPurchase() {
    // The window opens only while the store runs an offer (it checks that itself).
    if (holidayWindow)
        holidayWindow->show(false);
}

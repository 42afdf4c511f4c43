#pragma once
// The level map of the main mode, registered as "MainModeMap": one episode at a time as a
// scrollable scene with a button per level, a blocker in front of each part that opens for stars,
// the player's marker at the current level, stars and silver flying into the top panel, arrows to
// the neighbouring episodes and the map's interface window (menu, shops).
//
// The map is built on a loading job each time the state is entered (buildMap, MainModeMapState.cpp)
// and torn down when it is left; what lasts between builds is the shown episode, the camera
// position, the walk request and the pending awards. The frame work (scrolling, the walk, blocker
// opening, awards, commands, dialog results) is in MainModeMapUpdate.cpp; the level
// buttons and the clicks on the map in MainModeMapButtons.cpp.
//
// Scene contracts: the episode scene holds "#camera" (markers "#h:bound-hor:a,b",
// "#h:bound-ver:a,b", "#v:bound-hor:a,b", "#v:bound-ver:a,b", "#over:x[,y]"), a placeholder "#" +
// level file per level, "#blocker:<i>" per part entry, "@prevEpisode", "@nextEpisode", and the
// parts' open markers. The level button is the node "level" of "level_scene_xml" (children
// "#user", "#center", "text"; markers "init", "select", "unselect", "show", "disable",
// "star0".."star3", "onSelect", "onRegular"); the blocker is "blocker_scene_xml" ("#stars";
// "init", "open"); the player "player_scene_xml" ("init", "move"); the awards "award_star_xml" and
// "award_silver_xml". The interface "map_interface_ui" (table "MapInterface") has the scene widget
// "gui" with "top_panel", "#silver", "#gold", "#stars", "#silverIcon", "#starIcon", the balances'
// slots "#silverSlot", "#goldSlot", "#starsSlot" and the markers "getStar", "getSilver", "getGold".
#include <cstdint>
#include <string>
#include <vector>

#include "GameState.h"
#include "LifeHandle.h"
#include "PressHold.h"
#include "Vector2.h"
#include "animationeditor/markers/Marker.h"
#include "dialogs/DialogWindow.h"
#include "facebook/FacebookRequestsTarget.h"
#include "map/MapEpisodeButton.h"
#include "modes/MainModeMapLink.h"

namespace AE {
class ISceneNode;
}
namespace TK {
class MouseDeviceBase;
class UIWidget;
}
class BlockerMessageWindow;
class BuyHeartWindow;
class EverydayBonusWindow;
class FacebookRequestWnd;
class HelpRandomFriendsWnd;
class HolidayPurchaseWindow;
struct LevelInfo;
class MainMode;
class MapMenuWindow;
struct MapEpisode;
struct MapPart;

class MainModeMapState : public IGameState,
                         public AE::MarkerListener,
                         public DialogWindowListener,
                         public MapButtonListener,
                         public MainModeMapLink,
                         public FacebookRequestsTarget {
public:
    static constexpr const char* kName = "MainModeMap";
    static constexpr float kStepTime = 0.6f;
    static constexpr float kAwardFlightTime = 0.42f;
    static constexpr float kSilverDelay = 0.9f;
    static constexpr float kReleaseFactor = 0.78f;
    static constexpr float kInertiaDecay = 4.33f;
    static constexpr float kRestSpeed = 60.0f;
    static constexpr float kSpringSpeed = 300.0f;

    struct PartEntry {
        std::vector<AE::ISceneNode*> buttons;
        AE::ISceneNode* blocker = nullptr;
        MapPart* part = nullptr;
    };
    struct Bounds {
        float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    };

    explicit MainModeMapState(MainMode* mode);
    ~MainModeMapState() override;

    // --- IGameState ---
    void load() override { initializeAsync(); }
    void onActivate() override { initializeAsync(); }
    void unload() override;
    void update(float dt) override;
    void render() override;
    void onDeactivate() override { unload(); }
    std::string getName() const override { return kName; }
    void onOrientationChanged(int portrait) override;

    // Starts buildMap on a loading job (at once without a job manager).
    void initializeAsync();
    // Builds the shown episode's map; nothing when already built.
    void buildMap();
    // Builds the map anew at once. The windows shown over the old map end with it, unanswered, so
    // that none stays below the new interface, out of the pointer's reach.
    void rebuild();
    void readScrollBounds();
    // The camera position that centres the level's button, inside the bounds.
    TK::Vector2<float> scrollTargetFor(int32_t part, int32_t level);
    // Where the camera starts with no place saved: over the player's current level (episode,
    // part, level) on the player's episode; on another episode's map over the arrow that leads
    // toward the player's, whose places mean nothing there.
    TK::Vector2<float> startPlace(int32_t episode, int32_t part, int32_t level);
    // The camera position that centres the map point, inside the bounds.
    TK::Vector2<float> centredOn(const TK::Vector2<float>& at) const;
    // The camera position cut into the bounds of the window's orientation.
    TK::Vector2<float> insideBounds(const TK::Vector2<float>& position) const;
    // Replaces the "#mesh:" nodes below the node by deformable meshes.
    static void meshifyScene(AE::ISceneNode* node);
    // The design size of the screen (1280 x 720 without a state manager).
    static TK::Vector2<float> designSize();

    // --- the frame (MainModeMapUpdate.cpp) ---
    void updateScroll(float dt);
    void checkBlockers();
    // The camera goes to the gate in front of the entry of `parts` (blockerState 1); there the gate
    // opens in view (2), and the entry's part opens (3).
    void beginGateOpening(size_t entry);
    void updateBlockerOpening(float dt);
    void startPlayerMove();
    void updatePlayerMove(float dt);
    void updateAwards(float dt);
    void selectLevel(int32_t part, int32_t level);
    void showEpisode(int32_t index);
    void onMarker(AE::Marker* marker) override;
    void hidden(DialogWindow* window) override;
    void onButtonPressed(MapEpisodeButton* button) override;

    // --- the main mode's news (MainModeMapLink) ---
    void setMoveRequest(bool openNext, bool walk) override;
    void addStarAward(int32_t stars) override;
    void addSilverAward(int32_t silver) override;
    // The next build shows the player's episode around the current level, with no walk, award or
    // arrow's start left over.
    void onProgressReset() override;
    // The incoming social requests (FacebookRequestsTarget): the mail window's list and the mail
    // scroll of the interface.
    void onRequestsLoaded(const std::vector<FacebookRequest>& requests) override { onRequestsChanged(requests); }
    void onRequestsChanged(const std::vector<FacebookRequest>& requests);

    // --- the Lua commands ---
    void showMenu();
    void showMail();
    void showBuyGoldWindow();
    void showBuySilverWindow();
    void showBuyStarsWindow();
    void buyHolidayPurchase();

    // --- buttons (MainModeMapButtons.cpp) ---
    void refreshButtons();
    // The hover and the presses of the map's own buttons (level buttons, rollers, blockers): a
    // button acts on the release of a press that began on it, over it again. True while a press
    // of the map's buttons holds the pointer (the map is not dragged then).
    bool handleMapClick();
    // A dialog covers the map: the press a button or the drag holds ends there.
    void endMapPresses();
    // A drag ended with no fling: the map springs back inside its bounds from where it rests.
    void stopDrag();
    // The hovered level button, if any, takes its regular look back.
    void leaveHoveredButton();
    // A node of the map that takes clicks. Held by the node's handle: a target kept across frames
    // (the pressed one) reads null once its node is gone, and a node built later in the same
    // place is not taken for it.
    struct MapTarget {
        enum Kind : uint8_t { kNone, kBlocker, kRoller, kLevel };
        Kind kind = kNone;
        TK::LifeHandle<AE::ISceneNode> node;
        size_t part = 0;
        size_t level = 0;
    };
    // What a press of the map lands on (map coordinates): the first blocker, roller or level
    // button there, in the order the parts are drawn.
    MapTarget mapTargetAt(int x, int y) const;
    // The click on the target (nothing when its node is gone): the blocker's message, the roller's list, the level's start dialog.
    void clickTarget(const MapTarget& target);
    // The hovered level button follows the pointer (map coordinates).
    void updateHover(int x, int y);
    // The button's markers reset as the hover comes or goes. The reset stops each marker where it
    // stands, so a look still coming in (a won level's stars, the mark of the player's place) is
    // shown whole first; the walk's "show", which the map waits for, is left to end.
    void resetHoverMarkers(AE::ISceneNode* button);
    // A click on the level's button opens its start dialog: a finished level, or an open part's
    // level before the player's part, or in it up to the current level.
    bool isPlayable(size_t part, size_t level) const;
    // One camera marker of the bounds ("#h:bound-hor:a,b", "#h:bound-ver:", "#v:bound-hor:",
    // "#v:bound-ver:") or the overscroll ("#over:x[,y]"); any other name or one without a number
    // changes nothing.
    static void applyBoundMarker(const std::string& name, Bounds (&orientation)[2], TK::Vector2<float>& overscroll);
    // The player's and the friends' pictures (nothing before the map is built).
    void refreshSocial(bool force);
    // Up to three friends' pictures on a level's button, and its roller when more than one.
    void showLevelFriends(const LevelInfo& level, AE::ISceneNode* button);

    // Design units on screen to map coordinates (through the camera).
    TK::Vector2<float> screenToMap(const TK::Vector2<float>& screen) const;
    // The map moves by itself: the won stars and silver fly to the top panel, the camera goes to
    // the next level and the player walks there, or the camera goes to a gate and the gate opens.
    bool isBusy() const { return moveState != 0 || awardsActive || blockerState != 0; }
    // The map's own presses (its level buttons, gates, episode arrows and drag) are taken only
    // while no dialog is open and the map is not busy.
    bool takesPresses() const;
    // Once a frame while no dialog is open, before the map's presses are handled: when the map
    // begins to take presses (it rests from a busy while, or it was built anew, as an episode
    // arrow builds it), the clicks made meanwhile were made on a map that did not take them and
    // go (TK::inputTakerChanged). A dialog drops the clicks made over it by itself.
    void dropClicksOfABusyWhile();

    // --- state for tests and the frame tables ---
    int32_t getShownEpisode() const { return shownEpisode; }
    AE::ISceneNode* getEpisodeScene() const { return episodeScene; }
    AE::ISceneNode* getCamera() const { return camera; }
    AE::ISceneNode* getPlayer() const { return player; }
    AE::ISceneNode* getGui() const { return gui; }
    AE::ISceneNode* getAwardStar() const { return awardStar; }
    AE::ISceneNode* getAwardSilver() const { return awardSilver; }
    const std::vector<PartEntry>& getParts() const { return parts; }
    const Bounds& getBounds() const { return bounds; }
    const Bounds& getOrientationBounds(int index) const { return orientationBounds[index]; }
    TK::Vector2<float> getOverscroll() const { return overscroll; }
    TK::Vector2<float> getVelocity() const { return velocity; }
    bool isDragging() const { return dragging; }
    bool isInertia() const { return inertia; }
    bool isSpringBack() const { return springBack; }
    int32_t getMoveState() const { return moveState; }
    int32_t getBlockerState() const { return blockerState; }
    bool isAwardsActive() const { return awardsActive; }
    int32_t getPendingStars() const { return pendingStars; }
    int32_t getPendingSilver() const { return pendingSilver; }
    bool isMovePending() const { return movePending; }
    MapMenuWindow* getMapMenu() const { return mapMenu; }
    EverydayBonusWindow* getDailyRewardWindow() const { return dailyRewardWindow; }
    FacebookRequestWnd* getRequestsWindow() const { return requestsWindow; }
    HelpRandomFriendsWnd* getHelpFriendsWindow() const { return helpFriendsWindow; }
    bool isHelpFriendsShown() const { return helpFriendsShown; }
    BlockerMessageWindow* getBlockerMessage() const { return blockerMessage; }
    MapEpisodeButton* getPrevEpisodeButton() const { return prevEpisodeButton; }
    MapEpisodeButton* getNextEpisodeButton() const { return nextEpisodeButton; }
    AE::ISceneNode* getHoveredButton() const { return hoveredButton; }
    TK::UIWidget* getInterface() const { return ui; }
    bool isDailyRewardDue() const { return dailyRewardDue; }
    TK::Vector2<float> getSavedScroll() const { return savedScroll; }

private:
    friend struct TesterKeys;

    void buildButtons();
    void buildBlockers();
    void findInterface();
    void registerCommands();
    void unregisterCommands();
    // The daily reward rule: opens the window when a reward is due. The day is not counted yet: a
    // game that ends while the window shows owes the reward at its next map.
    void checkDailyReward();
    // The due day and run counted and the reward paid, in one save.
    void grantDailyReward();
    // The mail scroll of the interface follows whether requests wait, and its button with it.
    void showMailScroll(bool requestsWaiting);
    // The mail's button shows, and takes the pointer, only while requests wait (its icon shows).
    void showMailButton(bool requestsWaiting);
    // Camera position (x, y) of the camera node.
    TK::Vector2<float> cameraPosition() const;
    void setCameraPosition(const TK::Vector2<float>& position);
    AE::ISceneNode* button(int32_t part, int32_t level) const;
    // The player's marker goes to the current level (the last of the part before a closed one),
    // whose button shows it selected.
    void standAtCurrentLevel();
    TK::Vector2<float> userPosition(int32_t part, int32_t level) const;
    bool partClosed(size_t index) const;
    // The open marker of the part before the entry's part (its "openMarker", what lies behind the
    // gate between them), once that gate is open; nothing for the first part.
    void playOpenMarkerBefore(size_t index);
    int32_t blockerPrice(const MapPart* part) const;
    int32_t totalStars() const;
    int32_t silver() const;
    void setNumber(AE::ISceneNode* textNode, int32_t value);
    // Each balance (its icon and its number) centred across on its own slot, as its number is
    // now and its icon is at rest: what the other balances hold moves none of it, nor does an
    // award's pulse of its icon.
    void centreBalances();
    void disableAwards();
    bool interfaceTakesPoint(const TK::Vector2<float>& point) const;

    MapMenuWindow* mapMenu = nullptr;
    int32_t shownEpisode = -1;
    MapEpisode* episode = nullptr;
    AE::ISceneNode* episodeScene = nullptr;
    MainMode* mode;
    AE::ISceneNode* player = nullptr;
    TK::UIWidget* ui = nullptr;
    AE::ISceneNode* gui = nullptr;
    AE::ISceneNode* topPanel = nullptr;
    AE::ISceneNode* silverText = nullptr;
    AE::ISceneNode* goldText = nullptr;
    AE::ISceneNode* starsText = nullptr;
    // The top panel's silver, gold and stars balances: each one's slot (holding its icon and its
    // number) and the holder of its icon, which an award's marker pulses.
    struct Balance {
        AE::ISceneNode* slot;
        AE::ISceneNode* icon;
    };
    std::vector<Balance> balances;
    HolidayPurchaseWindow* holidayWindow = nullptr;
    BuyHeartWindow* livesWindow = nullptr;
    EverydayBonusWindow* dailyRewardWindow = nullptr;
    std::vector<PartEntry> parts;
    AE::ISceneNode* hoveredButton = nullptr;
    AE::ISceneNode* camera = nullptr;
    TK::Vector2<float> savedScroll;
    Bounds bounds;
    Bounds orientationBounds[2];
    TK::Vector2<float> overscroll;
    bool dragging = false;
    // The press the map's drag follows, and the press a button of the map holds with its target.
    TK::PressHold dragPress;
    TK::PressHold buttonPress;
    MapTarget pressedTarget;
    bool springBack = false;
    TK::Vector2<float> lastMouse;
    bool inertia = false;
    TK::Vector2<float> velocity;
    int32_t selectedLevel = -1;
    int32_t selectedPart = -1;
    bool movePending = false;
    bool moveAfterWin = false;
    bool openNextAfterMove = false;
    BlockerMessageWindow* blockerMessage = nullptr;
    int32_t moveState = 0;
    float moveTimer = 0.0f;
    TK::Vector2<float> playerFrom, playerTo, scrollTarget;
    AE::Marker* showMarker = nullptr;
    int32_t previousPart = -1;
    int32_t previousLevel = -1;
    bool awardsActive = false;
    // The map took presses at its last frame (dropClicksOfABusyWhile); false once it is torn down.
    bool tookPresses = false;
    int32_t pendingStars = 0;
    int32_t pendingSilver = 0;
    float awardTimer = 0.0f;
    float awardDelay = 0.0f;
    AE::ISceneNode* awardStar = nullptr;
    AE::ISceneNode* awardSilver = nullptr;
    AE::ISceneNode* silverIcon = nullptr;
    AE::ISceneNode* starIcon = nullptr;
    int32_t blockerState = 0;
    size_t openingGate = 0;
    AE::Marker* blockerMarker = nullptr;
    float socialTimer = 0.0f;
    MapEpisodeButton* prevEpisodeButton = nullptr;
    MapEpisodeButton* nextEpisodeButton = nullptr;
    int32_t scrollRequest = 0;
    bool commandsRegistered = false;
    FacebookRequestWnd* requestsWindow = nullptr;
    HelpRandomFriendsWnd* helpFriendsWindow = nullptr;
    bool helpFriendsShown = false;
    bool playerPortraitSet = false;
    bool friendsShown = false;
    bool dailyRewardDue = false;
    uint64_t dueRewardDay = 0;    // the day and run that the reward due counts once taken
    uint32_t dueRewardCount = 0;
    bool dailyRewardCheckPending = false;
};

// The level map's record, build, layout, drawing and tear-down.
#include "map/MainModeMapState.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utility>

#include "GameProperties.h"
#include "GameStateManager.h"
#include "IFunction.h"
#include "JobManager.h"
#include "LogSystem.h"
#include "MarketingTools.h"
#include "PlayerProfile.h"
#include "SceneLayout.h"
#include "SceneRow.h"
#include "animationeditor/MovieCamera.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/SceneXmlLoader.h"
#include "animationeditor/TextSceneNode.h"
#include "dialogs/BlockerMessageWindow.h"
#include "dialogs/BuyHeartWindow.h"
#include "dialogs/DialogWindowManager.h"
#include "dialogs/EverydayBonusWindow.h"
#include "dialogs/HolidayPurchaseWindow.h"
#include "dialogs/MapMenuWindow.h"
#include "facebook/FacebookRequestWnd.h"
#include "facebook/HelpRandomFriendsWnd.h"
#include "mesh_anim/MeshSceneNode.h"
#include "modes/MainMode.h"
#include "modes/MapEpisode.h"
#include "store/Store.h"
#include "ui/LexBindedFunctionManager.h"
#include "ui/LexBinder.h"
#include "ui/UIManager.h"
#include "ui/UISceneNode.h"
#include "ui/UIWidget.h"

namespace {

// unregisterCommands walks this list, so it must name the same commands as registerCommands; one
// missing here would stay bound to this object after the map is gone.
constexpr const char* kCommands[] = {"showMenu",           "showMail",           "showBuyGoldWindow",
                                     "showBuySilverWindow", "showBuyStarsWindow", "buyHolidayPurchase"};

// Two decimals separated by one character; false when the first is missing. `second` says whether
// a separator and a second number followed.
bool readPair(std::string_view text, float& a, float& b, bool& second) {
    // The result is used as the number of characters read, npos or 0 meaning no number. For
    // "120,800" it is 3, and the second number is read from index 4, past the separator.
    const size_t first = parseFloat(text, a);
    if (first == std::string_view::npos || first == 0)
        return false;
    second = false;
    b = a;
    if (first + 1 < text.size()) {
        const size_t more = parseFloat(text.substr(first + 1), b);
        second = more != std::string_view::npos && more > 0;
        if (!second)
            b = a;
    }
    return true;
}

// A text shorter than the prefix compares unequal, so no length test is needed.
bool startsWith(const std::string& text, std::string_view prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

}  // namespace

// These four windows live as long as the state itself; the menu, the blocker message and the
// holiday window belong to one built map and come and go with buildMap and unload.
MainModeMapState::MainModeMapState(MainMode* owner) : mode(owner) {
    livesWindow = new BuyHeartWindow(mode);
    requestsWindow = new FacebookRequestWnd();
    requestsWindow->addListener(this);
    helpFriendsWindow = new HelpRandomFriendsWnd();
    dailyRewardWindow = new EverydayBonusWindow();
    dailyRewardWindow->addListener(this);
}

MainModeMapState::~MainModeMapState() {
    unload();
    // The windows go through the dialog manager, which frees them at its next update.
    if (livesWindow)
        livesWindow->markForDeletion();
    // The listener comes off before the window is marked, since the window outlives this object
    // until the dialog manager frees it.
    if (requestsWindow) {
        requestsWindow->removeListener(this);
        requestsWindow->markForDeletion();
    }
    if (helpFriendsWindow)
        helpFriendsWindow->markForDeletion();
    if (dailyRewardWindow) {
        dailyRewardWindow->removeListener(this);
        dailyRewardWindow->markForDeletion();
    }
}

TK::Vector2<float> MainModeMapState::designSize() {
    GameStateManager* states = GameStateManager::instancePointer();
    return states ? states->getDesignSize() : TK::Vector2<float>(1280.0f, 720.0f);
}

// Builds the map in a job when there is a job manager, else at once in this call. buildMap may
// therefore run away from the main thread, and render and refreshSocial wait for isInitialised().
void MainModeMapState::initializeAsync() {
    TK::logLine("void MainModeMapState::initializeAsync() -begin");
    if (TK::JobManager* jobs = TK::JobManager::instancePointer())
        jobs->createJob(new TK::Function<MainModeMapState>(this, &MainModeMapState::buildMap))->start();
    else
        buildMap();
    TK::logLine("void MainModeMapState::initializeAsync() -end");
}

// Null for any position without a button, negative ones included, so callers can pass unchecked
// values such as L = -1.
AE::ISceneNode* MainModeMapState::button(int32_t part, int32_t level) const {
    if (part < 0 || level < 0 || size_t(part) >= parts.size())
        return nullptr;
    const auto& buttons = parts[size_t(part)].buttons;
    return size_t(level) < buttons.size() ? buttons[size_t(level)] : nullptr;
}

TK::Vector2<float> MainModeMapState::userPosition(int32_t part, int32_t level) const {
    AE::ISceneNode* node = button(part, level);
    if (!node)
        return TK::Vector2<float>();
    AE::ISceneNode* user = node->findNode("#user");
    return (user ? user : node)->getWorldPosition();
}

// Plays the marker of the part before entry `index` once that entry's gate is open. index may
// equal episode->parts.size(): with 3 parts, entry 3 is the next episode's first part and plays
// the marker of part 2.
void MainModeMapState::playOpenMarkerBefore(size_t index) {
    if (!episode || !episodeScene || index == 0 || index > episode->parts.size() || index >= parts.size() ||
        !parts[index].part || parts[index].part->locked)
        return;
    const std::string& marker = episode->parts[index - 1]->openMarker;
    if (!marker.empty())
        episodeScene->playMarkerIfExists(marker, true);
}

// An index past the end, or an entry without a part, counts as not closed. A negative part cast to
// size_t lands past the end too.
bool MainModeMapState::partClosed(size_t index) const {
    return index < parts.size() && parts[index].part && parts[index].part->locked;
}

// A price of 0 for a missing store or part would let buildMap's star comparison pass, so
// Store::kUnreachableStars is returned instead.
int32_t MainModeMapState::blockerPrice(const MapPart* part) const {
    Store* store = Store::instancePointer();
    return store && part ? store->blockerStars(part->blocker) : Store::kUnreachableStars;
}

int32_t MainModeMapState::totalStars() const {
    PlayerProfile* profile = currentProfile();
    return profile ? profile->getTotalStars() : 0;
}

int32_t MainModeMapState::silver() const {
    PlayerProfile* profile = currentProfile();
    return profile ? profile->getSilver() : 0;
}

// The same number again stops early, so the text is set and the balances are centred only when the
// digits change. A null node, or one that is not a text node, is passed over.
void MainModeMapState::setNumber(AE::ISceneNode* textNode, int32_t value) {
    auto* text = dynamic_cast<AE::TextSceneNode*>(textNode);
    if (!text)
        return;
    const std::string number = std::to_string(value);
    if (text->getText() == std::u16string(number.begin(), number.end()))
        return;
    text->setText(number);
    centreBalances();
}

void MainModeMapState::centreBalances() {
    // The scene sets each number level with its picture. The pulse scales the icon about its own
    // middle, in place: the balance is centred as it stands at rest, and the pulse goes on.
    for (const Balance& balance : balances) {
        if (!balance.slot)
            continue;
        TK::Rect row;
        // A row from 10 to 50 has its middle at 30 and is moved by -30, to stand from -20 to 20
        // about the slot's origin.
        if (rowExtent(balance.slot->getChildren(), row, balance.icon))
            moveAcross(balance.slot->getChildren(), -(row.left + row.right) / 2.0f);
    }
}

// The position is the map point at the window's top left corner, not its middle; centredOn
// converts between the two.
TK::Vector2<float> MainModeMapState::cameraPosition() const {
    return camera ? camera->getPosition() : TK::Vector2<float>();
}

void MainModeMapState::setCameraPosition(const TK::Vector2<float>& position) {
    if (camera)
        camera->setPosition(position);
}

// Builds the map from the course and the profile, in an order the steps depend on: the episode
// before its scene, the buttons and blockers before refreshButtons, the bounds before the camera's
// start. On a map already built it does nothing until unload has run.
void MainModeMapState::buildMap() {
    if (isInitialised())
        return;
    // 1. The menu and the blocker message; the frame's bookkeeping from the start.
    mapMenu = new MapMenuWindow();
    mapMenu->addListener(this);
    hoveredButton = nullptr;
    blockerState = 0;
    blockerMarker = nullptr;
    prevEpisodeButton = nextEpisodeButton = nullptr;
    socialTimer = 0.0f;
    blockerMessage = new BlockerMessageWindow();
    showMarker = nullptr;
    moveState = 0;
    // 2-4. The player's position and the episode to show.
    mode->updateCurrentLevel();
    const int32_t E = mode->getCurrentEpisode();
    const int32_t P = mode->getCurrentPart();
    const int32_t L = mode->getCurrentLevelIndex();
    const auto& episodes = mode->getEpisodes();
    // A valid episode chosen earlier stays; otherwise the player's own is shown. An empty course
    // gives 0.
    if (shownEpisode < 0 || size_t(shownEpisode) >= episodes.size())
        shownEpisode = std::clamp(E, 0, std::max(0, int32_t(episodes.size()) - 1));
    if (episodes.empty()) {
        TK::logLine("ERROR: MainModeMapState: the course has no episode; the map stays empty");
        episode = nullptr;
    } else {
        episode = episodes[size_t(shownEpisode)].get();
        // The gate of a later episode's first part is also the last entry of the map before. While
        // that gate is locked, but the episode before is finished and the stars suffice, the
        // earlier map is shown, so the gate can be opened from there.
        if (shownEpisode > 0 && !episode->parts.empty() && episode->parts.front()->locked &&
            episodes[size_t(shownEpisode - 1)]->isFinished() &&
            totalStars() >= blockerPrice(episode->parts.front().get())) {
            --shownEpisode;
            episode = episodes[size_t(shownEpisode)].get();
        }
    }
    // 5-7. The episode scene and the award nodes.
    episodeScene = episode ? AE::loadScene(episode->mapScene) : nullptr;
    // An empty node takes the place of a missing scene, so the steps below need no null test.
    if (!episodeScene)
        episodeScene = new AE::ISceneNode();
    episodeScene->update(0.0f);
    awardStar = AE::loadScene("award_star_xml");
    awardSilver = AE::loadScene("award_silver_xml");
    for (AE::ISceneNode* award : {awardStar, awardSilver})
        if (award) {
            award->stop(true);
            // The scene holds the awards from here, as it does the player's marker: unload deletes
            // only the scene and forgets these pointers.
            episodeScene->addChild(award, false);
        }
    episodeScene->playMarker("init", true);
    // 8-9. The level buttons, one entry per part (and one for the next episode's first part).
    parts.clear();
    buildButtons();
    // 10. The camera and its bounds.
    camera = episodeScene->findNode("#camera");
    if (auto* movieCamera = dynamic_cast<AE::MovieCamera*>(camera))
        movieCamera->attachToParent();
    readScrollBounds();
    // 11. The player's marker.
    player = AE::loadScene("player_scene_xml");
    if (player) {
        player->playMarkerIfExists("init", true);
        episodeScene->addChild(player, true);
    }
    episodeScene->update(0.0f);
    // 12-13. Blockers, then the look of the buttons.
    buildBlockers();
    refreshButtons();
    dragging = springBack = inertia = false;
    dragPress.drop();
    buttonPress.drop();
    pressedTarget = {};
    // 14. Each part whose gate behind it is open shows what opened there. The player's part moves
    // on past a finished part before its gate opens, so it is the gate that counts, not the part.
    for (size_t p = 0; p + 1 < parts.size(); ++p)
        playOpenMarkerBefore(p + 1);
    // 15-16. Commands and the interface.
    registerCommands();
    findInterface();
    // 17-19. The selected level, the level the awards fly from and a walk starts at, and the
    // camera's start. That level is the one chosen on the map last; with none chosen (a level
    // entered without the map, as the tester's entry does), the level just played when it is on
    // this map, or else the current one.
    selectedPart = P;
    selectedLevel = L;
    if (previousLevel == -1) {
        previousPart = P;
        previousLevel = L;
        for (size_t p = 0; movePending && p < parts.size(); ++p)
            for (size_t i = 0; parts[p].part && i < parts[p].part->levels.size(); ++i)
                if (parts[p].part->levels[i].get() == &mode->getCurrentLevel()) {
                    previousPart = int32_t(p);
                    previousLevel = int32_t(i);
                }
    }
    // The orientation call below sets `bounds`, which startPlace and insideBounds further down
    // clamp with, so it has to come before them.
    GameStateManager* states = GameStateManager::instancePointer();
    onOrientationChanged(states ? states->getPortrait() : 0);
    // An arrow's request holds also when the camera stood at the top left corner, whose (0, 0) reads
    // as "no saved place": left waiting, it would move the camera at a later return to the map.
    if (scrollRequest != 0) {
        // These are the raw scene edges; the clamp below turns them into a camera position. With
        // edges 0 to 2000, a window 720 high and no border, a bottom of 2000 becomes 1280.
        const Bounds& b = orientationBounds[states && states->getPortrait() ? 1 : 0];
        savedScroll.x = b.left;
        savedScroll.y = scrollRequest == 1 ? b.bottom : b.top;
        scrollRequest = 0;
    } else if (savedScroll.x == 0.0f && savedScroll.y == 0.0f) {
        savedScroll = startPlace(E, P, L);
    }
    // The scene's bounds are its edges, not camera positions: its bottom would show a window's
    // height below the map. Every start, a saved place too, keeps the whole window on the map.
    savedScroll = insideBounds(savedScroll);
    setCameraPosition(savedScroll);
    // 20-24. Meshes, the first scroll step, the award targets and the panel's numbers.
    meshifyScene(episodeScene);
    updateScroll(0.0f);
    if (gui) {
        silverIcon = gui->findNode("#silverIcon");
        starIcon = gui->findNode("#starIcon");
    }
    disableAwards();
    helpFriendsShown = false;
    // The numbers leave out what is still pending: 120 silver with 20 pending reads 100.
    setNumber(silverText, silver() - pendingSilver);
    setNumber(starsText, totalStars() - pendingStars);
    if (PlayerProfile* profile = currentProfile())
        setNumber(goldText, profile->getGold());
    friendsShown = playerPortraitSet = false;
    // 25. The mail scroll opens when requests wait.
    const bool requestsWaiting = requestsWindow && requestsWindow->hasRequests();
    showMailButton(requestsWaiting);
    if (requestsWaiting && gui)
        if (AE::Marker* scroll = gui->findMarker("scroll_open")) {
            scroll->setReversed(false);
            scroll->play(true);
        }
    // 26-27. The holiday offer's window and the episode arrows.
    holidayWindow = new HolidayPurchaseWindow();
    // An arrow is made only where the scene has its node; unload deletes the arrow before that
    // node.
    if (AE::ISceneNode* next = episodeScene->findNode("@nextEpisode"))
        nextEpisodeButton = new MapEpisodeButton(next, this);
    if (AE::ISceneNode* prev = episodeScene->findNode("@prevEpisode"))
        prevEpisodeButton = new MapEpisodeButton(prev, this);
    // 28-29.
    if (MarketingTools* marketing = MarketingTools::instancePointer())
        marketing->sendEvent(2, {});
    // The daily reward's window opens at the first frame, on the main thread.
    dailyRewardCheckPending = true;
    // Set last: until then render, refreshSocial and unload return at once, so a half-built map is
    // not drawn.
    setInitialised(true);
}

// Builds the map afresh where it stood: unload saves the camera's position and buildMap takes it
// up again. The dialogs are ended first, because unload gives up some of their windows.
void MainModeMapState::rebuild() {
    if (DialogWindowManager* windows = DialogWindowManager::instancePointer())
        windows->endAll();
    unload();
    buildMap();
}

// Replaces the placeholder "#FILE" of each level with a clone of the template's "level" node. The
// clone takes over name, position and parent, so the scene alone decides where the buttons stand.
void MainModeMapState::buildButtons() {
    if (!episode)
        return;
    AE::ISceneNode* templateScene = AE::loadScene("level_scene_xml");
    AE::ISceneNode* levelTemplate = templateScene ? templateScene->findNode("level") : nullptr;
    for (const auto& part : episode->parts) {
        PartEntry entry;
        entry.part = part.get();
        for (const auto& level : part->levels) {
            const std::string name = "#" + level->file;
            AE::ISceneNode* placeholder = episodeScene->findNode(name);
            // Without a placeholder or a template the level gets no button, so a part can have
            // fewer buttons than levels.
            if (!placeholder || !levelTemplate || !placeholder->getParent())
                continue;
            AE::ISceneNode* clone = levelTemplate->clone(nullptr);
            clone->setName(name);
            clone->setPosition(placeholder->getPosition());
            placeholder->getParent()->addChild(clone, true);
            entry.buttons.push_back(clone);
            clone->playMarkerIfExists("init", true);
            // Deleted only after its parent and position have been read; left in place, it would
            // be a second node of the same name.
            delete placeholder;
        }
        parts.push_back(std::move(entry));
    }
    const auto& episodes = mode->getEpisodes();
    // The next episode's first part gets an entry without buttons, so that the gate at the end of
    // this map has a part to take its price and lock from. With 3 parts it is entry 3 and its node
    // is "#blocker:3". The last episode adds none.
    if (size_t(shownEpisode) + 1 < episodes.size()) {
        PartEntry next;
        const auto& nextParts = episodes[size_t(shownEpisode) + 1]->parts;
        next.part = nextParts.empty() ? nullptr : nextParts.front().get();
        parts.push_back(std::move(next));
    }
    delete templateScene;
}

// Swaps the "#blocker:N" placeholders for gates, as buildButtons does for levels, N being the
// index in `parts`. It needs that list complete, the next episode's entry included.
void MainModeMapState::buildBlockers() {
    AE::ISceneNode* blockerTemplate = AE::loadScene("blocker_scene_xml");
    for (size_t i = 0; i < parts.size(); ++i) {
        parts[i].blocker = nullptr;
        AE::ISceneNode* placeholder = episodeScene->findNode("#blocker:" + std::to_string(i));
        if (!placeholder || !blockerTemplate || !placeholder->getParent())
            continue;
        AE::ISceneNode* clone = blockerTemplate->clone(nullptr);
        clone->setName(placeholder->getName());
        clone->setPosition(placeholder->getPosition());
        placeholder->getParent()->addChild(clone, true);
        delete placeholder;
        parts[i].blocker = clone;
    }
    delete blockerTemplate;
    episodeScene->update(0.0f);
}

// Binds the interface's commands to this object; the flag keeps a second call from binding them
// again before unregisterCommands has run.
void MainModeMapState::registerCommands() {
    TK::LexBindedFunctionManager* commands = TK::LexBindedFunctionManager::instancePointer();
    if (!commands || commandsRegistered)
        return;
    using Binder = TK::LexBinder<MainModeMapState>;
    commands->registerBinder("showMenu", new Binder(this, &MainModeMapState::showMenu));
    commands->registerBinder("showMail", new Binder(this, &MainModeMapState::showMail));
    commands->registerBinder("showBuyGoldWindow", new Binder(this, &MainModeMapState::showBuyGoldWindow));
    commands->registerBinder("showBuySilverWindow", new Binder(this, &MainModeMapState::showBuySilverWindow));
    commands->registerBinder("showBuyStarsWindow", new Binder(this, &MainModeMapState::showBuyStarsWindow));
    commands->registerBinder("buyHolidayPurchase", new Binder(this, &MainModeMapState::buyHolidayPurchase));
    commandsRegistered = true;
}

void MainModeMapState::unregisterCommands() {
    TK::LexBindedFunctionManager* commands = TK::LexBindedFunctionManager::instancePointer();
    if (commands && commandsRegistered)
        for (const char* name : kCommands)
            commands->unregisterBinderOf(name, this);
    commandsRegistered = false;
}

// Loads the interface and looks up its nodes, which may be missing. The pointers are cleared
// before the early returns, so none of them keeps a node of an earlier interface.
void MainModeMapState::findInterface() {
    TK::UIManager* manager = TK::UIManager::instancePointer();
    ui = manager ? manager->loadUI("map_interface_ui", "MapInterface", nullptr, "default") : nullptr;
    gui = topPanel = silverText = goldText = starsText = nullptr;
    balances.clear();
    if (!ui)
        return;
    ui->show();
    if (auto* scene = dynamic_cast<TK::UISceneNode*>(ui->findChild("gui")))
        gui = scene->getNode();
    if (!gui)
        return;
    gui->stop(true);
    topPanel = gui->findNode("top_panel");
    silverText = gui->findNode("#silver");
    goldText = gui->findNode("#gold");
    starsText = gui->findNode("#stars");
    for (const auto& [slot, icon] : {std::pair("#silverSlot", "#silverIcon"), std::pair("#goldSlot", "#goldIcon"),
                                      std::pair("#starsSlot", "#starIcon")})
        if (AE::ISceneNode* node = gui->findNode(slot))
            balances.push_back({node, node->findNode(icon)});
    centreBalances();
}

// Reads one camera marker whose name carries numbers. "#h:bound-hor:2400,0" sets the landscape
// left to 0 and right to 2400; "#v:bound-ver:50" sets the portrait top and bottom both to 50.
// Names with none of the prefixes change nothing.
void MainModeMapState::applyBoundMarker(const std::string& name, Bounds (&orientation)[2],
                                        TK::Vector2<float>& over) {
    struct Rule {
        const char* prefix;
        int orientation;  // 0 landscape, 1 portrait, -1 overscroll
        bool horizontal;
    };
    static constexpr Rule kRules[] = {{"#h:bound-hor:", 0, true},
                                      {"#h:bound-ver:", 0, false},
                                      {"#v:bound-hor:", 1, true},
                                      {"#v:bound-ver:", 1, false},
                                      {"#over:", -1, true}};
    for (const Rule& rule : kRules) {
        if (!startsWith(name, rule.prefix))
            continue;
        float a = 0.0f, b = 0.0f;
        bool second = false;
        // A name without a readable number leaves the bounds as they were.
        if (!readPair(std::string_view(name).substr(std::string_view(rule.prefix).size()), a, b, second))
            return;
        // "#over:40" gives 40 for both axes, "#over:40,60" gives x = 40 and y = 60.
        if (rule.orientation < 0) {
            over = TK::Vector2<float>(a, second ? b : a);
        } else if (rule.horizontal) {
            orientation[rule.orientation].left = std::min(a, b);
            orientation[rule.orientation].right = std::max(a, b);
        } else {
            orientation[rule.orientation].top = std::min(a, b);
            orientation[rule.orientation].bottom = std::max(a, b);
        }
        return;
    }
}

void MainModeMapState::readScrollBounds() {
    if (!camera)
        return;
    for (int i = 0; i < camera->getMarkerCount(); ++i)
        applyBoundMarker(camera->getMarkerAt(i)->getName(), orientationBounds, overscroll);
}

TK::Vector2<float> MainModeMapState::scrollTargetFor(int32_t part, int32_t level) {
    AE::ISceneNode* node = button(part, level);
    return centredOn(node ? node->getWorldPosition() : TK::Vector2<float>());
}

// Gives the camera's start when no place is saved: the player's level on the player's own episode,
// else the arrow leading towards that episode. E = 2 with episode 1 shown picks "@nextEpisode".
// Without the arrow it is the allowed place nearest (0, 0).
TK::Vector2<float> MainModeMapState::startPlace(int32_t E, int32_t P, int32_t L) {
    if (shownEpisode == E)
        return scrollTargetFor(P, L);
    AE::ISceneNode* arrow = episodeScene ? episodeScene->findNode(E > shownEpisode ? "@nextEpisode" : "@prevEpisode")
                                         : nullptr;
    return arrow ? centredOn(arrow->getWorldPosition()) : insideBounds(TK::Vector2<float>());
}

// Turns a map point into the camera position that shows it in the middle. In a 1280 x 720 window
// at scale 2, the point (1000, 1000) gives 1000 - 640 / 2 = 680 and 1000 - 360 / 2 = 820, before
// the clamp. Without a camera, or with a scale of 0, the scale counts as 1, which avoids a
// division by zero.
TK::Vector2<float> MainModeMapState::centredOn(const TK::Vector2<float>& at) const {
    const TK::Vector2<float> half = designSize() * 0.5f;
    const float sx = camera && camera->getScaleX() != 0.0f ? camera->getScaleX() : 1.0f;
    const float sy = camera && camera->getScaleY() != 0.0f ? camera->getScaleY() : 1.0f;
    return insideBounds(TK::Vector2<float>(at.x - half.x / sx, at.y - half.y / sy));
}

// std::clamp requires a low end not above its high end. The std::max keeps to that even for bounds
// the wrong way round, which then give the left or top edge.
TK::Vector2<float> MainModeMapState::insideBounds(const TK::Vector2<float>& position) const {
    return TK::Vector2<float>(std::clamp(position.x, bounds.left, std::max(bounds.left, bounds.right)),
                              std::clamp(position.y, bounds.top, std::max(bounds.top, bounds.bottom)));
}

TK::Vector2<float> MainModeMapState::screenToMap(const TK::Vector2<float>& screen) const {
    return screenToScene(camera, screen);
}

void MainModeMapState::meshifyScene(AE::ISceneNode* node) { MeshSceneNode::replaceMeshNodes(node); }

// Turns the scene's edges into the range of camera positions for this orientation. It starts from
// orientationBounds each time, so repeated turns do not shrink the range further.
void MainModeMapState::onOrientationChanged(int portrait) {
    layoutSceneTree(ui);
    springBack = true;
    bounds = orientationBounds[portrait ? 1 : 0];
    const TK::Vector2<float> visible = designSize();
    const TK::Vector2<float> border = currentLayoutFrame().border;
    // Edges 0 and 2400 with a window 1280 wide and a border of 100 give -100 and 2400 - (1280 -
    // 200) = 1320. Equal edges leave no room to scroll, and that axis stays fixed.
    if (bounds.left != bounds.right) {
        bounds.left -= border.x;
        bounds.right -= visible.x - 2.0f * border.x;
    }
    if (bounds.top != bounds.bottom) {
        bounds.top -= border.y;
        bounds.bottom -= visible.y - 2.0f * border.y;
    }
    // A scene smaller than the window keeps the camera at its edge.
    bounds.right = std::max(bounds.right, bounds.left);
    bounds.bottom = std::max(bounds.bottom, bounds.top);
    updateScroll(0.0f);
}

void MainModeMapState::disableAwards() {
    if (awardStar)
        awardStar->setEnabled(false);
    if (awardSilver)
        awardSilver->setEnabled(false);
}

// While a dialog is busy the top panel is drawn here as well, over the map and before whatever the
// UI manager draws.
void MainModeMapState::render() {
    if (!isInitialised())
        return;
    if (episodeScene)
        episodeScene->render();
    if (topPanel && DialogWindowManager::busyNow())
        topPanel->render();
    if (TK::UIManager* manager = TK::UIManager::instancePointer())
        manager->render();
}

// Takes the built map apart so that buildMap can run again. What refers to scene nodes goes before
// the scene, and the pointers into it are cleared so that none dangles. shownEpisode and
// savedScroll stay for the next build.
void MainModeMapState::unload() {
    if (!isInitialised())
        return;
    unregisterCommands();
    // Read while the camera, a node of the scene, still exists.
    if (camera)
        savedScroll = cameraPosition();
    if (showMarker)
        showMarker->removeListener(this);
    if (blockerMarker)
        blockerMarker->removeListener(this);
    showMarker = blockerMarker = nullptr;
    delete nextEpisodeButton;
    delete prevEpisodeButton;
    nextEpisodeButton = prevEpisodeButton = nullptr;
    // The buttons, blockers, player and awards hang in this scene and go with it, so their
    // pointers are only cleared.
    delete episodeScene;
    episodeScene = nullptr;
    player = awardStar = awardSilver = nullptr;
    hoveredButton = nullptr;
    tookPresses = false;  // the map built next is another: what lies under the pointer changed
    if (ui)
        if (TK::UIManager* manager = TK::UIManager::instancePointer())
            manager->destroyWidget(ui);
    ui = nullptr;
    gui = topPanel = silverText = goldText = starsText = silverIcon = starIcon = nullptr;
    balances.clear();
    parts.clear();
    camera = nullptr;
    // Gives a window up without deleting it here: the listener comes off first, then the window is
    // marked for the dialog manager. A window that was not made is passed over.
    const auto letGo = [this](auto*& window) {
        if (window) {
            window->removeListener(this);
            window->markForDeletion();
        }
        window = nullptr;
    };
    letGo(holidayWindow);
    letGo(mapMenu);
    letGo(blockerMessage);
    // From here a second unload, such as the destructor's, does nothing until a map is built
    // again.
    setInitialised(false);
    if (Store* store = Store::instancePointer()) {
        store->clearOffers();
        store->clearProducts();
    }
}

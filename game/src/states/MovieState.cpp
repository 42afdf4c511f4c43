#include "states/MovieState.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "GameStateManager.h"
#include "IFunction.h"
#include "InputManager.h"
#include "JobManager.h"
#include "LogSystem.h"
#include "SceneLayout.h"
#include "SceneRow.h"
#include "TesterHooks.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/SceneXmlLoader.h"
#include "animationeditor/TextSceneNode.h"
#include "movies/MovieStateListener.h"
#include "ui/UIManager.h"

namespace {

bool jobsRunning() {
    TK::JobManager* jobs = TK::JobManager::instancePointer();
    return jobs && jobs->hasRunningJobs();
}

std::string partName(unsigned number, bool automatic) {
    char name[32];
    std::snprintf(name, sizeof name, automatic ? "#part:%ua" : "#part:%u", number);
    return name;
}

void gatherLines(AE::ISceneNode* node, std::vector<AE::ISceneNode*>& lines) {
    if (node->getName() == "line" && dynamic_cast<AE::TextSceneNode*>(node))
        lines.push_back(node);
    for (AE::ISceneNode* child : node->getChildren())
        gatherLines(child, lines);
}

// A cut-scene's plate holds its lines: the texts named "line" (each part's and the hint shown under
// them) stand in the middle of the sprite named "plate" by the letters the player sees, each line
// across and all of them as one block down, whatever the language makes of them.
void centreLinesOnPlate(AE::ISceneNode* scene) {
    AE::ISceneNode* plate = scene ? scene->findNode("plate") : nullptr;
    TK::Rect place;
    if (!plate || !plate->getParent() || !shownExtent(plate, place))
        return;
    std::vector<AE::ISceneNode*> lines;
    gatherLines(scene, lines);
    const TK::Vector2<float> platesParent = plate->getParent()->getWorldPosition();
    float top = 0.0f, bottom = 0.0f;
    bool any = false;
    for (AE::ISceneNode* line : lines) {
        TK::Rect letters;
        if (!line->getParent() || !inkExtent(line, letters))
            continue;
        const TK::Vector2<float> by = line->getParent()->getWorldPosition() - platesParent;
        line->setPosition(line->getPosition() +
                          TK::Vector2<float>((place.left + place.right - letters.left - letters.right) / 2 - by.x, 0.0f));
        top = any ? std::min(top, letters.top + by.y) : letters.top + by.y;
        bottom = any ? std::max(bottom, letters.bottom + by.y) : letters.bottom + by.y;
        any = true;
    }
    const float down = (place.top + place.bottom - top - bottom) / 2;
    for (AE::ISceneNode* line : lines)
        line->setPosition(line->getPosition() + TK::Vector2<float>(0.0f, down));
}

}  // namespace

MovieState* MovieState::registered() {
    GameStateManager* states = GameStateManager::instancePointer();
    return states ? dynamic_cast<MovieState*>(states->findState(kName)) : nullptr;
}

MovieState::~MovieState() { unload(); }

void MovieState::load() { initializeAsync(); }

void MovieState::onActivate() { initializeAsync(); }

void MovieState::initializeAsync() {
    TK::logLine("void MovieState::initializeAsync() -begin");
    if (TK::JobManager* jobs = TK::JobManager::instancePointer())
        jobs->createJob(new TK::Function<MovieState>(this, &MovieState::initializeOnJob))->start();
    else
        initialize(false);
    TK::logLine("void MovieState::initializeAsync() -end");
}

void MovieState::initializeOnJob() { initialize(true); }

void MovieState::initialize(bool onJob) {
    if (isInitialised())
        return;
    mCurrentPart = 0;
    mParts.clear();
    mScene = AE::loadScene(mSceneName);
    for (unsigned n = 1; mScene; ++n) {
        MoviePart part;
        part.marker = mScene->findMarker(partName(n, false));
        if (!part.marker) {
            part.marker = mScene->findMarker(partName(n, true));
            part.autoAdvance = true;
        }
        if (!part.marker)
            break;
        mParts.push_back(part);
    }
    // A job only tests the engine's job list from the main thread: this job itself still runs.
    mStartPending = onJob || jobsRunning();
    if (!mStartPending)
        startPlayback();
    // Laid out before the state counts as built: from then on the main thread updates, draws and
    // may let go of the scene, while this may still run on a loading job.
    if (GameStateManager::instancePointer())
        layoutScene(mScene);
    setInitialised(true);
}

void MovieState::startPlayback() {
    if (!mScene)
        return;
    // On the main thread: measuring the letters may read a font's picture, which the end of a
    // frame uploads.
    centreLinesOnPlate(mScene);
    mScene->playMarkerIfExists("init", true);
    if (mCurrentPart < mParts.size()) {
        AE::Marker* marker = mParts[mCurrentPart].marker;
        marker->addListener(this);
        marker->play(true);
    }
}

void MovieState::update(float dt) {
    if (!isInitialised())
        return;
    if (mStartPending && !jobsRunning()) {
        startPlayback();
        mStartPending = false;
    }
    if (mScene)
        mScene->update(dt);
    // A click goes on: a press that began on the cut-scene, let go. One made before it (the click
    // that started the movie, a press that skipped the movie before) is not the cut-scene's.
    if (mClick.update([](const TK::Point&) { return true; }, true) == TK::PressStep::Released)
        nextPart();
    if (testerHooks().movieKeys)
        testerHooks().movieKeys(*this);
}

void MovieState::nextPart() {
    if (mCurrentPart + 1 < mParts.size()) {
        AE::Marker* previous = mParts[mCurrentPart].marker;
        previous->removeListener(this);
        previous->finish();
        previous->stop(false);
        ++mCurrentPart;
        AE::Marker* marker = mParts[mCurrentPart].marker;
        marker->addListener(this);
        marker->play(true);
        TK::inputTakerChanged("the cut-scene's part " + std::to_string(mCurrentPart + 1) + " began");
    } else if (mListener) {
        mListener->onMovieFinished();
    }
}

void MovieState::onMarker(AE::Marker* marker) {
    marker->removeListener(this);
    if (mCurrentPart < mParts.size() && mParts[mCurrentPart].marker == marker && mParts[mCurrentPart].autoAdvance)
        nextPart();
}

void MovieState::render() {
    if (!isInitialised())
        return;
    if (mScene)
        mScene->render();
    if (TK::UIManager* ui = TK::UIManager::instancePointer())
        ui->render();
}

void MovieState::onOrientationChanged(int portrait) {
    (void)portrait;
    if (isInitialised())
        layoutScene(mScene);
}

void MovieState::unload() {
    if (!isInitialised())
        return;
    setInitialised(false);
    delete mScene;
    mScene = nullptr;
    if (mOverlayWidget) {
        if (TK::UIManager* ui = TK::UIManager::instancePointer())
            ui->destroyWidget(mOverlayWidget);
        mOverlayWidget = nullptr;
    }
    mParts.clear();
    mStartPending = false;
    mClick.drop();
}

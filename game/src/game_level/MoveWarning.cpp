/*
 * Plays a warning at the move counter as the count runs low: each update moves the scene there and
 * compares the source's count with the one last shown.
 */
#include "game_level/MoveWarning.h"

#include <string>

#include "animationeditor/SceneNode.h"
#include "animationeditor/SceneXmlLoader.h"
#include "game_level/MoveCount.h"

MoveWarning::MoveWarning() : mScene(AE::loadScene("move_warning_xml")) {
    if (mScene)
        mScene->stop(true);
}

MoveWarning::~MoveWarning() { delete mScene; }

int32_t MoveWarning::sourceValue() const {
    return mSource ? mSource->getMovesLeft() + mSource->getPendingMoves() : -1;
}

void MoveWarning::setSource(const MoveCount* source) {
    mSource = source;
    if (mSource)
        mShown = sourceValue();
}

void MoveWarning::update(float dt) {
    if (!mScene)
        return;
    if (mSource) {
        mScene->setWorldPosition(mSource->getCounterCentre());
        const int32_t value = sourceValue();
        // A count above 5 leaves mShown alone, so 5, 8, 5 plays "5" once, while 2 to 4 plays "4".
        if (value >= 0 && value <= 5 && value != mShown) {
            mShown = value;
            mScene->playMarkerIfExists(std::to_string(value), true);
        }
    }
    mScene->update(dt);
}

void MoveWarning::draw() {
    if (mScene)
        mScene->render();
}

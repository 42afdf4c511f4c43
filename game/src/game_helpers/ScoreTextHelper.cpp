/*
 * Gathers points during a frame and turns them into one floating text. The ScoreTextHelper
 * constructor loads a template scene once and indexes its text nodes and its looks; update writes
 * the sum into the template, clones it and hands the clone to the effect list inside a new effect,
 * which the list owns from then on. The resulting TextScoreEffect lives until its marker reports
 * back through onMarker.
 */
#include "game_helpers/ScoreTextHelper.h"

#include <algorithm>
#include <cstdio>

#include "GameField.h"
#include "GameFieldRenderer.h"
#include "SceneLayout.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/SceneXmlLoader.h"
#include "animationeditor/TextSceneNode.h"
#include "game_helpers/HelperLog.h"
#include "game_level/GameLevel.h"

namespace {
const char* const kTemplateScene = "score_text_scene_xml";
// lookFor returns a reference, so the empty answer needs a string that outlives the call.
const std::string kNoLook;
}  // namespace

TextScoreEffect::TextScoreEffect(AE::ISceneNode* scene, const std::string& markerName)
    : GameFieldEffect(kLayer), mScene(scene) {
    if (mScene && !markerName.empty())
        mMarker = mScene->findMarker(markerName);
    if (mMarker) {
        mMarker->addListener(this);
        mMarker->play(true);
    } else {
        // Nothing could ever end this text: it goes at once instead of staying over the board.
        finish();
    }
}

TextScoreEffect::~TextScoreEffect() {
    // Runs before mScene is destroyed, so the marker still exists here.
    if (mMarker)
        mMarker->removeListener(this);
}

void TextScoreEffect::update(float dt) {
    if (mScene)
        mScene->update(dt);
}

void TextScoreEffect::draw() {
    if (mScene && !isFinished())
        mScene->render();
}

void TextScoreEffect::onMarker(AE::Marker* marker) {
    if (marker == mMarker)
        finish();
}

ScoreTextHelper::ScoreTextHelper() : mTemplate(AE::loadScene(kTemplateScene)) {
    if (!mTemplate) {
        helperError("the score text \"%s\" cannot be loaded", kTemplateScene);
        return;
    }
    // The nodes must be numbered from 0 without a gap; the first missing number ends the search.
    for (int i = 0;; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "#text[%d]", i);
        auto* text = dynamic_cast<AE::TextSceneNode*>(mTemplate->findNode(name));
        if (!text)
            break;
        text->setLocalized(false);
        mTexts.push_back(text);
    }
    for (int i = 0; i < mTemplate->getMarkerCount(); ++i) {
        const std::string& name = mTemplate->getMarkerAt(i)->getName();
        if (name.find("limit:") == std::string::npos)
            continue;
        int threshold = 0;
        if (name.size() > 6)
            parseInt(std::string_view(name).substr(6), threshold);
        mLooks.emplace_back(threshold, name);
    }
    // lookFor relies on the ascending order, as it keeps the last threshold that fits. With looks
    // at 0, 50 and 100, a gain of 70 gets the one at 50.
    std::stable_sort(mLooks.begin(), mLooks.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

ScoreTextHelper::~ScoreTextHelper() = default;

const std::string& ScoreTextHelper::lookFor(int32_t points) const {
    const std::string* look = &kNoLook;
    for (const auto& [threshold, name] : mLooks)
        if (threshold <= points)
            look = &name;
    return *look;
}

void ScoreTextHelper::update(float /*dt*/) {
    if (mPoints == 0)
        return;
    const int32_t points = mPoints;
    // Cleared before the checks below, so points won without a board to show them on are dropped
    // and not carried into a later text.
    mPoints = 0;
    GameLevel* level = getLevel();
    GameField* field = level ? level->getField() : nullptr;
    GameFieldRenderer* renderer = field ? field->getRenderer() : nullptr;
    EffectList* effects = renderer ? renderer->getEffectList() : nullptr;
    if (!mTemplate || !effects)
        return;
    char text[32];
    std::snprintf(text, sizeof text, "+%d", points);
    for (AE::TextSceneNode* node : mTexts)
        node->setText(text);
    AE::ISceneNode* copy = mTemplate->clone(nullptr);
    const float size = static_cast<float>(field->getCellSize());
    copy->setPosition(TK::Vector2<float>((mCell.x + 0.5f) * size, (mCell.y + 0.5f) * size));
    effects->add(new TextScoreEffect(copy, lookFor(points)));
}

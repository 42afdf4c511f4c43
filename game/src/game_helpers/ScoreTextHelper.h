#pragma once
// Floating score texts: the points won since the last frame, shown as "+N" at the last scoring
// cell by a copy of the template scene "score_text_scene_xml" placed in the board's effect list.
// The template's markers named "limit:N" are its looks: the text plays the look of the largest N
// that the points reach. At most one text starts per frame.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Point.h"
#include "animationeditor/markers/Marker.h"
#include "game_helpers/GameHelper.h"
#include "game_level/EffectList.h"

namespace AE {
class ISceneNode;
class TextSceneNode;
}  // namespace AE

// One floating text: owns its scene, plays the look's marker and finishes when it ends. A text
// without a look finishes at once.
class TextScoreEffect : public GameFieldEffect, public AE::MarkerListener {
public:
    static constexpr int32_t kLayer = 2000;

    TextScoreEffect(AE::ISceneNode* scene, const std::string& markerName);
    ~TextScoreEffect() override;

    void update(float dt) override;
    void draw() override;
    void onMarker(AE::Marker* marker) override;

    AE::ISceneNode* getScene() const { return mScene.get(); }

private:
    std::unique_ptr<AE::ISceneNode> mScene;
    AE::Marker* mMarker = nullptr;
};

class ScoreTextHelper : public GameHelper {
public:
    ScoreTextHelper();
    ~ScoreTextHelper() override;

    // The cell of the next text.
    void setCell(int x, int y) { mCell = TK::Point(x, y); }
    void addPoints(int32_t points) { mPoints += points; }
    // Launches the text of the points gathered, when there are any.
    void update(float dt) override;

    // The look of a gain: the marker of the largest threshold at most the points ("" for none).
    const std::string& lookFor(int32_t points) const;
    const std::vector<std::pair<int32_t, std::string>>& getLooks() const { return mLooks; }
    size_t getTextNodeCount() const { return mTexts.size(); }
    int32_t getPendingPoints() const { return mPoints; }

private:
    std::unique_ptr<AE::ISceneNode> mTemplate;
    std::vector<AE::TextSceneNode*> mTexts;
    TK::Point mCell;
    int32_t mPoints = 0;
    std::vector<std::pair<int32_t, std::string>> mLooks;  // ascending thresholds
};

#pragma once
// The score of a level: a number that counts to each new score in 0.9 s and a thumb that travels
// along a bar with three star marks. The bar is the animation of the scene's "#timeNode": the
// times of its key frames 0, 1 and 2 are the three marks, and the marker "thumb" is sought to the
// thumb's place on that time line. Passing a mark plays "#star%d" with the number of marks passed.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "Vector2.h"
#include "game_helpers/GameHelper.h"

namespace AE {
class ISceneNode;
class Marker;
class TextSceneNode;
}  // namespace AE

class ProgressHelper : public GameHelper {
public:
    // Loads the scene (the mode passes "score_scene_xml").
    explicit ProgressHelper(const std::string& sceneKey);
    ~ProgressHelper() override;

    // The three star thresholds in points, ascending.
    void setStarThresholds(int32_t first, int32_t second, int32_t third);
    // The new score; immediate sets the number at once (the thumb still travels).
    void setScore(int32_t score, bool immediate);
    int32_t getScore() const { return mScore; }
    int32_t getShownScore() const { return mShown; }
    float getBarPosition() const { return mBarPosition; }
    float getBarTarget() const { return mBarTarget; }
    int32_t getStarsShown() const { return mStarsShown; }
    // The times of the three star marks on the bar.
    float getMarkTime(int index) const;
    void setPosition(const TK::Vector2<float>& position);
    AE::ISceneNode* getScene() const { return mScene.get(); }

    void reset() override;
    void update(float dt) override;
    void drawAboveField() override;

private:
    int32_t mScore = 0;
    int32_t mShown = 0;
    int32_t mPrevious = 0;
    float mDuration = 0.9f;
    float mTimer = 0.0f;
    float mBarTarget = 0.0f;
    float mBarStart = 0.0f;
    float mBarPosition = 0.0f;
    std::unique_ptr<AE::ISceneNode> mScene;
    AE::Marker* mThumb = nullptr;
    AE::TextSceneNode* mScoreText = nullptr;
    std::array<int32_t, 3> mPointSegments{};
    std::array<float, 3> mTimeSegments{};
    int32_t mStarsShown = 0;
};

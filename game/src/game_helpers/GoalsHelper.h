#pragma once
// The goal dial of a level: up to two counted goals named by the level's "LevelGoals" (1 walls,
// 2 tiles, 3 falling chips, 5 strong walls, 6 chips to raise; 0 or 4 ends the list) and the score
// goal (the first star threshold). Targets are counted from the board when the level is prepared;
// progress comes from the mode's events; the "done/target" texts run to each new value in 0.5 s;
// falling goal chips are fed to the board a few at a time through its forced-chip queue.
//
// A level whose goals are complete: with no counted goal, the score reached its target; otherwise
// every counted goal's done count equals its target exactly.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "game_helpers/GameHelper.h"
#include "Vector2.h"

namespace AE {
class ISceneNode;
class TextSceneNode;
}  // namespace AE
namespace TK {
class LuaObject;
}  // namespace TK

struct Cell;
struct DestroyedChipInfo;
class GameField;

enum GoalKind : int32_t {
    kGoalNone = 0,
    kGoalWalls = 1,
    kGoalTiles = 2,
    kGoalFallingChips = 3,
    kGoalScore = 4,
    kGoalStrongWalls = 5,
    kGoalChipsUp = 6,
};

class GoalsHelper : public GameHelper {
public:
    // Limits on what a level file may ask for.
    static constexpr int32_t kMaxTargetChips = 10000;
    static constexpr int32_t kMaxTargetsInField = 1000;

    struct Goal {
        int32_t kind = kGoalNone;
        int32_t target = 0;
        int32_t done = 0;
        int32_t shown = 0;  // the value the text last came to rest on
        float timer = 0.0f;
        AE::TextSceneNode* text = nullptr;
    };

    // Loads the dial scene (the mode passes "goals_dial_scene_xml").
    explicit GoalsHelper(const std::string& sceneKey);
    ~GoalsHelper() override;

    // Reads "LevelGoals", "TargetChips" and "TargetsInField" of the level table "GameField".
    void load(const TK::LuaObject& gameField);
    void setScoreGoal(int32_t target);

    void reset() override;
    void update(float dt) override;
    void drawAboveField() override;
    void setPosition(const TK::Vector2<float>& position);

    void onChipDestroyed(const DestroyedChipInfo& record);
    // The cell's Solidity was lowered.
    void onCellReduced(const Cell* cell);
    void addScore(int32_t points);

    bool hasNoGoals() const { return mGoals[0].kind == kGoalNone && mGoals[1].kind == kGoalNone; }
    bool isComplete() const;

    // The goal kinds the level file named (before reset).
    int32_t getLevelGoalKind(int index) const { return mLevelGoals[index & 1]; }
    // Records 0 and 1: the counted goals; 2: the score goal.
    const Goal& getGoal(int index) const { return mGoals[index]; }
    int32_t getFallingToCome() const { return mFallingToCome; }
    int32_t getFallingAllowed() const { return mFallingAllowed; }
    int32_t getFallingOnBoard() const { return mFallingOnBoard; }
    AE::ISceneNode* getScene() const { return mScene.get(); }

    // The goal a destroyed chip counts for (one precedence for counting targets and progress):
    // falling, else strong wall, else chip to raise, else wall; none without a goal behavior.
    static int32_t goalKindOfTypes(bool hasGoal, bool falling, bool strongWall, bool chipUp);

private:
    void step(Goal& goal);
    void supplyFallingChips();
    void replaceIcon(int index, int32_t kind);
    // The shown rows (each goal's picture and count, or the score's star and count) stand together
    // in the middle of the panel, across as their texts are now and down by their pictures; the
    // rows keep their places to one another.
    void centreRows();
    GameField* field() const;

    std::array<int32_t, 2> mLevelGoals{};
    std::unique_ptr<AE::ISceneNode> mScene;
    float mDuration = 0.5f;
    std::array<Goal, 3> mGoals{};
    int32_t mFallingToCome = 0;
    int32_t mFallingAllowed = 1;
    int32_t mFallingOnBoard = 0;
};

#pragma once
// Chain bombs: a chip with a ChainBomb behaviour counts moves (on a time level, seconds) down from
// its "limit"; at zero it throws "chains" chains onto plain chips, which fly there as scenes and
// chain the chip when they land, and the count starts again. The counter shows in the "#limit"
// text of the bomb's idle scene. While chains fly the level takes no clicks and the board neither
// falls nor refills.
#include <map>
#include <memory>
#include <vector>

#include "Vector2.h"
#include "game_helpers/BoardHelper.h"
#include "game_level/FieldEffects.h"

class Chip;
struct DestroyedChipInfo;

namespace AE {
class ISceneNode;
}

class ChainBombHelper : public BoardHelper, public SceneEffectListener, public SceneFlyingEffectListener {
public:
    // Flying chains and the scene effect drawn beneath them.
    static constexpr int32_t kFlightLayer = 150;
    // Chains a destroyed bomb's scene releases.
    static constexpr size_t kDestroyChains = 5;

    ChainBombHelper();
    ~ChainBombHelper() override;

    // Finds the board's bombs and starts their counters at their "limit".
    void collectBombs();
    // One counted move (or second).
    void onMove();
    void onChipDestroyed(const DestroyedChipInfo& record);
    // Throws min(count, candidates) chains from the origin (board pixels) onto chips picked at
    // random from the candidates, which lose every chip picked.
    void throwChains(int32_t count, const TK::Vector2<float>& origin, std::vector<Chip*>& candidates);
    void reset() override;

    void onSceneEffectFinished(SceneEffect* effect) override;
    void onSceneFlyingEffectFinished(SceneFlyingEffect* effect) override;

    const std::vector<Chip*>& getBombs() const { return mBombs; }
    size_t getFlyingChains() const { return mChainFlights.size(); }

private:
    struct Flight {
        Chip* chip = nullptr;
        uint32_t generation = 0;  // the chip's, so that a reused record is not chained
    };

    void showCounter(Chip* bomb, int32_t left);
    void updateBoardFlow();
    void forgetFlights();

    std::vector<Chip*> mBombs;
    std::vector<uint32_t> mBombGenerations;  // of each bomb's record, to tell a reused record
    std::unique_ptr<AE::ISceneNode> mDestroyScene;
    std::map<SceneEffect*, TK::Vector2<float>> mDestroyOrigins;
    std::map<SceneFlyingEffect*, Flight> mChainFlights;
};

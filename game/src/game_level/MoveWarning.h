#pragma once
// The warning shown when few moves are left: the scene "move_warning_xml" plays its marker "0" to
// "5" whenever the moves left (with the moves still to be added) change into that range, its
// origin kept in the middle of the panel that shows the count. It plays nothing without a source
// (a level without a move limit).
#include <cstdint>

class MoveCount;

namespace AE {
class ISceneNode;
}

class MoveWarning {
public:
    MoveWarning();
    MoveWarning(const MoveWarning&) = delete;
    MoveWarning& operator=(const MoveWarning&) = delete;
    ~MoveWarning();

    // Takes the current count as already shown, so entering a level plays nothing.
    void setSource(const MoveCount* source);
    const MoveCount* getSource() const { return mSource; }
    void update(float dt);
    void draw();

    int32_t getShownValue() const { return mShown; }
    AE::ISceneNode* getScene() const { return mScene; }

private:
    int32_t sourceValue() const;

    const MoveCount* mSource = nullptr;
    AE::ISceneNode* mScene = nullptr;
    int32_t mShown = -1;
};

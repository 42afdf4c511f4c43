#pragma once
#include "Mutex.h"
#include "Singleton.h"

namespace TK {

// Owner of every top-level widget.
class UIManager : public Singleton<UIManager> {
public:
    UIManager();
    ~UIManager() override;

    // Once per frame when no job runs and no movie plays, before the game's update.
    void update();

private:
    Mutex mMutex;
};

}  // namespace TK

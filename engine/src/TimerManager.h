#pragma once
#include "Singleton.h"

namespace TK {

class TimerManager : public Singleton<TimerManager> {
public:
    TimerManager();
    ~TimerManager() override;
    void update();
    float getDeltaTime() const;
};

}  // namespace TK

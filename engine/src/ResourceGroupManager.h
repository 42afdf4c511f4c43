#pragma once
// A stand-in: it keeps the manager's place among the engine's managers and does nothing.
#include <list>
#include <queue>
#include <string>

#include "Singleton.h"

namespace TK {

// Resource groups: an empty list and an empty queue that nothing reads.
class ResourceGroupManager : public Singleton<ResourceGroupManager> {
public:
    ResourceGroupManager();
    ~ResourceGroupManager() override;

private:
    std::list<std::string> mGroups;
    std::queue<std::string> mPending;
};

}  // namespace TK

#pragma once
// A receiver of the incoming social requests: the level map state, which fills its request window
// with them. The main mode hands the list of message 8 to the map state when it is one.
#include <vector>

#include "facebook/FacebookUser.h"

class FacebookRequestsTarget {
public:
    virtual ~FacebookRequestsTarget() = default;
    virtual void onRequestsLoaded(const std::vector<FacebookRequest>& requests) = 0;
};

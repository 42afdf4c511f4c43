#pragma once
// A listener that keeps the code of every engine notification it hears, in order.
#include <vector>

#include "NotificationDispatcher.h"

namespace testsupport {

struct NotificationRecorder : TK::NotificationListener {
    std::vector<int> codes;
    void onNotification(const TK::EngineNotification& record) override { codes.push_back(record.code); }
};

}  // namespace testsupport

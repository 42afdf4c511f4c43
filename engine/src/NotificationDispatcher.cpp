#include "NotificationDispatcher.h"

#include <algorithm>

namespace TK {

void NotificationDispatcher::post(const EngineNotification& record) {
    for (NotificationListener* listener : mListeners)
        listener->onNotification(record);
}

void NotificationDispatcher::addListener(NotificationListener* listener) { mListeners.push_back(listener); }

void NotificationDispatcher::removeListener(NotificationListener* listener) {
    mListeners.erase(std::remove(mListeners.begin(), mListeners.end(), listener), mListeners.end());
}

void EngineNotificationDispatcher::create() {
    if (!instancePointer())
        new EngineNotificationDispatcher();
}

void EngineNotificationDispatcher::destroy() { delete instancePointer(); }

}  // namespace TK

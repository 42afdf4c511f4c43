/*
 * Passes a posted record straight to the listeners, in the order they were added, before post
 * returns.
 */
#include "NotificationDispatcher.h"

#include <algorithm>

#include "AllocOperators.h"

namespace TK {

void NotificationDispatcher::post(const EngineNotification& record) {
    // Walks the member vector itself, so onNotification must not add or remove listeners here.
    for (NotificationListener* listener : mListeners)
        listener->onNotification(record);
}

void NotificationDispatcher::addListener(NotificationListener* listener) { mListeners.push_back(listener); }

void NotificationDispatcher::removeListener(NotificationListener* listener) {
    // Drops all entries equal to the pointer, even if it was added twice.
    mListeners.erase(std::remove(mListeners.begin(), mListeners.end(), listener), mListeners.end());
}

void EngineNotificationDispatcher::create() {
    if (!instancePointer())
        new TK_NEW EngineNotificationDispatcher();
}

void EngineNotificationDispatcher::destroy() { delete instancePointer(); }

}  // namespace TK

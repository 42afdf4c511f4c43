#include "facebook/FacebookMessageDispatcher.h"

#include <algorithm>

#include "facebook/FacebookIntegration.h"

FacebookMessageListener::FacebookMessageListener(bool registerNow) {
    if (registerNow)
        FacebookMessageDispatcher::getInstance()->addListener(this);
}

FacebookMessageListener::~FacebookMessageListener() {
    // A listener that outlives the dispatcher (a mode of a tool or test without the social layer)
    // has nothing to leave.
    if (FacebookMessageDispatcher* dispatcher = FacebookMessageDispatcher::instancePointer())
        dispatcher->removeListener(this);
}

void FacebookMessageDispatcher::addListener(FacebookMessageListener* listener) {
    if (listener && serialOf(listener) == 0)
        mEntries.push_back({listener, mNextSerial++});
}

void FacebookMessageDispatcher::removeListener(FacebookMessageListener* listener) {
    auto it = std::find_if(mEntries.begin(), mEntries.end(), [&](const Entry& e) { return e.listener == listener; });
    if (it != mEntries.end())
        mEntries.erase(it);
}

bool FacebookMessageDispatcher::hasListener(const FacebookMessageListener* listener) const {
    return serialOf(listener) != 0;
}

uint64_t FacebookMessageDispatcher::serialOf(const FacebookMessageListener* listener) const {
    for (const Entry& e : mEntries)
        if (e.listener == listener)
            return e.serial;
    return 0;
}

void FacebookMessageDispatcher::dispatch(const FacebookMessage* message) {
    if (!message)
        return;
    const FacebookIntegration* facade = FacebookIntegration::instancePointer();
    const bool open = facade && facade->isSessionOpen();
    if (!open && message->kind != FacebookMessage::kSessionClosed)
        return;
    // The listeners of this moment. Each is called only when it is still registered under the
    // same registration at its turn: an earlier listener may have removed (even freed) it, and a
    // listener registered during the dispatch, perhaps at a freed one's address, is not called.
    const std::vector<Entry> snapshot = mEntries;
    for (const Entry& entry : snapshot) {
        if (serialOf(entry.listener) != entry.serial)
            continue;
        entry.listener->onMessage(message);
    }
}

void FacebookMessageDispatcher::dispatch(uint32_t kind) {
    FacebookMessage message(kind);
    dispatch(&message);
}

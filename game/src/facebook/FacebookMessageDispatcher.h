#pragma once
// Delivers the social messages to the listeners, synchronously and in registration order. While
// no session is open only the session-closed message passes.
//
// Listeners may send messages and add or remove listeners (themselves included) from inside
// onMessage: a listener registered when a dispatch began is called by it once when it is still
// registered at its turn; one removed before its turn is not called; one added during the
// dispatch is not called by it.
#include <cstdint>
#include <vector>

#include "Singleton.h"
#include "facebook/FacebookMessage.h"

class FacebookMessageDispatcher : public TK::Singleton<FacebookMessageDispatcher> {
public:
    FacebookMessageDispatcher() = default;
    ~FacebookMessageDispatcher() override = default;

    // Appends the listener unless it is registered already.
    void addListener(FacebookMessageListener* listener);
    // Erases the listener; nothing when it is not registered.
    void removeListener(FacebookMessageListener* listener);
    bool hasListener(const FacebookMessageListener* listener) const;
    size_t getListenerCount() const { return mEntries.size(); }

    void dispatch(const FacebookMessage* message);
    // Builds a message of a kind without a body and dispatches it.
    void dispatch(uint32_t kind);

private:
    struct Entry {
        FacebookMessageListener* listener;
        uint64_t serial;  // when it was registered
    };
    // The registration serial of the listener, or 0 when it is not registered.
    uint64_t serialOf(const FacebookMessageListener* listener) const;

    std::vector<Entry> mEntries;
    uint64_t mNextSerial = 1;
};

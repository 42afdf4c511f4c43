#pragma once
// A social message: its kind and the body that kind carries. A message is built by its sender,
// passed to every listener by the dispatcher and destroyed by the sender with what it owns.
#include <cstdint>
#include <memory>
#include <vector>

#include "facebook/FacebookUser.h"

struct FacebookMessage {
    enum Kind : uint32_t {
        kSessionOpened = 1,
        kSessionClosed = 2,
        kConnectionFailed = 3,
        kUserLoaded = 4,
        kFriendsLoaded = 6,
        kRequestsLoaded = 8,      // requests
        kRequestRecord = 13,      // request
        kRequestRecordAlt = 14,   // request
        kPendingRunOut = 15,      // userId
        kRequestSent = 19,        // handle
        kRequestFailed = 20,      // handle
        kRequestFailedAlt = 21,   // handle
        kRequestRemoved = 22,     // value, request
        kRequestRemovedAlt = 23,  // value, request
    };

    explicit FacebookMessage(uint32_t messageKind) : kind(messageKind) {}

    uint32_t kind;
    uint64_t userId = 0;  // kind 15; the unread value of kinds 22 and 23
    int32_t handle = 0;   // kinds 19 to 21
    std::unique_ptr<std::vector<FacebookRequest>> requests;  // kind 8
    std::unique_ptr<FacebookRequestData> request;            // kinds 13, 14, 22, 23
};

class FacebookMessageListener {
public:
    // With registerNow the listener adds itself to the dispatcher (which must exist).
    explicit FacebookMessageListener(bool registerNow);
    // Always leaves the dispatcher (when it still exists), so that no message reaches a dead listener.
    virtual ~FacebookMessageListener();
    FacebookMessageListener(const FacebookMessageListener&) = delete;
    FacebookMessageListener& operator=(const FacebookMessageListener&) = delete;

    virtual void onMessage(const FacebookMessage* message) = 0;
};

#pragma once
// The social layer's records: a person (the player or a friend), an incoming request as the
// request window lists it, and a request record as the service reports it for one user.
#include <cstdint>
#include <string>
#include <vector>

#include "Mutex.h"

namespace TK {
class Sprite;
}

// One named value of a request record. Type 3 holds a string; any other type a plain 64-byte value.
struct FacebookParam {
    static constexpr uint32_t kStringType = 3;

    FacebookParam() = default;
    FacebookParam(const FacebookParam& other) { *this = other; }
    FacebookParam& operator=(const FacebookParam& other);
    ~FacebookParam() { clear(); }
    // Releases a string value; the type becomes 0.
    void clear();

    std::string name;
    uint32_t type = 0;
    uint8_t value[64] = {};
    std::string text;  // the value of type 3
};

// A request record the service reports for one user.
struct FacebookRequestData {
    uint64_t userId = 0;
    std::string requestId;
    std::string data;
    std::vector<FacebookParam> params;
};

// One incoming request: its id, the sender and the parameters text (see FacebookRequestParams.h).
struct FacebookRequest {
    std::string id;
    uint64_t fromUserId = 0;
    std::u16string fromName;
    std::string params;
};

// One person of the social network. The loader thread reads and writes the photo fields, so they
// are touched only under the record's mutex (photo, photoLoaded, photoRequested); the rest belongs
// to the main thread.
class FacebookUser {
public:
    // The mutex is recursive.
    FacebookUser();
    // Releases the photo through the sprite manager (when it still exists).
    ~FacebookUser();
    FacebookUser(const FacebookUser&) = delete;
    FacebookUser& operator=(const FacebookUser&) = delete;

    // Sets id and its text; the text is always the decimal digits of the id, so a recipient list
    // made of these texts can never carry anything else.
    void setId(uint64_t newId);
    // Releases the photo (under the mutex): photo null, photoLoaded false.
    void releasePhoto();
    TK::Mutex* getMutex() { return &mutex; }

    uint64_t id = 0;
    std::string idText;
    std::u16string name;
    std::u16string firstName;
    std::u16string middleName;
    std::u16string lastName;
    std::string extra;
    bool helpCandidate = false;
    std::vector<std::string> requestIds;
    std::vector<FacebookRequestData> requests;
    int32_t pendingCount = 0;
    uint32_t state = 0;
    TK::Sprite* photo = nullptr;
    TK::Mutex mutex;
    bool photoLoaded = false;
    bool photoRequested = true;
};

#pragma once
// The parameters text of a social request and the time helpers of the social entries.
//
// The parameters text is a small XML document: <params type="takeLife" value="1"/>. The types are
// "takeLife" (the recipient gets one life), "takeSteps" (extra moves) and "giveLife" (the
// recipient is asked for a life).
#include <cstdint>
#include <string>

struct ProfileFriend;

namespace social {

constexpr const char* kTakeLife = "takeLife";
constexpr const char* kTakeSteps = "takeSteps";
constexpr const char* kGiveLife = "giveLife";

// A request is recent for one day after it was sent.
constexpr int64_t kRequestPeriod = 86400;

// The parameters text of a request of that type, with the value 1.
std::string makeRequestParams(const std::string& type);

struct RequestParams {
    std::string type;
    int32_t value = 0;
};
// Reads a parameters text; a text that is not XML or lacks "params", "type" or "value" gives an
// empty type or a value 0.
RequestParams parseRequestParams(const std::string& text);

// Seconds since 1970 (UTC), from the profile's clock (which tests may replace).
int64_t stdTimeNow();
// The entry's time := now.
void stampRequestTime(ProfileFriend& entry);
// The entry's time lies less than a day back, or in the future.
bool isRecentRequest(const ProfileFriend& entry);

}  // namespace social

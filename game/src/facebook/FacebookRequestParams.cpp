/*
 * Writes and reads the small XML text that travels with a request, and tells by the profile's
 * clock whether a friend entry is recent.
 */
#include "facebook/FacebookRequestParams.h"

#include <pugixml.hpp>

#include <sstream>

#include "PlayerProfile.h"

namespace social {

std::string makeRequestParams(const std::string& type) {
    pugi::xml_document document;
    pugi::xml_node params = document.append_child("params");
    params.append_attribute("type").set_value(type.c_str());
    params.append_attribute("value").set_value(1);
    std::ostringstream out;
    document.save(out, "\t", pugi::format_indent);
    return out.str();
}

RequestParams parseRequestParams(const std::string& text) {
    RequestParams result;
    pugi::xml_document document;
    if (!document.load_string(text.c_str()))
        return result;
    // A missing element or attribute needs no test: pugixml hands back an empty handle that reads
    // as an empty string or 0.
    pugi::xml_node params = document.child("params");
    result.type = params.attribute("type").as_string();
    result.value = params.attribute("value").as_int();
    return result;
}

int64_t stdTimeNow() { return PlayerProfile::now(); }

void stampRequestTime(ProfileFriend& entry) { entry.time = stdTimeNow(); }

// An entry 86399 seconds old is still recent, one of 86400 no longer.
bool isRecentRequest(const ProfileFriend& entry) {
    // Signed seconds: a time in the future gives a negative difference, which counts as recent.
    return stdTimeNow() - entry.time < kRequestPeriod;
}

}  // namespace social

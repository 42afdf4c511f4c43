/*
 * Checks a file name pattern when it is set and later expands it character by character for each
 * frame number; a refused pattern leaves the previous one in place.
 */
#include "FileNamePattern.h"

namespace tools {

bool FileNamePattern::set(const std::string& pattern, std::string& problem) {
    bool numbered = false;
    // Stepping over both characters of a pair makes "%%d" a literal "%d", which does not count as
    // numbered.
    for (size_t at = pattern.find('%'); at != std::string::npos; at = pattern.find('%', at + 2)) {
        const char next = at + 1 < pattern.size() ? pattern[at + 1] : '\0';
        if (next != 'd' && next != '%') {
            problem = "takes a file name whose only '%' forms are %d (the frame number) and %% (a '%'), not '" +
                      pattern + "'";
            return false;
        }
        numbered = numbered || next == 'd';
    }
    mPattern = pattern;
    mNumbered = numbered;
    return true;
}

std::string FileNamePattern::name(long long number) const {
    std::string name;
    for (size_t i = 0; i < mPattern.size(); ++i) {
        if (mPattern[i] != '%' || i + 1 == mPattern.size()) {
            name += mPattern[i];
            continue;
        }
        ++i;
        name += mPattern[i] == 'd' ? std::to_string(number) : std::string("%");
    }
    return name;
}

}  // namespace tools

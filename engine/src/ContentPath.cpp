/*
 * Checks and prints content paths purely as text, without resolving symbolic links.
 */
#include "ContentPath.h"

#include <filesystem>
#include <system_error>

#include "LogSystem.h"

namespace TK {

bool isSafeContentPath(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos)
        return false;
    size_t start = 0;
    // The bound includes path.size() so that an empty last component is visited too. Only a
    // component of exactly two dots is refused: "/a/../b" fails, while "a..b" and "..." pass.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (path.compare(start, end - start, "..") == 0 && end - start == 2)
            return false;
        start = end + 1;
    }
    return true;
}

std::string shownPath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

void logUnsafeContentPath(const std::string& path) {
    std::string printable;
    // A NUL would end the %s output early and hide the rest of the path.
    for (char c : path)
        printable += (c == '\0') ? '?' : c;
    logf("ERROR: Refused path '%s' outside the content directory.", printable.c_str());
}

}  // namespace TK

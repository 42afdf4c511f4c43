#pragma once
#include <string>

namespace TK {

// Paths named by data (file lists, package lists, archive requests) are relative to the content
// directory, conventionally starting with "/". A path is refused when it holds a NUL byte or a
// ".." component, so nothing outside the content directory can be reached; an empty path is
// refused as well.
bool isSafeContentPath(const std::string& path);

// The path of a file on disk as a player is shown it: absolute, without "." components or doubled
// "/" (the path as given where it cannot be made absolute).
std::string shownPath(const std::string& path);

// Logs "ERROR: Refused path '<path>' outside the content directory." (printable form of the path).
void logUnsafeContentPath(const std::string& path);

}  // namespace TK

#pragma once
#include <cstddef>
#include <string>

namespace TK {

// The per-user data folder: $XDG_DATA_HOME (when absolute), else $HOME/.local/share, followed by
// the sub-path (default "QuendralEntertainment/Sorvani"; the game passes "Zolvey/Mirathos"), the
// leaf and a "/". The sub-path is normalised to begin and end with "/". Every missing level from
// the data folder down is created with mode 0700.
//
// Writes the zero-terminated path into output (outputSize bytes) and returns 0; returns 1 with an
// empty output when no data folder is known or the composed path does not fit (an "ERROR:" line is
// logged then). A data folder path of 4096 characters or more is a fatal assertion.
int getUserDataPath(char* output, size_t outputSize, const char* leaf, const char* subPath);

// The same folder as a string (leaf empty) ending with one "/", ready for a file name to be
// appended; empty on failure.
std::string getUserDataPath(const char* subPath);

}  // namespace TK

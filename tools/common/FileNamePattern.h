#pragma once
// A file name from the command line that may carry a frame number: "%d" stands for the number
// (each "%d" in it), "%%" for one "%". Any other "%" is refused: a name is never used as a format.
#include <string>

namespace tools {

class FileNamePattern {
public:
    // Takes `pattern`; false for a "%" that is neither "%d" nor "%%", with the words that say so
    // in `problem` ("takes a file name whose only '%' forms are ...").
    bool set(const std::string& pattern, std::string& problem);

    bool empty() const { return mPattern.empty(); }
    // The name holds "%d": each frame gets a file of its own.
    bool numbered() const { return mNumbered; }
    // The file name for frame `number`.
    std::string name(long long number) const;

private:
    std::string mPattern;
    bool mNumbered = false;
};

}  // namespace tools

#pragma once
// The command line of a tool, read the same way by every tool: "--help" (or "-h") prints the usage
// on standard output and ends with code 0; an argument the tool cannot use, a number among them
// that is not whole, not a number or out of its range, prints one line that names it and the usage
// on standard error and ends with code 2, before any work; an output folder that does not exist or
// cannot be written into is named in one line before any work. A program that reads its command line through Usage is a tool:
// it never opens a box to wait on (an assertion's among them), whatever display there is, and a
// file-size limit fails its write (EFBIG) instead of ending it on the spot; what went wrong goes to
// standard error and the program ends with its exit code. Its standard output is a part of its
// work: when the program ends, what it printed there must all have been written, or it says so
// ("<tool>: cannot write standard output: <the system's reason>") and a program that would have
// ended with 0 ends with 1 (a full disk, /dev/full).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace tools {

// The exit code of a command line the tool cannot use.
constexpr int kUsageExit = 2;

// A whole decimal number ("-12", "+3"; not "", " 3", "3x", "1e3", "0x10") within [low, high].
bool parseInteger(const char* text, long long low, long long high, long long& value);
// The same for numbers that may go beyond the signed range: no sign but "+".
bool parseUnsigned(const char* text, unsigned long long low, unsigned long long high, unsigned long long& value);
// A finite decimal number ("0.5", "-2", "1e-3"; not "", "abc", "1.5s", "nan", "inf") within
// [low, high].
bool parseDecimal(const char* text, double low, double high, double& value);

// True when `folder` is a folder the tool can write into; otherwise one line on standard error that
// names it: "<tool>: the output folder <folder> does not exist; make it first" (or "is not a
// folder", or "cannot write into the output folder <folder>: <why>"). Checked by making and removing
// a file there, so that whatever stops a write (the folder's mode, a read-only file system) stops
// the tool before any work.
bool outputFolderWritable(const char* tool, const std::string& folder);
// The same for the folder that the output file `file` goes into (the working folder for a bare
// name).
bool outputFileFolderWritable(const char* tool, const std::string& file);
// The same, and what stands at `file` (through any links) is nothing yet or a file: a folder, a
// pipe, a socket or a device is named ("<tool>: cannot write <file>: it is a folder", "...: it is a
// pipe (FIFO), not a file"), and so are links that go round.
bool outputFileWritable(const char* tool, const std::string& file);
// The same for each of `files`, in their order, each folder checked once: false at the first that
// fails.
bool outputFilesWritable(const char* tool, const std::vector<std::string>& files);

// Reads the whole of `file`, an input named on the command line, into `bytes`: "" when it did, or
// why not in words that follow its name: "does not exist", "is a folder", "is a pipe (FIFO), not a
// file" (a socket, a device: the same), or "cannot be read: <the system's reason>". What is no file
// is never waited on (TK::readWholeFile).
std::string readInputFile(const std::string& file, std::string& bytes);
std::string readInputFile(const std::string& file, std::vector<uint8_t>& bytes);
// Opens `file` to read in the same way: "" and its descriptor in `fd` (for the caller to close), or
// why not in the same words.
std::string openInputFile(const std::string& file, int& fd);
// The words for a thing of `type` at a name that a tool would write: "it is a folder", "it is a pipe
// (FIFO), not a file", "it is a socket, not a file", "it is a device, not a file"; "" for a file, a
// link or nothing.
std::string notAFile(std::filesystem::file_type type);
// "<tool>: cannot write <file>" on standard error, with the reason when one is known: what stands at
// the name when it is no file ("it is a folder", "it is a socket, not a file"), or else `error` (the
// errno that the failed write left, 0 for none).
void reportUnwritten(const char* tool, const std::string& file, int error);

// `text`, read from a file, as a message may show it on a terminal: every byte that is no printable
// character (a control character such as ESC or BEL, a C1 control, a byte of no whole UTF-8
// character) as "\xHH", a backslash as "\\"; letters of any language as they are.
std::string printableText(const std::string& text);

// A frame step in seconds, as the tools that advance time by hand take it: at least a millisecond
// (no step at all would hold the picture still) and at most a second.
constexpr double kShortestFrameStep = 0.001;
constexpr double kLongestFrameStep = 1.0;
// The usage line that gives those bounds: "  <option> SECONDS: the time of one frame, from ...".
std::string frameStepHelp(const char* option);

// A number as a message shows it: "4294967295", "0.5".
template <class T>
std::string numberText(T value) {
    if constexpr (std::is_integral_v<T>) {
        return std::to_string(value);
    } else {
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
        return text;
    }
}

// The words for a value `text` of `name` that is not a number of its kind within [low, high]:
// "<name> takes <kind> [from L] [up to H], not '<text>'" (the bounds that are the type's own left
// out, but 0 for an unsigned type), or for a number outside them "<name> <text> is out of range: it
// takes <kind> from L up to H".
std::string numberRefusal(const std::string& name, const char* text, bool whole, const std::string& low,
                          const std::string& high, bool showLow, bool showHigh);

// Reads `text`, the value of `name` (an option's, an argument's or a field's name), as a number of
// type T within [low, high] (the whole range of T by default). False for anything else, with the
// words that say what `name` takes in `problem`; `value` then stays.
template <class T>
bool readNumber(const std::string& name, const char* text, T& value, std::string& problem,
                T low = std::numeric_limits<T>::lowest(), T high = std::numeric_limits<T>::max()) {
    using Limits = std::numeric_limits<T>;
    if constexpr (std::is_integral_v<T> && std::is_unsigned_v<T>) {
        unsigned long long number = 0;
        if (parseUnsigned(text, low, high, number)) {
            value = static_cast<T>(number);
            return true;
        }
    } else if constexpr (std::is_integral_v<T>) {
        long long number = 0;
        if (parseInteger(text, low, high, number)) {
            value = static_cast<T>(number);
            return true;
        }
    } else {
        double number = 0.0;
        if (parseDecimal(text, static_cast<double>(low), static_cast<double>(high), number)) {
            value = static_cast<T>(number);
            return true;
        }
    }
    problem = numberRefusal(name, text, std::is_integral_v<T>, numberText(low), numberText(high),
                            low > Limits::lowest() || std::is_unsigned_v<T>, high < Limits::max());
    return false;
}

class Usage {
public:
    // `text`: the whole usage, "usage: <tool> ...", one or more lines without the last line end.
    // Turns the process's message boxes off, ignores SIGXFSZ, and has standard output checked as
    // the process ends (the first Usage's tool names it).
    Usage(const char* tool, std::string text);

    // An argument is "--help" or "-h".
    static bool asked(int argc, char** argv);

    // The usage on standard output; 0, the exit code.
    int help() const;
    // The usage on standard error; kUsageExit.
    int error() const;
    // "<tool>: <what> <problem>" and the usage on standard error; kUsageExit.
    int error(const std::string& what, const std::string& problem) const;
    // "<tool>: <problem>" and the usage on standard error; kUsageExit.
    int error(const std::string& problem) const;

    // Reads the value `text` of `option` (an option's or an argument's name) as readNumber() does.
    // False, with the line that says what the option takes and the usage on standard error, for
    // anything else; `value` then stays.
    template <class T>
    bool read(const char* option, const char* text, T& value, T low = std::numeric_limits<T>::lowest(),
              T high = std::numeric_limits<T>::max()) const {
        std::string problem;
        if (readNumber(option, text, value, problem, low, high))
            return true;
        error(problem);
        return false;
    }
    // A frame step (kShortestFrameStep to kLongestFrameStep seconds), as read() reads a number.
    bool readFrameStep(const char* option, const char* text, float& value) const;

private:
    const char* mTool;
    std::string mText;
};

}  // namespace tools

#include "CommandLine.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

#include <unistd.h>

#include "FileReading.h"
#include "RemovedOnSignal.h"
#include "platform/MessageBox.h"

namespace tools {

namespace {

// Text that a number may start with: no space, which strtoll and strtod would skip.
bool startsLikeANumber(const char* text) {
    return text && *text && !std::isspace(static_cast<unsigned char>(*text));
}

// A number, whole or not, that no bound was applied to yet: out of range rather than no number.
bool isNumber(const char* text, bool whole) {
    if (whole) {
        const char* digits = text && (*text == '+' || *text == '-') ? text + 1 : text;
        return digits && *digits && std::strspn(digits, "0123456789") == std::strlen(digits);
    }
    double ignored = 0.0;
    return parseDecimal(text, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), ignored);
}

// Why an input could not be read, after its name: what was `found` there, or else `why`, the errno.
std::string unreadInput(std::filesystem::file_type found, int why) {
    if (found == std::filesystem::file_type::not_found)
        return "does not exist";
    if (found == std::filesystem::file_type::directory)
        return "is a folder";
    // "it is a pipe (FIFO), not a file", after the name.
    if (const std::string kind = notAFile(found); !kind.empty())
        return kind.substr(std::strlen("it "));
    return std::string("cannot be read: ") + std::strerror(why);
}

// The tool that the line on standard output not written names; set by the first Usage.
const char* gStandardOutputTool = nullptr;

// Run as the process ends (on_exit, after the destructors of what main made): what is still in
// standard output's buffer is written, and a write that failed then or before, whose bytes are
// lost, is said. A process that would end with 0 ends with 1 instead.
void checkStandardOutput(int status, void*) {
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int why = errno;
    if (flushed && !std::ferror(stdout))
        return;
    std::fprintf(stderr, "%s: cannot write standard output%s%s\n", gStandardOutputTool, why ? ": " : "",
                 why ? std::strerror(why) : "");
    if (status == 0)
        ::_exit(1);
}

template <class Bytes>
std::string readInput(const std::string& file, Bytes& bytes) {
    std::filesystem::file_type found;
    return TK::readWholeFile(file, bytes, &found) ? "" : unreadInput(found, errno);
}

// The length of the whole UTF-8 character of more than one byte at `at`, or 0 when there is none
// there (a lone byte above 0x7f, a sequence cut short, an overlong form or one past U+10FFFF).
size_t characterLength(const std::string& text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    const size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                                       : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (length == 0 || at + length > text.size())
        return 0;
    for (size_t i = at + 1; i < at + length; ++i)
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
    if ((lead == 0xE0 && byte(at + 1) < 0xA0) || (lead == 0xF0 && byte(at + 1) < 0x90) ||
        (lead == 0xF4 && byte(at + 1) > 0x8F))
        return 0;
    return length;
}

}  // namespace

std::string printableText(const std::string& text) {
    std::string shown;
    for (size_t at = 0; at < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        const size_t length = c >= 0x80 ? characterLength(text, at) : 0;
        // U+0080 to U+009F are controls too.
        const bool control = length == 2 && c == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0;
        if (c == '\\') {
            shown += "\\\\";
            ++at;
        } else if (c >= 0x20 && c < 0x7F) {
            shown += static_cast<char>(c);
            ++at;
        } else if (length > 0 && !control) {
            shown.append(text, at, length);
            at += length;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            shown += escaped;
            ++at;
        }
    }
    return shown;
}

bool parseInteger(const char* text, long long low, long long high, long long& value) {
    if (!startsLikeANumber(text))
        return false;
    errno = 0;
    char* end = nullptr;
    const long long number = std::strtoll(text, &end, 10);
    if (errno || end == text || *end || number < low || number > high)
        return false;
    value = number;
    return true;
}

bool parseUnsigned(const char* text, unsigned long long low, unsigned long long high, unsigned long long& value) {
    // strtoull would take "-1" as the largest number.
    if (!startsLikeANumber(text) || *text == '-')
        return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long number = std::strtoull(text, &end, 10);
    if (errno || end == text || *end || number < low || number > high)
        return false;
    value = number;
    return true;
}

bool parseDecimal(const char* text, double low, double high, double& value) {
    if (!startsLikeANumber(text))
        return false;
    // Only decimal forms: strtod would take hexadecimal ones too.
    for (const char* c = text; *c; ++c)
        if (!std::isdigit(static_cast<unsigned char>(*c)) && !std::strchr("+-.eE", *c))
            return false;
    errno = 0;
    char* end = nullptr;
    const double number = std::strtod(text, &end);
    if (errno || end == text || *end || !std::isfinite(number) || number < low || number > high)
        return false;
    value = number;
    return true;
}

bool outputFolderWritable(const char* tool, const std::string& folder) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(folder, error);
    if (!std::filesystem::is_directory(status)) {
        if (status.type() == std::filesystem::file_type::not_found || folder.empty())
            std::fprintf(stderr, "%s: the output folder %s does not exist; make it first\n", tool, folder.c_str());
        else if (error)
            std::fprintf(stderr, "%s: cannot reach the output folder %s: %s\n", tool, folder.c_str(),
                         error.message().c_str());
        else
            std::fprintf(stderr, "%s: the output folder %s is not a folder\n", tool, folder.c_str());
        return false;
    }
    // A file made and removed at once: the only sure sign that the tool's own files will go there.
    // No signal ends the tool between the two (one that comes meanwhile waits for the removal), so
    // none leaves the file behind. Blocking is enough: the file is gone before a signal is let
    // through, and no handler goes in place this early (a viewer's window layer may put its own).
    std::string probe = folder + "/." + tool + ".XXXXXX";
    const TK::RemovedOnSignal::Held held;
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        std::fprintf(stderr, "%s: cannot write into the output folder %s: %s\n", tool, folder.c_str(),
                     std::strerror(errno));
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

bool outputFileFolderWritable(const char* tool, const std::string& file) {
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    return outputFolderWritable(tool, folder.empty() ? "." : folder.string());
}

bool outputFileWritable(const char* tool, const std::string& file) { return outputFilesWritable(tool, {file}); }

bool outputFilesWritable(const char* tool, const std::vector<std::string>& files) {
    std::set<std::filesystem::path> folders;
    for (const std::string& file : files) {
        if (folders.insert(std::filesystem::path(file).parent_path()).second && !outputFileFolderWritable(tool, file))
            return false;
        // What stands at the name, through any links: nothing yet, or a file to replace.
        std::error_code error;
        const std::filesystem::file_type type = std::filesystem::status(file, error).type();
        if (type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::regular) {
            reportUnwritten(tool, file, error.value());
            return false;
        }
    }
    return true;
}

std::string openInputFile(const std::string& file, int& fd) {
    std::filesystem::file_type found;
    fd = TK::openFileToRead(file, &found);
    return fd >= 0 ? "" : unreadInput(found, errno);
}

std::string readInputFile(const std::string& file, std::string& bytes) { return readInput(file, bytes); }

std::string readInputFile(const std::string& file, std::vector<uint8_t>& bytes) { return readInput(file, bytes); }

std::string notAFile(std::filesystem::file_type type) {
    switch (type) {
        case std::filesystem::file_type::directory: return "it is a folder";
        case std::filesystem::file_type::fifo: return "it is a pipe (FIFO), not a file";
        case std::filesystem::file_type::socket: return "it is a socket, not a file";
        case std::filesystem::file_type::block:
        case std::filesystem::file_type::character: return "it is a device, not a file";
        default: return "";
    }
}

void reportUnwritten(const char* tool, const std::string& file, int error) {
    std::error_code ignored;
    std::string why = notAFile(std::filesystem::status(file, ignored).type());
    if (!why.empty())
        why = ": " + why;
    else if (error)
        why = std::string(": ") + std::strerror(error);
    std::fprintf(stderr, "%s: cannot write %s%s\n", tool, file.c_str(), why.c_str());
}

std::string frameStepHelp(const char* option) {
    return std::string("  ") + option + " SECONDS: the time of one frame, from " +
           numberText(kShortestFrameStep) + " up to " + numberText(kLongestFrameStep);
}

Usage::Usage(const char* tool, std::string text) : mTool(tool), mText(std::move(text)) {
    TK::setMessageBoxesShown(false);
    // A write past the file-size limit would otherwise end the tool at once, its temporary file
    // left behind and no word said.
    std::signal(SIGXFSZ, SIG_IGN);
    if (!gStandardOutputTool) {
        gStandardOutputTool = mTool;
        ::on_exit(checkStandardOutput, nullptr);
    }
}

bool Usage::asked(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h"))
            return true;
    return false;
}

int Usage::help() const {
    std::printf("%s\n", mText.c_str());
    return 0;
}

int Usage::error() const {
    std::fprintf(stderr, "%s\n", mText.c_str());
    return kUsageExit;
}

int Usage::error(const std::string& what, const std::string& problem) const { return error(what + " " + problem); }

bool Usage::readFrameStep(const char* option, const char* text, float& value) const {
    double step = 0.0;
    if (!read(option, text, step, kShortestFrameStep, kLongestFrameStep))
        return false;
    value = static_cast<float>(step);
    return true;
}

std::string numberRefusal(const std::string& name, const char* text, bool whole, const std::string& low,
                          const std::string& high, bool showLow, bool showHigh) {
    const char* kind = whole ? "a whole number" : "a number";
    if (isNumber(text, whole))
        return name + " " + text + " is out of range: it takes " + kind + " from " + low + " up to " + high;
    std::string wanted = name + " takes " + kind;
    if (showLow)
        wanted += " from " + low;
    if (showHigh)
        wanted += " up to " + high;
    return wanted + ", not '" + text + "'";
}

int Usage::error(const std::string& problem) const {
    std::fprintf(stderr, "%s: %s\n", mTool, problem.c_str());
    return error();
}

}  // namespace tools

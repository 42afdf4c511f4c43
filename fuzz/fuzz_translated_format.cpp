// Translated formats: the input is a translation filled with a fixed set of values (the format is
// the text before the first NUL byte; the bytes after it choose the values).
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "TranslatedFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t end = input.find('\0');
    const std::string_view format = input.substr(0, end);
    const std::string_view choice = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    fuzz::run([&] {
        std::vector<FormatArg> args;
        for (size_t i = 0; i < choice.size() && i < 8; ++i) {
            if (choice[i] & 1)
                args.emplace_back(std::string_view("name %s %n"));
            else
                args.emplace_back(int64_t(static_cast<signed char>(choice[i])) * 1000003);
        }
        std::string out;
        formatChecked(format, args, out);
        formatTranslatedText(std::u16string(format.begin(), format.end()), {7, "x"}, "KEY");
    });
    return 0;
}

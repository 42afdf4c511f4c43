// tkt_write: converts a PNG image into the engine's tiled TKT format.
//   tkt_write [--palette] input.png output.tkt
// Kind 2 (RGBA pixels in 4x8 tiles) by default; --palette writes kind 3 (256-entry palette and
// indices in 16x8 tiles) and fails when the image holds more than 256 colours. The output's folder
// must exist and take files, or the tool stops before it reads the image.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "FileReplacement.h"
#include "PngImage.h"
#include "TktWriter.h"

int main(int argc, char** argv) {
    const tools::Usage usage("tkt_write", "usage: tkt_write [--palette] input.png output.tkt");
    if (tools::Usage::asked(argc, argv))
        return usage.help();
    bool palette = false;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--palette") == 0)
            palette = true;
        else
            paths.push_back(argv[i]);
    }
    if (paths.size() != 2)
        return usage.error();
    // The folder of the output is checked before the input is read: nothing is done for a file
    // that has nowhere to go.
    if (!tools::outputFileWritable("tkt_write", paths[1]))
        return 1;
    std::vector<uint8_t> png;
    if (const std::string problem = tools::readInputFile(paths[0], png); !problem.empty()) {
        std::fprintf(stderr, "tkt_write: the image %s %s\n", paths[0].c_str(), problem.c_str());
        return 1;
    }
    TK::PngImage image;
    if (image.loadFromMemory(png.data(), png.size(), paths[0]) != 0) {
        std::fprintf(stderr, "tkt_write: %s is not a PNG image that can be decoded\n", paths[0].c_str());
        return 1;
    }
    std::vector<uint8_t> tkt;
    std::string error;
    bool ok = palette ? TK::TktWriter::writePalette(image.getData(), image.getWidth(), image.getHeight(), tkt, &error)
                      : TK::TktWriter::writeRgba(image.getData(), image.getWidth(), image.getHeight(), tkt, &error);
    if (!ok) {
        std::fprintf(stderr, "tkt_write: %s: %s\n", paths[0].c_str(), error.c_str());
        return 1;
    }
    int why = 0;
    if (!TK::replaceFile(paths[1], tkt, &why)) {
        tools::reportUnwritten("tkt_write", paths[1], why);
        return 1;
    }
    return 0;
}

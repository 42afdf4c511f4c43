// font_gen: renders the bundled bitmap fonts from a TrueType font with FreeType and writes, per
// font, one RGBA PNG atlas per level and the font's Lua description.
//   font_gen font-file output-folder
// The glyph set is printable ASCII (32-126) plus the Cyrillic capitals and small letters
// (U+0401, U+0410-U+044F, U+0451), in ascending code order, the space first. Every glyph cell is
// as wide as the glyph's advance and as high as the font's line (ascender to descender), with the
// glyph drawn on one baseline, so the first entry (the space) has the full line height. Pixels
// are white with the coverage as alpha; the text colour comes from the vertex colour.
//
// Written (with the repository's DejaVu Sans, see media/fonts/DejaVu-LICENSE.txt):
//   font2_image.png, system_font.lua, font2.lua  one level (14 px) shared by the system font and
//                                                the UI font "font2_fnt", identical glyph lists
//   small_font_x1.png, small_font_x2.png,        two levels: "Image" (11 px) and "MIP2" (22 px,
//   small_font.lua                               scale 2); the second level's list is CharList1
//   title_font_x1.png, title_font_x05.png,       three levels: "Image" (20 px), "MIP1" (10 px,
//   title_font_x2.png, title_font.lua            scale 0.5), "MIP2" (40 px, scale 2)
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ImageWriter.h"
#include "ToolMain.h"

namespace {

std::vector<uint32_t> glyphSet() {
    std::vector<uint32_t> codes;
    for (uint32_t c = 32; c <= 126; ++c)
        codes.push_back(c);
    codes.push_back(0x401);
    for (uint32_t c = 0x410; c <= 0x44F; ++c)
        codes.push_back(c);
    codes.push_back(0x451);
    return codes;
}

struct Cell {
    uint32_t code;
    int x, y, width, height;
};

struct Atlas {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    std::vector<Cell> cells;
};

uint32_t nextPowerOfTwo(uint32_t v) {
    uint32_t p = 1;
    while (p < v)
        p <<= 1;
    return p;
}

// Renders every code at the pixel size into cells packed in rows (one pixel of padding).
bool renderAtlas(FT_Face face, int pixelSize, const std::vector<uint32_t>& codes, Atlas& atlas) {
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)) != 0)
        return false;
    const int ascender = int(std::ceil(face->size->metrics.ascender / 64.0));
    const int descender = int(std::floor(face->size->metrics.descender / 64.0));
    const int lineHeight = ascender - descender;
    const int maxRowWidth = pixelSize <= 16 ? 256 : (pixelSize <= 24 ? 512 : 1024);

    // Sizes first, to know the atlas size.
    std::vector<int> advances;
    for (uint32_t code : codes) {
        if (FT_Load_Char(face, code, FT_LOAD_DEFAULT) != 0)
            return false;
        advances.push_back(std::max(1, int(std::lround(face->glyph->advance.x / 64.0))));
    }
    int x = 1, y = 1;
    atlas.cells.clear();
    for (size_t i = 0; i < codes.size(); ++i) {
        if (x + advances[i] + 1 > maxRowWidth) {
            x = 1;
            y += lineHeight + 1;
        }
        atlas.cells.push_back(Cell{codes[i], x, y, advances[i], lineHeight});
        x += advances[i] + 1;
    }
    atlas.width = int(nextPowerOfTwo(uint32_t(maxRowWidth)));
    atlas.height = int(nextPowerOfTwo(uint32_t(y + lineHeight + 1)));
    atlas.rgba.assign(size_t(atlas.width) * atlas.height * 4, 0);
    for (size_t p = 0; p < atlas.rgba.size(); p += 4)
        atlas.rgba[p] = atlas.rgba[p + 1] = atlas.rgba[p + 2] = 255;

    for (const Cell& cell : atlas.cells) {
        if (FT_Load_Char(face, cell.code, FT_LOAD_RENDER) != 0)
            return false;
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        const int left = cell.x + face->glyph->bitmap_left;
        const int top = cell.y + ascender - face->glyph->bitmap_top;
        for (unsigned row = 0; row < bitmap.rows; ++row)
            for (unsigned column = 0; column < bitmap.width; ++column) {
                const int px = left + int(column), py = top + int(row);
                // Ink outside the cell (overhangs) is left out so that cells never overlap.
                if (px < cell.x || px >= cell.x + cell.width || py < cell.y || py >= cell.y + cell.height)
                    continue;
                const uint8_t coverage = bitmap.buffer[row * bitmap.pitch + column];
                uint8_t& alpha = atlas.rgba[(size_t(py) * atlas.width + px) * 4 + 3];
                alpha = std::max(alpha, coverage);
            }
    }
    return true;
}

bool writeAtlas(const Atlas& atlas, const std::string& path) {
    std::vector<uint8_t> png;
    if (!TK::ImageWriter::writePngRgba(atlas.rgba.data(), uint32_t(atlas.width), uint32_t(atlas.height), png))
        return false;
    tools::writeOutputFile(path, png);
    return true;
}

std::string glyphList(const char* key, const Atlas& atlas) {
    std::string text = std::string(key) + " = {\n";
    char line[96];
    for (const Cell& c : atlas.cells) {
        std::snprintf(line, sizeof line, "  { %u, %d, %d, %d, %d },\n", c.code, c.x, c.y, c.width, c.height);
        text += line;
    }
    return text + "}\n";
}

struct LevelSpec {
    const char* imageKey;   // "Image", "MIP1", ...
    const char* scaleKey;   // null: no scale line (1.0)
    float scale;
    const char* imageName;  // resource name of the atlas
    const char* fileName;   // PNG file name
    int pixelSize;
};

// Renders the levels and writes their atlases and the description(s) sharing them.
bool makeFont(FT_Face face, const std::string& folder, const std::vector<LevelSpec>& levels,
              const std::vector<std::string>& descriptions, const std::vector<uint32_t>& codes) {
    std::string text = "-- Bitmap font rendered by tools/font_gen from DejaVu Sans.\n";
    std::string lists;
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelSpec& level = levels[i];
        Atlas atlas;
        if (!renderAtlas(face, level.pixelSize, codes, atlas) || !writeAtlas(atlas, folder + "/" + level.fileName)) {
            std::fprintf(stderr, "font_gen: cannot render or write %s\n", level.fileName);
            return false;
        }
        text += std::string(level.imageKey) + " = \"" + level.imageName + "\"\n";
        if (level.scaleKey) {
            char scale[64];
            std::snprintf(scale, sizeof scale, "%s = %g\n", level.scaleKey, level.scale);
            text += scale;
        }
        // Glyph lists follow the levels present in order: CharList, CharList1, CharList2.
        const std::string key = i == 0 ? std::string("CharList") : "CharList" + std::to_string(i);
        lists += glyphList(key.c_str(), atlas);
    }
    text += lists;
    for (const std::string& name : descriptions)
        tools::writeOutputFile(folder + "/" + name, text);
    return true;
}

// The three fonts from the font file, whose bytes are `font`, into the folder; false, with a line on
// standard error, when the font cannot be opened or a file cannot be written.
bool makeFonts(const char* fontFile, const std::vector<uint8_t>& font, const std::string& folder) {
    FT_Library library;
    if (FT_Init_FreeType(&library) != 0) {
        std::fprintf(stderr, "font_gen: FreeType did not start\n");
        return false;
    }
    FT_Face face;
    if (FT_New_Memory_Face(library, font.data(), static_cast<FT_Long>(font.size()), 0, &face) != 0) {
        std::fprintf(stderr, "font_gen: the font file %s is no font FreeType can open\n", fontFile);
        FT_Done_FreeType(library);
        return false;
    }
    const std::vector<uint32_t> codes = glyphSet();
    bool ok = makeFont(face, folder, {{"Image", nullptr, 1.0f, "font2_image", "font2_image.png", 14}},
                       {"system_font.lua", "font2.lua"}, codes);
    ok = ok && makeFont(face, folder,
                        {{"Image", nullptr, 1.0f, "small_font_x1_img", "small_font_x1.png", 11},
                         {"MIP2", "MIP2Scale", 2.0f, "small_font_x2_img", "small_font_x2.png", 22}},
                        {"small_font.lua"}, codes);
    ok = ok && makeFont(face, folder,
                        {{"Image", nullptr, 1.0f, "title_font_x1_img", "title_font_x1.png", 20},
                         {"MIP1", "MIP1Scale", 0.5f, "title_font_x05_img", "title_font_x05.png", 10},
                         {"MIP2", "MIP2Scale", 2.0f, "title_font_x2_img", "title_font_x2.png", 40}},
                        {"title_font.lua"}, codes);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const tools::Usage usage("font_gen", "usage: font_gen font-file output-folder");
    if (tools::Usage::asked(argc, argv))
        return usage.help();
    if (argc != 3)
        return usage.error();
    return tools::runIntoFolder("font_gen", argv[2], [&](const std::string& folder) {
        std::vector<uint8_t> font;
        if (const std::string problem = tools::readInputFile(argv[1], font); !problem.empty()) {
            std::fprintf(stderr, "font_gen: the font file %s %s\n", argv[1], problem.c_str());
            return false;
        }
        return makeFonts(argv[1], font, folder);
    });
}

/*
 * Gathers a Lua description file in mText, in the order of the calls, until write() hands the
 * whole text to writeOutputFile().
 */
#include "SpriteDescriptions.h"

#include <sstream>

#include "StagedFolder.h"

namespace tools {

void SpriteDescriptions::comment(const std::string& text) {
    std::istringstream lines(text);
    for (std::string l; std::getline(lines, l);)
        mText += "-- " + l + "\n";
}

void SpriteDescriptions::line(const std::string& text) { mText += text + "\n"; }

// The name and `extra` go in unescaped, so `extra` brings its own leading comma. A cell lookup
// that throws leaves mText unchanged.
void SpriteDescriptions::sprite(const std::string& name, const AtlasCells& atlas, const std::string& cell, int w,
                                int h, const std::string& extra) {
    mText += name + " = { Image0 = \"" + atlas.image() + "\", SrcRect0 = " + rect(atlas.placed(cell)) +
             ", Size = {" + std::to_string(w) + ", " + std::to_string(h) + "}" + extra + " }\n";
}

void SpriteDescriptions::sprite(const std::string& name, const AtlasCells& atlas, const std::string& cell) {
    // Only the size comes from drawn(); the source rectangle still comes from placed().
    const CellRect& r = atlas.drawn(cell);
    sprite(name, atlas, cell, r.w, r.h);
}

bool SpriteDescriptions::write(const std::string& path) const {
    writeOutputFile(path, mText);
    return true;
}

// Turns a size into far edges: x 32, y 0, 24 x 24 gives "{32, 0, 56, 24}".
std::string SpriteDescriptions::rect(const CellRect& r) {
    return "{" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.x + r.w) + ", " +
           std::to_string(r.y + r.h) + "}";
}

}  // namespace tools

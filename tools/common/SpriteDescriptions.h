#pragma once
// A Lua sprite description file written by an art tool: every rectangle in it comes from the
// atlases' named cells (AtlasCells), none is typed by hand.
//   name = { Image0 = "<atlas>", SrcRect0 = {left, top, right, bottom}, Size = {w, h}<extra> }
#include <string>

#include "AtlasCells.h"

namespace tools {

class SpriteDescriptions {
public:
    // Comment lines ("-- " before each line of `text`).
    void comment(const std::string& text);
    // A line as it is (an empty line, or a table the tool writes itself with rect()).
    void line(const std::string& text);
    // A sprite of the named cell, shown at w x h; `extra` follows the size inside the table
    // (", rotCenter = {...}"). Throws std::runtime_error when the cell has no place.
    void sprite(const std::string& name, const AtlasCells& atlas, const std::string& cell, int w, int h,
                const std::string& extra = "");
    // The same at the cell's own size.
    void sprite(const std::string& name, const AtlasCells& atlas, const std::string& cell);

    const std::string& text() const { return mText; }
    // False, with a line on standard error naming the file, when it cannot be written.
    bool write(const std::string& path) const;

    // "{left, top, right, bottom}" of a rectangle of the atlas.
    static std::string rect(const CellRect& r);

private:
    std::string mText;
};

}  // namespace tools

// The widget atlas the dialogs, the shop and the widget gallery cut their pieces from: the window
// panel hides what lies under a dialog, the check mark is a mark and not a filled square, and the
// close button's face shows a light cross on a darker disc. Each cell is found where the dialogs'
// sprite description cuts it, so that a new layout of the atlas is checked, not typed again here.
#include <gtest/gtest.h>
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ImageWriter.h"
#include "PngImage.h"

namespace {

struct Pixel {
    uint8_t r, g, b, a;
};

struct Cell {
    int x = 0, y = 0, w = 0, h = 0;
};

// The rectangle SrcRect0 = {left, top, right, bottom} of a table of the dialogs' sprite description.
Cell describedCell(const char* table) {
    Cell cell;
    lua_State* L = luaL_newstate();
    if (luaL_dofile(L, "./media/dialogs/dialogs_sprites.lua") != 0) {
        ADD_FAILURE() << lua_tostring(L, -1);
    } else {
        lua_getglobal(L, table);
        if (lua_istable(L, -1)) {
            lua_getfield(L, -1, "Image0");
            EXPECT_STREQ(lua_tostring(L, -1), "ui_gallery_atlas") << table;
            lua_pop(L, 1);
            lua_getfield(L, -1, "SrcRect0");
            int v[4] = {};
            for (int i = 0; i < 4 && lua_istable(L, -1); ++i) {
                lua_rawgeti(L, -1, i + 1);
                v[i] = int(lua_tointeger(L, -1));
                lua_pop(L, 1);
            }
            cell = Cell{v[0], v[1], v[2] - v[0], v[3] - v[1]};
        }
        EXPECT_GT(cell.w, 0) << table << " is not described";
    }
    lua_close(L);
    return cell;
}

class WidgetAtlas : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TK::ImageWriter::readFile("./media/ui/ui_gallery_atlas.png", file));
        ASSERT_EQ(image.loadFromMemory(file.data(), file.size(), "ui_gallery_atlas"), 0);
    }
    Pixel at(int x, int y) const {
        if (x < 0 || y < 0 || x >= int(image.getWidth()) || y >= int(image.getHeight())) {
            ADD_FAILURE() << "(" << x << ", " << y << ") lies outside the atlas";
            return Pixel{0, 0, 0, 0};
        }
        const uint8_t* p = image.getData() + size_t(y) * image.getPitch() + size_t(x) * 4;
        return Pixel{p[0], p[1], p[2], p[3]};
    }

    std::vector<uint8_t> file;
    TK::PngImage image;
};

TEST_F(WidgetAtlas, PanelIsOpaqueEverywhere) {
    // The dialog windows' body, the dim backdrop and the list masks, with the 2-pixel gutter around
    // it that repeats its edge.
    const Cell panel = describedCell("panel");
    ASSERT_GE(panel.w * panel.h, 16 * 16);
    for (int y = panel.y - 2; y < panel.y + panel.h + 2; ++y)
        for (int x = panel.x - 2; x < panel.x + panel.w + 2; ++x)
            ASSERT_EQ(at(x, y).a, 255) << "panel pixel (" << x << ", " << y << ") lets the scene under it through";
}

TEST_F(WidgetAtlas, CheckMarkIsATickOnTransparency) {
    // The tick of check boxes and taken bonuses, 16 x 16.
    const Cell mark = describedCell("check");
    ASSERT_EQ(mark.w, 16);
    ASSERT_EQ(mark.h, 16);
    const int mx = mark.x, my = mark.y;
    int opaque = 0;
    for (int y = my; y < my + 16; ++y)
        for (int x = mx; x < mx + 16; ++x)
            opaque += at(x, y).a == 255;
    EXPECT_GT(opaque, 20) << "the mark is too thin to see";
    EXPECT_LT(opaque, 16 * 16 / 2) << "the mark fills its cell like a square";
    // The short stroke rises to the left, the long one to the upper right; the corners between
    // them stay clear.
    EXPECT_EQ(at(mx + 1, my + 1).a, 0) << "upper left corner";
    EXPECT_EQ(at(mx + 1, my + 14).a, 0) << "lower left corner";
    EXPECT_EQ(at(mx + 14, my + 14).a, 0) << "lower right corner";
    EXPECT_EQ(at(mx + 6, my + 3).a, 0) << "above the bend";
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{3, 8}, {6, 12}, {10, 8}, {13, 3}}) {
        const Pixel p = at(mx + x, my + y);
        EXPECT_EQ(p.a, 255) << "stroke at (" << x << ", " << y << ")";
        EXPECT_GT(p.g, p.r) << "stroke at (" << x << ", " << y << ") is not green";
    }
}

TEST_F(WidgetAtlas, CloseFaceShowsACross) {
    // A 32 x 32 disc, clear in its corners, with a light cross over its centre and darker body
    // between the arms.
    const Cell close = describedCell("close");
    ASSERT_EQ(close.w, 32);
    ASSERT_EQ(close.h, 32);
    const int cx = close.x, cy = close.y;
    EXPECT_EQ(at(cx, cy).a, 0);
    EXPECT_EQ(at(cx + 31, cy + 31).a, 0);
    const Pixel centre = at(cx + 16, cy + 16), arm = at(cx + 11, cy + 11), between = at(cx + 16, cy + 7);
    for (const Pixel& p : {centre, arm, between})
        EXPECT_EQ(p.a, 255);
    EXPECT_GT(centre.g, 200);
    EXPECT_GT(arm.g, 200);
    EXPECT_LT(between.g, 120) << "the cross would not stand out from the disc";
}

}  // namespace

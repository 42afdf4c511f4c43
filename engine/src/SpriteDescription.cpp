// Sprite descriptions: the loaders of TK::Sprite and TK::FastSprite that read a Lua table or an
// XML node. Both forms have the same keys; two small adapters hide the reader differences.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>


#include "Assert.h"
#include "FastSprite.h"
#include "LogSystem.h"
#include "LuaScript2.h"
#include "RenderData.h"
#include "Sprite.h"
#include "SpriteCommon.h"
#include "SpriteScriptScope.h"
#include "Texture.h"
#include "TextureManager.h"
#include "VertexBuffer.h"
#include "XmlDataReader.h"

namespace TK {

namespace {

// The key getters, which both readers have under the same names.
template <class Reader>
struct KeyGetters {
    // Held by reference, so open tables and the cursor are state of the caller's reader. Each
    // successful open needs its close, or the caller goes on reading at the wrong level.
    Reader& reader;
    bool getVector2(const char* key, Vector2<float>* out) { return reader.getVector2(key, out); }
    bool getBool(const char* key, bool* out) { return reader.getBool(key, out); }
    bool getFloat(const char* key, float* out) { return reader.getFloat(key, out); }
    bool getInt(const char* key, int* out) { return reader.getInt(key, out); }
    bool getString(const char* key, std::string* out) { return reader.getString(key, out); }
    bool getRect(const char* key, Rect* out) { return reader.getRect(key, out); }
    bool getColor(const char* key, Color* out) { return reader.getColor(key, out); }
};

// Lua form: the script's current table is the description.
struct LuaSource : KeyGetters<LuaScript2> {
    // On false nothing is left to close, so callers call close() only after a successful open.
    bool open(const char* key) { return reader.openTable(key); }
    void close() { reader.closeTable(); }
    // Calls visit() once per entry of the open table, in table order, with the entry open.
    // An entry that is not a table is visited with every key missing.
    template <class F>
    void forEachEntry(F visit) {
        for (LuaScript2::iterator it = reader.begin(); it != reader.end(); ++it) {
            if (reader.openCurrentTable()) {
                visit(true);
                reader.closeTable();
            } else {
                // Nothing was opened for this entry, so there is no closeTable here, and the
                // iteration goes on with the next entry.
                visit(false);
            }
        }
    }
};

// XML form: the reader's cursor is on the description node.
struct XmlSource : KeyGetters<XmlDataReader> {
    bool open(const char* key) { return reader.openNode(key); }
    void close() { reader.closeNode(); }
    // Vertex children are the numbered elements "v0", "v1", ... (the list ends at a gap).
    template <class F>
    void forEachEntry(F visit) {
        // Unlike the Lua form, this makes no open or close call per entry, and the visitor is
        // always told that its keys can be read.
        for (XmlDataReader::ChildIterator it = reader.begin(); it != reader.end(); ++it)
            visit(true);
    }
};

// The comparison is exact, including case. Any name not listed here gives 0, the same as "alpha".
int blendModeFromName(const std::string& name) {
    if (name == "alpha")
        return 0;
    if (name == "color")
        return 1;
    if (name == "add")
        return 2;
    return 0;
}

// Slice insets are finite and not negative.
bool validSlice(const Rect& r) {
    // The finite test is needed besides the sign test, because a NaN or a positive infinity is not
    // below zero and would pass that one.
    for (float v : {r.left, r.top, r.right, r.bottom})
        if (!std::isfinite(v) || v < 0.0f)
            return false;
    return true;
}

}  // namespace

// Friend of both sprite classes: fills their members from a description.
struct SpriteLoader {
    // "Pos", "MirrorH", "MirrorV", "Angle" into either sprite kind.
    template <class Src, class S>
    static void readPlacement(Src& src, S& sprite) {
        Vector2<float> pos;
        if (!src.getVector2("Pos", &pos))
            pos = Vector2<float>(0.0f, 0.0f);
        sprite.mPosition = pos;
        bool mirror = false;
        src.getBool("MirrorH", &mirror);
        sprite.mMirrorH = mirror ? 1 : 0;
        // Reset between the two reads, so that a missing "MirrorV" does not take over the value of
        // "MirrorH".
        mirror = false;
        src.getBool("MirrorV", &mirror);
        sprite.mMirrorV = mirror ? 1 : 0;
        float angle = 0.0f;
        if (!src.getFloat("Angle", &angle))
            angle = 0.0f;
        sprite.mAngle = angle;
    }

    template <class Src>
    static void readBlendMode(Src& src, RenderData* quad) {
        std::string mode;
        // The result is not checked, since blendModeFromName has an answer for any string.
        src.getString("BlendMode", &mode);
        quad->setBlendMode(blendModeFromName(mode));
    }

    // "ETC1PairedTextures" and the numbered "Image", "Package" and "SrcRect" keys.
    template <class Src, class S>
    static void readTextures(Src& src, S& sprite, RenderData* quad) {
        int paired = 0;
        if (!src.getInt("ETC1PairedTextures", &paired))
            paired = 0;
        quad->setPairedTextures(paired);
        // The longest key is "Package" with at most 10 digits, 18 characters with the terminator,
        // so 32 is enough.
        char key[32];
        // The numbering starts at 0 and ends at the first missing image: with "Image0", "Image1"
        // and "Image3", only the first two are loaded. Texture i and frame i are stored under the
        // same number.
        for (int i = 0;; ++i) {
            std::string image;
            snprintf(key, sizeof(key), "Image%i", i);
            if (!src.getString(key, &image))
                break;
            std::string package;
            snprintf(key, sizeof(key), "Package%i", i);
            if (!src.getString(key, &package))
                package = "default";
            Texture* texture = SpriteCommon::loadImageTexture(image, package);
            quad->addTexture(texture);
            Rect rect;
            snprintf(key, sizeof(key), "SrcRect%i", i);
            // Without a rectangle of its own, the first image shows its whole texture and later
            // images take over frame 0. This works because frame 0 is stored in the first round.
            if (!src.getRect(key, &rect))
                rect = i == 0 ? SpriteCommon::wholeTextureFrame(texture) : sprite.getFrameRect(0);
            setFrame(sprite, rect, i);
        }
    }

    // These two overloads let readTextures treat both sprite kinds alike, although only Sprite's
    // setFrameRect is given a third argument. The UVs are brought up to date later, by
    // updateMeshUVs or updateUVs at the end of loading.
    static void setFrame(Sprite& sprite, const Rect& rect, int index) { sprite.setFrameRect(rect, index, false); }
    static void setFrame(FastSprite& sprite, const Rect& rect, int index) { sprite.setFrameRect(rect, index); }

    // "Size", "rotCenter", "ClipRect".
    template <class Src, class S>
    static void readExtent(Src& src, S& sprite, RenderData* quad) {
        Vector2<float> size;
        // The fallback is the size of frame 0, so readTextures has to run first. A frame of (10,
        // 20, 74, 52) gives a size of 64 x 32. Without a texture or frame the size is zero.
        if (!src.getVector2("Size", &size)) {
            size = Vector2<float>(0.0f, 0.0f);
            if (quad->getFirstTexture() && !sprite.mFrameRects.empty()) {
                const Rect& f = sprite.mFrameRects[0];
                size = Vector2<float>(f.right - f.left, f.bottom - f.top);
            }
        }
        sprite.mSize = size;
        Vector2<float> center;
        // The default centre is the middle of the size settled above: (32, 16) for a size of 64 x
        // 32.
        if (!src.getVector2("rotCenter", &center))
            center = size * 0.5f;
        sprite.mRotationCenter = center;
        Rect clip;
        if (!src.getRect("ClipRect", &clip))
            clip = SpriteCommon::kDefaultClipRect;
        sprite.mClipRect = clip;
    }

    template <class Src>
    static void loadSprite(Src& src, Sprite& sprite) {
        // Has to come first: the quad pointer is taken from the sprite right after it, and the
        // steps below write the blend mode and textures into that quad.
        sprite.createQuad();
        RenderData* quad = sprite.mQuad;
        readPlacement(src, sprite);
        readBlendMode(src, quad);
        readTextures(src, sprite, quad);
        readExtent(src, sprite, quad);
        // The mesh comes after the textures, frames and size, and before the calls below, which
        // work on the mesh UVs and the mesh that loadMesh sets up.
        loadMesh(src, sprite);
        sprite.updateMeshUVs();
        sprite.shareQuadIntoMesh();
        sprite.updateTexelScale();
    }

    template <class Src>
    static void loadMesh(Src& src, Sprite& sprite) {
        // This one colour serves the whole sprite. With a "Mesh" table it is also the starting
        // colour of each vertex.
        Color color;
        if (!src.getColor("Color", &color))
            color = Color(1.0f, 1.0f, 1.0f, 1.0f);
        std::vector<Color> prepared;
        Rect slice;
        bool sliced = src.getRect("Slice", &slice);
        // A bad slice is not fatal: it is logged and dropped, and the sprite goes on as if it had
        // none.
        if (sliced && !validSlice(slice)) {
            logf("ERROR: Bad slice of a sprite (%g, %g, %g, %g): drawn whole", slice.left, slice.top, slice.right,
                 slice.bottom);
            sliced = false;
        }
        // A "Mesh" table wins over "Slice": the slice is reported and then ignored. Without the
        // table, the sprite gets a generated grid in the else branch.
        if (src.open("Mesh")) {
            if (sliced)
                logf("ERROR: A sprite with a mesh of its own cannot be sliced: drawn by its mesh");
            sprite.mCustomMesh = 1;
            int sizeX = 0, sizeY = 0;
            src.getInt("sizeX", &sizeX);
            src.getInt("sizeY", &sizeY);
            // Sizes count cells, not vertices, so at least 1 is needed each way. The check stands
            // before the casts to unsigned, where a negative size would turn into a huge one, and
            // before the vertex count is worked out.
            TK_ASSERT(sizeX >= 1 && sizeY >= 1 && sizeX <= static_cast<int>(Sprite::MAX_MESH_SIZE) &&
                          sizeY <= static_cast<int>(Sprite::MAX_MESH_SIZE),
                      "Bad mesh size specified");
            sprite.mSizeX = static_cast<unsigned>(sizeX);
            sprite.mSizeY = static_cast<unsigned>(sizeY);
            // A grid has one more vertex than cells in each direction: 2 x 1 cells need 3 * 2 = 6
            // vertices. Positions, UVs and prepared colours all get this length, so one index
            // serves all three.
            const int64_t count = static_cast<int64_t>(sizeX + 1) * (sizeY + 1);
            sprite.mMeshPositions.assign(static_cast<size_t>(count), Vector2<float>());
            sprite.updateMeshPositions();
            sprite.mMeshUVs.assign(static_cast<size_t>(count), Vector2<float>());
            sprite.fillWholeTextureUVs();
            // Vertices that the list below leaves out keep this colour and the position set by
            // updateMeshPositions.
            prepared.assign(static_cast<size_t>(count), color);
            if (src.open("Vertecies")) {
                src.forEachEntry([&](bool isTable) {
                    // These defaults apply to a listed vertex, not the ones prepared above:
                    // without "Pos" it moves to (0, 0), and without "Color" it gets Color()
                    // instead of the sprite's colour. An entry that is not a table uses them all
                    // and so lands on vertex 0.
                    int x = 0, y = 0;
                    Vector2<float> pos(0.0f, 0.0f);
                    Color vertexColor;
                    if (isTable) {
                        src.getInt("x", &x);
                        src.getInt("y", &y);
                        if (!src.getVector2("Pos", &pos))
                            pos = Vector2<float>(0.0f, 0.0f);
                        if (!src.getColor("Color", &vertexColor))
                            vertexColor = Color();
                    }
                    // Vertices are stored row by row. With sizeX 2 a row has 3 vertices, so x 1, y
                    // 1 is index 1 * 3 + 1 = 4. The 64-bit arithmetic keeps a huge y from
                    // overflowing before the range check.
                    const int64_t index = static_cast<int64_t>(y) * (sizeX + 1) + x;
                    TK_ASSERT(index >= 0 && index < count, "Bad index specified");
                    sprite.mMeshPositions[static_cast<size_t>(index)] = pos;
                    prepared[static_cast<size_t>(index)] = vertexColor;
                });
                src.close();
            }
            src.close();
        } else {
            // A slice equal to a default Rect counts as no slice. A sliced sprite gets 3 x 3
            // cells, so that the insets can separate corners, edges and centre; otherwise a single
            // cell is enough.
            sprite.mSliced = sliced && slice != Rect() ? 1 : 0;
            sprite.mSlice = sprite.mSliced ? slice : Rect();
            sprite.mSizeX = sprite.mSizeY = sprite.mSliced ? 3 : 1;
            sprite.mMeshPositions.assign(sprite.vertexCount(), Vector2<float>());
            sprite.updateMeshPositions();
            sprite.mMeshUVs.assign(sprite.vertexCount(), Vector2<float>());
            sprite.fillWholeTextureUVs();
        }
        // The mesh is created only now, when both branches have settled the grid size, positions
        // and UVs. The vertex colours follow setColor, so that the uniform colour does not replace
        // them.
        sprite.createMesh();
        sprite.setColor(color);
        if (sprite.mCustomMesh)
            sprite.setVertexColors(prepared.data());
    }

    template <class Src>
    static void loadFastSprite(Src& src, FastSprite& sprite) {
        // The same order as for Sprite, but without a mesh: the quad first, then textures before
        // extent. The colour is read early and applied near the end, and updateUVs comes last,
        // when frames, mirroring and texel scale are in place.
        sprite.createQuad();
        RenderData* quad = sprite.mQuad;
        readPlacement(src, sprite);
        Color color;
        if (!src.getColor("Color", &color))
            color = Color(1.0f, 1.0f, 1.0f, 1.0f);
        readBlendMode(src, quad);
        readTextures(src, sprite, quad);
        readExtent(src, sprite, quad);
        sprite.updateTexelScale();
        sprite.setColor(color);
        sprite.updateUVs();
    }
};

namespace {

void failScript(const std::string& script, const std::string& package) {
    char text[1024];
    // snprintf cuts the text off at the buffer size and still terminates it, so long names only
    // shorten the message.
    snprintf(text, sizeof(text), "Failed to load script '%s' from package '%s' ", script.c_str(), package.c_str());
    reportAssert("TK", text, __FILE__, __LINE__);
}

void failTable(const std::string& table, const std::string& script, const std::string& package) {
    char text[1024];
    snprintf(text, sizeof(text), "Failed to open table '%s' in script '%s' from package '%s' ", table.c_str(),
             script.c_str(), package.c_str());
    reportAssert("TK", text, __FILE__, __LINE__);
}

// Loads either sprite kind from a table of a script; a missing script or table is fatal.
template <class S>
void loadFromNamedTable(S& sprite, const std::string& scriptName, const std::string& package,
                        const std::string& table) {
    SpriteScript script(scriptName, package);
    if (!script)
        failScript(scriptName, package);
    if (!script->openTable(table.c_str()))
        failTable(table, scriptName, package);
    // Picks the loader of the sprite kind at compile time, which is why S needs a loadFromTable
    // that takes the script.
    sprite.loadFromTable(*script);
    script->closeTable();
}

}  // namespace

void Sprite::loadFromTable(LuaScript2& script) {
    // The inner braces initialise the KeyGetters base, whose only member is the reader reference.
    LuaSource src{{script}};
    SpriteLoader::loadSprite(src, *this);
}

void Sprite::loadFromXml(XmlDataReader& reader) {
    XmlSource src{{reader}};
    SpriteLoader::loadSprite(src, *this);
}

void Sprite::loadFromScript(const std::string& scriptName, const std::string& package, const std::string& table) {
    loadFromNamedTable(*this, scriptName, package, table);
}

bool Sprite::tryLoadFromScript(const std::string& scriptName, const std::string& package, const std::string& table) {
    SpriteScript script(scriptName, package);
    // The result is inverted from what one may expect: true means that the script or table could
    // not be opened, false that the sprite was loaded. Only these two failures are reported this
    // way; a missing texture is still fatal inside loadFromTable.
    if (!script || !script->openTable(table.c_str())) {
        logf("ERROR: Failed to load sprite %s %s", scriptName.c_str(), table.c_str());
        return true;
    }
    loadFromTable(*script);
    script->closeTable();
    return false;
}

void FastSprite::loadFromScript(const std::string& scriptName, const std::string& package, const std::string& table) {
    loadFromNamedTable(*this, scriptName, package, table);
}

void FastSprite::loadFromTable(LuaScript2& script) {
    LuaSource src{{script}};
    SpriteLoader::loadFastSprite(src, *this);
}

}  // namespace TK

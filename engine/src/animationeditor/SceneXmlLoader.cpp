/*
 * Builds a tree of scene nodes from an XML scene document. load fetches the text from the file
 * system or, failing that, from below the content directory, parses it and passes each top-level
 * object to readObject, which picks a reader by type, attaches the new node to its parent and
 * recurses into the children. The kind readers set the node's parameters first and then write one
 * key per frame element, with frameNumber filtering out negative frames. Attributes go through
 * small read functions that turn a missing value into zero, false or empty text, so has is asked
 * only where absence must mean something else. load sets mPath before anything else is read,
 * because the readers quote it in their log messages.
 */
#include "animationeditor/SceneXmlLoader.h"

#include <locale.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "ContentDirectory.h"
#include "ContentPath.h"
#include "File.h"
#include "FileSystem.h"
#include "LocalFile.h"
#include "LogSystem.h"
#include "SpriteScriptScope.h"
#include "StringUtils.h"
#include "animationeditor/MovieCamera.h"
#include "animationeditor/ParticleSceneNode.h"
#include "animationeditor/SceneNodeData.h"
#include "animationeditor/SoundSceneNode.h"
#include "animationeditor/SpriteSceneNode.h"
#include "animationeditor/TextSceneNode.h"
#include "animationeditor/markers/MarkerMapperXml.h"

namespace AE {

namespace {

// Scene documents are small; anything larger is a damaged archive entry, not a scene.
const uint32_t kMaxSceneBytes = 64u << 20;

// The locale object is made once, on first use, and kept for the life of the process. Parsing with
// it makes "1.5" read as 1.5 even when the process locale writes decimals with a comma.
locale_t cLocale() {
    static locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return locale;
}

// Reads the whole file; false when it is too large or shorter than it claims.
bool readWhole(TK::File& file, std::vector<char>& text, const std::string& path) {
    // The limit is tested before the buffer is allocated, so a false size cannot ask for
    // gigabytes. Exactly 67108864 bytes still pass; one more is refused.
    const uint32_t size = file.size();
    if (size > kMaxSceneBytes) {
        TK::logf("ERROR: Scene '%s' is %u bytes long, more than a scene can be", path.c_str(), size);
        return false;
    }
    // The extra byte keeps the buffer non-empty even for a file of zero bytes; the resize at the
    // end drops it again.
    text.assign(size_t(size) + 1, '\0');
    uint32_t done = 0;
    while (done < size) {
        // A read may deliver less than was asked for, so the loop goes on from where the last one
        // stopped. The cast to int cannot overflow because size is at most 64 MiB here. Zero or a
        // negative result ends the loop, and the count below then decides whether that was the end
        // of the file or a failure.
        const int got = file.read(text.data() + done, int(size - done));
        if (got <= 0)
            break;
        done += uint32_t(got);
    }
    if (done != size) {
        TK::logf("ERROR: Scene '%s' could not be read whole (%u of %u bytes)", path.c_str(), done, size);
        return false;
    }
    text.resize(size);
    return true;
}

// A colour channel as the colour setters take it: finite and small enough to convert.
float channel(float v) { return std::fmax(-1e6f, std::fmin(1e6f, v)); }

// Missing channels read as 0, so an element that names no colour at all gives zero in all four,
// alpha included.
TK::Color colourOf(const pugi::xml_node& e) {
    TK::Color c;
    c.setFloats(channel(SceneXmlLoader::readFloat(e, "R")), channel(SceneXmlLoader::readFloat(e, "G")),
                channel(SceneXmlLoader::readFloat(e, "B")), channel(SceneXmlLoader::readFloat(e, "A")));
    return c;
}

// The shear block: all four entries only when "shear00" is present, else the identity.
TK::Matrix3 shearOf(const pugi::xml_node& e) {
    TK::Matrix3 shear;
    if (SceneXmlLoader::has(e, "shear00")) {
        shear.m[0] = SceneXmlLoader::readFloat(e, "shear00");
        shear.m[1] = SceneXmlLoader::readFloat(e, "shear01");
        // The matrix holds three entries per row, so row 1, column 0 is index 1 * 3 + 0 = 3. The
        // third column and the third row keep the values the constructor gave them.
        shear.m[3] = SceneXmlLoader::readFloat(e, "shear10");
        shear.m[4] = SceneXmlLoader::readFloat(e, "shear11");
    }
    return shear;
}

// The four shear entries, each read (missing ones 0).
TK::Matrix3 allShearOf(const pugi::xml_node& e) {
    // Unlike shearOf, this gives four zeros for an element without shear attributes, not the
    // identity. The sprite and text readers therefore choose between this and a default matrix
    // themselves, by what the node's parameters hold.
    TK::Matrix3 shear;
    shear.m[0] = SceneXmlLoader::readFloat(e, "shear00");
    shear.m[1] = SceneXmlLoader::readFloat(e, "shear01");
    shear.m[3] = SceneXmlLoader::readFloat(e, "shear10");
    shear.m[4] = SceneXmlLoader::readFloat(e, "shear11");
    return shear;
}

}  // namespace

// ---- value readings --------------------------------------------------------------------------

float SceneXmlLoader::readFloat(const pugi::xml_node& e, const char* name) {
    const pugi::xml_attribute a = e.attribute(name);
    if (!a)
        return 0.0f;
    // Parsing stops at the first character that does not belong to a number, and text with no
    // number in front gives 0.
    const double v = strtod_l(a.value(), nullptr, cLocale());
    // NaN has to be caught before the clamp: fmin and fmax return their other argument when one is
    // NaN, so it would come out as FLT_MAX.
    if (std::isnan(v))
        return 0.0f;
    // The clamp is done in double, before narrowing, since converting a double outside the range
    // of float is undefined. "1e39" and "inf" both become FLT_MAX.
    return static_cast<float>(std::fmax(-double(FLT_MAX), std::fmin(double(FLT_MAX), v)));
}

int SceneXmlLoader::readInt(const pugi::xml_node& e, const char* name) {
    const pugi::xml_attribute a = e.attribute(name);
    if (!a)
        return 0;
    // strtol saturates at the range of long, and the next line brings that down to int where long
    // is wider: "3000000000" gives 2147483647. Fractions are cut off, so "12.7" reads as 12.
    const long v = std::strtol(a.value(), nullptr, 10);
    return static_cast<int>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v);
}

unsigned SceneXmlLoader::readUnsigned(const pugi::xml_node& e, const char* name) {
    const pugi::xml_attribute a = e.attribute(name);
    if (!a)
        return 0;
    // strtoul accepts a minus sign and wraps the value, so "-1" ends as UINT_MAX. The text reader
    // casts its alignments back to int, where that is -1 again.
    const unsigned long v = std::strtoul(a.value(), nullptr, 10);
    return static_cast<unsigned>(v > UINT_MAX ? UINT_MAX : v);
}

bool SceneXmlLoader::readBool(const pugi::xml_node& e, const char* name) {
    // The value of a missing attribute is an empty string, so the character is the terminator and
    // the result is false. Only the first character counts: "1", "true" and "Yes" are true, "0",
    // "false" and "on" are not.
    const char c = e.attribute(name).value()[0];
    return c == '1' || c == 't' || c == 'T' || c == 'y' || c == 'Y';
}

std::string SceneXmlLoader::readString(const pugi::xml_node& e, const char* name) { return e.attribute(name).value(); }

// ---- loading ---------------------------------------------------------------------------------

bool SceneXmlLoader::load(const std::string& path, ISceneNode*& root) {
    // The scene's sprites read each description script once for the whole scene.
    TK::SpriteScriptScope descriptions;
    mPath = path;
    std::vector<char> text;
    bool haveText = false;
    if (TK::FileSystem* files = TK::FileSystem::instancePointer()) {
        std::unique_ptr<TK::File> file(files->open(path, "default"));
        if (file) {
            // A listed file that cannot be read whole ends the load; the content directory is
            // tried only when the file system is absent or did not open the path.
            if (!readWhole(*file, text, path))
                return false;
            haveText = true;
        }
    }
    if (!haveText) {
        // Not a listed resource: a file below the content directory, when the path is safe.
        if (!TK::isSafeContentPath(path)) {
            TK::logUnsafeContentPath(path);
            return false;
        }
        TK::LocalFile file;
        if (!file.open(gContentDirectory + path))
            return false;
        if (!readWhole(file, text, path))
            return false;
    }
    // load_buffer parses a copy of its own, so the document does not depend on the text buffer
    // afterwards. The encoding is detected from the bytes.
    const pugi::xml_parse_result parsed =
        mDocument.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
    if (!parsed) {
        TK::logf("ERROR: Scene '%s' is not well-formed XML: %s at byte %lld", path.c_str(), parsed.description(),
                 static_cast<long long>(parsed.offset));
        return false;
    }
    // Each failure returns above this point, so a failed load leaves root as the caller passed it.
    // A root that was passed in keeps its name and its present children, and the scene's objects
    // are added to it.
    if (!root) {
        root = new ISceneNode();
        root->setName(path);
    }
    root->setResourceFile(path);
    // Without a Scene element this is a null node: the loops below find nothing, and the load
    // succeeds with no objects added.
    const pugi::xml_node scene = mDocument.child("Scene");
    // The result is not looked at: an object whose reader gives up is left out with everything
    // below it, and the rest of the scene still loads.
    for (pugi::xml_node object : scene.children("Object"))
        readObject(root, object);
    readMarkers(*root, scene);
    // This waits until the whole tree hangs together, with its keys and markers in place.
    root->update(0.0f);
    // Frees the parsed tree. Handles taken from it are dead from here on, so nothing below may
    // read an element and no node may keep one.
    mDocument.reset();
    registerLoadedScene(root);
    return true;
}

ISceneNode* loadScene(const std::string& path) {
    SceneXmlLoader loader;
    // The null start makes load create a fresh root named after the path, and a failure comes back
    // to the caller as null.
    ISceneNode* root = nullptr;
    return loader.load(path, root) ? root : nullptr;
}

// Listeners are called in the middle of a load, when the particle node concerned has neither its
// name nor a parent yet.
void SceneXmlLoader::notifyEffectMissing(const std::string& fileName) {
    for (EffectMissingListener* listener : mListeners)
        listener->onEffectMissing(this, fileName);
}

ISceneNode* SceneXmlLoader::readObject(ISceneNode* parent, const pugi::xml_node& element) {
    const std::string type = readString(element, "type");
    // An unknown or missing type ends in a plain node, so its place, keys, markers and children
    // are still read.
    ISceneNode* node = nullptr;
    if (type == "Sprite")
        node = readSpriteNode(element);
    else if (type == "Text")
        node = readTextNode(element);
    else if (type == "ParticleFX")
        node = readParticleNode(element);
    else if (type == "MovieCamera")
        node = readCameraNode(element);
    else if (type == "Sound")
        node = readSoundNode(element);
    else
        node = readEmptyNode(element);
    // A null node drops the whole subtree, because the children and markers are read only below
    // this point.
    if (!node)
        return nullptr;
    // The node is attached after its own parameters and keys are set, but before its children are
    // read, so each child is added to a node that is already part of the tree.
    if (parent)
        parent->addChild(node, true);
    // An object without "Childs" gives a null handle here, and the loop does not run.
    pugi::xml_node child = element.child("Childs").child("Object");
    for (; child; child = child.next_sibling())
        readObject(node, child);
    readMarkers(*node, element);
    return node;
}

bool SceneXmlLoader::frameNumber(const pugi::xml_node& frame, uint32_t& number) {
    // A missing StartFrame reads as 0, so such a frame becomes the key at frame 0.
    const int f = readInt(frame, "StartFrame");
    // Without this test the cast below would turn -1 into frame 4294967295. The number is written
    // only when the result is true, so callers must skip the frame on false.
    if (f < 0) {
        TK::logf("ERROR: Scene '%s': key frame %d is negative; left out", mPath.c_str(), f);
        return false;
    }
    number = static_cast<uint32_t>(f);
    return true;
}

// Name and the parameters every drawn node kind reads alike: place, turn, scale, colour, pivot,
// enabled flag, shear and parallax.
void SceneXmlLoader::readCommonParameters(const pugi::xml_node& element, ISceneNode& target) {
    ISceneNode* const node = &target;
    node->setName(readString(element, "name"));
    // Without a Parameters element each reading below falls back to its default: position and
    // scale 0, colour 0, disabled, yet with parallax on.
    const pugi::xml_node p = element.child("Parameters");
    node->setX(readFloat(p, "X"));
    node->setY(readFloat(p, "Y"));
    node->setPosZ(readFloat(p, "Z"));
    node->setRotation(readFloat(p, "angle"));
    node->setScaleX(readFloat(p, "scaleX"));
    node->setScaleY(readFloat(p, "scaleY"));
    node->setColorFromFloats(channel(readFloat(p, "R")), channel(readFloat(p, "G")), channel(readFloat(p, "B")),
                             channel(readFloat(p, "A")));
    node->setPivotPoint(readFloat(p, "PivotPointX"), readFloat(p, "PivotPointY"));
    node->setEnabled(readBool(p, "Enable"));
    node->setShear(shearOf(p));
    // An absent attribute counts as on here, unlike the other flags, which are off when absent.
    node->setParallaxEnabled(has(p, "ParallaxEnabled") ? readBool(p, "ParallaxEnabled") : true);
}

ISceneNode* SceneXmlLoader::readEmptyNode(const pugi::xml_node& element) {
    ISceneNode* node = new ISceneNode();
    readCommonParameters(element, *node);
    const pugi::xml_node frames = element.child("frames");
    node->setLoop(readBool(frames, "loop"), false);
    for (pugi::xml_node frame : frames.children("frame")) {
        uint32_t f = 0;
        if (!frameNumber(frame, f))
            continue;
        const pugi::xml_node a = frame.child("Attributes");
        // The frame is written twice. The full record goes first because it alone carries the
        // curve fields, which setKeyFrame has no arguments for. setKeyFrame then passes the plain
        // values, with the identity as shear where the record held zeros for a frame without
        // "shear00".
        readFrameData(a, *node, f);
        node->setKeyFrame(readFloat(a, "X"), readFloat(a, "Y"), readFloat(a, "Z"), readFloat(a, "angle"),
                          readFloat(a, "scaleX"), readFloat(a, "scaleY"), colourOf(a),
                          TK::Vector2<float>(readFloat(a, "PivotPointX"), readFloat(a, "PivotPointY")), shearOf(a), f);
    }
    return node;
}

ISceneNode* SceneXmlLoader::readSpriteNode(const pugi::xml_node& element) {
    const std::string file = readString(element, "filename");
    const std::string table = readString(element, "tablename");
    // The table name "default" marks a plain image file; other names select a table of a sprite
    // description.
    const bool image = table == "default";
    SpriteSceneNode* node = new SpriteSceneNode();
    if (image)
        node->loadImage(file);
    else
        node->loadSprite(file, table);
    // Unlike a text without its font, a sprite that could not be made is not kept. The node has no
    // parent yet, so it is deleted here, and the null result makes readObject skip its children
    // too.
    if (!node->hasSprite()) {
        delete node;
        if (image)
            TK::logf("ERROR: Failed to create sprite from %s", file.c_str());
        else
            TK::logf("ERROR: Failed to create sprite from %s %s", file.c_str(), table.c_str());
        return nullptr;
    }
    readCommonParameters(element, *node);
    const pugi::xml_node p = element.child("Parameters");
    node->setBlendMode(readInt(p, "BlendMode"));
    node->setUseStencil(readInt(p, "UseStencil"));
    node->setDistortion(readBool(p, "Distortion"));
    // The clip values carry over from frame to frame until a frame names them again.
    bool clip = false;
    TK::Rect clipRect;
    // Without this attribute the sprite starts unclipped, with the default rectangle.
    if (has(p, "clipEnabled")) {
        clip = readBool(p, "clipEnabled");
        clipRect.set(readFloat(p, "clipRectL"), readFloat(p, "clipRectT"), readFloat(p, "clipRectR"),
                     readFloat(p, "clipRectB"));
    }
    node->setClipEnabled(clip);
    node->setClipRect(clipRect);
    const pugi::xml_node frames = element.child("frames");
    node->setLoop(readBool(frames, "loop"), false);
    if (!image) {
        if (node->getFrame(0) != -1)
            node->loadLuaFrameAnimation(table);
        else
            node->loadFrameAnimation(node->getResourceName(), 0, 0, 1);
    }
    // Decided once for the whole node from its parameters. If they lack "shear00", shear entries
    // on single frames are not passed to setKeyFrame; if they have it, entries missing from a
    // frame count as 0.
    const bool keyShear = has(p, "shear00");
    for (pugi::xml_node frame : frames.children("frame")) {
        uint32_t f = 0;
        if (!frameNumber(frame, f))
            continue;
        const pugi::xml_node a = frame.child("Attributes");
        readFrameData(a, *node, f);
        int frameIndex = readInt(a, "frameIndex");
        // Valid indices run from 0 to the count less one. With 4 frames, 0 to 3 are kept, 4
        // becomes 0 without a message, and 5 or -1 becomes 0 with one.
        if (frameIndex >= node->getFrameCount() || frameIndex < 0) {
            if (frameIndex < 0 || frameIndex > node->getFrameCount())
                TK::logf("ERROR: Scene '%s': sprite '%s' shows frame %d of %d; frame 0 shown", mPath.c_str(),
                         node->getName().c_str(), frameIndex, node->getFrameCount());
            frameIndex = 0;
        }
        // The carry-over follows document order, not frame numbers. If the parameters switch
        // clipping on, a key at 10 says nothing and a key at 20 switches it off, then 10 is
        // clipped with the parameters' rectangle and later keys stay unclipped. A frame that names
        // the flag must give all four sides, as missing ones read as 0.
        if (has(a, "clipEnabled")) {
            clip = readBool(a, "clipEnabled");
            clipRect.set(readFloat(a, "clipRectL"), readFloat(a, "clipRectT"), readFloat(a, "clipRectR"),
                         readFloat(a, "clipRectB"));
        }
        node->setKeyFrame(readFloat(a, "X"), readFloat(a, "Y"), readFloat(a, "Z"), readFloat(a, "angle"),
                          readFloat(a, "scaleX"), readFloat(a, "scaleY"), colourOf(a), readInt(a, "BlendMode"),
                          TK::Vector2<float>(readFloat(a, "PivotPointX"), readFloat(a, "PivotPointY")), frameIndex,
                          TK::Vector2<float>(readFloat(a, "texX"), readFloat(a, "texY")),
                          keyShear ? allShearOf(a) : TK::Matrix3(), readBool(a, "animFrameIndex"), clip, clipRect, f);
    }
    return node;
}

ISceneNode* SceneXmlLoader::readTextNode(const pugi::xml_node& element) {
    const std::string font = readString(element, "filename");
    TextSceneNode* node = new TextSceneNode(font, std::u16string());
    readCommonParameters(element, *node);
    const pugi::xml_node p = element.child("Parameters");
    // The document is UTF-8 whatever the platform's code page.
    node->setWideText(TK::utf8ToWide(readString(p, "Text")));
    node->setWordWrap(readBool(p, "WordWrap"));
    node->setClipping(readBool(p, "Clipping"));
    node->setLocalized(readBool(p, "LocaleEnable"));
    node->setPixelPrecision(readBool(p, "PixelPrec"));
    node->setXCoeff(readFloat(p, "XCoeff"));
    node->setYCoeff(readFloat(p, "YCoeff"));
    node->setVAlign(int(readUnsigned(p, "VAlign")));
    node->setHAlign(int(readUnsigned(p, "HAlign")));
    node->setSize(TK::Vector2<float>(readFloat(p, "TextAreaX"), readFloat(p, "TextAreaY")));
    node->setClipLeftTop(TK::Vector2<float>(readFloat(p, "ClipRect0"), readFloat(p, "ClipRect1")));
    node->setClipRightBottom(TK::Vector2<float>(readFloat(p, "ClipRect2"), readFloat(p, "ClipRect3")));
    node->setMaxChar(readInt(p, "MaxChar"));
    // The preset's name has to be in place before setUsePreset switches it on.
    node->setPreset(readString(p, "Preset"));
    node->setUsePreset(readBool(p, "UsePreset"));
    node->setStencil(readBool(p, "Stencil"));
    node->setDistortion(readBool(p, "Distortion"));
    // Tested only now because the message quotes the node's name. The node is kept without its
    // font, so its keys and children survive.
    if (!node->getFont())
        TK::logf("ERROR: Scene '%s': text '%s' names font '%s' that cannot be loaded; it draws nothing",
                 mPath.c_str(), node->getName().c_str(), font.c_str());
    // The flag is read back from the node: asked for in the document but still off means that the
    // preset was not taken.
    if (readBool(p, "UsePreset") && !node->getUsePreset())
        TK::logf("ERROR: Scene '%s': text '%s': preset '%s' cannot be read; its own values stay", mPath.c_str(),
                 node->getName().c_str(), node->getPreset().c_str());
    const pugi::xml_node frames = element.child("frames");
    node->setLoop(readBool(frames, "loop"), false);
    const bool keyShear = has(p, "shear00");
    // One record serves all frames, so each pass must fill every field again, or a value from the
    // previous frame would leak into the next key. A field added to the record needs a line in
    // this loop or in fillFrameData.
    TextFrameData record;
    for (pugi::xml_node frame : frames.children("frame")) {
        uint32_t f = 0;
        if (!frameNumber(frame, f))
            continue;
        const pugi::xml_node a = frame.child("Attributes");
        fillFrameData(a, record);
        // fillFrameData has put the frame's own entries, or zeros, into the shear; a node without
        // shear in its parameters gets the default matrix instead.
        if (!keyShear)
            record.mShear = TK::Matrix3();
        record.mXCoeff = readFloat(a, "XCoeff");
        record.mYCoeff = readFloat(a, "YCoeff");
        record.mVAlign = int(readUnsigned(a, "VAlign"));
        record.mHAlign = int(readUnsigned(a, "HAlign"));
        record.mMaxChar = readInt(a, "MaxChar");
        record.mTextArea.set(readFloat(a, "TextAreaX"), readFloat(a, "TextAreaY"));
        record.mClipLT.set(readFloat(a, "ClipRect0"), readFloat(a, "ClipRect1"));
        record.mClipRB.set(readFloat(a, "ClipRect2"), readFloat(a, "ClipRect3"));
        // The record derives from the common one and holds the text fields too, so this single
        // write does what the other readers do with readFrameData and setKeyFrame.
        node->writeFrameData(f, record);
    }
    return node;
}

ISceneNode* SceneXmlLoader::readParticleNode(const pugi::xml_node& element) {
    const std::string file = readString(element, "filename");
    // An object that names no effect is dropped with its children, while one whose effect fails to
    // load below is kept, with its place and keys, and reported to the listeners.
    if (file.empty()) {
        TK::logf("ERROR: Scene '%s': particle object '%s' names no effect file; left out", mPath.c_str(),
                 readString(element, "name").c_str());
        return nullptr;
    }
    ParticleSceneNode* node = new ParticleSceneNode();
    if (!node->loadEffect(file)) {
        TK::logf("ERROR: Scene '%s': particle object '%s' names effect '%s' that cannot be loaded; it draws nothing",
                 mPath.c_str(), readString(element, "name").c_str(), file.c_str());
        notifyEffectMissing(file);
    }
    node->setName(readString(element, "name"));
    const pugi::xml_node p = element.child("Parameters");
    node->setX(readFloat(p, "X"));
    node->setY(readFloat(p, "Y"));
    node->setPosZ(readFloat(p, "Z"));
    node->setEmitCoef(readFloat(p, "emitCoef"));
    // The pivot is fixed at the origin and any pivot in the parameters is ignored; the keys below
    // do read their own.
    node->setPivotPoint(0.0f, 0.0f);
    node->setEnabled(readBool(p, "Enable"));
    node->setStencil(readBool(p, "Stencil"));
    node->setDistortion(readBool(p, "Distortion"));
    node->setParallaxEnabled(has(p, "ParallaxEnabled") ? readBool(p, "ParallaxEnabled") : true);
    const pugi::xml_node frames = element.child("frames");
    node->setLoop(readBool(frames, "loop"), false);
    for (pugi::xml_node frame : frames.children("frame")) {
        uint32_t f = 0;
        if (!frameNumber(frame, f))
            continue;
        const pugi::xml_node a = frame.child("Attributes");
        readFrameData(a, *node, f);
        node->setKeyFrame(readFloat(a, "X"), readFloat(a, "Y"), readFloat(a, "Z"), readFloat(a, "emitCoef"),
                          TK::Vector2<float>(readFloat(a, "PivotPointX"), readFloat(a, "PivotPointY")),
                          readInt(a, "play"), f);
    }
    // "color" gives all four channels its low byte: 255 is opaque white, 0 transparent black.
    uint32_t colour = 0xFFFFFFFFu;
    if (has(p, "color"))
        colour = (static_cast<uint32_t>(readInt(p, "color")) & 0xFFu) * 0x01010101u;
    node->setColor(TK::Color::fromARGB(colour));
    return node;
}

// A camera reads its parameters itself, without readCommonParameters, so colour and shear in that
// block are not applied to it.
ISceneNode* SceneXmlLoader::readCameraNode(const pugi::xml_node& element) {
    MovieCamera* camera = new MovieCamera();
    camera->setName(readString(element, "name"));
    const pugi::xml_node p = element.child("Parameters");
    camera->setX(readFloat(p, "X"));
    camera->setY(readFloat(p, "Y"));
    camera->setPosZ(readFloat(p, "Z"));
    camera->setRotation(readFloat(p, "angle"));
    camera->setPivotPoint(readFloat(p, "PivotPointX"), readFloat(p, "PivotPoint.y"));
    camera->setEnabled(readBool(p, "Enable"));
    camera->setParallaxCoef(readFloat(p, "parallaxCoef"));
    camera->setScaleX(readFloat(p, "scaleX"));
    camera->setScaleY(readFloat(p, "scaleY"));
    // Two spellings are accepted, and the first wins when both are present. With neither, parallax
    // is off, whereas the other node kinds default to on.
    camera->setParallaxEnabled(has(p, "ParallaxEnabled") ? readBool(p, "ParallaxEnabled") : readBool(p, "parallaxEnable"));
    const pugi::xml_node frames = element.child("frames");
    camera->setLoop(readBool(frames, "loop"), false);
    for (pugi::xml_node frame : frames.children("frame")) {
        uint32_t f = 0;
        if (!frameNumber(frame, f))
            continue;
        const pugi::xml_node a = frame.child("Attributes");
        // The key call below takes only position, angle and scale, so depth, pivot and curve
        // fields reach the camera through this record alone.
        readFrameData(a, *camera, f);
        camera->setKeyFrame(TK::Vector2<float>(readFloat(a, "X"), readFloat(a, "Y")), readFloat(a, "angle"),
                            TK::Vector2<float>(readFloat(a, "scaleX"), readFloat(a, "scaleY")), f);
    }
    // Activation frames are a list of their own beside the keys. Attribute names are
    // case-sensitive: it is "startFrame" here but "StartFrame" on key frames.
    for (pugi::xml_node activation : element.child("Activationframes").children("Attribute"))
        camera->addActivationFrame(readInt(activation, "startFrame"));
    return camera;
}

ISceneNode* SceneXmlLoader::readSoundNode(const pugi::xml_node& element) {
    const std::string file = readString(element, "filename");
    SoundSceneNode* node = new SoundSceneNode();
    node->setX(0.0f);
    node->setY(0.0f);
    node->setName(readString(element, "name"));
    const pugi::xml_node p = element.child("Parameters");
    node->loadSound(file, readInt(p, "SoundGroup"));
    node->setVolume(readFloat(p, "Volume"));
    node->setPlaying(readBool(p, "Playing"));
    node->setEnabled(readBool(p, "Enable"));
    const pugi::xml_node frames = element.child("frames");
    node->setLoop(readBool(frames, "loop"), false);
    node->setX(readFloat(p, "X"));
    node->setY(readFloat(p, "Y"));
    node->setPosZ(readFloat(p, "Z"));
    node->setRotation(readFloat(p, "Angle"));
    node->setPivotPoint(readFloat(p, "PivotPointX"), readFloat(p, "PivotPoint.y"));
    node->setEnabled(readBool(p, "Enable"));
    node->setFading(readBool(p, "fading"));
    node->setPriority(readInt(p, "priority"));
    node->setParallaxEnabled(has(p, "ParallaxEnabled") ? readBool(p, "ParallaxEnabled") : true);
    for (pugi::xml_node frame : frames.children("frame")) {
        uint32_t f = 0;
        if (!frameNumber(frame, f))
            continue;
        const pugi::xml_node a = frame.child("Attributes");
        readFrameData(a, *node, f);
        // The key takes the node's own colour: the frame's.
        node->setColor(colourOf(a));
        node->setKeyFrame(readInt(a, "playSound"), readFloat(a, "Volume"), f);
    }
    // The loop has left the last key's colour on the node, so the colour from the parameters can
    // be set only after it.
    node->setColor(colourOf(p));
    return node;
}

// Sets every field of the common record, with zero or false for absent attributes, which is what
// lets the text reader use one record again and again.
void SceneXmlLoader::fillFrameData(const pugi::xml_node& a, IFrameData& d) {
    d.mPosition.set(readFloat(a, "X"), readFloat(a, "Y"));
    d.mPositionBezier.set(readFloat(a, "bezierX"), readFloat(a, "bezierY"));
    d.mPositionBezierCoeff.set(readFloat(a, "bezierCoeffX"), readFloat(a, "bezierCoeffY"));
    d.mPositionBezierEnabled = readBool(a, "bezierPosEnabled");
    d.mPosZ = readFloat(a, "Z");
    d.mPivotPoint.set(readFloat(a, "PivotPointX"), readFloat(a, "PivotPointY"));
    d.mRotation = readFloat(a, "angle");
    d.mRotationBezier = readFloat(a, "bezierAngle");
    d.mRotationBezierCoeff = readFloat(a, "bezierCoeffAngle");
    d.mRotationBezierEnabled = readBool(a, "bezierAngleEnabled");
    d.mScale.set(readFloat(a, "scaleX"), readFloat(a, "scaleY"));
    d.mScaleBezier.set(readFloat(a, "bezierScaleX"), readFloat(a, "bezierScaleY"));
    d.mScaleBezierCoeff.set(readFloat(a, "bezierCoeffScaleX"), readFloat(a, "bezierCoeffScaleY"));
    d.mScaleBezierEnabled = readBool(a, "bezierScaleEnabled");
    d.mColor = colourOf(a);
    // The entries are read without asking whether the frame has any, so a frame without shear
    // stores zeros here; callers that need the identity must replace them.
    d.mShear = allShearOf(a);
}

void SceneXmlLoader::readFrameData(const pugi::xml_node& a, ISceneNode& node, uint32_t frame) {
    // A fresh record per call, so nothing carries over between frames. It holds the common fields
    // only; values of a single node kind, such as volume or frame index, follow through that
    // kind's setKeyFrame.
    IFrameData d;
    fillFrameData(a, d);
    node.writeFrameData(frame, d);
}

// Serves both the scene element, for the root, and each object, in both cases after the children
// have been read.
void SceneXmlLoader::readMarkers(ISceneNode& node, const pugi::xml_node& element) {
    const pugi::xml_node markers = element.child("markers");
    // Every child counts as a marker, whatever its element name, and an element without a markers
    // block gives an empty loop.
    for (pugi::xml_node marker : markers.children())
        MarkerMapperXml(marker, node);
}

}  // namespace AE

/*
 * Draws a text box in a UI font under the node's world matrix. Box size, alignment, coefficients,
 * character limit and clip corners are bound to animation tracks, or the tracks are unbound and a
 * named preset from a Lua script sets some of these fields; setUsePreset switches between the two.
 * Changing the text only raises mTextChanged, and draw later translates a localized text and
 * caches the result. Key frames pass through TextFrameData, while node data and the stream carry
 * the fields together with the preset's name and flag. The node holds one reference to its font,
 * which setFont swaps and the destructor gives back.
 */
#include "animationeditor/TextSceneNode.h"

#include "Color.h"
#include "ConfigManager.h"
#include "FileSystem.h"
#include "LuaScript2.h"
#include "RenderSystem.h"
#include "StringUtils.h"
#include "animationeditor/SpriteSceneNode.h"
#include "animationeditor/VectorStream.h"
#include "ui/TextManager.h"
#include "ui/UIFont.h"
#include "ui/UIFontManager.h"

namespace AE {

// ---- key frame record ------------------------------------------------------------------------

TextFrameData::TextFrameData(ISceneNode& node, uint32_t frame, bool toWorld) { read(node, frame, toWorld); }

// toWorld matters to the base part only; the text values are taken from the tracks as stored. If
// the frame has no key, the text fields of the record keep the values they had.
void TextFrameData::read(ISceneNode& node, uint32_t frame, bool toWorld) {
    IFrameData::read(node, frame, toWorld);
    SceneNodeAnimation& a = *node.getAnimation();
    uint32_t i = 0;
    if (!a.findFrame(frame, &i))
        return;
    mTextArea = a.getValue<TK::Vector2<float>>("textArea", i);
    mMaxChar = a.getValue<int>("maxChar", i);
    mXCoeff = a.getValue<float>("xcoeff", i);
    mYCoeff = a.getValue<float>("ycoeff", i);
    mHAlign = a.getValue<int>("halign", i);
    mVAlign = a.getValue<int>("valign", i);
    mClipLT = a.getValue<TK::Vector2<float>>("clipLT", i);
    mClipRB = a.getValue<TK::Vector2<float>>("clipRB", i);
}

// ---- construction ----------------------------------------------------------------------------

TextSceneNode::TextSceneNode(const std::string& fontFile, const std::u16string& text) : mText(text) {
    // Binds the tracks, since a new node starts without a preset.
    setUsePreset(false);
    setFont(fontFile);
}

TextSceneNode::TextSceneNode(const TextSceneNode& source, ISceneNode* newParent)
    : ISceneNode(source, newParent), mPreset(source.mPreset) {
    // The preset is applied again under its name; without one the box tracks are bound.
    setUsePreset(source.mUsePreset);
    // The fields are copied after the preset was applied, so values changed on the source since
    // then win over the preset's own.
    mText = source.mText;
    mTextArea = source.mTextArea;
    // Acquires a font reference for this copy, because each node releases its own in the
    // destructor.
    setFont(mResourceFile);
    mWordWrap = source.mWordWrap;
    mClipping = source.mClipping;
    mXCoeff = source.mXCoeff;
    mYCoeff = source.mYCoeff;
    mVAlign = source.mVAlign;
    mHAlign = source.mHAlign;
    mClipLT = source.mClipLT;
    mClipRB = source.mClipRB;
    mPixelPrecision = source.mPixelPrecision;
    mMaxChar = source.mMaxChar;
    mLocalized = source.mLocalized;
    mStencil = source.mStencil;
    mDistortion = source.mDistortion;
    // The translated text is not copied, so the first draw of a localized copy has to produce it.
    mTextChanged = true;
}

TextSceneNode::~TextSceneNode() {
    if (mFont)
        if (TK::UIFontManager* fonts = TK::UIFontManager::instancePointer())
            fonts->releaseFont(mFont);
    mFont = nullptr;
}

// The names and fields here must match unbindTextTracks and the keys used in TextFrameData::read
// and writeTextKeys. A track added in one place only would stay bound under a preset or be missing
// from the key records.
void TextSceneNode::bindTextTracks() {
    SceneNodeAnimation& a = *mAnimation;
    a.bindParameter<V2>("textArea", &mTextArea, true);
    a.bindParameter<int>("maxChar", &mMaxChar, true);
    a.bindParameter<float>("xcoeff", &mXCoeff, true);
    a.bindParameter<float>("ycoeff", &mYCoeff, true);
    a.bindParameter<int>("halign", &mHAlign, false);
    a.bindParameter<int>("valign", &mVAlign, false);
    a.bindParameter<V2>("clipLT", &mClipLT, true);
    a.bindParameter<V2>("clipRB", &mClipRB, true);
}

void TextSceneNode::unbindTextTracks() {
    SceneNodeAnimation& a = *mAnimation;
    a.unbindParameter<V2>("textArea", &mTextArea);
    a.unbindParameter<int>("maxChar", &mMaxChar);
    a.unbindParameter<float>("xcoeff", &mXCoeff);
    a.unbindParameter<float>("ycoeff", &mYCoeff);
    a.unbindParameter<int>("halign", &mHAlign);
    a.unbindParameter<int>("valign", &mVAlign);
    a.unbindParameter<V2>("clipLT", &mClipLT);
    a.unbindParameter<V2>("clipRB", &mClipRB);
}

// ---- text, font and preset -------------------------------------------------------------------

void TextSceneNode::setFont(const std::string& file) {
    TK::FileSystem* files = TK::FileSystem::instancePointer();
    TK::UIFontManager* fonts = TK::UIFontManager::instancePointer();
    if (!files || !fonts || file.empty())
        return;
    // The file may exist for the current language or only under "default". If neither has it, the
    // font and file name held before stay in place.
    if (!files->exists(file, TK::currentLanguage()) && !files->exists(file, "default"))
        return;
    // The new reference first, so that taking the same font again never drops it to zero.
    UIFont* font = fonts->acquireFont(file);
    if (mFont)
        fonts->releaseFont(mFont);
    mFont = font;
    mResourceFile = file;
}

void TextSceneNode::setText(const std::string& text) {
    mText = TK::utf8ToWide(text);
    mTextChanged = true;
}

void TextSceneNode::setWideText(const std::u16string& text) {
    mText = text;
    mTextChanged = true;
}

// With the flag set, the new preset is applied at once. A preset that failed earlier has cleared
// the flag, so a valid name given afterwards is only remembered until setUsePreset(true) is
// called.
void TextSceneNode::setPreset(const std::string& name) {
    mPreset = name;
    setUsePreset(mUsePreset);
}

void TextSceneNode::setUsePreset(bool usePreset) {
    mUsePreset = usePreset;
    if (!usePreset) {
        bindTextTracks();
        return;
    }
    // Unbound first, so that the tracks no longer drive the fields the preset is about to fill. If
    // the preset cannot be applied, the nested call clears the flag and binds the tracks again; it
    // takes the early return above, so the recursion ends after one step.
    unbindTextTracks();
    if (!applyPreset())
        setUsePreset(false);
}

// Every failure returns before the first field is changed, so a missing script or table leaves the
// node's values as they were. Once the table is open the result is true, even if the font it names
// cannot be found and setFont keeps the old one.
bool TextSceneNode::applyPreset() {
    if (mPreset.empty() || !TK::FileSystem::instancePointer())
        return false;
    TK::UIFontManager* fonts = TK::UIFontManager::instancePointer();
    TK::LuaScript2 script;
    if (!script.load("font_presets_lua", fonts ? fonts->loadSettings() : std::string("default")))
        return false;
    TK::LuaStackGuard guard(script);
    if (!script.openTable(mPreset.c_str()))
        return false;
    // Only the keys present change their field (the getters write a default when a key is absent).
    int number = 0;
    if (script.getInt("halign", &number))
        mHAlign = number;
    if (script.getInt("valign", &number))
        mVAlign = number;
    float coeff = 0.0f;
    if (script.getFloat("xcoeff", &coeff))
        mXCoeff = coeff;
    if (script.getFloat("ycoeff", &coeff))
        mYCoeff = coeff;
    bool wrap = false;
    if (script.getBool("wordWrap", &wrap))
        mWordWrap = wrap;
    TK::Color color;
    if (script.getColor("color", &color))
        setColor(color);
    std::string font;
    const bool hasFont = script.getString("font", &font);
    script.closeTable();
    if (hasFont)
        setFont(font);
    return true;
}

// ---- drawing ---------------------------------------------------------------------------------

ISceneNode::V2 TextSceneNode::getSize() const {
    if (mTextArea.x == 0.0f && mTextArea.y == 0.0f)
        return V2(64.0f, 64.0f);
    return mTextArea;
}

void TextSceneNode::draw() {
    if (!mFont || !mEnabled || mText.empty())
        return;
    applyCameraTransform();
    mFont->setColor(mDerivedColor);
    TK::RenderSystem* rs = TK::RenderSystem::getInstance();
    if (mStencil)
        SpriteSceneNode::beginMaskedDraw(*this);
    if (mDistortion)
        rs->beginNormalMapPass();
    const V2 origin = getWorldMatrix().getTranslation();
    // The clip corners are offsets from the node's world position and ignore its rotation and
    // scale. With the origin at (100, 50), mClipLT (-10, -5) and mClipRB (90, 20) the corners are
    // (90, 45) and (190, 70).
    const TK::Rect clipRect(origin + mClipLT, origin + mClipRB);
    // Translates once per text change. Without a text manager the flag stays up, so the raw text
    // is drawn below and the next draw tries again.
    if (mLocalized && mTextChanged) {
        if (const TK::TextManager* texts = TK::TextManager::instancePointer()) {
            mShownText = texts->translate(TK::toMultiByteString(mText));
            mTextChanged = false;
        }
    }
    const std::u16string& shown = mLocalized && !mTextChanged ? mShownText : mText;
    mFont->drawTransformed(getWorldMatrix(), shown, mWordWrap, mTextArea, mHAlign, mVAlign, mXCoeff, mYCoeff,
                           mClipping, clipRect, mPixelPrecision, mMaxChar);
    if (mStencil)
        rs->endStencilClip();
    if (mDistortion)
        rs->endNormalMapPass();
}

// Gives the string draw would show, but being const it cannot fill the cache: until a draw has
// done so, each call translates anew.
std::u16string TextSceneNode::textToShow() const {
    if (!mLocalized)
        return mText;
    if (!mTextChanged)
        return mShownText;
    const TK::TextManager* texts = TK::TextManager::instancePointer();
    return texts ? texts->translate(TK::toMultiByteString(mText)) : mText;
}

// ---- key frames ------------------------------------------------------------------------------

TextFrameData TextSceneNode::currentTextValues() const {
    TextFrameData v;
    v.mTextArea = mTextArea;
    v.mClipLT = mClipLT;
    v.mClipRB = mClipRB;
    v.mXCoeff = mXCoeff;
    v.mYCoeff = mYCoeff;
    v.mHAlign = mHAlign;
    v.mVAlign = mVAlign;
    v.mMaxChar = mMaxChar;
    return v;
}

// i is the position of the key, not the frame number: with keys at frames 0, 10 and 25, frame 25
// has i = 2. Callers get it from a successful findFrame. getValue returns a reference, so each
// assignment changes the stored key itself.
void TextSceneNode::writeTextKeys(uint32_t i, const TextFrameData& v) {
    SceneNodeAnimation& a = *mAnimation;
    a.getValue<V2>("textArea", i) = v.mTextArea;
    a.getValue<int>("maxChar", i) = v.mMaxChar;
    a.getValue<float>("xcoeff", i) = v.mXCoeff;
    a.getValue<float>("ycoeff", i) = v.mYCoeff;
    a.getValue<int>("halign", i) = v.mHAlign;
    a.getValue<int>("valign", i) = v.mVAlign;
    a.getValue<V2>("clipLT", i) = v.mClipLT;
    a.getValue<V2>("clipRB", i) = v.mClipRB;
}

void TextSceneNode::storeKeyFrame(uint32_t frame) {
    ISceneNode::storeKeyFrame(frame);
    uint32_t i = 0;
    // Looked up after the base call, so a key that the base adds for this frame is found too.
    if (mAnimation->findFrame(frame, &i))
        writeTextKeys(i, currentTextValues());
}

void TextSceneNode::writeFrameData(uint32_t frame, const IFrameData& data) {
    ISceneNode::writeFrameData(frame, data);
    uint32_t i = 0;
    if (!mAnimation->findFrame(frame, &i))
        return;
    // A record of another node type has no text values, so they come from the key before, or from
    // the live fields if this is the first key. With keys at 0, 10 and 25, such a record for frame
    // 25 takes the text values of frame 10.
    if (const auto* d = dynamic_cast<const TextFrameData*>(&data)) {
        writeTextKeys(i, *d);
    } else if (i > 0) {
        TextFrameData previous;
        previous.read(*this, mAnimation->getFrames()[i - 1], false);
        writeTextKeys(i, previous);
    } else {
        writeTextKeys(i, currentTextValues());
    }
}

// ---- snapshots and stream --------------------------------------------------------------------

IFrameData* TextSceneNode::createFrameData(uint32_t frame, bool toWorld) {
    return new TextFrameData(*this, frame, toWorld);
}

ISceneNodeData* TextSceneNode::createNodeData(bool toWorld) {
    auto* data = new TextSceneNodeData();
    storeNodeData(*data, toWorld);
    return data;
}

void TextSceneNode::storeNodeData(ISceneNodeData& data, bool toWorld) {
    ISceneNode::storeNodeData(data, toWorld);
    // A record of another type is allowed and receives the base part only.
    auto* d = dynamic_cast<TextSceneNodeData*>(&data);
    if (!d)
        return;
    d->mTextArea = mTextArea;
    d->mClipLT = mClipLT;
    d->mClipRB = mClipRB;
    d->mWordWrap = mWordWrap;
    d->mClipping = mClipping;
    d->mPixelPrecision = mPixelPrecision;
    d->mLocalized = mLocalized;
    d->mXCoeff = mXCoeff;
    d->mYCoeff = mYCoeff;
    d->mVAlign = mVAlign;
    d->mHAlign = mHAlign;
    d->mMaxChar = mMaxChar;
    d->mUsePreset = mUsePreset;
    d->mDistortion = mDistortion;
    d->mText = mText;
    d->mPreset = mPreset;
    // Tells applyNodeData that the name was filled in, so that even an empty one replaces the
    // target's.
    d->mHasPreset = true;
}

void TextSceneNode::applyNodeData(const ISceneNodeData& data) {
    ISceneNode::applyNodeData(data);
    const auto* d = dynamic_cast<const TextSceneNodeData*>(&data);
    if (!d)
        return;
    mTextArea = d->mTextArea;
    mWordWrap = d->mWordWrap;
    mClipping = d->mClipping;
    mXCoeff = d->mXCoeff;
    mYCoeff = d->mYCoeff;
    mVAlign = d->mVAlign;
    mHAlign = d->mHAlign;
    mClipLT = d->mClipLT;
    mClipRB = d->mClipRB;
    mPixelPrecision = d->mPixelPrecision;
    mMaxChar = d->mMaxChar;
    mLocalized = d->mLocalized;
    mDistortion = d->mDistortion;
    if (d->mHasPreset)
        mPreset = d->mPreset;
    // Comes last because it needs the new preset name and because the preset's values must replace
    // those just copied. If the preset fails, the copied values remain and the tracks are bound.
    setUsePreset(d->mUsePreset);
}

void TextSceneNode::writeState(DataStream& s, bool relative) {
    // Written ahead of the base state, so that readState can bind or unbind the text tracks before
    // the base part is read. From here on the order and width of every field must match readState,
    // as no field is tagged.
    DataStream::writeByte(s, mUsePreset);
    ISceneNode::writeState(s, relative);
    // The text goes out as 16-bit units closed by a zero unit, without a length: "Hi" takes 6
    // bytes.
    for (char16_t unit : mText) {
        if (unit == 0)
            break;  // the reader would stop here anyway
        s.write(&unit, 2);
    }
    const char16_t end = 0;
    s.write(&end, 2);
    DataStream::writeString(s, mPreset);
    // The helpers are chosen by size: the Int64 one carries a vector of two floats, and the Int32
    // one serves floats as well as integers.
    DataStream::writeInt64(s, mTextArea);
    DataStream::writeInt64(s, mClipLT);
    DataStream::writeInt64(s, mClipRB);
    DataStream::writeByte(s, mWordWrap);
    DataStream::writeByte(s, mClipping);
    DataStream::writeByte(s, mPixelPrecision);
    DataStream::writeByte(s, mLocalized);
    DataStream::writeInt32(s, mXCoeff);
    DataStream::writeInt32(s, mYCoeff);
    DataStream::writeInt32(s, mVAlign);
    DataStream::writeInt32(s, mHAlign);
    DataStream::writeInt32(s, mMaxChar);
    DataStream::writeByte(s, mStencil);
    DataStream::writeByte(s, mDistortion);
}

void TextSceneNode::readState(DataStream& s) {
    // Keeps the stored flag apart from mUsePreset, which setUsePreset clears when the name held so
    // far cannot be applied. The retry below relies on it: a fresh node with an empty name fails
    // here, then succeeds once the stored name is known.
    bool usePreset = false;
    DataStream::readByte(s, usePreset);
    setUsePreset(usePreset);
    ISceneNode::readState(s);
    mText.clear();
    for (;;) {
        // Reset on each pass, so a read that delivers nothing leaves zero and ends the loop.
        char16_t unit = 0;
        s.read(&unit, 2);
        if (unit == 0)
            break;
        mText.push_back(unit);
    }
    mTextChanged = true;
    std::string preset;
    DataStream::readString(s, preset);
    if (preset != mPreset) {
        // The flag was applied under the name held before; apply it under the stored one.
        mPreset = preset;
        if (usePreset)
            setUsePreset(true);
    }
    // Read after the preset was applied, so the stored values win over the preset's.
    DataStream::readInt64(s, mTextArea);
    DataStream::readInt64(s, mClipLT);
    DataStream::readInt64(s, mClipRB);
    DataStream::readByte(s, mWordWrap);
    DataStream::readByte(s, mClipping);
    DataStream::readByte(s, mPixelPrecision);
    DataStream::readByte(s, mLocalized);
    DataStream::readInt32(s, mXCoeff);
    DataStream::readInt32(s, mYCoeff);
    DataStream::readInt32(s, mVAlign);
    DataStream::readInt32(s, mHAlign);
    DataStream::readInt32(s, mMaxChar);
    DataStream::readByte(s, mStencil);
    DataStream::readByte(s, mDistortion);
    // A preset in force may have chosen the font already; otherwise it is acquired here by file
    // name.
    if (!mUsePreset)
        setFont(mResourceFile);
}

}  // namespace AE

#pragma once
// AE::TextSceneNode (kind 4): draws a UTF-16 string with a UI font under the node's world matrix.
// It animates its text box (area, alignment, spacing factors, glyph limit, clip corners) through
// eight tracks, can show its text as a localisation key translated on the first draw after a
// change, and can take alignment, spacing, word wrap, colour and font from a named preset of
// "font_presets_lua" (while a preset is in use the box tracks no longer drive the fields). Like the
// sprite node it can be clipped by a stencil mask ancestor and drawn in the normal-map pass.
#include <cstdint>
#include <string>

#include "animationeditor/SceneNode.h"
#include "animationeditor/SceneNodeData.h"

class UIFont;

namespace AE {

struct TextSceneNodeData : ISceneNodeData {
    TK::Vector2<float> mTextArea;
    TK::Vector2<float> mClipLT;
    TK::Vector2<float> mClipRB;
    bool mWordWrap = false;
    bool mClipping = false;
    bool mPixelPrecision = false;
    bool mLocalized = false;
    float mXCoeff = 0.0f;
    float mYCoeff = 0.0f;
    int32_t mVAlign = 0;
    int32_t mHAlign = 0;
    int32_t mMaxChar = 0;
    bool mUsePreset = false;
    bool mDistortion = false;
    // Owned copies of the text and of the preset name.
    std::u16string mText;
    std::string mPreset;
    bool mHasPreset = false;
};

class TextFrameData : public IFrameData {
public:
    TK::Vector2<float> mTextArea;
    TK::Vector2<float> mClipLT;
    TK::Vector2<float> mClipRB;
    float mXCoeff = 0.0f;
    float mYCoeff = 0.0f;
    int32_t mHAlign = 0;
    int32_t mVAlign = 0;
    int32_t mMaxChar = 0;

    TextFrameData() = default;
    TextFrameData(ISceneNode& node, uint32_t frame, bool toWorld);
    void read(ISceneNode& node, uint32_t frame, bool toWorld) override;
    size_t getDataSize() const override {
        return size_t(reinterpret_cast<const char*>(&mMaxChar + 1) - reinterpret_cast<const char*>(&mPosition));
    }
};

class TextSceneNode : public ISceneNode {
public:
    TextSceneNode(const std::string& fontFile, const std::u16string& text);
    // A copy keeps the source's preset, text, box and flags; a copy without a preset keeps its box
    // tracks bound, so cloned nodes go on animating them.
    TextSceneNode(const TextSceneNode& source, ISceneNode* newParent);
    ~TextSceneNode() override;

    int getType() const override { return SCENE_NODE_TEXT; }
    V2 getWorldOrigin() const override { return getWorldMatrix().getTranslation(); }
    // The text area, or 64 x 64 when it is exactly (0, 0).
    V2 getSize() const override;
    void setSize(const V2& size) override { mTextArea = size; }
    void storeKeyFrame(uint32_t frame) override;
    void writeFrameData(uint32_t frame, const IFrameData& data) override;
    ISceneNode* clone(ISceneNode* newParent) const override { return new TextSceneNode(*this, newParent); }
    IFrameData* createFrameData(uint32_t frame, bool toWorld) override;
    void applyNodeData(const ISceneNodeData& data) override;
    ISceneNodeData* createNodeData(bool toWorld) override;
    void storeNodeData(ISceneNodeData& data, bool toWorld) override;
    void writeState(DataStream& stream, bool relative) override;
    void readState(DataStream& stream) override;
    void draw() override;

    // Takes the font of the file from the font manager when the file is listed in the current
    // language's package or in "default" (the font held before is given back); otherwise nothing
    // changes.
    void setFont(const std::string& file);
    UIFont* getFont() const { return mFont; }
    // UTF-8 text.
    void setText(const std::string& text);
    void setWideText(const std::u16string& text);
    const std::u16string& getText() const { return mText; }
    // The translation last drawn for a localised text.
    const std::u16string& getShownText() const { return mShownText; }
    // What the next draw shows: the text, or for a localised one its translation as of now (a text
    // set since the last draw is translated here; the drawn translation is not touched).
    std::u16string textToShow() const;
    void setLocalized(bool localized) { mLocalized = localized; }
    bool isLocalized() const { return mLocalized; }
    // On: the box tracks stop driving the fields and the preset's values are applied; when the
    // preset cannot be read the tracks are bound again and the flag is cleared. Off: tracks bound.
    void setUsePreset(bool usePreset);
    bool getUsePreset() const { return mUsePreset; }
    // Stores the name and applies the current use-preset flag again.
    void setPreset(const std::string& name);
    const std::string& getPreset() const { return mPreset; }

    void setWordWrap(bool wrap) { mWordWrap = wrap; }
    bool getWordWrap() const { return mWordWrap; }
    void setClipping(bool clipping) { mClipping = clipping; }
    bool getClipping() const { return mClipping; }
    void setPixelPrecision(bool precise) { mPixelPrecision = precise; }
    bool getPixelPrecision() const { return mPixelPrecision; }
    void setXCoeff(float coeff) { mXCoeff = coeff; }
    float getXCoeff() const { return mXCoeff; }
    void setYCoeff(float coeff) { mYCoeff = coeff; }
    float getYCoeff() const { return mYCoeff; }
    void setVAlign(int align) { mVAlign = align; }
    int getVAlign() const { return mVAlign; }
    void setHAlign(int align) { mHAlign = align; }
    int getHAlign() const { return mHAlign; }
    void setClipLeftTop(const V2& corner) { mClipLT = corner; }
    const V2& getClipLeftTop() const { return mClipLT; }
    void setClipRightBottom(const V2& corner) { mClipRB = corner; }
    const V2& getClipRightBottom() const { return mClipRB; }
    void setMaxChar(int maxChar) { mMaxChar = maxChar; }
    int getMaxChar() const { return mMaxChar; }
    void setStencil(bool stencil) { mStencil = stencil; }
    bool getStencil() const { return mStencil; }
    void setDistortion(bool distortion) { mDistortion = distortion; }
    bool getDistortion() const { return mDistortion; }
    const V2& getTextArea() const { return mTextArea; }

private:
    void bindTextTracks();
    void unbindTextTracks();
    // Applies the keys of the preset table; false when the script or the table cannot be opened.
    bool applyPreset();
    void writeTextKeys(uint32_t index, const TextFrameData& values);
    TextFrameData currentTextValues() const;

    std::u16string mText;
    std::u16string mShownText;
    bool mTextChanged = true;
    V2 mTextArea;
    UIFont* mFont = nullptr;
    std::string mPreset;
    bool mWordWrap = false;
    bool mClipping = false;
    float mXCoeff = 0.0f;
    float mYCoeff = 0.0f;
    int32_t mVAlign = 0;
    int32_t mHAlign = 0;
    V2 mClipLT;
    V2 mClipRB;
    bool mPixelPrecision = true;
    int32_t mMaxChar = -1;
    bool mLocalized = false;
    bool mUsePreset = false;
    bool mStencil = false;
    bool mDistortion = false;
};

}  // namespace AE

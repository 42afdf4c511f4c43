/*
 * Plays a list of logos as a timed show and then asks for the next state. Loading reads the list
 * and makes the sprites up front; each update moves the current index on by time or click, and
 * rendering draws the logo at that index with a fade worked out from its elapsed time. An index
 * equal to the list's size means the show is over, so an empty or unreadable list leads straight
 * to the next state. Updating and rendering do nothing before loading or after unloading.
 */
#include "states/LogoGameState.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "ConfigManager.h"
#include "FileSystem.h"
#include "GameStateManager.h"
#include "InputManager.h"
#include "LogSystem.h"
#include "PngImage.h"
#include "Rect.h"
#include "RenderSystem.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "Texture.h"
#include "TextureManager.h"

namespace {

constexpr const char* kPackage = "default";
// The folder of the content where pictures not listed in any package are looked for.
constexpr const char* kFallbackFolder = "/logo_ch/";

TK::SpriteManager<TK::Sprite>* sprites() { return TK::SpriteManager<TK::Sprite>::instancePointer(); }

bool fileKnown(const std::string& file, const std::string& package) {
    TK::FileSystem* files = TK::FileSystem::instancePointer();
    return files && files->exists(file, package);
}

// A sprite of the image file; none when the file is no image that can be shown.
TK::Sprite* spriteOfImage(const std::string& file, const std::string& package) {
    TK::TextureManager* textures = TK::TextureManager::instancePointer();
    if (!textures || !sprites())
        return nullptr;
    TK::Texture* texture = textures->getTexture(file, package);
    return texture ? sprites()->createSprite(texture) : nullptr;
}

bool clicked() {
    TK::MouseDeviceBase* mouse = TK::findMouseDevice();
    return mouse && (mouse->isLeftButtonPressed() || mouse->isRightButtonPressed());
}

TK::Vector2<float> designSize() {
    if (GameStateManager* states = GameStateManager::instancePointer())
        return states->getDesignSize();
    const TK::Point resolution = TK::ConfigManager::getInstance()->getCurrentPlatform().resolution;
    return TK::Vector2<float>(float(resolution.x), float(resolution.y));
}

void setFade(float level) {
    if (TK::RenderSystem* render = TK::RenderSystem::instancePointer())
        render->setFadeLevel(level);
}

}  // namespace

LogoGameState::~LogoGameState() { unload(); }

// The name is later joined to a folder, so a slash of either kind is refused, as are "." and "..",
// which name folders. Dots beside other characters pass: "a..png" is plain.
bool LogoGameState::isPlainName(const std::string& name) {
    if (name.empty())
        return false;
    bool onlyDots = true;
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '.' || c == '-';
        if (!plain)
            return false;
        if (c != '.')
            onlyDots = false;
    }
    return !onlyDots;
}

float LogoGameState::fadeAlpha(float elapsed, float duration) {
    // With a duration of 3, elapsed 0.5 gives 0.5, 1.5 gives 1 and 2.75 gives 0.25. Under two
    // seconds the two ramps overlap and full brightness is not reached: duration 1 peaks at 0.25.
    // Elapsed beyond the duration would turn the result negative, but update moves on before such
    // a logo is drawn.
    return std::min(1.0f, elapsed) * std::min(1.0f, duration - elapsed);
}

void LogoGameState::load() {
    if (isInitialised())
        return;
    readList();
    // Cleared with each new list, so that a later showing asks for the next state again.
    mHandedOver = false;
    setInitialised(true);
}

void LogoGameState::readList() {
    mLogos.clear();
    mCurrentLogo = 0;
    TK::FileSystem* files = TK::FileSystem::instancePointer();
    char* text = nullptr;
    if (!files || files->readFile(&text, kListResource, kPackage) != 0) {
        TK::logLine("Failed to load logo.xml");
        return;
    }
    // Takes the buffer over at once, so the return after a failed parse frees it too.
    const std::unique_ptr<char[]> owned(text);
    pugi::xml_document document;
    if (!document.load_string(text)) {
        // A damaged list only costs the logos: the game goes on to its menu.
        TK::logLine("ERROR: Failed to parse XML");
        return;
    }
    const pugi::xml_node root = document.child("root");
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        // Comments and loose text between the elements are passed over; the element's own name is
        // not looked at.
        if (child.type() != pugi::node_element)
            continue;
        LogoEntry entry;
        const std::string file = child.attribute("file").as_string();
        const std::string table = child.attribute("table").as_string();
        entry.duration = child.attribute("duration").as_float();
        entry.skippable = child.attribute("esc").as_uint();
        // A NaN or infinite duration would never be less than the elapsed time, so the logo would
        // never time out. With 0 it ends on the first update whose dt is above 0.
        if (!std::isfinite(entry.duration) || entry.duration < 0.0f) {
            TK::logf("ERROR: logo \"%.100s\" has no usable duration; it is not shown", file.c_str());
            entry.duration = 0.0f;
        }
        // Comes after the attributes are read, because makeSprite overrides the duration and the
        // skip mark when it refuses the name or its last fallback finds nothing.
        entry.sprite = makeSprite(file, table, entry);
        mLogos.push_back(entry);
    }
}

TK::Sprite* LogoGameState::makeSprite(const std::string& file, const std::string& table, LogoEntry& entry) {
    if (!isPlainName(file)) {
        TK::logf("ERROR: logo file \"%.100s\" is not a plain name; it is not shown", file.c_str());
        entry.skippable = 1;
        entry.duration = 0.0f;
        return nullptr;
    }
    if (!table.empty())
        return sprites() ? sprites()->tryCreateSpriteFromScript(table, file, kPackage) : nullptr;
    // The default package goes first: a picture that is also in the language's package is taken
    // from here.
    if (fileKnown(file, kPackage))
        return spriteOfImage(file, kPackage);
    const std::string language = TK::currentLanguage();
    if (fileKnown(file, language))
        return spriteOfImage(file, language);
    TK::Sprite* sprite = makeFallbackSprite(file);
    if (!sprite) {
        entry.skippable = 1;
        entry.duration = 0.0f;
    }
    return sprite;
}

TK::Sprite* LogoGameState::makeFallbackSprite(const std::string& file) {
    TK::FileSystem* files = TK::FileSystem::instancePointer();
    TK::TextureManager* textures = TK::TextureManager::instancePointer();
    if (!files || !textures || !sprites())
        return nullptr;
    // Gives the file a location under its own name, "a.png" at "/logo_ch/a.png", so that the check
    // and the load below can ask for it by name and package.
    files->setFileLocation(file, kFallbackFolder + file, kPackage);
    if (!TK::PngImage::isPngFile(file, kPackage))
        return nullptr;
    auto* image = new TK::PngImage();
    if (image->load(file, kPackage) != 0) {
        delete image;
        return nullptr;
    }
    // Read before the expansion: a picture of 600 by 300 grows to 1024 by 512, and the frame and
    // size set below keep the sprite to its own 600 by 300.
    const float width = float(image->getOriginalWidth());
    const float height = float(image->getOriginalHeight());
    image->expandToPowerOfTwo();
    TK::Texture* texture = textures->createTextureFromImage(image, file, kPackage);
    if (!texture)
        return nullptr;
    TK::Sprite* sprite = sprites()->createSprite(texture);
    sprite->setFrameRect(TK::Rect(0.0f, 0.0f, width, height), 0, true);
    sprite->setSize(width, height);
    return sprite;
}

void LogoGameState::update(float dt) {
    if (!isInitialised())
        return;
    const uint32_t shown = mCurrentLogo;
    if (clicked() && mCurrentLogo < mLogos.size() && mLogos[mCurrentLogo].skippable)
        ++mCurrentLogo;
    // Taken after the click but before the timer. A click on the last logo therefore hands over in
    // this same update, while a last logo that times out leaves the handover to the next one.
    const bool showing = mCurrentLogo < mLogos.size();
    if (showing) {
        LogoEntry& entry = mLogos[mCurrentLogo];
        entry.elapsed += dt;
        if (entry.duration < entry.elapsed)
            ++mCurrentLogo;
    }
    // A click acts on the logo it was made on: the next logo takes none made before it.
    if (mCurrentLogo != shown)
        TK::inputTakerChanged("the logo " + std::to_string(shown + 1) + " ended");
    if (showing)
        return;
    if (mHandedOver)
        return;
    mHandedOver = true;
    if (GameStateManager* states = GameStateManager::instancePointer())
        states->setState(kNextState);
}

void LogoGameState::render() {
    if (!isInitialised() || mCurrentLogo >= mLogos.size())
        return;
    const LogoEntry& entry = mLogos[mCurrentLogo];
    const TK::Vector2<float> design = designSize();
    if (entry.sprite) {
        const TK::Vector2<float> size = entry.sprite->getSize();
        // A sprite without width would make the scale below divide by zero.
        if (size.x > 0.0f) {
            // The longer side of the design sets the width. For a sprite of 512 by 256, a design
            // of 1024 by 768 gives scale 2 and position (0, 128); turned to 768 by 1024 the scale
            // stays 2 and x becomes -128, so both sides are cut off.
            const float scale = std::max(design.x, design.y) / size.x;
            entry.sprite->setScale(scale, scale);
            entry.sprite->setPosition(design * 0.5f - size * scale * 0.5f);
            entry.sprite->render();
        }
    }
    setFade(fadeAlpha(entry.elapsed, entry.duration));
}

void LogoGameState::onDeactivate() {
    TK::logLine("void LogoGameState::onDeactivate()");
    // The level belongs to the render system and outlives this state; after a full fade out it is
    // near 0, which would leave the next screen dark.
    setFade(1.0f);
    unload();
}

void LogoGameState::unload() {
    // Leaving the state and destroying it both come here; the flag makes the second call do
    // nothing.
    if (!isInitialised())
        return;
    TK::logLine("void LogoGameState::unload()");
    for (LogoEntry& entry : mLogos) {
        if (entry.sprite && sprites())
            sprites()->destroySprite(entry.sprite);
        entry.sprite = nullptr;
    }
    mLogos.clear();
    mCurrentLogo = 0;
    setInitialised(false);
}

// Sprite descriptions in both forms: the input as a Lua script (every global table read as a
// sprite, a fast sprite and a sprite animation) and as an XML document (every element under the
// root read as a sprite).
#include <string>

#include "FastSprite.h"
#include "FileSystem.h"
#include "FuzzSupport.h"
#include "LuaScript2.h"
#include "Sprite.h"
#include "SpriteAnimation.h"
#include "TextureManager.h"
#include "XmlDataReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    // Textured descriptions ask the texture manager for their textures (no upload happens here).
    static TK::TextureManager* textures = new TK::TextureManager();
    (void)textures;
    fuzz::writeContent("/sprites/item.lua", data, size);
    fuzz::writeContent("/sprites/item.xml", data, size);
    TK::FileSystem files;
    files.setFileLocation("item", "/sprites/item.lua", "default");
    files.setFileLocation("item_sxml", "/sprites/item.xml", "default");
    std::vector<std::string> tables;
    fuzz::run([&] {
        TK::LuaScript2 script;
        if (script.load("item", "default"))
            tables = fuzz::globalTableNames(script);
    });
    for (const std::string& table : tables) {
        fuzz::run([&] {
            TK::Sprite sprite;
            sprite.tryLoadFromScript("item", "default", table);
        });
        fuzz::run([&] {
            TK::FastSprite sprite;
            sprite.loadFromScript("item", "default", table);
        });
        fuzz::run([&] {
            TK::SpriteAnimation animation;
            animation.loadFromScript("item", table, "default");
        });
    }
    fuzz::run([] {
        TK::XmlDataReader reader;
        if (!reader.load("item_sxml", "default"))
            return;
        reader.setRoot();
        for (const std::string& name : fuzz::childNames(reader)) {
            if (!reader.openNode(name.c_str()))
                continue;
            fuzz::run([&] {
                TK::Sprite sprite;
                sprite.loadFromXml(reader);
            });
            reader.closeNode();
        }
    });
    return 0;
}

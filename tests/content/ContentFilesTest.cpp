// The bundled content as a whole: every file the file lists name, for every platform, opens
// through the readers and loads as what it is (an image decodes, a data script runs, an XML file
// parses, a scene loads without an error, a sound decodes); every resource key the content or
// the program names is in the file lists.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ConfigManager.h"
#include "FileSystem.h"
#include "Image.h"
#include "LuaScript2.h"
#include "ResourceReader.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/SceneXmlLoader.h"
#include "sound_system/OggFile.h"
#include "support/BundledBoard.h"
#include "support/BundledContent.h"
#include "support/LogCapture.h"
#include "ui/UISceneListItem.h"

namespace {

namespace fs = std::filesystem;

std::string extensionOf(const std::string& path) {
    const size_t dot = path.rfind('.');
    return dot == std::string::npos ? "" : path.substr(dot + 1);
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ContentFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sContent = new testsupport::BundledContent();
        sLog = new testsupport::LogScope();
    }
    static void TearDownTestSuite() {
        delete sLog;
        delete sContent;
    }
    void SetUp() override { sLog->lines->clear(); }

    static TK::FileSystem::LocationTable locations() { return TK::FileSystem::getInstance()->getLocations(); }
    // True when some package of the table lists the key.
    static bool listed(const TK::FileSystem::LocationTable& table, const std::string& key) {
        for (const auto& [package, names] : table)
            if (names.count(key))
                return true;
        return false;
    }

    // Calls each(key, text, document) for every listed scene file.
    template <class Each>
    static void forEachScene(Each&& each) {
        for (const auto& [package, names] : locations())
            for (const auto& [name, path] : names) {
                if (!endsWith(path, ".xml"))
                    continue;
                std::string bytes;
                EXPECT_TRUE(TK::readResource(name, package, bytes)) << name;
                pugi::xml_document document;
                if (document.load_buffer(bytes.data(), bytes.size()) &&
                    std::string(document.document_element().name()) == "Scene")
                    each(name, bytes, document);
            }
    }
    // The keys of the listed scene files whose text holds the piece.
    static std::vector<std::string> scenesHolding(const std::string& piece) {
        std::vector<std::string> keys;
        forEachScene([&](const std::string& name, const std::string& text, const pugi::xml_document&) {
            if (text.find(piece) != std::string::npos)
                keys.push_back(name);
        });
        return keys;
    }

    static inline testsupport::BundledContent* sContent = nullptr;
    static inline testsupport::LogScope* sLog = nullptr;
};

TEST_F(ContentFiles, EveryListedFileOfEveryPlatformOpensThroughTheReaders) {
    TK::ConfigManager* config = TK::ConfigManager::getInstance();
    const std::string current = config->getCurrentPlatform().name;
    ASSERT_GE(config->getPlatforms().size(), 2u);
    for (const TK::ConfigManager::Platform& platform : config->getPlatforms()) {
        SCOPED_TRACE(platform.name);
        config->selectPlatform(platform.name);
        TK::FileSystem::getInstance()->loadFilesLocation();
        size_t files = 0;
        for (const auto& [package, names] : locations())
            for (const auto& [name, path] : names) {
                std::string bytes;
                EXPECT_TRUE(TK::readResource(name, package, bytes)) << package << ": " << name << " -> " << path;
                EXPECT_FALSE(bytes.empty()) << package << ": " << name << " -> " << path;
                ++files;
            }
        EXPECT_GT(files, 100u);
    }
    config->selectPlatform(current);
    TK::FileSystem::getInstance()->loadFilesLocation();
    EXPECT_TRUE(testsupport::logHasNoErrors(*sLog->lines));
}

TEST_F(ContentFiles, EveryListedFileLoadsAsWhatItIs) {
    testsupport::BundledBoard managers;  // textures, sprites, fonts and particles for the scenes
    std::map<std::string, int> loaded;
    for (const auto& [package, names] : locations())
        for (const auto& [name, path] : names) {
            SCOPED_TRACE(package + ": " + name + " -> " + path);
            const std::string kind = extensionOf(path);
            std::string bytes;
            ASSERT_TRUE(TK::readResource(name, package, bytes));
            sLog->lines->clear();
            if (kind == "png" || kind == "dds" || kind == "tkt") {
                std::unique_ptr<TK::Image> image = TK::createImageReaderFor(
                    reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
                ASSERT_NE(image, nullptr) << "not an image the engine reads";
                EXPECT_EQ(image->loadFromMemory(bytes.data(), bytes.size(), name), 0);
                EXPECT_GT(image->getWidth(), 0u);
                EXPECT_GT(image->getHeight(), 0u);
            } else if (kind == "lua") {
                TK::LuaScript2 script;
                EXPECT_TRUE(script.load(name, package));
            } else if (kind == "xml") {
                pugi::xml_document document;
                const pugi::xml_parse_result parsed = document.load_buffer(bytes.data(), bytes.size());
                ASSERT_TRUE(parsed) << parsed.description() << " at byte " << parsed.offset;
                if (std::string(document.document_element().name()) == "Scene") {
                    std::unique_ptr<AE::ISceneNode> scene(AE::loadScene(name));
                    EXPECT_NE(scene, nullptr);
                    ++loaded["scene"];
                }
            } else if (kind == "ogg") {
                if (bytes.find("\x80theora") != std::string::npos) {
                    ++loaded["movie"];  // the movie tests play the pictures
                } else {
                    TK::OggFile sound;
                    ASSERT_TRUE(sound.open(name));
                    EXPECT_GT(sound.getTotalFrames(), 0);
                    std::vector<char> pcm(4096);
                    EXPECT_GT(sound.readFrames(pcm.data(), int(pcm.size()), 0, 512), 0);
                }
            } else if (kind == "glsl") {
                EXPECT_NE(bytes.find("main"), std::string::npos);
            } else {
                ADD_FAILURE() << "a file of a kind nothing reads";
            }
            ++loaded[kind];
            EXPECT_TRUE(testsupport::logHasNoErrors(*sLog->lines));
        }
    EXPECT_GT(loaded["png"], 0);
    EXPECT_GT(loaded["lua"], 0);
    EXPECT_GT(loaded["scene"], 0);
    EXPECT_GT(loaded["ogg"], loaded["movie"]);
}

// A list scene's "#list" holds the rows a scene list adds; whatever colour its ancestors carry
// (a stencil clip draws nothing, but its colour still passes down) tints every row.
TEST_F(ContentFiles, EveryListScenePassesNoTintToItsRows) {
    testsupport::BundledBoard managers;  // textures, sprites, fonts and particles for the scenes
    int lists = 0;
    for (const std::string& name : scenesHolding("\"#list\"")) {
        std::unique_ptr<AE::ISceneNode> scene(AE::loadScene(name));
        ASSERT_NE(scene, nullptr) << name;
        AE::ISceneNode* list = scene->findNode("#list");
        ASSERT_NE(list, nullptr) << name;
        const TK::Color tint = list->getDerivedColor();
        EXPECT_TRUE(tint.getRed() >= 250 && tint.getGreen() >= 250 && tint.getBlue() >= 250 && tint.getAlpha() >= 250)
            << name << ": the rows are tinted " << std::hex << tint.argb;
        ++lists;
    }
    EXPECT_GT(lists, 0);
}

// A scene list routes the pointer to its rows only where its "#mask" node's hit test holds the
// pointer; a plain node is hit only through its children, so a childless plain mask takes nothing.
// The rows keep their own size: nothing above "#list" scales them.
TEST_F(ContentFiles, EveryListScenesMaskTakesThePointerOverItsWholeWindowAtTheRowsSize) {
    testsupport::BundledBoard managers;  // textures, sprites, fonts and particles for the scenes
    int lists = 0;
    for (const std::string& name : scenesHolding("\"#list\"")) {
        std::unique_ptr<AE::ISceneNode> scene(AE::loadScene(name));
        ASSERT_NE(scene, nullptr) << name;
        scene->update(0.0f);
        AE::ISceneNode* mask = scene->findNode("#mask");
        ASSERT_NE(mask, nullptr) << name;
        const TK::Vector2<float> at = mask->getWorldPosition();
        const TK::Vector2<float> size = mask->getSize();
        ASSERT_GT(size.x, 4.0f) << name;
        ASSERT_GT(size.y, 4.0f) << name;
        for (const auto& [fx, fy] : {std::pair{0.5f, 0.5f}, {0.1f, 0.1f}, {0.9f, 0.9f}})
            EXPECT_TRUE(mask->hitTest(int(at.x + size.x * fx), int(at.y + size.y * fy), false))
                << name << ": the mask does not hold its point at " << fx << ", " << fy;
        float scaleX = 1.0f, scaleY = 1.0f;
        for (AE::ISceneNode* node = scene->findNode("#list"); node; node = node->getParent()) {
            scaleX *= node->getScaleX();
            scaleY *= node->getScaleY();
        }
        EXPECT_FLOAT_EQ(scaleX, 1.0f) << name << ": the rows are drawn scaled";
        EXPECT_FLOAT_EQ(scaleY, 1.0f) << name << ": the rows are drawn scaled";
        ++lists;
    }
    EXPECT_GT(lists, 0);
}

// A list row (a scene with a "#size:" child) takes clicks on its "#btn:" nodes: a button takes the
// pointer only when it has a "regular>select" or "select>pressed" marker, and once it is active
// only while it is enabled and not fully transparent, in the select and in the pressed look.
TEST_F(ContentFiles, EveryListRowsButtonTakesThePointer) {
    testsupport::BundledBoard managers;  // textures, sprites, fonts and particles for the scenes
    int buttons = 0;
    for (const std::string& name : scenesHolding("\"#size:")) {
        TK::UISceneListItem row(name, "");
        ASSERT_NE(row.getNode(), nullptr) << name;
        row.getNode()->setEnabled(true);  // as a list shows its rows: the whole tree
        for (TK::UISceneListItem::Element* element : row.getElements()) {
            if (element->kind != TK::UISceneListItem::BUTTON)
                continue;
            SCOPED_TRACE(name + ": #btn:" + element->name);
            EXPECT_TRUE(element->hasTransitions);
            for (int look : {TK::UISceneListItem::SELECT, TK::UISceneListItem::PRESSED}) {
                row.setElementState(*element, look);
                row.getNode()->update(1.0f);  // the transition played to its end
                EXPECT_TRUE(element->node->isEnabled()) << look;
                EXPECT_GT(element->node->getColor().getAlpha(), 0) << look;
            }
            ++buttons;
        }
    }
    EXPECT_GT(buttons, 0);
}

// A node scales and turns about its pivot point, and a key frame sets the pivot as it sets the
// rest: one that leaves it out reads (0, 0), and the node then swells from its top-left corner and
// stands off its place while it is scaled. Every key frame that scales or turns a node whose pivot
// is not (0, 0) names that pivot.
TEST_F(ContentFiles, EveryKeyThatScalesOrTurnsANodeKeepsItsPivot) {
    int keys = 0;
    forEachScene([&](const std::string& name, const std::string&, const pugi::xml_document& document) {
        for (const pugi::xpath_node& found : document.select_nodes("//Object[Parameters]")) {
            const pugi::xml_node node = found.node();
            const pugi::xml_node parameters = node.child("Parameters");
            const float pivotX = parameters.attribute("PivotPointX").as_float();
            const float pivotY = parameters.attribute("PivotPointY").as_float();
            if (pivotX == 0.0f && pivotY == 0.0f)
                continue;
            for (const pugi::xml_node& frame : node.child("frames").children("frame")) {
                const pugi::xml_node key = frame.child("Attributes");
                if (key.attribute("scaleX").as_float(1.0f) == 1.0f && key.attribute("scaleY").as_float(1.0f) == 1.0f &&
                    key.attribute("angle").as_float() == 0.0f)
                    continue;
                EXPECT_TRUE(key.attribute("PivotPointX").as_float() == pivotX &&
                            key.attribute("PivotPointY").as_float() == pivotY)
                    << name << ": node '" << node.attribute("name").value() << "', key frame "
                    << frame.attribute("StartFrame").value() << " scales or turns it about another pivot";
                ++keys;
            }
        }
    });
    EXPECT_GT(keys, 0);
}

// Resource keys named by the content: fields and attributes that name a file of the lists.
TEST_F(ContentFiles, EveryKeyTheContentNamesIsListed) {
    const TK::FileSystem::LocationTable table = locations();
    // Lua: images of sprites, sounds of the sound table, scenes, fonts and presets of widgets.
    const std::regex luaField(R"re(\b(Image\d+|filename|scene|imagename|font|fontPreset|FontPresetFile)\s*=\s*"([^":]*)[":])re");
    // XML: the "filename" and "table" attributes, and the value of elements that name a file.
    const std::regex xmlElement(R"(Image\d+|.*[Ff]ile[Nn]ame|.*[Pp]resetFile)");
    std::set<std::string> files;
    for (const auto& [package, names] : table)
        for (const auto& [name, path] : names)
            files.insert(path);
    // The modules that descriptions load with require name keys too.
    const fs::path modules = fs::path(gContentDirectory) / "data/scripts";
    for (const auto& item : fs::recursive_directory_iterator(modules))
        if (item.is_regular_file())
            files.insert("/data/scripts/" + item.path().lexically_relative(modules).generic_string());
    int keys = 0;
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        const std::string text = readText(fs::path(gContentDirectory) / path.substr(1));
        std::vector<std::string> named;
        if (endsWith(path, ".lua") && path.rfind("/filelists/", 0) != 0 && path != "/filelist.lua") {
            for (std::sregex_iterator it(text.begin(), text.end(), luaField), end; it != end; ++it)
                named.push_back((*it)[2]);
        } else if (endsWith(path, ".xml")) {
            pugi::xml_document document;
            ASSERT_TRUE(document.load_buffer(text.data(), text.size()));
            for (pugi::xpath_node node : document.select_nodes("//*")) {
                pugi::xml_node element = node.node();
                for (const char* attribute : {"filename", "table"})
                    if (pugi::xml_attribute a = element.attribute(attribute))
                        named.push_back(a.value());
                if (element.attribute("v") && std::regex_match(element.name(), xmlElement))
                    named.push_back(element.attribute("v").value());
            }
        }
        for (const std::string& key : named) {
            if (key.empty() || key.rfind("@parent", 0) == 0)  // a node of the parent's scene, not a file
                continue;
            ++keys;
            EXPECT_TRUE(listed(table, key)) << "names \"" << key << "\", which no file list has";
        }
    }
    EXPECT_GT(keys, 200);
}

// Resource keys named by the program's own code: every literal that reads as a key of a data
// script, an XML file or a widget description.
TEST_F(ContentFiles, EveryKeyTheProgramNamesIsListed) {
    const TK::FileSystem::LocationTable table = locations();
    // The text manager looks for these first and goes on without them.
    const std::set<std::string> optional = {"strings_xml", "strings1_xml"};
    const std::regex literal(R"re("([a-z][a-z0-9_]*_(xml|lua|ui))")re");
    int keys = 0;
    for (const char* folder : {"/game/src", "/engine/src"})
        for (const fs::directory_entry& entry :
             fs::recursive_directory_iterator(std::string(PELLORAN_SOURCE_DIR) + folder)) {
            const std::string path = entry.path().string();
            if (!entry.is_regular_file() || !(endsWith(path, ".cpp") || endsWith(path, ".h")))
                continue;
            const std::string text = readText(entry.path());
            for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
                const std::string key = (*it)[1];
                if (optional.count(key))
                    continue;
                ++keys;
                EXPECT_TRUE(listed(table, key)) << entry.path().filename().string() << " names \"" << key
                                                << "\", which no file list has";
            }
        }
    EXPECT_GT(keys, 40);
}

}  // namespace

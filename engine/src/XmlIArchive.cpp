/*
 * Parses an XML document and converts the attributes of its elements into plain values. Both
 * constructors hand their text to parse, which pushes "root" as the first element of the stack;
 * after that the header's load finds the named child of the top element and passes it to a
 * readValue overload. A missing child arrives as a null node whose attributes read as empty text,
 * which the parse functions turn into zeros.
 */
#include "XmlIArchive.h"

#include <memory>

#include "Assert.h"
#include "File.h"
#include "FileSystem.h"
#include "LogSystem.h"
#include "ResourceReader.h"
#include "XmlDataReader.h"

namespace TK {

namespace {

// Room for a count above the elements present: missing "eK" elements read as empty ones.
constexpr int kMissingElementSlack = 16;

}  // namespace

XmlIArchive::XmlIArchive(const std::string& fileName, const std::string& package, bool failIfMissing) {
    std::unique_ptr<File> file(FileSystem::getInstance()->open(fileName, package));
    if (!file) {
        std::string text = "Failed to open file to load xml_iarchive: " + fileName;
        logf("%s", text.c_str());
        if (failIfMissing)
            reportAssert("TK", text.c_str(), "xml_iarchive", __LINE__);
        return;
    }
    uint32_t size = file->size();
    std::string data;
    // An oversized file takes the same way out as a failed read: it is logged and the archive
    // stays unopened, whatever failIfMissing says.
    bool readOk = size <= kMaxDataFileSize;
    if (readOk) {
        data.resize(size);
        readOk = readExactly(file.get(), data.data(), size);
    }
    file.reset();
    if (!readOk) {
        logf("ERROR: Failed to read xml_iarchive: %s", fileName.c_str());
        return;
    }
    mOpened = true;
    parse(data.data(), data.size());
}

XmlIArchive::XmlIArchive(FromText, const std::string& xml) {
    mOpened = true;
    parse(xml.data(), xml.size());
}

void XmlIArchive::parse(const char* data, size_t size) {
    // load_buffer makes its own copy, so the caller's text may be freed once parse returns.
    pugi::xml_parse_result result = mDocument.load_buffer(data, size, pugi::parse_default, pugi::encoding_auto);
    if (!result)
        reportAssert("TK", "Failed to parse xml", "xml_iarchive", __LINE__);
    push(mDocument.child("root"));
}

int XmlIArchive::readCount(pugi::xml_node node) {
    pugi::xml_attribute attribute = node.attribute("sz");
    if (!attribute)
        return 0;
    long long count = parseXmlInt(attribute.value());
    long long present = 0;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        present += child.type() == pugi::node_element ? 1 : 0;
    // Checked before the caller reserves memory and loops by the count. With 4 elements present,
    // "sz" may be at most 20; 21 or a negative count is reported.
    if (count < 0 || count > present + kMissingElementSlack) {
        std::string text = std::string("Failed to parse xml: element '") + node.name() + "' claims " +
                           std::to_string(count) + " items but holds " + std::to_string(present);
        logf("ERROR: %s", text.c_str());
        reportAssert("TK", text.c_str(), "xml_iarchive", __LINE__);
    }
    return static_cast<int>(count);
}

void XmlIArchive::readValue(pugi::xml_node node, int& value) { value = parseXmlInt(node.attribute("v").value()); }

void XmlIArchive::readValue(pugi::xml_node node, float& value) {
    value = parseXmlFloat(node.attribute("v").value());
}

void XmlIArchive::readValue(pugi::xml_node node, std::string& value) { value = node.attribute("v").value(); }

void XmlIArchive::readValue(pugi::xml_node node, bool& value) { value = parseXmlBool(node.attribute("v").value()); }

// The node itself is tested, so an element that exists without "x" or "y" still reads 0 for it.
void XmlIArchive::readValue(pugi::xml_node node, Vector2<float>& value) {
    if (!node)
        return;  // a missing vector keeps its value
    value = Vector2<float>(parseXmlFloat(node.attribute("x").value()), parseXmlFloat(node.attribute("y").value()));
}

// Unlike a vector, a missing rectangle is overwritten with four zeros.
void XmlIArchive::readValue(pugi::xml_node node, Rect& value) {
    value = Rect(parseXmlFloat(node.attribute("left").value()), parseXmlFloat(node.attribute("top").value()),
                 parseXmlFloat(node.attribute("right").value()), parseXmlFloat(node.attribute("bottom").value()));
}

// A missing colour becomes 0 in all four channels, where XmlDataReader::getColor gives white.
void XmlIArchive::readValue(pugi::xml_node node, Color& value) {
    value = Color(parseXmlChannel(node.attribute("r").value()), parseXmlChannel(node.attribute("g").value()),
                  parseXmlChannel(node.attribute("b").value()), parseXmlChannel(node.attribute("a").value()));
}

}  // namespace TK

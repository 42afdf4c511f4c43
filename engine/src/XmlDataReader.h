#pragma once
#include <cstdint>
#include <pugixml.hpp>
#include <string>

#include "Color.h"
#include "Rect.h"
#include "Vector2.h"

namespace TK {

class BuddyAllocator;

// Read cursor over one XML data document of a package. The document is parsed in place inside a
// buffer from the engine's buddy allocator (a heap block when no engine allocators exist). A property is the child element named after it with
// its value in attributes: "v", "v0".."v3", or "r", "g", "b", "a"; lists are children "v0",
// "v1", ... ending at the first missing number.
class XmlDataReader {
public:
    class ChildIterator {
    public:
        // index 0: moves the reader's cursor to the container's child "v0"; -1: the end.
        ChildIterator(XmlDataReader* reader, int index);
        ~ChildIterator();
        ChildIterator(const ChildIterator&) = delete;
        ChildIterator& operator=(const ChildIterator&) = delete;
        ChildIterator(ChildIterator&& other) noexcept;

        ChildIterator& operator++();
        bool operator!=(const ChildIterator& other) const { return mIndex != other.mIndex; }
        int getIndex() const { return mIndex; }

    private:
        XmlDataReader* mReader;
        pugi::xml_node mContainer;
        int mIndex;
    };

    XmlDataReader();
    // Convenience: constructs and loads; test the result with isLoaded.
    XmlDataReader(const std::string& fileName, const std::string& package);
    ~XmlDataReader();
    XmlDataReader(const XmlDataReader&) = delete;
    XmlDataReader& operator=(const XmlDataReader&) = delete;

    // Reads and parses the resource; false when the file is missing or cannot be read. A
    // document that does not parse logs "Failed to parse XML file: %s" and
    // "Error description: %s" and raises the fatal assertion.
    bool load(const std::string& fileName, const std::string& package);
    bool isLoaded() const { return mBuffer != nullptr; }

    void setRoot();
    bool openNode(const char* name);
    void closeNode();

    bool getString(const char* name, std::string* value);
    bool getBool(const char* name, bool* value);
    bool getFloat(const char* name, float* value);
    bool getInt(const char* name, int* value);
    bool getUInt(const char* name, uint32_t* value);
    bool getVector2(const char* name, Vector2<float>* value);
    bool getRect(const char* name, Rect* value);
    bool getColor(const char* name, Color* value);

    ChildIterator begin() { return ChildIterator(this, 0); }
    ChildIterator end() { return ChildIterator(this, -1); }

    pugi::xml_node getCurrentNode() const { return mCurrent; }

private:
    void release();

    pugi::xml_document mDocument;
    pugi::xml_node mCurrent;
    char* mBuffer = nullptr;
    uint32_t mBufferSize = 0;
    BuddyAllocator* mAllocator = nullptr;
};

// Value (attribute "v") of the named child of the node as a float; false when the child is
// missing (the value becomes 0).
bool readXmlFloat(pugi::xml_node node, const char* name, float* value);

// Base-10 numbers of XML attributes in the C locale; text that is not a number reads as 0.
int32_t parseXmlInt(const char* text);
uint32_t parseXmlUInt(const char* text);
// A colour channel: the decimal integer's low eight bits.
uint8_t parseXmlChannel(const char* text);
float parseXmlFloat(const char* text);
// pugixml's boolean rule: true when the text begins with 1, t, T, y or Y.
bool parseXmlBool(const char* text);

}  // namespace TK

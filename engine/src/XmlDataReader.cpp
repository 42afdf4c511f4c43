/*
 * Loads an XML document into a buffer the reader owns and reads it through one shared cursor,
 * mCurrent. load fills the buffer, parses it in place and sets the cursor to the "root" element.
 * The getters look up a named child of the cursor and convert its attribute text, while openNode,
 * closeNode, setRoot and ChildIterator move the cursor, so a getter's result depends on the moves
 * before it. Nodes may point into the buffer, so the document is reset before the buffer is freed.
 */
#include "XmlDataReader.h"

#include <charconv>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "Assert.h"
#include "EngineAllocators.h"
#include "File.h"
#include "FileSystem.h"
#include "LogSystem.h"
#include "ResourceReader.h"

namespace TK {

namespace {

const char* skipSpaceAndPlus(const char* text, bool* negative) {
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\f' || *text == '\v')
        ++text;
    *negative = false;
    if (*text == '+' || *text == '-') {
        *negative = *text == '-';
        ++text;
    }
    return text;
}

// Leading base-10 integer of the text (strtol rules without a base prefix), saturating.
int64_t parseDecimal(const char* text) {
    if (!text)
        return 0;
    bool negative = false;
    text = skipSpaceAndPlus(text, &negative);
    uint64_t magnitude = 0;
    bool saturated = false;
    for (; *text >= '0' && *text <= '9'; ++text) {
        unsigned digit = static_cast<unsigned>(*text - '0');
        // Rearranged from magnitude * 10 + digit > INT64_MAX so that the test itself cannot
        // overflow. With magnitude 922337203685477580, a digit 7 gives exactly INT64_MAX and is
        // accepted, while an 8 saturates.
        if (magnitude > (static_cast<uint64_t>(INT64_MAX) - digit) / 10) {
            saturated = true;
            break;
        }
        magnitude = magnitude * 10 + digit;
    }
    if (saturated)
        return negative ? INT64_MIN : INT64_MAX;
    return negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
}

}  // namespace

int32_t parseXmlInt(const char* text) {
    int64_t value = parseDecimal(text);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

// Clamps to the signed range first, then converts: "-1" becomes 4294967295, and text above
// 2147483647 stays at 2147483647.
uint32_t parseXmlUInt(const char* text) { return static_cast<uint32_t>(parseXmlInt(text)); }

// Wraps rather than clamps: "256" gives 0, "300" gives 44 and "-1" gives 255.
uint8_t parseXmlChannel(const char* text) { return static_cast<uint8_t>(static_cast<uint64_t>(parseDecimal(text))); }

float parseXmlFloat(const char* text) {
    if (!text)
        return 0.0f;
    bool negative = false;
    text = skipSpaceAndPlus(text, &negative);
    double value = 0.0;
    // from_chars ignores the locale, but it accepts neither leading space nor a plus, which is why
    // both are skipped first. It stops at the first character that does not fit: "1.5px" reads as
    // 1.5.
    auto result = std::from_chars(text, text + std::strlen(text), value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value unset when out of range; tiny values go to 0.
        value = 0.0;
    } else if (result.ec != std::errc()) {
        value = 0.0;
    }
    return static_cast<float>(negative ? -value : value);
}

// Looks at the first character alone and skips no space, so "yes" is true while "on" and " true"
// are false.
bool parseXmlBool(const char* text) {
    if (!text)
        return false;
    char c = text[0];
    return c == '1' || c == 't' || c == 'T' || c == 'y' || c == 'Y';
}

// The result tells whether the child exists, not whether it holds a number: a child without "v"
// gives 0 and true, since pugixml returns an empty string for a missing attribute.
bool readXmlFloat(pugi::xml_node node, const char* name, float* value) {
    if (!value)
        return false;
    pugi::xml_node child = node.child(name);
    *value = child ? parseXmlFloat(child.attribute("v").value()) : 0.0f;
    return static_cast<bool>(child);
}

XmlDataReader::XmlDataReader() = default;

XmlDataReader::XmlDataReader(const std::string& fileName, const std::string& package) { load(fileName, package); }

XmlDataReader::~XmlDataReader() {
    mDocument.reset();
    release();
}

// A null mAllocator marks a heap block, any other value a block of that buddy allocator, returned
// with the size it was requested with. Clearing the fields lets a second call do nothing.
void XmlDataReader::release() {
    if (mBuffer && !mAllocator) {
        delete[] mBuffer;
    } else if (mBuffer) {
        BuddyAllocator* allocator = mAllocator;
        EngineAllocators* engine = EngineAllocators::instancePointer();
        // The allocator may already be gone at shut-down; its pool went with it.
        if (engine && engine->getBuddyAllocator() == allocator)
            allocator->dealloc(mBuffer, mBufferSize);
    }
    mBuffer = nullptr;
    mBufferSize = 0;
    mAllocator = nullptr;
    mCurrent = pugi::xml_node();
}

// The old document is dropped first, so a load that returns false leaves the reader empty and
// isLoaded false.
bool XmlDataReader::load(const std::string& fileName, const std::string& package) {
    mDocument.reset();
    release();

    std::unique_ptr<File> file(FileSystem::getInstance()->open(fileName, package));
    if (!file)
        return false;
    uint32_t size = file->size();
    if (size > kMaxDataFileSize) {
        logf("ERROR: XML file %s is too large (%u bytes)", fileName.c_str(), size);
        return false;
    }
    // The buddy pool of the engine allocators; a plain heap block when they do not exist (tools).
    EngineAllocators* engine = EngineAllocators::instancePointer();
    BuddyAllocator* allocator = engine ? engine->getBuddyAllocator() : nullptr;
    char* buffer = allocator ? static_cast<char*>(allocator->alloc(size)) : new (std::nothrow) char[size ? size : 1];
    if (!buffer)
        reportAssert("TK", ("Failed to allocate " + std::to_string(size) + " bytes for " + fileName).c_str(),
                     "xml_data_reader", __LINE__);
    // Until mBuffer takes the block over, release knows nothing of it, so a failed read has to
    // free it here.
    if (!readExactly(file.get(), buffer, size)) {
        if (allocator)
            allocator->dealloc(buffer, size);
        else
            delete[] buffer;
        logf("ERROR: Failed to read XML file: %s", fileName.c_str());
        return false;
    }
    file.reset();
    mBuffer = buffer;
    mBufferSize = size;
    mAllocator = allocator;

    pugi::xml_parse_result result =
        mDocument.load_buffer_inplace(mBuffer, mBufferSize, pugi::parse_default, pugi::encoding_auto);
    if (!result) {
        logf("Failed to parse XML file: %s", fileName.c_str());
        logf("Error description: %s", result.description());
        reportLoadFault("Failed to parse XML file " + fileName,
                        std::string(result.description()) + " at byte " + std::to_string(result.offset),
                        "xml_data_reader", __LINE__);
    }
    // Without a "root" element the cursor is null; load still returns true and the getters then
    // find nothing.
    mCurrent = mDocument.child("root");
    return true;
}

void XmlDataReader::setRoot() { mCurrent = mDocument.child("root"); }

// The cursor moves only on success, so closeNode belongs only after an openNode that returned
// true; otherwise it climbs one level too far.
bool XmlDataReader::openNode(const char* name) {
    pugi::xml_node child = mCurrent.child(name);
    if (!child)
        return false;
    mCurrent = child;
    return true;
}

void XmlDataReader::closeNode() { mCurrent = mCurrent.parent(); }

// Like the other getters, this returns false at once for a null output and otherwise always writes
// it: a missing child gives a default, so the variable's earlier content does not survive.
bool XmlDataReader::getString(const char* name, std::string* value) {
    if (!value)
        return false;
    pugi::xml_node child = mCurrent.child(name);
    *value = child ? child.attribute("v").value() : "";
    return static_cast<bool>(child);
}

bool XmlDataReader::getBool(const char* name, bool* value) {
    if (!value)
        return false;
    pugi::xml_node child = mCurrent.child(name);
    *value = child ? parseXmlBool(child.attribute("v").value()) : false;
    return static_cast<bool>(child);
}

bool XmlDataReader::getFloat(const char* name, float* value) { return readXmlFloat(mCurrent, name, value); }

bool XmlDataReader::getInt(const char* name, int* value) {
    if (!value)
        return false;
    pugi::xml_node child = mCurrent.child(name);
    *value = child ? parseXmlInt(child.attribute("v").value()) : 0;
    return static_cast<bool>(child);
}

bool XmlDataReader::getUInt(const char* name, uint32_t* value) {
    if (!value)
        return false;
    pugi::xml_node child = mCurrent.child(name);
    *value = child ? parseXmlUInt(child.attribute("v").value()) : 0;
    return static_cast<bool>(child);
}

bool XmlDataReader::getVector2(const char* name, Vector2<float>* value) {
    if (!value)
        return false;
    pugi::xml_node child = mCurrent.child(name);
    if (!child) {
        *value = Vector2<float>(0, 0);
        return false;
    }
    *value = Vector2<float>(parseXmlFloat(child.attribute("v0").value()), parseXmlFloat(child.attribute("v1").value()));
    return true;
}

// With v0="10", v1="20", v2="30" and v3="40" the result is Rect(20, 10, 40, 30).
bool XmlDataReader::getRect(const char* name, Rect* value) {
    if (!value)
        return false;
    pugi::xml_node child = mCurrent.child(name);
    if (!child) {
        *value = Rect();
        return false;
    }
    // The four floats in member order come from "v1", "v0", "v3", "v2".
    *value = Rect(parseXmlFloat(child.attribute("v1").value()), parseXmlFloat(child.attribute("v0").value()),
                  parseXmlFloat(child.attribute("v3").value()), parseXmlFloat(child.attribute("v2").value()));
    return true;
}

// A missing child gives opaque white, but a child that lacks a channel attribute reads that
// channel as 0.
bool XmlDataReader::getColor(const char* name, Color* value) {
    if (!value)
        return false;
    pugi::xml_node child = mCurrent.child(name);
    if (!child) {
        *value = Color(1.0f, 1.0f, 1.0f, 1.0f);
        return false;
    }
    *value = Color(parseXmlChannel(child.attribute("r").value()), parseXmlChannel(child.attribute("g").value()),
                   parseXmlChannel(child.attribute("b").value()), parseXmlChannel(child.attribute("a").value()));
    return true;
}

// The container is remembered before the cursor moves, so that the cursor can be put back later. A
// container without "v0" leaves the cursor alone and compares equal to end().
XmlDataReader::ChildIterator::ChildIterator(XmlDataReader* reader, int index)
    : mReader(reader), mContainer(reader->mCurrent), mIndex(index) {
    if (mIndex < 0)
        return;
    mIndex = 0;
    pugi::xml_node first = mContainer.child("v0");
    if (first)
        mReader->mCurrent = first;
    else
        mIndex = -1;
}

// The moved-from iterator becomes an end, so its destructor does not move the cursor back while
// the new one still uses it.
XmlDataReader::ChildIterator::ChildIterator(ChildIterator&& other) noexcept
    : mReader(other.mReader), mContainer(other.mContainer), mIndex(other.mIndex) {
    other.mIndex = -1;
}

// Covers a loop left early by break or return; after a full pass operator++ has already restored
// the cursor.
XmlDataReader::ChildIterator::~ChildIterator() {
    if (mIndex >= 0)
        mReader->mCurrent = mContainer;
}

// Searches the remembered container, not the cursor, so the loop body may move the cursor. With
// children "v0", "v1" and "v3" the pass visits 0 and 1 and ends at the missing "v2".
XmlDataReader::ChildIterator& XmlDataReader::ChildIterator::operator++() {
    if (mIndex < 0)
        return *this;
    ++mIndex;
    std::string name = "v" + std::to_string(mIndex);
    pugi::xml_node next = mContainer.child(name.c_str());
    if (next) {
        mReader->mCurrent = next;
    } else {
        mReader->mCurrent = mContainer;
        mIndex = -1;
    }
    return *this;
}

}  // namespace TK

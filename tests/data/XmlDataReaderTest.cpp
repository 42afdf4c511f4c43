/*
 * Loads one sample document through TK::XmlDataReader and checks its typed getters, its movement
 * between nodes and the ownership of its buffer. The reader keeps a current node: getters look up
 * children of that node by name, while openNode, closeNode, setRoot and the iterators move it. The
 * buffer comes from the engine's buddy pool, or from the heap when the pool is full or gone, and
 * the tests watch the pool's counters to see it returned. The free number parsers are tested
 * separately at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "XmlDataReader.h"

namespace {

// Some entries are shaped to reach an edge case: frames skips v2, glass has no alpha, and pos
// carries its v0 and v1 as attributes and not as children.
const char kDoc[] = R"(<?xml version="1.0"?>
<root>
  <name v="sprite &amp; frame"/>
  <flag v="yes"/>
  <off v="no"/>
  <speed v="-2.5"/>
  <count v="-12"/>
  <hex v="0x10"/>
  <mask v="-1"/>
  <huge v="99999999999"/>
  <pos v0="1.5" v1="-2"/>
  <area v0="1" v1="2" v2="3" v3="4"/>
  <tint r="255" g="128" b="0" a="300"/>
  <glass r="10" g="20" b="30"/>
  <frames>
    <v0 v="first"/>
    <v1 v="second"><inner v="7"/></v1>
    <v3 v="after a gap"/>
  </frames>
  <empty/>
</root>
)";

class XmlDataReaderTest : public datatest::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        // The base SetUp has to run first. The last argument is the name by which the tests load
        // the file.
        addFile("/data/doc.xml", kDoc, "doc_xml");
    }
};

TEST_F(XmlDataReaderTest, TypedGetters) {
    TK::XmlDataReader reader;
    ASSERT_TRUE(reader.load("doc_xml", "default"));
    std::string text;
    EXPECT_TRUE(reader.getString("name", &text));
    EXPECT_EQ(text, "sprite & frame");
    bool b = false;
    EXPECT_TRUE(reader.getBool("flag", &b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(reader.getBool("off", &b));
    EXPECT_FALSE(b);
    float f = 0;
    EXPECT_TRUE(reader.getFloat("speed", &f));
    EXPECT_FLOAT_EQ(f, -2.5f);
    int i = 0;
    EXPECT_TRUE(reader.getInt("count", &i));
    EXPECT_EQ(i, -12);
    // The result tells whether the element exists, not whether its text is a number: parsing stops
    // at the x, stores 0 and still returns true.
    EXPECT_TRUE(reader.getInt("hex", &i));
    EXPECT_EQ(i, 0);  // base 10 only
    uint32_t u = 0;
    EXPECT_TRUE(reader.getUInt("mask", &u));
    EXPECT_EQ(u, 0xFFFFFFFFu);  // signed, stored unsigned
    EXPECT_TRUE(reader.getInt("huge", &i));
    EXPECT_EQ(i, 2147483647);  // saturates
    TK::Vector2<float> v;
    EXPECT_TRUE(reader.getVector2("pos", &v));
    EXPECT_EQ(v, TK::Vector2<float>(1.5f, -2.0f));
    TK::Rect rect;
    EXPECT_TRUE(reader.getRect("area", &rect));
    // The attributes v0 to v3 are 1, 2, 3 and 4, so each pair arrives swapped: 2, 1 and then 4, 3.
    EXPECT_EQ(rect, TK::Rect(2, 1, 4, 3));  // member order from v1, v0, v3, v2
    TK::Color color;
    EXPECT_TRUE(reader.getColor("tint", &color));
    EXPECT_EQ(color, TK::Color(255, 128, 0, 44));
    EXPECT_TRUE(reader.getColor("glass", &color));
    EXPECT_EQ(color, TK::Color(10, 20, 30, 0));  // no "a": transparent
    EXPECT_TRUE(reader.getString("empty", &text));
    EXPECT_EQ(text, "");

    // Missing elements: defaults and false.
    text = "x";
    b = true;
    // Every output gets a value other than its default, so the checks below prove that a failed
    // getter overwrites it.
    f = i = 5;
    u = 5;
    v = TK::Vector2<float>(3, 3);
    rect = TK::Rect(3, 3, 3, 3);
    EXPECT_FALSE(reader.getString("none", &text));
    EXPECT_FALSE(reader.getBool("none", &b));
    EXPECT_FALSE(reader.getFloat("none", &f));
    EXPECT_FALSE(reader.getInt("none", &i));
    EXPECT_FALSE(reader.getUInt("none", &u));
    EXPECT_FALSE(reader.getVector2("none", &v));
    EXPECT_FALSE(reader.getRect("none", &rect));
    EXPECT_FALSE(reader.getColor("none", &color));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(b);
    EXPECT_EQ(f, 0.0f);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(u, 0u);
    EXPECT_EQ(v, TK::Vector2<float>(0, 0));
    EXPECT_EQ(rect, TK::Rect());
    EXPECT_EQ(color, TK::Color(255, 255, 255, 255));  // opaque white
    // The element exists, but without an output to fill the call reports false.
    EXPECT_FALSE(reader.getFloat("speed", nullptr));

    float viaHelper = 0;
    // The free function does the same lookup from a node given by the caller.
    EXPECT_TRUE(TK::readXmlFloat(reader.getCurrentNode(), "speed", &viaHelper));
    EXPECT_FLOAT_EQ(viaHelper, -2.5f);
}

TEST_F(XmlDataReaderTest, NodesAndNumberedChildren) {
    TK::XmlDataReader reader("doc_xml", "default");
    ASSERT_TRUE(reader.isLoaded());
    // A failed openNode leaves the current node where it was, so no closeNode is due for it.
    EXPECT_FALSE(reader.openNode("nothing"));
    EXPECT_STREQ(reader.getCurrentNode().name(), "root");
    ASSERT_TRUE(reader.openNode("frames"));

    std::vector<std::string> items;
    // Advancing the iterator moves the reader's own current node onto v0, v1 and so on. The
    // getters in the body therefore read from the item, not from frames.
    for (auto it = reader.begin(); it != reader.end(); ++it) {
        std::string value;
        // A lookup that misses inside the loop must not disturb the position.
        reader.getString("missing", &value);
        items.push_back(reader.getCurrentNode().attribute("v").value());
        int inner = 0;
        if (reader.getInt("inner", &inner))
            items.push_back(std::to_string(inner));
    }
    // v0 and v1 are visited, and the 7 comes from the child inside v1. The missing v2 ends the
    // walk, so v3 is never reached.
    EXPECT_EQ(items, (std::vector<std::string>{"first", "second", "7"}));  // stops at the gap
    EXPECT_STREQ(reader.getCurrentNode().name(), "frames");

    // Leaving the loop early puts the cursor back on the container.
    for (auto it = reader.begin(); it != reader.end(); ++it)
        break;
    EXPECT_STREQ(reader.getCurrentNode().name(), "frames");

    // An empty list.
    reader.closeNode();
    // Its v0 and v1 are attributes, which the iteration does not count, so there are no steps.
    ASSERT_TRUE(reader.openNode("pos"));
    int steps = 0;
    for (auto it = reader.begin(); it != reader.end(); ++it)
        ++steps;
    EXPECT_EQ(steps, 0);
    EXPECT_STREQ(reader.getCurrentNode().name(), "pos");
    reader.setRoot();
    EXPECT_STREQ(reader.getCurrentNode().name(), "root");
}

TEST_F(XmlDataReaderTest, BuffersComeFromTheBuddyPoolAndGoBack) {
    TK::BuddyAllocator* buddy = mAllocators->getBuddyAllocator();
    {
        TK::XmlDataReader reader;
        ASSERT_TRUE(reader.load("doc_xml", "default"));
        // A document this small takes one unit of the pool.
        EXPECT_EQ(buddy->getUsedUnits(), 1u);
        // A second load gives the first buffer back before taking a new one.
        ASSERT_TRUE(reader.load("doc_xml", "default"));
        EXPECT_EQ(buddy->getUsedUnits(), 1u);
        // A failed load still releases the earlier document, so the reader ends up empty and does
        // not keep the old data.
        EXPECT_FALSE(reader.load("missing_xml", "default"));
        EXPECT_EQ(buddy->getUsedUnits(), 0u);
        EXPECT_FALSE(reader.isLoaded());
    }
    // More documents than the pool holds, and one larger than the pool: the heap takes over.
    std::string big = "<root><blob v=\"" + std::string(3 * 1024 * 1024, 'x') + "\"/><n v=\"5\"/></root>";
    addFile("/data/big.xml", big, "big_xml");
    std::vector<std::unique_ptr<TK::XmlDataReader>> readers;
    // The pool serves 128 of the 140 readers and the other 12 get heap blocks, as the two counters
    // show.
    for (int i = 0; i < 140; ++i) {
        readers.push_back(std::make_unique<TK::XmlDataReader>());
        ASSERT_TRUE(readers.back()->load("doc_xml", "default"));
    }
    EXPECT_EQ(buddy->getUsedUnits(), 128u);
    EXPECT_EQ(buddy->getHeapBlockCount(), 12u);
    TK::XmlDataReader bigReader;
    ASSERT_TRUE(bigReader.load("big_xml", "default"));
    int n = 0;
    EXPECT_TRUE(bigReader.getInt("n", &n));
    EXPECT_EQ(n, 5);
    std::string text;
    // The last reader was loaded once the pool was full, so this reads from a document held in a
    // heap block.
    EXPECT_TRUE(readers.back()->getString("name", &text));
    EXPECT_EQ(text, "sprite & frame");
    readers.clear();
    // Failing to load gives back the big buffer while the reader itself lives on.
    bigReader.load("missing_xml", "default");
    EXPECT_EQ(buddy->getUsedUnits(), 0u);
    EXPECT_EQ(buddy->getHeapBlockCount(), 0u);
}

TEST_F(XmlDataReaderTest, WithoutEngineAllocatorsTheBufferComesFromTheHeap) {
    // Removing the allocators before the reader exists leaves the heap as the only source.
    mAllocators.reset();
    TK::XmlDataReader reader;
    ASSERT_TRUE(reader.load("doc_xml", "default"));
    std::string text;
    EXPECT_TRUE(reader.getString("name", &text));
    EXPECT_EQ(text, "sprite & frame");
    ASSERT_TRUE(reader.load("doc_xml", "default"));  // gives the first block back
}

TEST_F(XmlDataReaderTest, ReaderOutlivingTheAllocatorsIsHarmless) {
    auto reader = std::make_unique<TK::XmlDataReader>();
    ASSERT_TRUE(reader->load("doc_xml", "default"));
    mAllocators.reset();  // shut-down order: the pool goes first
    reader.reset();
}

TEST_F(XmlDataReaderTest, MalformedDocumentIsFatalNamingTheFileAndTheFault) {
    addFile("/data/bad.xml", "<root><open></root>", "bad_xml");
    // The exit happens in a child process, and the pattern covers the whole report. The closing
    // root tag occupies bytes 12 to 18 of the text, which the 1[0-9] at the end allows for.
    EXPECT_EXIT(
        {
            TK::XmlDataReader reader;
            reader.load("bad_xml", "default");
        },
        ::testing::ExitedWithCode(255),
        "Name:\n  TK\n\nDescription:\n  Failed to parse XML file bad_xml\n  Start-end tags mismatch at byte 1[0-9]");
}

TEST(XmlNumbers, BaseTenInTheCLocale) {
    // Leading blanks are skipped and parsing stops at the first character that is not a digit.
    EXPECT_EQ(TK::parseXmlInt("  42abc"), 42);
    EXPECT_EQ(TK::parseXmlInt("+7"), 7);
    // A leading zero does not switch to octal, which would have given 8.
    EXPECT_EQ(TK::parseXmlInt("010"), 10);
    EXPECT_EQ(TK::parseXmlInt("0x1F"), 0);
    // Values below the range stop at the smallest int instead of wrapping round.
    EXPECT_EQ(TK::parseXmlInt("-99999999999999999999999"), INT32_MIN);
    EXPECT_EQ(TK::parseXmlInt(""), 0);
    EXPECT_EQ(TK::parseXmlInt(nullptr), 0);
    EXPECT_FLOAT_EQ(TK::parseXmlFloat("1.25e2"), 125.0f);
    EXPECT_FLOAT_EQ(TK::parseXmlFloat("-0.5"), -0.5f);
    EXPECT_FLOAT_EQ(TK::parseXmlFloat(" 3"), 3.0f);
    // Hexadecimal is refused for floats too: only the 0 before the x counts.
    EXPECT_EQ(TK::parseXmlFloat("0x10"), 0.0f);
    EXPECT_EQ(TK::parseXmlFloat("abc"), 0.0f);
    EXPECT_EQ(TK::parseXmlFloat("1,5"), 1.0f);  // the decimal point is always "."
    EXPECT_TRUE(TK::parseXmlBool("True"));
    EXPECT_TRUE(TK::parseXmlBool("1"));
    EXPECT_FALSE(TK::parseXmlBool("false"));
    EXPECT_FALSE(TK::parseXmlBool(""));
}

}  // namespace

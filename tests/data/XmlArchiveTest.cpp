/*
 * Saves object graphs with TK::XmlOArchive, reads them back with TK::XmlIArchive and checks both
 * the text and the restored values. One serialize method per class names its fields, and the same
 * list serves both directions. Objects held by base pointer carry a class_name attribute, which is
 * turned back into an object through the names registered in TK::ObjectFactory. Further cases fix
 * what a reader does with absent, odd or oversized input, and the last test exercises the factory
 * alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "ObjectFactory.h"
#include "XmlIArchive.h"
#include "XmlOArchive.h"

namespace {

// Small serialisable classes shaped like the particle types: a value object, a polymorphic base
// with two registered kinds, and an owner with containers.
struct Range {
    TK::Vector2<float> mMinVal;
    TK::Vector2<float> mMaxVal;
    template <class Archive>
    void serialize(Archive& ar) {
        // Each pair ties an element name to a reference, so one template serves as writer and
        // reader depending on the archive passed in.
        ar& TK::make_nvp("mMinVal", mMinVal);
        ar& TK::make_nvp("mMaxVal", mMaxVal);
    }
};

struct Point {
    // The defaults give a fresh object defined values, while the struct remains an aggregate, so
    // that new Point{100, 2.5f} can fill it in declaration order.
    int time = 0;
    float value = 0;
    template <class Archive>
    void serialize(Archive& ar) {
        ar& TK::make_nvp("time", time);
        ar& TK::make_nvp("value", value);
    }
};

// Polymorphic base for the pointer tests. Virtual functions cannot be templates, so it declares
// one serialize overload for each archive type, and a derived class with fields of its own has to
// override both.
class Shape : public TK::FactoryObject {
public:
    int mId = 0;
    // Uses the explicit nvp form, which takes the address of the field, where make_nvp takes a
    // reference.
    virtual void serialize(TK::XmlIArchive& ar) { ar.load(TK::nvp<int>("mId", &mId)); }
    virtual void serialize(TK::XmlOArchive& ar) { ar.save(TK::nvp<int>("mId", &mId)); }
};

// Writes its own field and then calls the base, so mId follows mRadius in the saved element.
// Leaving out the base call would silently lose mId.
class Circle : public Shape {
public:
    float mRadius = 0;
    void serialize(TK::XmlIArchive& ar) override {
        ar& TK::make_nvp("mRadius", mRadius);
        Shape::serialize(ar);
    }
    void serialize(TK::XmlOArchive& ar) override {
        ar& TK::make_nvp("mRadius", mRadius);
        Shape::serialize(ar);
    }
};

// Second registered kind, with a rectangle as its field, so that a list can mix objects of
// different layouts.
class Box : public Shape {
public:
    TK::Rect mArea;
    void serialize(TK::XmlIArchive& ar) override {
        ar& TK::make_nvp("mArea", mArea);
        Shape::serialize(ar);
    }
    void serialize(TK::XmlOArchive& ar) override {
        ar& TK::make_nvp("mArea", mArea);
        Shape::serialize(ar);
    }
};

// Never registered with a factory, so it has no name to be saved under.
class Unregistered : public Shape {};

// Root object covering the supported field types: scalars, text, small value types, a nested
// object, a polymorphic pointer and three sorts of vector. It owns what its pointers refer to, so
// copying it would delete the same objects twice.
struct Effect {
    int mCount = 0;
    float mRate = 0;
    std::string mName;
    bool mLooped = false;
    TK::Vector2<float> mPosition;
    TK::Rect mBounds;
    TK::Color mTint;
    Range mRange;
    Shape* mMain = nullptr;
    std::vector<Shape*> mShapes;
    std::vector<std::vector<Point*>> mLines;
    std::vector<int> mNumbers;

    // Frees the objects whether the test or the archive created them. Null entries, such as the
    // one left by an unknown class name, are harmless to delete.
    ~Effect() {
        delete mMain;
        for (Shape* s : mShapes)
            delete s;
        for (auto& line : mLines)
            for (Point* p : line)
                delete p;
    }
    template <class Archive>
    void serialize(Archive& ar) {
        // The order here is the order of the saved elements. Reading does not depend on it: the
        // hand-written document in the next test but one layout lists the fields differently and
        // leaves several out.
        ar& TK::make_nvp("mCount", mCount);
        ar& TK::make_nvp("mRate", mRate);
        ar& TK::make_nvp("mName", mName);
        ar& TK::make_nvp("mLooped", mLooped);
        ar& TK::make_nvp("mPosition", mPosition);
        ar& TK::make_nvp("mBounds", mBounds);
        ar& TK::make_nvp("mTint", mTint);
        ar& TK::make_nvp("mRange", mRange);
        ar& TK::make_nvp("mMain", mMain);
        ar& TK::make_nvp("mShapes", mShapes);
        ar& TK::make_nvp("mLines", mLines);
        ar& TK::make_nvp("mNumbers", mNumbers);
    }
};

// Adds a factory that knows Circle and Box to the content fixture. No test hands it to an archive,
// yet the class names in the XML are resolved against what is registered here.
class XmlArchiveTest : public datatest::ContentTest {
protected:
    void SetUp() override {
        // The base goes first, and TearDown runs in the reverse order, so the factory lives
        // entirely within the base fixture's set-up.
        ContentTest::SetUp();
        mFactory = std::make_unique<TK::ObjectFactory>();
        mFactory->registerClass<Circle>("Circle");
        mFactory->registerClass<Box>("Box");
    }
    void TearDown() override {
        mFactory.reset();
        ContentTest::TearDown();
    }
    std::unique_ptr<TK::ObjectFactory> mFactory;
};

TEST_F(XmlArchiveTest, EveryTypeRoundTrips) {
    Effect source;
    source.mCount = -42;
    source.mRate = 12.5f;
    // Holds the characters that XML must escape, so the name only survives if writing and reading
    // agree on escaping.
    source.mName = "spark <&> \"fx\"";
    source.mLooped = true;
    source.mPosition = TK::Vector2<float>(1.25f, -2.5f);
    source.mBounds = TK::Rect(1, 2, 30, 40);
    source.mTint = TK::Color(255, 128, 0, 7);
    source.mRange.mMinVal = TK::Vector2<float>(-1, -2);
    source.mRange.mMaxVal = TK::Vector2<float>(3, 4);
    auto* main = new Circle();
    main->mRadius = 9.5f;
    main->mId = 1;
    source.mMain = main;
    auto* box = new Box();
    box->mArea = TK::Rect(5, 6, 7, 8);
    box->mId = 2;
    // The third entry is a plain Shape, a class without a registered name. It is saved with an
    // empty class_name and has to come back as the declared element type.
    source.mShapes = {box, new Circle(), new Shape()};
    // The second line is empty on purpose: an inner vector without items must still count as an
    // item of the outer one.
    source.mLines = {{new Point{0, 1.5f}, new Point{100, 2.5f}}, {}};
    source.mNumbers = {3, 1, 4};

    TK::XmlOArchive out;
    out.save(TK::make_nvp("Effect", source));
    std::string xml = out.saveToString();
    // These searches pin the text layout itself, which a round trip alone would not notice if
    // writer and reader changed together.
    EXPECT_NE(xml.find("<mTint r=\"255\" g=\"128\" b=\"0\" a=\"7\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("<mLooped v=\"true\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("<mMain class_name=\"Circle\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("<mShapes sz=\"3\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("<e2 class_name=\"\""), std::string::npos) << xml;  // the declared base

    addFile("/fx/effect.xml", xml, "effect_fx");
    // The last argument makes a missing file fatal; with false the archive would merely report
    // that it is not opened.
    TK::XmlIArchive in("effect_fx", "default", true);
    ASSERT_TRUE(in.isOpened());
    Effect copy;
    in.load(TK::make_nvp("Effect", copy));

    EXPECT_EQ(copy.mCount, -42);
    EXPECT_EQ(copy.mRate, 12.5f);
    EXPECT_EQ(copy.mName, source.mName);
    EXPECT_TRUE(copy.mLooped);
    EXPECT_EQ(copy.mPosition, source.mPosition);
    EXPECT_EQ(copy.mBounds, source.mBounds);
    EXPECT_EQ(copy.mTint, source.mTint);
    EXPECT_EQ(copy.mRange.mMinVal, source.mRange.mMinVal);
    EXPECT_EQ(copy.mRange.mMaxVal, source.mRange.mMaxVal);
    // The static type is Shape*, so only a cast at run time can show that the Circle was rebuilt
    // as a Circle.
    auto* copiedMain = dynamic_cast<Circle*>(copy.mMain);
    ASSERT_NE(copiedMain, nullptr);
    EXPECT_EQ(copiedMain->mRadius, 9.5f);
    EXPECT_EQ(copiedMain->mId, 1);
    ASSERT_EQ(copy.mShapes.size(), 3u);
    auto* copiedBox = dynamic_cast<Box*>(copy.mShapes[0]);
    ASSERT_NE(copiedBox, nullptr);
    EXPECT_EQ(copiedBox->mArea, TK::Rect(5, 6, 7, 8));
    EXPECT_EQ(copiedBox->mId, 2);
    EXPECT_NE(dynamic_cast<Circle*>(copy.mShapes[1]), nullptr);
    // Taking typeid of a reference to a polymorphic object gives its exact dynamic type. A
    // dynamic_cast to Shape would also accept a Circle or a Box.
    const Shape& plain = *copy.mShapes[2];
    EXPECT_EQ(typeid(plain), typeid(Shape));
    ASSERT_EQ(copy.mLines.size(), 2u);
    ASSERT_EQ(copy.mLines[0].size(), 2u);
    EXPECT_EQ(copy.mLines[0][1]->time, 100);
    EXPECT_EQ(copy.mLines[0][1]->value, 2.5f);
    // The empty line keeps its place instead of being dropped.
    EXPECT_TRUE(copy.mLines[1].empty());
    EXPECT_EQ(copy.mNumbers, (std::vector<int>{3, 1, 4}));
}

TEST_F(XmlArchiveTest, ReadingRulesForMissingAndOddValues) {
    const char xml[] = R"(<root><Effect>
  <mTint r="255" g="128" b="0" a="300"/>
  <mLooped v="yes"/>
  <mShapes sz="3">
    <e0 class_name="Box"><mId v="4"/></e0>
    <e1 class_name="Triangle"><mId v="5"/></e1>
  </mShapes>
  <mMain><mId v="6"/></mMain>
  <mNumbers sz="2"><e0 v="0x10"/><e1 v="12"/></mNumbers>
</Effect></root>)";
    // The FromText tag selects the constructor that parses the given string, so no content file is
    // needed.
    TK::XmlIArchive in(TK::XmlIArchive::FromText{}, xml);
    Effect effect;
    // Values other than the defaults are set first, so that a field the reader resets can be told
    // apart from one it leaves untouched.
    effect.mPosition = TK::Vector2<float>(7, 8);
    effect.mRate = 3;
    effect.mName = "old";
    effect.mNumbers = {9, 9, 9};
    in.load(TK::make_nvp("Effect", effect));
    // The stored value is 300 - 256 = 44.
    EXPECT_EQ(effect.mTint, TK::Color(255, 128, 0, 44));  // 300 keeps its low 8 bits
    EXPECT_TRUE(effect.mLooped);
    EXPECT_EQ(effect.mRate, 0.0f);                           // missing float: 0
    EXPECT_EQ(effect.mName, "");                             // missing string: empty
    EXPECT_EQ(effect.mPosition, TK::Vector2<float>(7, 8));  // missing vector: unchanged
    EXPECT_EQ(effect.mBounds, TK::Rect());
    // The size comes from sz, not from the two children present, so the third slot exists and is
    // filled by the rule for missing items.
    ASSERT_EQ(effect.mShapes.size(), 3u);
    ASSERT_NE(dynamic_cast<Box*>(effect.mShapes[0]), nullptr);
    EXPECT_EQ(effect.mShapes[0]->mId, 4);
    EXPECT_EQ(effect.mShapes[1], nullptr);                   // unknown class name
    ASSERT_NE(effect.mShapes[2], nullptr);                   // missing "e2": a plain base object
    const Shape& plain = *effect.mShapes[2];
    EXPECT_EQ(typeid(plain), typeid(Shape));
    EXPECT_EQ(effect.mShapes[2]->mId, 0);
    ASSERT_NE(effect.mMain, nullptr);
    EXPECT_EQ(typeid(*effect.mMain), typeid(Shape));         // no class name: the declared type
    EXPECT_EQ(effect.mMain->mId, 6);
    // The three old 9s are replaced, not appended to, and the vector shrinks to the stated two
    // items.
    EXPECT_EQ(effect.mNumbers, (std::vector<int>{0, 12}));  // "0x10" is not a base-10 number

    // A registered name of a class that is not the declared type gives null, not a wrong cast.
    mFactory->registerClass<TK::FactoryObject>("Plain");
    TK::XmlIArchive wrongKind(TK::XmlIArchive::FromText{}, R"(<root><mMain class_name="Plain"/></root>)");
    // A non-null marker that is never dereferenced. It shows that the reader really writes null
    // and does not just leave the pointer as it was.
    Shape* shape = reinterpret_cast<Shape*>(1);
    wrongKind.load(TK::make_nvp("mMain", shape));
    EXPECT_EQ(shape, nullptr);
}

TEST_F(XmlArchiveTest, BoolTextsAndSavedLayouts) {
    TK::XmlIArchive in(TK::XmlIArchive::FromText{},
                       R"(<root><a v="y"/><b v="n"/><c v="T"/><d v="0"/><e v="1"/></root>)");
    const std::pair<const char*, bool> cases[] = {{"a", true}, {"b", false}, {"c", true}, {"d", false}, {"e", true}};
    for (const auto& [name, expected] : cases) {
        // Starting from the opposite of the expected value means the check can only pass if load
        // writes the result.
        bool value = !expected;
        in.load(TK::make_nvp(name, value));
        EXPECT_EQ(value, expected) << name;
    }
    TK::XmlOArchive out;
    bool yes = true, no = false;
    float f = 0.5f;
    std::vector<Shape*> none;
    // Saving through a Shape* whose real class has no registered name still writes the element,
    // with an empty class_name.
    Shape* unregistered = new Unregistered();
    out.save(TK::make_nvp("yes", yes));
    out.save(TK::make_nvp("no", no));
    out.save(TK::make_nvp("f", f));
    out.save(TK::make_nvp("none", none));
    out.save(TK::make_nvp("u", unregistered));
    delete unregistered;
    pugi::xml_node root = out.getDocument().child("root");
    EXPECT_STREQ(root.child("yes").attribute("v").value(), "true");
    EXPECT_STREQ(root.child("no").attribute("v").value(), "false");
    // Floats are written with six decimals, so 0.5 becomes 0.500000.
    EXPECT_STREQ(root.child("f").attribute("v").value(), "0.500000");
    EXPECT_STREQ(root.child("none").attribute("sz").value(), "0");
    EXPECT_STREQ(root.child("u").attribute("class_name").value(), "");
    // In pugixml a missing attribute also reads as an empty string. Testing the attribute itself
    // proves that it was written.
    EXPECT_TRUE(root.child("u").attribute("class_name"));
}

TEST_F(XmlArchiveTest, MissingFileOpensNothingOrIsFatal) {
    TK::XmlIArchive missing("nothing_fx", "default", false);
    EXPECT_FALSE(missing.isOpened());
    int value = 5;
    // Loading from an archive that is not opened acts as if each element were missing, so the int
    // becomes 0 and does not keep its 5.
    missing.load(TK::make_nvp("x", value));
    EXPECT_EQ(value, 0);
    // EXPECT_EXIT runs the statement in a child process, so the fatal exit does not end the test
    // run. The text is matched against what the child writes to stderr.
    EXPECT_EXIT(TK::XmlIArchive("nothing_fx", "default", true), ::testing::ExitedWithCode(255),
                "Failed to open file to load xml_iarchive: nothing_fx");
    addFile("/fx/bad.xml", "<root><open></root>", "bad_fx");
    // The false flag only forgives a missing file; one that exists but does not parse is fatal
    // either way.
    EXPECT_EXIT(TK::XmlIArchive("bad_fx", "default", false), ::testing::ExitedWithCode(255), "Failed to parse xml");
}

TEST_F(XmlArchiveTest, ItemCountsAreBoundedByTheElementsPresent) {
    // A few missing items read as empty ones; a count far beyond the children is a clear error
    // instead of a huge allocation.
    std::vector<int> numbers;
    // Four items are claimed and one is present, so the other three read as 0.
    TK::XmlIArchive few(TK::XmlIArchive::FromText{}, R"(<root><n sz="4"><e0 v="1"/></n></root>)");
    few.load(TK::make_nvp("n", numbers));
    EXPECT_EQ(numbers, (std::vector<int>{1, 0, 0, 0}));
    // The first count fits a 32-bit int, the second is negative and the third is beyond the 32-bit
    // range, so a check on only one of these would let another through.
    for (const char* count : {"2000000000", "-1", "99999999999"}) {
        std::string xml = std::string("<root><n sz=\"") + count + "\"><e0 v=\"1\"/></n></root>";
        EXPECT_EXIT(
            {
                TK::XmlIArchive in(TK::XmlIArchive::FromText{}, xml);
                std::vector<int> values;
                in.load(TK::make_nvp("n", values));
            },
            ::testing::ExitedWithCode(255), "claims")
            << count;
    }
}

TEST(ObjectFactory, CreatesByNameAndNamesByType) {
    TK::ObjectFactory factory;
    factory.registerClass<Circle>("Circle");
    // Two names for one class are allowed. The reverse lookup further down returns the name that
    // sorts first, AlsoCircle before Circle, whatever the order of registration.
    factory.registerClass<Circle>("AlsoCircle");  // sorts first
    factory.registerClass<Box>("Box");
    // The second registration is ignored, so creating Box below still yields a Box.
    factory.registerClass<Circle>("Box");  // a name keeps its first creator

    EXPECT_EQ(factory.create(""), nullptr);
    EXPECT_EQ(factory.create("Triangle"), nullptr);
    // create returns a raw pointer that the caller owns, hence the unique_ptr around each result.
    std::unique_ptr<TK::FactoryObject> box(factory.create("Box"));
    EXPECT_NE(dynamic_cast<Box*>(box.get()), nullptr);
    std::unique_ptr<TK::FactoryObject> circle(factory.create("Circle"));
    EXPECT_NE(dynamic_cast<Circle*>(circle.get()), nullptr);

    // Goes from the object's run-time type back to a name, the direction a writer needs for
    // class_name.
    EXPECT_EQ(factory.getClassName(TK::runtimeTypeName(*circle)), "AlsoCircle");
    EXPECT_EQ(factory.getClassName(TK::runtimeTypeName(*box)), "Box");
    Unregistered other;
    EXPECT_EQ(factory.getClassName(TK::runtimeTypeName(other)), "");

    static_cast<Circle*>(circle.get())->mRadius = 4;
    // The copy is a separate object of the same class with the field values carried over: mRadius
    // is 4 in both.
    std::unique_ptr<TK::FactoryObject> clone(factory.clone(*circle));
    ASSERT_NE(dynamic_cast<Circle*>(clone.get()), nullptr);
    EXPECT_EQ(static_cast<Circle*>(clone.get())->mRadius, 4.0f);
    EXPECT_EQ(factory.clone(other), nullptr);
    // The name is known but makes a Circle, which is not a Box, so the typed form gives null.
    EXPECT_EQ(factory.createAs<Box>("Circle"), nullptr);
}

}  // namespace

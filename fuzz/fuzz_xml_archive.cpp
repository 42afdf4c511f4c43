// XML archives: a document read through the file system into an object with every kind of
// member the archive reads (plain values, value objects, strings, nested containers).
#include <string>
#include <vector>

#include "FileSystem.h"
#include "FuzzSupport.h"
#include "XmlIArchive.h"

namespace {

// The nested container case: reading mRange in Document comes back into this serialize for two
// value objects of its own.
struct Range {
    TK::Vector2<float> mMinVal;
    TK::Vector2<float> mMaxVal;
    template <class Archive>
    void serialize(Archive& ar) {
        ar& TK::make_nvp("mMinVal", mMinVal);
        ar& TK::make_nvp("mMaxVal", mMaxVal);
    }
};

// Element type of mKeys and, one vector deeper, of mTracks. The initialisers give time and value a
// definite content even if reading stops before them.
struct Key {
    int time = 0;
    float value = 0;
    TK::Color color;
    template <class Archive>
    void serialize(Archive& ar) {
        ar& TK::make_nvp("time", time);
        ar& TK::make_nvp("value", value);
        ar& TK::make_nvp("color", color);
    }
};

// Each member stands for a different path through the archive, from plain values to a vector of
// vectors, where one mTracks entry is itself a list of Key objects. A new kind of member needs
// both a field and a line in serialize to be exercised.
struct Document {
    int mCount = 0;
    float mRate = 0;
    std::string mName;
    bool mLooped = false;
    TK::Vector2<float> mPosition;
    TK::Rect mBounds;
    TK::Color mTint;
    Range mRange;
    std::vector<int> mNumbers;
    std::vector<std::string> mNames;
    std::vector<Key> mKeys;
    std::vector<std::vector<Key>> mTracks;
    template <class Archive>
    void serialize(Archive& ar) {
        ar& TK::make_nvp("mCount", mCount);
        ar& TK::make_nvp("mRate", mRate);
        ar& TK::make_nvp("mName", mName);
        ar& TK::make_nvp("mLooped", mLooped);
        ar& TK::make_nvp("mPosition", mPosition);
        ar& TK::make_nvp("mBounds", mBounds);
        ar& TK::make_nvp("mTint", mTint);
        ar& TK::make_nvp("mRange", mRange);
        ar& TK::make_nvp("mNumbers", mNumbers);
        ar& TK::make_nvp("mNames", mNames);
        ar& TK::make_nvp("mKeys", mKeys);
        ar& TK::make_nvp("mTracks", mTracks);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    fuzz::writeContent("/effects/item.xml", data, size);
    fuzz::run([] {
        TK::FileSystem files;
        // The location has to be registered before the archive is constructed, since the archive
        // is given only the resource name.
        files.setFileLocation("item_fx", "/effects/item.xml", "default");
        TK::XmlIArchive archive("item_fx", "default", false);
        if (!archive.isOpened())
            return;
        // Held by value inside the run, so a fatal assertion part-way through unwinds it and frees
        // the strings and vectors filled so far.
        Document document;
        archive& TK::make_nvp("document", document);
    });
    return 0;
}

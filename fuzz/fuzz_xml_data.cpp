// XML data documents: loaded through the file system into the engine's allocator, then walked
// with every typed getter on every element, down to a few levels, and through the list iterator.
#include <string>

#include "FileSystem.h"
#include "FuzzSupport.h"
#include "XmlDataReader.h"

namespace {

void walk(TK::XmlDataReader& reader, int depth) {
    for (const std::string& name : fuzz::childNames(reader)) {
        std::string text;
        bool flag = false;
        float number = 0;
        int integer = 0;
        uint32_t unsignedInteger = 0;
        TK::Vector2<float> vector;
        TK::Rect rect;
        TK::Color color;
        reader.getString(name.c_str(), &text);
        reader.getBool(name.c_str(), &flag);
        reader.getFloat(name.c_str(), &number);
        reader.getInt(name.c_str(), &integer);
        reader.getUInt(name.c_str(), &unsignedInteger);
        reader.getVector2(name.c_str(), &vector);
        reader.getRect(name.c_str(), &rect);
        reader.getColor(name.c_str(), &color);
        if (depth < 4 && reader.openNode(name.c_str())) {
            walk(reader, depth + 1);
            int items = 0;
            for (auto it = reader.begin(); it != reader.end() && items < 32; ++it, ++items)
                walk(reader, depth + 2);
            reader.closeNode();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    fuzz::writeContent("/data/item.xml", data, size);
    fuzz::run([] {
        TK::FileSystem files;
        files.setFileLocation("item_xml", "/data/item.xml", "default");
        TK::XmlDataReader reader;
        if (!reader.load("item_xml", "default"))
            return;
        reader.setRoot();
        walk(reader, 0);
    });
    return 0;
}

// Key-frame tracks in both forms: the input as an XML document whose elements hold frame lists,
// and as a Lua script whose global tables hold frame tables. Every frame gives one key to a
// track of each value type, then the tracks are played across their length.
#include <string>

#include "Animation.h"
#include "FileSystem.h"
#include "FuzzSupport.h"
#include "LuaScript2.h"
#include "XmlDataReader.h"

namespace {

using TK::Animation::Container;
using TK::Animation::IContainer;

// One track of each value type, all fed from the same frames. The array holds the addresses of
// this object's own members, so a copied Tracks would still point at the tracks of its source;
// each use builds a fresh one in place.
struct Tracks {
    Container<TK::Vector2<float>> pos{"pos"};
    Container<float> angle{"angle"};
    Container<TK::Color> color{"color"};
    Container<TK::Rect> rect{"rect"};
    Container<TK::Vector2<float>> scale{"scale"};
    IContainer* all[5] = {&pos, &angle, &color, &rect, &scale};

    void play() {
        TK::Vector2<float> v, s;
        float a = 0;
        TK::Color c;
        TK::Rect r;
        pos.addTarget(&v);
        angle.addTarget(&a);
        color.addTarget(&c);
        rect.addTarget(&r);
        scale.addTarget(&s);
        for (IContainer* track : all) {
            // Asked of each track in turn: a fatal assertion in mid-frame can leave the earlier
            // tracks one key ahead of the later ones.
            unsigned keys = track->getKeyCount();
            // The count is unsigned, so keys - 1 would wrap to a huge bound on an empty track.
            // Three keys give the pairs (0, 1) and (1, 2); one key gives none.
            for (unsigned k = 0; k + 1 < keys && k < 16; ++k)
                for (float t : {0.0f, 0.25f, 0.5f, 1.0f})
                    track->apply(k, k + 1, t);
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    fuzz::writeContent("/tracks/item.xml", data, size);
    fuzz::writeContent("/tracks/item.lua", data, size);
    TK::FileSystem files;
    files.setFileLocation("item_xml", "/tracks/item.xml", "default");
    files.setFileLocation("item_lua", "/tracks/item.lua", "default");
    fuzz::run([] {
        TK::XmlDataReader reader;
        if (!reader.load("item_xml", "default"))
            return;
        reader.setRoot();
        for (const std::string& name : fuzz::childNames(reader)) {
            if (!reader.openNode(name.c_str()))
                continue;
            Tracks tracks;
            int frames = 0;
            // Confines a fatal assertion to this element: closeNode still follows, and the keys
            // read so far are played.
            fuzz::run([&] {
                for (auto it = reader.begin(); it != reader.end() && frames < 64; ++it, ++frames)
                    for (IContainer* track : tracks.all)
                        track->loadKey(reader);
            });
            reader.closeNode();
            tracks.play();
        }
    });
    // A run of its own, so the Lua pass takes place even after a fatal assertion in the XML pass.
    // Tables have no inner run, so one here skips those that remain.
    fuzz::run([] {
        TK::LuaScript2 script;
        if (!script.load("item_lua", "default"))
            return;
        for (const std::string& name : fuzz::globalTableNames(script)) {
            if (!script.openTable(name.c_str()))
                continue;
            Tracks tracks;
            for (auto it = script.begin(); it != script.end(); ++it) {
                if (!script.openCurrentTable())
                    continue;
                for (IContainer* track : tracks.all)
                    track->loadKey(script);
                // Must come before the iterator advances, as the iteration keeps its key and value
                // on the Lua stack.
                script.closeTable();
            }
            script.closeTable();
            tracks.play();
        }
    });
    return 0;
}

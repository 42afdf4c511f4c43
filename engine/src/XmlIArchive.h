#pragma once
#include <pugixml.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "Color.h"
#include "ObjectFactory.h"
#include "Rect.h"
#include "Vector2.h"
#include "XmlArchiveBase.h"
#include "nvp.h"

namespace TK {

// Reads objects from an XML name-value document. Each pair is the child element named after it
// under the element on top of the stack ("root" at first): plain values in attributes, objects
// held by value as nested elements (their serialize(XmlIArchive&) reads their members), members
// held through pointers created by "class_name" through the object factory, containers as "sz"
// and children "e0", "e1", .... Missing elements read as zero values (a missing vector stays
// unchanged).
class XmlIArchive : public XmlArchiveBase {
public:
    struct FromText {};

    // Reads the resource through the file system. A missing file logs
    // "Failed to open file to load xml_iarchive: %s" and is fatal when failIfMissing is set,
    // otherwise the archive stays unopened. A document that does not parse is fatal.
    XmlIArchive(const std::string& fileName, const std::string& package, bool failIfMissing);
    // Parses a document held in memory (tools and tests); fatal when it does not parse.
    XmlIArchive(FromText, const std::string& xml);
    XmlIArchive(const XmlIArchive&) = delete;
    XmlIArchive& operator=(const XmlIArchive&) = delete;

    bool isOpened() const { return mOpened; }
    // Kind query for serialize operations: this archive reads.
    static constexpr bool isLoading() { return true; }

    template <class T>
    void load(nvp<T> pair) {
        readValue(top().child(pair.name().c_str()), *pair.value());
    }
    template <class T>
    XmlIArchive& operator&(nvp<T> pair) {
        load(pair);
        return *this;
    }

private:
    void parse(const char* data, size_t size);
    // Element count of a container, checked against the children it holds.
    int readCount(pugi::xml_node node);

    void readValue(pugi::xml_node node, int& value);
    void readValue(pugi::xml_node node, float& value);
    void readValue(pugi::xml_node node, std::string& value);
    void readValue(pugi::xml_node node, bool& value);
    void readValue(pugi::xml_node node, Vector2<float>& value);
    void readValue(pugi::xml_node node, Rect& value);
    void readValue(pugi::xml_node node, Color& value);

    template <class T>
        requires std::is_class_v<T>
    void readValue(pugi::xml_node node, T& object) {
        push(node);
        object.serialize(*this);
        pop();
    }

    template <class T>
    void readValue(pugi::xml_node node, T*& pointer) {
        std::string className = node.attribute("class_name").value();
        pointer = nullptr;
        if (className.empty()) {
            if constexpr (!std::is_abstract_v<T>)
                pointer = new T();
        } else if constexpr (std::is_base_of_v<FactoryObject, T>) {
            pointer = ObjectFactory::getInstance()->createAs<T>(className);
        }
        if (pointer)
            readValue(node, *pointer);
    }

    template <class T>
    void readValue(pugi::xml_node node, std::vector<T>& container) {
        static_assert(!std::is_same_v<T, bool>, "no archive layout for std::vector<bool>");
        push(node);
        container.clear();
        int count = readCount(node);
        container.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            std::string name = "e" + std::to_string(i);
            container.emplace_back();
            readValue(node.child(name.c_str()), container.back());
        }
        pop();
    }

    bool mOpened = false;
};

}  // namespace TK

/*
 * Turns name-value pairs into nested elements by overload choice. operator& calls save, which
 * appends a child to the top element and passes it to writeValue; objects, pointers and containers
 * recurse from there until a plain value becomes attributes. While an object's serialize runs, its
 * element is on top of the stack, so its members land inside it.
 */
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

// Writes objects as an XML name-value document, the mirror of XmlIArchive: each pair becomes a
// child element of the element on top of the stack ("root" at first).
class XmlOArchive : public XmlArchiveBase {
public:
    XmlOArchive();
    XmlOArchive(const XmlOArchive&) = delete;
    XmlOArchive& operator=(const XmlOArchive&) = delete;

    // Kind query for serialize operations: this archive writes.
    static constexpr bool isLoading() { return false; }

    // The name is appended without a search for an earlier one: saving it twice gives two
    // elements, and XmlIArchive::load reads the first.
    template <class T>
    void save(nvp<T> pair) {
        writeValue(top().append_child(pair.name().c_str()), *pair.value());
    }
    template <class T>
    XmlOArchive& operator&(nvp<T> pair) {
        save(pair);
        return *this;
    }

    const pugi::xml_document& getDocument() const { return mDocument; }
    // The document as indented text.
    std::string saveToString() const;

private:
    void writeValue(pugi::xml_node node, int& value);
    void writeValue(pugi::xml_node node, float& value);
    void writeValue(pugi::xml_node node, std::string& value);
    void writeValue(pugi::xml_node node, bool& value);
    void writeValue(pugi::xml_node node, Vector2<float>& value);
    void writeValue(pugi::xml_node node, Rect& value);
    void writeValue(pugi::xml_node node, Color& value);

    // std::string, Rect and the like are classes too, but the non-template overloads win for them.
    template <class T>
        requires std::is_class_v<T>
    void writeValue(pugi::xml_node node, T& object) {
        push(node);
        object.serialize(*this);
        pop();
    }

    // The name comes from the object's runtime type, not from T. It stays empty for a null
    // pointer, for a T not derived from FactoryObject and when no factory exists; XmlIArchive then
    // creates a plain T unless T is abstract.
    template <class T>
    void writeValue(pugi::xml_node node, T* const& pointer) {
        std::string className;
        if constexpr (std::is_base_of_v<FactoryObject, T>) {
            ObjectFactory* factory = ObjectFactory::instancePointer();
            if (pointer && factory)
                className = factory->getClassName(runtimeTypeName(*pointer));
        }
        node.append_attribute("class_name") = className.c_str();
        if (pointer)
            writeValue(node, *pointer);
    }

    template <class T>
    void writeValue(pugi::xml_node node, std::vector<T>& container) {
        // Elements of std::vector<bool> are proxies, which cannot bind to bool&.
        static_assert(!std::is_same_v<T, bool>, "no archive layout for std::vector<bool>");
        // Three items give sz="3" and children "e0" to "e2"; an empty container gives sz="0" and
        // no children.
        node.append_attribute("sz") = formatCount(static_cast<long>(container.size())).c_str();
        for (size_t i = 0; i < container.size(); ++i) {
            std::string name = "e" + std::to_string(i);
            writeValue(node.append_child(name.c_str()), container[i]);
        }
    }

    static std::string formatCount(long count);

};

}  // namespace TK

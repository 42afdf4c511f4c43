/*
 * Sorts a resource by reading it, parsing it and walking down an element path, and words a
 * mismatch for a message.
 */
#include "XmlResourceKind.h"

#include <pugixml.hpp>

#include "ResourceReader.h"

namespace tools {

XmlResourceKind xmlResourceKind(const std::string& name, std::initializer_list<const char*> elements) {
    std::string text;
    if (!TK::readResource(name, "default", text))
        return XmlResourceKind::missing;
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size()))
        return XmlResourceKind::notXml;
    // A missing step gives pugixml's null node, whose child() is null again, so the loop needs no
    // check; an empty path ends on the document itself, ofTheKind.
    pugi::xml_node node = document;
    for (const char* element : elements)
        node = node.child(element);
    return node ? XmlResourceKind::ofTheKind : XmlResourceKind::otherKind;
}

std::string notOfTheKind(XmlResourceKind found, const char* kind, std::initializer_list<const char*> elements) {
    if (found == XmlResourceKind::notXml)
        return std::string("is not ") + kind + ": it is not an XML document";
    // For {"root", "ParticleFX"} this names ParticleFX even when root is absent.
    if (found == XmlResourceKind::otherKind && elements.size() > 0)
        return std::string("is not ") + kind + ": its XML holds no " + *(elements.end() - 1);
    return "";
}

}  // namespace tools

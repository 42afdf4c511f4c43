#pragma once
// What a resource of the content is, asked before a viewer hands it to an engine reader that would
// take a resource of another kind for an empty one (a scene without nodes, an effect of nothing) or
// for a broken invariant of the program.
#include <initializer_list>
#include <string>

namespace tools {

enum class XmlResourceKind {
    missing,     // no such resource, or it cannot be read
    notXml,      // not a well-formed XML document
    otherKind,   // a document without the element that makes it of the kind
    ofTheKind,
};

// Reads the resource `name` through the engine's file system and looks for the element path
// `elements` from the document ("root", "ParticleFX").
XmlResourceKind xmlResourceKind(const std::string& name, std::initializer_list<const char*> elements);

// The words that follow a resource's name for a kind other than ofTheKind: "is not <kind>: it is not
// an XML document" or "is not <kind>: its XML holds no <last element>" ("" for missing and
// ofTheKind).
std::string notOfTheKind(XmlResourceKind found, const char* kind, std::initializer_list<const char*> elements);

}  // namespace tools

/*
 * Builds an XML document in memory and turns it into text on request. The constructor pushes
 * "root" so that the header's save has an element to append to; the writeValue overloads then
 * store a value as attributes under the names XmlIArchive reads.
 */
#include "XmlOArchive.h"

#include <cstdio>
#include <sstream>

namespace TK {

namespace {

// 512 characters hold any finite double under %f: the largest has 309 digits before the point and
// six after.
std::string format(const char* pattern, double value) {
    char text[512];
    std::snprintf(text, sizeof(text), pattern, value);
    return text;
}

std::string formatInt(int value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%i", value);
    return text;
}

}  // namespace

XmlOArchive::XmlOArchive() { push(mDocument.append_child("root")); }

std::string XmlOArchive::formatCount(long count) {
    char text[32];
    std::snprintf(text, sizeof(text), "%li", count);
    return text;
}

std::string XmlOArchive::saveToString() const {
    std::ostringstream out;
    mDocument.save(out, "  ");
    return out.str();
}

void XmlOArchive::writeValue(pugi::xml_node node, int& value) {
    node.append_attribute("v") = formatInt(value).c_str();
}

// %f keeps six decimals, so 0.0000001 is written as 0.000000 and reads back as 0.
void XmlOArchive::writeValue(pugi::xml_node node, float& value) {
    node.append_attribute("v") = format("%f", value).c_str();
}

void XmlOArchive::writeValue(pugi::xml_node node, std::string& value) {
    node.append_attribute("v") = value.c_str();
}

// parseXmlBool decides on the first letter, so the "t" alone makes the text read back as true.
void XmlOArchive::writeValue(pugi::xml_node node, bool& value) {
    node.append_attribute("v") = value ? "true" : "false";
}

void XmlOArchive::writeValue(pugi::xml_node node, Vector2<float>& value) {
    node.append_attribute("x") = format("%f", value.x).c_str();
    node.append_attribute("y") = format("%f", value.y).c_str();
}

void XmlOArchive::writeValue(pugi::xml_node node, Rect& value) {
    node.append_attribute("left") = format("%f", value.left).c_str();
    node.append_attribute("top") = format("%f", value.top).c_str();
    node.append_attribute("right") = format("%f", value.right).c_str();
    node.append_attribute("bottom") = format("%f", value.bottom).c_str();
}

void XmlOArchive::writeValue(pugi::xml_node node, Color& value) {
    node.append_attribute("r") = formatInt(value.getRed()).c_str();
    node.append_attribute("g") = formatInt(value.getGreen()).c_str();
    node.append_attribute("b") = formatInt(value.getBlue()).c_str();
    node.append_attribute("a") = formatInt(value.getAlpha()).c_str();
}

}  // namespace TK

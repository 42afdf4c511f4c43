#pragma once
#include <pugixml.hpp>
#include <vector>

namespace TK {

// The document and the element stack that XmlIArchive and XmlOArchive walk: the element on top
// of the stack is the one whose children the next pairs read or write.
class XmlArchiveBase {
public:
    virtual ~XmlArchiveBase() {
        mStack.clear();
        mDocument.reset();
    }

    pugi::xml_node top() const { return mStack.empty() ? pugi::xml_node() : mStack.back(); }
    void push(pugi::xml_node node) { mStack.push_back(node); }
    void pop() {
        if (!mStack.empty())
            mStack.pop_back();
    }

protected:
    XmlArchiveBase() = default;
    XmlArchiveBase(const XmlArchiveBase&) = delete;
    XmlArchiveBase& operator=(const XmlArchiveBase&) = delete;

    pugi::xml_document mDocument;
    std::vector<pugi::xml_node> mStack;
};

}  // namespace TK

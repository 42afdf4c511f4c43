#pragma once
#include <cstdint>
#include <string>

namespace TK {

class LuaScript2;
class UIManager;
class UIWidget;

// What a description's "class" names: the creator that makes the widget (constructs it with its
// name, runs its load on the table and appends it to the parent) and, for the classes that have
// them, the maker of the implicit children (a caption, a child scroll area).
struct UIWidgetClass {
    using Creator = UIWidget* (UIManager::*)(LuaScript2& script, const std::string& name, UIWidget* parent);
    using ImplicitChildren = void (UIManager::*)(UIWidget* widget, LuaScript2& script);

    const char* name;
    int32_t type;
    Creator create;                     // null: the class is not available in this build
    ImplicitChildren implicitChildren;  // null: none
};

// The entry of a class name, in the order names are compared; null for an unknown name.
const UIWidgetClass* findWidgetClass(const std::string& className);

}  // namespace TK

#pragma once
// Lua pieces of the test descriptions and a handler type for signals.
#include <functional>
#include <string>

#include "IFunction.h"

namespace widgetstest {

// Instant "onSelect", "onPress" and "onIdle" states (transparency 1), "onIdle" last so that it is
// the state a freshly built widget is in.
inline std::string states(const std::string& id) {
    const std::string change = "{ target = \"" + id + "\", property = \"transparency\", value = 1 }";
    return "states = { { id = \"onSelect\", propertyChanges = { " + change +
           " } }, { id = \"onPress\", propertyChanges = { " + change +
           " } }, { id = \"onIdle\", propertyChanges = { " + change + " } } }";
}

// A non-modal full-screen root holding the children, started in "onIdle".
inline std::string root(const std::string& children) {
    return "UI = { id = \"root\", class = \"UIWidget\", modal = 0, customClientRect = {0, 0, 320, 240}, " +
           states("root") + ", initialState = \"onIdle\", childs = {\n" + children + "\n} }\n";
}

// A handler running a function; done runs when the handler is deleted.
struct Call : TK::IFunction {
    explicit Call(std::function<void()> f, std::function<void()> done = {}) : run(std::move(f)), gone(std::move(done)) {}
    ~Call() override {
        if (gone)
            gone();
    }
    void call() override { run(); }
    std::function<void()> run;
    std::function<void()> gone;
};

}  // namespace widgetstest

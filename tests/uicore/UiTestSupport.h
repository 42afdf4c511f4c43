#pragma once
// Set-up shared by the UI core tests: the command registry and the UI manager on a log capture,
// descriptions built from Lua text, and a probe widget that writes what it receives into a journal.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LuaScript2.h"
#include "data/DataTestSupport.h"
#include "support/LogCapture.h"
#include "ui/LexBindedFunctionManager.h"
#include "ui/LexBinder.h"
#include "ui/Signal.h"
#include "ui/UIController.h"
#include "ui/UIManager.h"
#include "ui/UIState.h"
#include "ui/UIWidget.h"

namespace uitest {

// Lines written by probes, in the order things happened.
struct Journal {
    std::vector<std::string> lines;
    void add(const std::string& line) { lines.push_back(line); }
    std::string take() {
        std::string all;
        for (const std::string& line : lines)
            all += (all.empty() ? "" : " ") + line;
        lines.clear();
        return all;
    }
};

// "1", "2", ... for mouse kinds; "4/65" for a key message.
inline std::string messageText(int32_t message) {
    std::string text = std::to_string(TK::UIMessage::kind(message));
    if (TK::UIMessage::isKey(message))
        text += "/" + std::to_string(TK::UIMessage::key(message));
    return text;
}

// A widget that journals its messages ("name:kind"), state changes ("name>state") and drawing
// ("draw name"), and has a "clicked" slot.
class ProbeWidget : public TK::UIWidget {
public:
    ProbeWidget(const std::string& name, TK::UIWidget* parent, Journal* journal)
        : TK::UIWidget(name, parent), mJournal(journal) {}
    ~ProbeWidget() override {
        if (onDestroy)
            onDestroy();
    }

    int32_t processMessage(int32_t message) override {
        if (mJournal)
            mJournal->add(mName + ":" + messageText(message));
        if (onMessage)
            onMessage(message);
        return mProcessMessageReturnValue;
    }
    void stateChanged(TK::UIState* state) override {
        if (mJournal && logStates)
            mJournal->add(mName + ">" + state->getName());
    }
    void render() override {
        if (mJournal)
            mJournal->add("draw " + mName);
    }
    void updateDerived(float dt) override {
        if (onUpdate)
            onUpdate(dt);
    }
    void connect(const std::string& slot, TK::IFunction* function) override {
        if (slot == "clicked")
            clicked.connect(function);
        else
            TK::UIWidget::connect(slot, function);
    }

    TK::Signal clicked;
    bool logStates = true;
    std::function<void(int32_t)> onMessage;
    std::function<void()> onDestroy;
    std::function<void(float)> onUpdate;

private:
    Journal* mJournal;
};

// A state of one transparency change.
inline TK::UIState* transparencyState(TK::UIWidget* widget, const std::string& name, float value, float duration) {
    auto* state = new TK::UIState(name);
    state->addPropertyChange(
        new TK::UIState::PropertyChange<float>(widget->getTransparencyField(), value, duration));
    return state;
}

// A probe at (x, y) of size (w, h), a child of the parent when there is one, with instant
// "onIdle", "onSelect", "onDisable" and "onHide" states, left in "onIdle".
inline ProbeWidget* probe(Journal* journal, const std::string& name, TK::UIWidget* parent, float x, float y, float w,
                          float h) {
    auto* widget = new ProbeWidget(name, parent, journal);
    widget->logStates = false;
    if (parent)
        parent->addChild(widget);
    widget->setPosition(TK::Vector2<float>(x, y));
    widget->setSize(TK::Vector2<float>(w, h));
    widget->addState("onSelect", transparencyState(widget, "onSelect", 1.0f, 0.0f));
    widget->addState("onDisable", transparencyState(widget, "onDisable", 0.5f, 0.0f));
    widget->addState("onHide", transparencyState(widget, "onHide", 0.0f, 0.0f));
    widget->addState("onIdle", transparencyState(widget, "onIdle", 1.0f, 0.0f));
    widget->logStates = true;
    return widget;
}

// The registry and the manager over a temporary content directory, with the log captured.
class UiTest : public datatest::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        mLogScope = std::make_unique<testsupport::LogScope>();
        lines = mLogScope->lines;
        registry = std::make_unique<TK::LexBindedFunctionManager>();
        manager = std::make_unique<TK::UIManager>();
    }
    void TearDown() override {
        manager.reset();
        registry.reset();
        mLogScope.reset();
        ContentTest::TearDown();
    }
    // Runs a registered command as an event binding would: a bound copy with the arguments.
    void runCommand(const std::string& name, const std::vector<std::string>& arguments) {
        TK::ILexBinder* binder = registry->findBinder(name);
        ASSERT_NE(binder, nullptr) << name;
        TK::LexBindedFunction(binder->bind(arguments)).invoke();
    }
    // A description file under its resource name in package "default".
    void addDescription(const std::string& key, const std::string& lua) { addFile("/ui/" + key + ".lua", lua, key); }

    // Builds the global table of the Lua text as a widget tree (not registered).
    TK::UIWidget* build(const std::string& lua, const char* table = "UI", TK::UIWidget* parent = nullptr) {
        TK::LuaScript2 script;
        EXPECT_TRUE(script.loadBuffer(lua.data(), lua.size(), "test_ui")) << lua;
        EXPECT_TRUE(script.openTable(table)) << table;
        TK::UIWidget* root = manager->createWidget(script, parent);
        script.closeTable();
        return root;
    }
    // Builds and registers as a top-level tree.
    TK::UIWidget* load(const std::string& lua, const char* table = "UI") {
        TK::UIWidget* root = build(lua, table);
        manager->addWidget(root);
        return root;
    }

    std::unique_ptr<testsupport::LogScope> mLogScope;
    testsupport::LogCapture* lines = nullptr;  // owned by the log
    std::unique_ptr<TK::LexBindedFunctionManager> registry;
    std::unique_ptr<TK::UIManager> manager;
    Journal journal;
};

}  // namespace uitest

// Functions, signals, binders and the command registry, and command strings bound to widgets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IFunction.h"
#include "UiTestSupport.h"
#include "ui/LexBinder.h"

namespace {

using TK::LexBinder;
using TK::LexBinder1;
using Strings = std::vector<std::string>;

// A command receiver that records what ran.
struct Receiver {
    std::vector<std::string> calls;
    void plain() { calls.push_back("plain"); }
    void named(std::string argument) { calls.push_back("named(" + argument + ")"); }
};

// A binder that counts its live instances, including the copies bind() makes.
struct CountedBinder : LexBinder1<std::string, Receiver> {
    // Static, so a test can still read the count after the binders themselves are gone.
    static inline int alive = 0;
    static inline std::vector<Strings> bound;
    CountedBinder(Receiver* r) : LexBinder1<std::string, Receiver>(r, &Receiver::named) { ++alive; }
    ~CountedBinder() override { --alive; }
    // Overridden so that copies are CountedBinders too and enter the count. The receiver is read
    // back from the stored function; the cast holds only while the base class stores a Function1
    // of exactly this type. The caller owns the copy.
    TK::ILexBinder* bind(const Strings& arguments) const override {
        bound.push_back(arguments);
        auto* copy = new CountedBinder(static_cast<TK::Function1<std::string, Receiver>*>(mFunction)->getObject());
        copy->setArguments(arguments);
        return copy;
    }
};

class CommandTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The counters are shared by all tests in the process, so each test has to start them from
        // zero or it would see what an earlier one left.
        CountedBinder::alive = 0;
        CountedBinder::bound.clear();
    }
};

// The name is what precedes the first colon and needs at least two characters, so "s:abc" and
// "a:b:c" are refused while " x:1" passes with its space kept. The rest is split at commas, spaces
// are removed even inside an argument, and empty pieces are dropped: " Main Menu , ,x y" gives
// MainMenu and xy.
TEST_F(CommandTest, ParseTable) {
    struct Row {
        const char* command;
        bool ok;
        const char* name;
        Strings arguments;
    };
    const Row rows[] = {
        {"show: OptionsWindow", true, "show", {"OptionsWindow"}},
        {"show:", true, "show", {}},
        {"show", true, "show", {}},
        {"setState: Main Menu , ,x y", true, "setState", {"MainMenu", "xy"}},
        {"cmd:a,,b,", true, "cmd", {"a", "b"}},
        {"cmd: , ", true, "cmd", {}},
        {"ab:b:c,d", true, "ab", {"b:c", "d"}},
        {"s:abc", false, "s", {}},
        {":abc", false, "", {}},
        {"", false, "", {}},
        {"a:b:c", false, "a", {}},
        {" x:1", true, " x", {"1"}},
    };
    for (const Row& row : rows) {
        // Stale values show that both outputs are overwritten in every case, also on refusal:
        // "s:abc" returns false but still sets the name to "s" and empties the arguments.
        std::string name = "stale";
        Strings arguments = {"stale"};
        EXPECT_EQ(TK::UIManager::parseCommand(row.command, &name, &arguments), row.ok) << row.command;
        EXPECT_EQ(name, row.name) << row.command;
        EXPECT_EQ(arguments, row.arguments) << row.command;
    }
}

TEST_F(CommandTest, FunctionsCallTheirTargets) {
    Receiver r;
    TK::Function<Receiver> plain(&r, &Receiver::plain);
    plain.invoke();
    TK::Function1<std::string, Receiver> named(&r, &Receiver::named);
    // No argument is stored yet, so call() passes an empty string and records "named()".
    named.call();
    named("given");
    named.setArgument("stored");
    named.invoke();
    // A null receiver makes the call do nothing, which is why the expected list ends after four
    // entries.
    TK::Function1<std::string, Receiver> unset(nullptr, &Receiver::named);
    unset("ignored");
    EXPECT_EQ(r.calls, (Strings{"plain", "named()", "named(given)", "named(stored)"}));
}

TEST_F(CommandTest, SignalHoldsEachFunctionOnceAndOwnsThem) {
    struct Counted : TK::IFunction {
        std::string* log;
        char tag;
        int* deleted;
        Counted(std::string* l, char t, int* d) : log(l), tag(t), deleted(d) {}
        ~Counted() override { ++*deleted; }
        void call() override { *log += tag; }
    };
    // The log and the counter are declared outside the block because the destructors write to the
    // counter while the signal is being destroyed.
    std::string log;
    int deleted = 0;
    {
        TK::Signal signal;
        auto* a = new Counted(&log, 'a', &deleted);
        signal.connect(a);
        signal.connect(new Counted(&log, 'b', &deleted));
        // Connecting the same pointer again is ignored. Two emits therefore give "abab" and not
        // "abaaba", and on destruction a is deleted once, so the count ends at 2.
        signal.connect(a);
        signal.emit();
        signal.emit();
        EXPECT_EQ(log, "abab");
        EXPECT_EQ(deleted, 0);
    }
    EXPECT_EQ(deleted, 2);
}

TEST_F(CommandTest, BindersCarryTheirArguments) {
    Receiver r;
    LexBinder1<std::string, Receiver> named(&r, &Receiver::named);
    LexBinder<Receiver> plain(&r, &Receiver::plain);
    struct Case {
        TK::ILexBinder* binder;
        Strings arguments;
    };
    // Only the first argument reaches the receiver, none becomes an empty string, and a plain
    // command drops them all. "A B" keeps its space because bind() passes arguments on as they
    // are; removing spaces belongs to parseCommand.
    const Case cases[] = {
        {&named, {"first", "second"}}, {&named, {}}, {&plain, {"ignored"}}, {&named, {"A B"}},
    };
    for (const Case& c : cases) {
        // The bound copy is handed to the handler and is not deleted here. invoke() and call()
        // must do the same, so each case shows up twice in the expected list.
        TK::LexBindedFunction handler(c.binder->bind(c.arguments));
        handler.invoke();
        handler.call();
    }
    named.execute();  // the registered binder has no argument of its own
    EXPECT_EQ(r.calls, (Strings{"named(first)", "named(first)", "named()", "named()", "plain", "plain",
                                "named(A B)", "named(A B)", "named()"}));
}

TEST_F(CommandTest, RegistryKeepsTheFirstBinderAndDeletesDuplicates) {
    Receiver first;
    Receiver second;
    registry->registerBinder("newGame", new CountedBinder(&first));
    // The registry owns whatever it is given, also a binder it turns down: the second one is
    // deleted at once, leaving one alive instead of two.
    registry->registerBinder("newGame", new CountedBinder(&second));
    EXPECT_EQ(CountedBinder::alive, 1);
    registry->findBinder("newGame")->execute();
    EXPECT_EQ(first.calls, (Strings{"named()"}));
    EXPECT_TRUE(second.calls.empty());

    registry->unregisterBinder("newGame");
    // Removing a name that is no longer there has to be harmless.
    registry->unregisterBinder("newGame");
    EXPECT_EQ(CountedBinder::alive, 0);
    EXPECT_EQ(registry->findBinder("newGame"), nullptr);
}

TEST_F(CommandTest, BoundHandlersOutliveTheirCommandAndDieWithTheWidget) {
    Receiver r;
    registry->registerBinder("showIngameMenu", new CountedBinder(&r));
    auto* button = new uitest::ProbeWidget("button", nullptr, &journal);
    manager->bindEvent(button, "clicked", "showIngameMenu: now, later");
    // Two are alive: the registered binder and the bound copy held by the button's handler.
    EXPECT_EQ(CountedBinder::alive, 2);

    // This deletes only the registered binder. The click below still works because the handler
    // runs its own copy, which carries "now"; "later" is a second argument and is ignored.
    registry->unregisterBinder("showIngameMenu");
    button->clicked.emit();
    EXPECT_EQ(r.calls, (Strings{"named(now)"}));

    manager->bindEvent(button, "clicked", "showIngameMenu:again");
    button->clicked.emit();
    EXPECT_EQ(r.calls, (Strings{"named(now)", "named(now)"})) << "an unregistered name binds nothing";

    // The count is back at two, the new registered binder and the button's old copy, so deleting
    // the button must bring it to exactly one.
    registry->registerBinder("showIngameMenu", new CountedBinder(&r));
    delete button;
    EXPECT_EQ(CountedBinder::alive, 1) << "the widget frees its handler, never the registered binder";
}

TEST_F(CommandTest, DescriptionEventsFindTheirElementFromTheDescribedWidget) {
    Receiver r;
    registry->registerBinder("setState", new CountedBinder(&r));
    // The events belong to the panel, so the search covers the panel itself and what lies below
    // it. Of the six entries only the first two reach bind(), in that order, with {"MainMenu",
    // "x"} and {}. The stray string is skipped without making the build fail.
    TK::UIWidget* root = build(R"(
UI = { id = "root", class = "UIWidget",
  childs = {
    { id = "panel", class = "UIWidget",
      childs = { { id = "inner", class = "UIWidget" } },
      events = {
        { element = "inner", slot = "clicked", command = "setState: Main Menu, x" },
        { element = "panel", slot = "clicked", command = "setState" },
        { element = "root", slot = "clicked", command = "setState:outside" },
        { element = "inner", slot = "clicked", command = "s:short" },
        { element = "inner", slot = "clicked", command = "unknown:1" },
        "not a table",
      } },
  },
}
)");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(CountedBinder::bound, (std::vector<Strings>{{"MainMenu", "x"}, {}}))
        << "the root lies outside the panel; short and unknown names bind nothing";
    EXPECT_EQ(CountedBinder::alive, 1) << "plain widgets have no slot: the handlers are deleted at once";
    delete root;
}

// Both trees hold a widget called "twin". The trees are searched in the order they were added, so
// twinA is the one the commands must reach and twinB has to stay shown.
TEST_F(CommandTest, UiCommandsActOnTheFirstTreeHoldingTheName) {
    auto* first = uitest::probe(&journal, "first", nullptr, 0, 0, 10, 10);
    auto* second = uitest::probe(&journal, "second", nullptr, 0, 0, 10, 10);
    auto* twinA = uitest::probe(&journal, "twin", first, 0, 0, 1, 1);
    auto* twinB = uitest::probe(&journal, "twin", second, 0, 0, 1, 1);
    manager->addWidget(first);
    manager->addWidget(second);
    // Throws away what adding the widgets recorded, so that the last check sees only the effect of
    // the commands.
    journal.take();

    TK::ILexBinder* hide = registry->findBinder("hideForcibly");
    ASSERT_NE(hide, nullptr);
    // The temporary handler lives to the end of the full expression, so its bound copy is still
    // valid while invoke() runs.
    TK::LexBindedFunction(hide->bind({"twin"})).invoke();
    EXPECT_FALSE(twinA->isShown());
    EXPECT_TRUE(twinB->isShown());

    runCommand("show", {"twin"});
    EXPECT_TRUE(twinA->isShown());
    EXPECT_EQ(manager->getShownWidgets().back(), twinA);

    // A name that no tree holds and a missing argument must both pass without effect; a wrong hide
    // or show would leave extra entries in the journal below.
    runCommand("hide", {"nobody"});
    runCommand("showForcibly", {});
    EXPECT_EQ(journal.take(), "twin>onHide twin>onIdle");
}

TEST_F(CommandTest, ManagerTakesItsCommandsAway) {
    for (const char* name : {"hide", "hideForcibly", "show", "showForcibly"})
        EXPECT_NE(registry->findBinder(name), nullptr) << name;
    // The registry outlives the manager. A count of zero shows that the manager removes its own
    // commands, so no binder is left pointing at a destroyed object.
    manager.reset();
    EXPECT_EQ(registry->getCount(), 0u);
    // The old manager has to be gone before this line. The registry keeps the first binder of a
    // name, so commands registered while the old ones were still there would be turned down as
    // duplicates.
    manager = std::make_unique<TK::UIManager>();
    auto* w = uitest::probe(&journal, "w", nullptr, 0, 0, 1, 1);
    manager->addWidget(w);
    runCommand("hideForcibly", {"w"});
    EXPECT_FALSE(w->isShown()) << "the new manager's commands run";
}

}  // namespace

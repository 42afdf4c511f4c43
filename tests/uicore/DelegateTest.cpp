// Delegates, command binders and the scoped lock: calls through virtual members, copies that
// start without an argument, independent bound binders, the registry's owner-aware removal.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "IFunction.h"
#include "Mutex.h"
#include "ui/LexBindedFunctionManager.h"
#include "ui/LexBinder.h"

namespace {

using Strings = std::vector<std::string>;

struct Window {
    virtual ~Window() = default;
    virtual void hide() { calls->push_back("Window::hide"); }
    void setState(std::string name) { calls->push_back("setState(" + name + ")"); }
    // Borrowed from the test, which must set it before hide() or setState() runs.
    Strings* calls = nullptr;
};

struct ConfirmWindow : Window {
    void hide() override { calls->push_back("ConfirmWindow::hide"); }
};

TEST(Delegates, ABaseMemberCallsTheOverrideAndCallEqualsInvoke) {
    Strings calls;
    ConfirmWindow window;
    window.calls = &calls;
    // The pointer names Window::hide, but a call through a pointer to a virtual member is
    // dispatched on the object, so the override in ConfirmWindow runs.
    TK::Function<Window> close(&window, &Window::hide);
    close.call();
    close.invoke();
    // The copy keeps the same object and method, and it is deleted through the base pointer, so
    // IFunction needs its virtual destructor.
    TK::IFunction* copy = new TK::Function<Window>(close);
    copy->invoke();
    delete copy;
    EXPECT_EQ(calls, (Strings{"ConfirmWindow::hide", "ConfirmWindow::hide", "ConfirmWindow::hide"}));
}

TEST(Delegates, WithoutTargetNothingRuns) {
    Strings calls;
    Window window;
    window.calls = &calls;
    TK::Function<Window> noObject(nullptr, &Window::hide);
    TK::Function<Window> noMethod(&window, nullptr);
    // The cast gives the null pointer its type, which picks the constructor that takes a Plain.
    TK::Function<Window> plainNull(static_cast<TK::Function<Window>::Plain>(nullptr));
    for (TK::IFunction* f : std::vector<TK::IFunction*>{&noObject, &noMethod, &plainNull}) {
        f->call();
        f->invoke();
    }
    TK::Function1<std::string, Window> noObject1(nullptr, &Window::setState);
    noObject1("x");
    noObject1.invoke();
    EXPECT_TRUE(calls.empty());
}

// Copying and assigning take over the object and the method but not the argument. Only the
// original says "GameLevel"; both copies call with an empty string.
TEST(Delegates, AOneArgumentCopyStartsWithoutTheStoredArgument) {
    Strings calls;
    Window window;
    window.calls = &calls;
    TK::Function1<std::string, Window> original(&window, &Window::setState);
    original.setArgument("GameLevel");
    TK::Function1<std::string, Window> copy(original);
    TK::Function1<std::string, Window> assigned(nullptr, nullptr);
    // After the assignment this argument must be gone as well: "stale" may neither survive nor be
    // replaced by "GameLevel".
    assigned.setArgument("stale");
    assigned = original;
    original.invoke();
    copy.invoke();
    assigned.invoke();
    copy("given");
    EXPECT_EQ(calls, (Strings{"setState(GameLevel)", "setState()", "setState()", "setState(given)"}));
}

TEST(Binders, BoundCopiesAreIndependentAndUseTheFirstArgumentOnly) {
    Strings calls;
    Window window;
    window.calls = &calls;
    TK::LexBindedFunctionManager registry;
    registry.registerBinder("setState", new TK::LexBinder1<std::string, Window>(&window, &Window::setState));
    registry.registerBinder("exit", new TK::LexBinder<Window>(&window, &Window::hide));
    TK::ILexBinder* setState = registry.findBinder("setState");

    // bind() returns a new binder that belongs to the caller, hence the three deletes below. The
    // registered binder is not changed by it, so its own execute() still passes an empty string.
    TK::ILexBinder* menu = setState->bind({"MainMenu"});
    TK::ILexBinder* level = setState->bind({"GameLevel", "ignored"});
    TK::ILexBinder* empty = setState->bind({});
    delete menu;  // the others and the registered binder stay intact
    level->execute();
    empty->execute();
    setState->execute();
    delete level;
    delete empty;

    // A command without arguments ignores what follows its colon.
    TK::ILexBinder* exitWithText = registry.findBinder("exit")->bind({"any", "text"});
    // The handler takes over the bound binder, so unlike the three above it gets no delete.
    TK::LexBindedFunction handler(exitWithText);
    handler.invoke();
    registry.findBinder("exit")->execute();
    EXPECT_EQ(calls, (Strings{"setState(GameLevel)", "setState()", "setState()", "Window::hide", "Window::hide"}));
}

// A binder is removed only when its name is registered and its target is the object passed in.
// "setState" belongs to second and "exit" to first, so the first two calls, with the owners
// swapped, change nothing.
TEST(Binders, AnOwnerTakesOnlyItsOwnCommandAway) {
    Window first;
    Window second;
    Strings calls;
    first.calls = second.calls = &calls;
    TK::LexBindedFunctionManager registry;
    registry.registerBinder("setState", new TK::LexBinder1<std::string, Window>(&second, &Window::setState));
    registry.registerBinder("exit", new TK::LexBinder<Window>(&first, &Window::hide));
    registry.unregisterBinderOf("setState", &first);
    registry.unregisterBinderOf("exit", &second);
    registry.unregisterBinderOf("missing", &first);
    // A null owner matches no binder and must not act as a wildcard.
    registry.unregisterBinderOf("exit", nullptr);
    EXPECT_EQ(registry.getCount(), 2u);
    registry.unregisterBinderOf("setState", &second);
    registry.unregisterBinderOf("exit", &first);
    EXPECT_EQ(registry.getCount(), 0u);
}

TEST(ScopedLock, ANullMutexIsANoOpAndARealOneIsHeldForTheScope) {
    { TK::ScopedLock nothing(nullptr); }
    TK::Mutex mutex;
    // init() returns false on success, and tryLock() below likewise returns true when it fails.
    ASSERT_FALSE(mutex.init(1));
    // The attempt has to come from another thread: the mutex is recursive, so the thread that
    // holds it would succeed anyway and prove nothing.
    auto takenElsewhere = [&mutex] {
        bool failed = true;
        std::thread other([&] {
            failed = mutex.tryLock();
            // A successful attempt is undone by the thread that made it, since a mutex has to be
            // unlocked by its holder and the next check needs it free.
            if (!failed)
                mutex.unlock();
        });
        // The join comes before the result is read, because the other thread writes it through a
        // reference to this local.
        other.join();
        return !failed;
    };
    {
        TK::ScopedLock lock(&mutex);
        TK::ScopedLock again(&mutex);  // recursive: the same thread may take it twice
        EXPECT_FALSE(takenElsewhere());
    }
    // Both locks must have been released at the end of the block. With one unlock too few the
    // recursive mutex would still be held and this would fail.
    EXPECT_TRUE(takenElsewhere());
}

}  // namespace

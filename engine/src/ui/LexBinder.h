#pragma once
#include <string>
#include <vector>

#include "IFunction.h"

namespace TK {

// A function registered under a command name. bind() makes a new binder of the same kind on a
// copy of the function, carrying the arguments of one use of the command; the caller owns it.
class ILexBinder {
public:
    explicit ILexBinder(IFunction* function) : mFunction(function) {}
    virtual ~ILexBinder() { delete mFunction; }
    ILexBinder(const ILexBinder&) = delete;
    ILexBinder& operator=(const ILexBinder&) = delete;

    // Runs the command now with the binder's own arguments.
    virtual void execute() = 0;
    virtual ILexBinder* bind(const std::vector<std::string>& arguments) const = 0;
    // The object whose member the command calls; null for none.
    virtual const void* getTarget() const { return nullptr; }

    IFunction* getFunction() const { return mFunction; }

protected:
    IFunction* mFunction;
};

// A command without arguments: the arguments of bind() are ignored.
template <class T>
class LexBinder : public ILexBinder {
public:
    explicit LexBinder(Function<T>* function) : ILexBinder(function) {}
    LexBinder(T* object, typename Function<T>::Method method) : ILexBinder(new Function<T>(object, method)) {}

    void execute() override { mFunction->call(); }
    ILexBinder* bind(const std::vector<std::string>&) const override {
        return new LexBinder<T>(new Function<T>(*static_cast<Function<T>*>(mFunction)));
    }
    const void* getTarget() const override { return static_cast<Function<T>*>(mFunction)->getObject(); }
};

// A command with one argument: bind() keeps the first of the arguments (empty when there are
// none); execute() passes it to the member function.
template <class A, class T>
class LexBinder1 : public ILexBinder {
public:
    explicit LexBinder1(Function1<A, T>* function) : ILexBinder(function) {}
    LexBinder1(T* object, typename Function1<A, T>::Method method)
        : ILexBinder(new Function1<A, T>(object, method)) {}

    void execute() override { (*static_cast<Function1<A, T>*>(mFunction))(mArgument); }
    ILexBinder* bind(const std::vector<std::string>& arguments) const override {
        auto* bound = new LexBinder1<A, T>(new Function1<A, T>(*static_cast<const Function1<A, T>*>(mFunction)));
        bound->setArguments(arguments);
        return bound;
    }
    const void* getTarget() const override { return static_cast<Function1<A, T>*>(mFunction)->getObject(); }
    void setArguments(const std::vector<std::string>& arguments) {
        if (!arguments.empty())
            mArgument = A(arguments.front());
    }
    const A& getArgument() const { return mArgument; }

private:
    A mArgument = A();
};

// The handler an event binding connects to a widget: runs its own bound binder, which it owns.
class LexBindedFunction : public Function<LexBindedFunction> {
public:
    explicit LexBindedFunction(ILexBinder* binder)
        : Function<LexBindedFunction>(this, &LexBindedFunction::callBinder), mBinder(binder) {}
    ~LexBindedFunction() override { delete mBinder; }
    LexBindedFunction(const LexBindedFunction&) = delete;
    LexBindedFunction& operator=(const LexBindedFunction&) = delete;

    void callBinder() {
        if (mBinder)
            mBinder->execute();
    }
    ILexBinder* getBinder() const { return mBinder; }

private:
    ILexBinder* mBinder;
};

}  // namespace TK

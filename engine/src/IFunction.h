#pragma once
#include <utility>

namespace TK {

// A callable bound by its creator and deleted by its owner through the virtual destructor.
class IFunction {
public:
    virtual ~IFunction() = default;
    // Runs the bound function.
    virtual void call() = 0;
    // Runs the object as a handler (signals, jobs); the plain form is call().
    virtual void invoke() { call(); }
};

// Binds an object of class T and one of its member functions without arguments, or a plain
// function. The member function wins when both are set; without either, call does nothing.
template <class T>
class Function : public IFunction {
public:
    using Method = void (T::*)();
    using Plain = void (*)();

    Function(T* object, Method method) : mObject(object), mMethod(method) {}
    explicit Function(Plain plain) : mPlain(plain) {}
    Function(const Function&) = default;
    Function& operator=(const Function&) = default;

    void call() override {
        if (mObject && mMethod)
            (mObject->*mMethod)();
        else if (mPlain)
            mPlain();
    }

    T* getObject() const { return mObject; }
    Method getMethod() const { return mMethod; }

private:
    T* mObject = nullptr;
    Method mMethod = nullptr;
    Plain mPlain = nullptr;
};

// Binds an object of class T and one of its member functions taking one A by value. call passes a
// default-made A, invoke the stored argument, the call operator the given one. Nothing runs
// without both the object and the method.
template <class A, class T>
class Function1 : public IFunction {
public:
    using Method = void (T::*)(A);

    Function1(T* object, Method method) : mObject(object), mMethod(method) {}
    // A copy binds the same target but starts without a stored argument.
    Function1(const Function1& other) : mObject(other.mObject), mMethod(other.mMethod) {}
    Function1& operator=(const Function1& other) {
        mObject = other.mObject;
        mMethod = other.mMethod;
        mArgument = A();
        return *this;
    }

    void call() override { (*this)(A()); }
    void invoke() override { (*this)(mArgument); }
    void operator()(A argument) {
        if (mObject && mMethod)
            (mObject->*mMethod)(std::move(argument));
    }

    void setArgument(A argument) { mArgument = std::move(argument); }
    const A& getArgument() const { return mArgument; }
    T* getObject() const { return mObject; }
    Method getMethod() const { return mMethod; }

private:
    T* mObject = nullptr;
    Method mMethod = nullptr;
    A mArgument = A();
};

}  // namespace TK

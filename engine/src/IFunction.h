#pragma once

namespace TK {

// A callable bound by its creator and deleted by its owner through the virtual destructor.
class IFunction {
public:
    virtual ~IFunction() = default;
    virtual void call() = 0;
    virtual void run() { call(); }
};

// Binds an object of class T and one of its member functions without arguments.
template <class T>
class Function : public IFunction {
public:
    using Method = void (T::*)();
    using Plain = void (*)();

    Function(T* object, Method method) : mObject(object), mMethod(method) {}
    explicit Function(Plain plain) : mPlain(plain) {}

    void call() override {
        if (mObject && mMethod)
            (mObject->*mMethod)();
        else if (mPlain)
            mPlain();
    }

private:
    T* mObject = nullptr;
    Method mMethod = nullptr;
    Plain mPlain = nullptr;
};

}  // namespace TK

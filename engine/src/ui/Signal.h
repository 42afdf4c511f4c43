#pragma once
#include <cstddef>
#include <vector>

namespace TK {

class IFunction;

// An owned list of handlers invoked as a whole, in the order they were connected.
class Signal {
public:
    Signal() = default;
    ~Signal();
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // Takes ownership; a pointer already connected is not added again.
    void connect(IFunction* function);
    // invoke() on every handler, in list order.
    void emit();

    bool empty() const { return mFunctions.empty(); }
    size_t size() const { return mFunctions.size(); }

private:
    std::vector<IFunction*> mFunctions;
};

}  // namespace TK

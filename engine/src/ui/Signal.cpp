#include "ui/Signal.h"

#include <algorithm>

#include "IFunction.h"

namespace TK {

Signal::~Signal() {
    for (IFunction* function : mFunctions)
        delete function;
    mFunctions.clear();
}

void Signal::connect(IFunction* function) {
    if (!function || std::find(mFunctions.begin(), mFunctions.end(), function) != mFunctions.end())
        return;
    mFunctions.push_back(function);
}

void Signal::emit() {
    // A handler may connect another one while the signal runs: walk by index over the list as it
    // is now, so that growing it does not invalidate the walk.
    const size_t count = mFunctions.size();
    for (size_t i = 0; i < count && i < mFunctions.size(); ++i)
        mFunctions[i]->invoke();
}

}  // namespace TK

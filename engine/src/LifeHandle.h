#pragma once
// Handles that tell whether an object still lives. The object holds a LifeCell on itself; every
// handle taken from the cell reads the object while it lives and null once it has been deleted,
// whoever deleted it. Unlike the object's address, an object made later in the same place does
// not pass for it.
#include <memory>

namespace TK {

template <class T>
class LifeHandle {
public:
    // A handle on nothing: it reads null.
    LifeHandle() = default;

    T* get() const { return mCell ? *mCell : nullptr; }

private:
    template <class>
    friend class LifeCell;
    explicit LifeHandle(std::shared_ptr<T* const> cell) : mCell(std::move(cell)) {}

    std::shared_ptr<T* const> mCell;
};

// A member of the object (constructed with its `this`); its handles read null from its
// destruction on, or from clear() when the owner's destructor calls it first.
template <class T>
class LifeCell {
public:
    explicit LifeCell(T* owner) : mCell(std::make_shared<T*>(owner)) {}
    ~LifeCell() { clear(); }
    LifeCell(const LifeCell&) = delete;
    LifeCell& operator=(const LifeCell&) = delete;

    LifeHandle<T> handle() const { return LifeHandle<T>(mCell); }
    void clear() { *mCell = nullptr; }

private:
    std::shared_ptr<T*> mCell;
};

}  // namespace TK

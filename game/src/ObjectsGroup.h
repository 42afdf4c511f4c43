#pragma once
// An ordered list of owned objects. The template only keeps the list; the groups derived from it
// delete their objects in clear and in their destructors, and copy a group by cloning every object
// of the source in order.
#include <algorithm>
#include <cstddef>
#include <vector>

template <class T>
class ObjectsGroup {
public:
    ObjectsGroup() = default;
    ObjectsGroup(const ObjectsGroup&) = delete;
    ObjectsGroup& operator=(const ObjectsGroup&) = delete;
    virtual ~ObjectsGroup() = default;

    // Appends; the group owns the object from now on.
    virtual void add(T* object) { mObjects.push_back(object); }
    // Takes the first entry equal to the pointer out of the list without deleting it.
    virtual void remove(T* object) {
        auto it = std::find(mObjects.begin(), mObjects.end(), object);
        if (it != mObjects.end())
            mObjects.erase(it);
    }
    virtual void clear() {}

    size_t size() const { return mObjects.size(); }
    bool empty() const { return mObjects.empty(); }
    T* at(size_t index) const { return mObjects[index]; }
    const std::vector<T*>& objects() const { return mObjects; }

protected:
    void deleteAll() {
        std::vector<T*> objects;
        objects.swap(mObjects);
        for (T* object : objects)
            delete object;
    }
    // The list becomes a clone of every object of the source, in order (T::clone).
    void cloneFrom(const ObjectsGroup& source) {
        deleteAll();
        mObjects.reserve(source.mObjects.size());
        for (const T* object : source.mObjects)
            mObjects.push_back(object->clone());
    }

    std::vector<T*> mObjects;
};

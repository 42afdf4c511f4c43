#pragma once
// The boxed values of key/value parameter maps (marketing events, chip and offer parameters).
#include <string>

class IDataContainer {
public:
    virtual ~IDataContainer() = default;
    virtual int asInt() const { return 0; }
    virtual float asFloat() const { return 0.0f; }
    virtual bool asBool() const { return false; }
    virtual std::string asString() const { return std::string(); }
    virtual IDataContainer* clone() const = 0;
};

template <class T>
class TDataContainer;

template <>
class TDataContainer<int> : public IDataContainer {
public:
    explicit TDataContainer(int value) : value(value) {}
    int asInt() const override { return value; }
    float asFloat() const override { return float(value); }
    bool asBool() const override { return value != 0; }
    std::string asString() const override;
    IDataContainer* clone() const override { return new TDataContainer<int>(value); }

    int value;
};

// Owns its container; copies clone it. A value made without one is undefined.
class DataValue {
public:
    DataValue() = default;
    DataValue(int value) : mContainer(new TDataContainer<int>(value)), mDefined(true) {}
    DataValue(const DataValue& other);
    DataValue& operator=(const DataValue& other);
    ~DataValue();

    const IDataContainer* getContainer() const { return mContainer; }
    bool isDefined() const { return mDefined; }

private:
    IDataContainer* mContainer = nullptr;
    bool mDefined = false;
};

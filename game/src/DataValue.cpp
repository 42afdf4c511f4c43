/*
 * Copies and frees boxed values, each DataValue owning its container alone.
 */
#include "DataValue.h"

#include <cstdio>

std::string TDataContainer<int>::asString() const {
    // Room for "-2147483648", 11 characters and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

DataValue::DataValue(const DataValue& other)
    : mContainer(other.mContainer ? other.mContainer->clone() : nullptr), mDefined(other.mDefined) {}

DataValue& DataValue::operator=(const DataValue& other) {
    if (this == &other)
        return *this;
    // Cloned before the old container is deleted, so a throwing clone leaves this value intact.
    IDataContainer* copy = other.mContainer ? other.mContainer->clone() : nullptr;
    delete mContainer;
    mContainer = copy;
    mDefined = other.mDefined;
    return *this;
}

DataValue::~DataValue() { delete mContainer; }

/*
 * Makes a mode the active one and withdraws it again; release leaves the entry alone once another
 * mode has taken it over.
 */
#include "modes/Mode.h"

#include "GameProperties.h"

void Mode::initialize() {
    if (GameProperties* properties = GameProperties::instancePointer())
        properties->setActiveMode(this);
}

void Mode::release() {
    GameProperties* properties = GameProperties::instancePointer();
    if (properties && properties->getActiveMode() == this)
        properties->setActiveMode(nullptr);
}

const std::string& Mode::getLevelKey() const {
    // Static, because the caller gets a reference that must outlive the call.
    static const std::string kNone;
    return kNone;
}

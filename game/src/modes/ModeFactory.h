#pragma once
// Creates game modes by class name, for the entries of the platform configuration's "modes".
#include <map>
#include <string>

class Mode;

class ModeFactory {
public:
    // "MainMode" gives a MainMode with the parameter "suffix" (empty when absent; the lookup adds
    // the key); any other class name gives null. The caller owns the mode.
    static Mode* create(const std::string& className, std::map<std::string, std::string>& params);
};

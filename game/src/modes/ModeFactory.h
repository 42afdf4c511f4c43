#pragma once
// Creates game modes by class name, for the entries of the platform configuration's "modes".
#include <map>
#include <memory>
#include <string>
#include <vector>

class Mode;
class ProfileComponent;

class ModeFactory {
public:
    // "MainMode" gives a MainMode with the parameter "suffix" (empty when absent; the lookup adds
    // the key); any other class name gives null. The caller owns the mode.
    static Mode* create(const std::string& className, std::map<std::string, std::string>& params);
    // The modes of the platform configuration's entries, in their order (none without a
    // configuration); a class the factory does not know is left out.
    static std::vector<std::unique_ptr<ProfileComponent>> createConfiguredModes();
};

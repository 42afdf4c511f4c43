#include "modes/ModeFactory.h"

#include "modes/MainMode.h"

Mode* ModeFactory::create(const std::string& className, std::map<std::string, std::string>& params) {
    if (className == "MainMode")
        return new MainMode(params["suffix"]);
    return nullptr;
}

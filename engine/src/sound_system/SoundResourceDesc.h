#pragma once
#include <string>

namespace TK {

// Description of a sound resource to register. The file name is also the resource's name and its
// file key in package "default". Groups: 0 effects, 1 music, 2 a second music group.
struct SoundResourceDesc {
    SoundResourceDesc() = default;
    SoundResourceDesc(std::string name, int soundGroup, float soundVolume, bool isLooped, int soundPriority)
        : fileName(std::move(name)), group(soundGroup), volume(soundVolume), looped(isLooped),
          priority(soundPriority) {}

    std::string fileName;
    int group = 0;
    float volume = 1.0f;
    bool looped = false;
    int priority = 0;
};

// The name the scene graph and the game use for the same description.
using SoundParams = SoundResourceDesc;

}  // namespace TK

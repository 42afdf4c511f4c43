#pragma once
// A part of the player's progress stored as its own named block of the profile file next to the
// block "profile": each game mode (under its class name) and the tutorials ("tutorial").
#include <string>

class SaveReader;
class SaveWriter;

class ProfileComponent {
public:
    virtual ~ProfileComponent() = default;
    // The block's name.
    virtual std::string getComponentName() const = 0;
    virtual void save(SaveWriter& out) const = 0;
    // False when the block is damaged (the whole file is then treated as damaged).
    virtual bool load(SaveReader& in) = 0;
    // Back to the defaults: 0 for a fresh profile, 1 for the player's reset of the progress.
    virtual void resetProgress(int /*kind*/) {}
};

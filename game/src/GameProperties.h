#pragma once
// The player's persistent state: the current profile and the components stored with it, kept in
// the save files "last_profile.dat" (the identifier of the profile in use) and "profile_<id>.dat".
//
// The profile file's data part is a u32 block count, then per block, in ascending byte order of the
// names: the name and a 0 byte, a u32 size and that many bytes. Blocks: "profile" (the profile
// record), one per registered component under its name, and "tutorial". A file without a "profile"
// block, with a block or record that does not fit, or with a record of a version below 0, is
// damaged and gives a fresh profile. A record of a later version is read as the current one, and
// its file is moved aside (as a refused file is, SaveFile.h) by the save that first replaces it.
//
// No save writes over a profile file that the run has not read: when "last_profile.dat" is
// missing, short or names a profile whose file is missing, the run starts a new profile (profile 0
// is not looked for), and a file that stands at the name of its first save is moved aside by it.
// A damaged "last_profile.dat" gives profile 0 and stays where it is until the first save replaces
// it, so that a run ended before then leads the next start to the same profile. When either file
// cannot be read for a failure of the moment, no save of the run writes anything: both stay as
// they are, and every save reports a failure.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "PlayerProfile.h"
#include "ProfileComponent.h"
#include "SaveFile.h"
#include "Singleton.h"

class Mode;

class GameProperties : public TK::Singleton<GameProperties> {
public:
    // Registers the components (the game modes; a second one of a name is dropped) and makes a
    // fresh profile; then the profile named by "last_profile.dat" is loaded when that file exists.
    // The tutorial's block (not owned, may be null) is read and written with the profile.
    explicit GameProperties(ProfileComponent* tutorial = nullptr,
                            std::vector<std::unique_ptr<ProfileComponent>> components = {});
    ~GameProperties() override;

    PlayerProfile* getProfile() { return mProfile.get(); }

    // Registers an owned component under its name; a second one of the same name is dropped.
    void registerComponent(std::unique_ptr<ProfileComponent> component);
    // The registered component of that name, or null.
    ProfileComponent* getComponent(const std::string& name) const;
    // Every registered component, in name order.
    std::vector<ProfileComponent*> getComponents() const;
    // The tutorial list's block ("tutorial"); not owned, null for none.
    void setTutorial(ProfileComponent* tutorial) { mTutorial = tutorial; }

    Mode* getActiveMode() const { return mActiveMode; }
    void setActiveMode(Mode* mode) { mActiveMode = mode; }

    // Writes the profile file, then "last_profile.dat" naming it (only when the profile file was
    // written); true when the profile file was written.
    bool saveProfile();
    // The last saveProfile could not write one of its two files: the progress since the last
    // save that worked is not kept. False before the first save.
    bool hasLastSaveFailed() const { return mLastSaveFailed; }
    // A save file could not be read at the start for a failure of the moment: nothing is saved
    // while the game runs, so that the next start finds every file as it was.
    bool areSavesHeld() const;
    // Resets everything, then reads the profile file of that identifier; false (fresh state with
    // that identifier) when it is missing or damaged.
    bool loadProfile(uint64_t id);
    // The profile's reset and every component's resetProgress(0).
    void resetAll();
    // The profile's resetProgress and every component's resetProgress(1).
    void resetComponents();

    // The profile file's name for an identifier.
    static std::string profileFileName(uint64_t id);
    // The data part of the profile file as it would be written now.
    std::vector<uint8_t> buildProfileData() const;

private:
    // Reads a profile file's data part into the profile and the components: empty when it was
    // read, else why not. version: the profile record's, once it was found.
    std::string parseProfileData(const std::vector<uint8_t>& data, int32_t& version);
    // Before a save writes the profile file of that name: when this run never read that name and
    // a file stands there (the player's progress, when "last_profile.dat" was missing, short or
    // named another profile), it is moved aside as a refused file is, with one warning.
    void keepUnreadProfileFile(const std::string& name);

    std::map<std::string, std::unique_ptr<ProfileComponent>> mComponents;
    ProfileComponent* mTutorial = nullptr;
    Mode* mActiveMode = nullptr;
    std::unique_ptr<PlayerProfile> mProfile;
    bool mLastSaveFailed = false;
    // The profile files that this run read, or found missing, or moved aside or kept in place.
    std::set<std::string> mSettledFiles;
    // Why the run began with a new profile rather than the one of "last_profile.dat"; empty when
    // it began with that one.
    std::string mNewProfileReason;
};

// The running game's profile and its active mode; null while no game properties exist.
PlayerProfile* currentProfile();
Mode* activeMode();

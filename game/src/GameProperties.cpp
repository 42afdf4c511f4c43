#include "GameProperties.h"

#include <cinttypes>
#include <cstdio>

#include "SaveFile.h"
#include "SaveStream.h"

namespace {

const char* const kLastProfileFile = "last_profile.dat";
const char* const kProfileBlock = "profile";
const char* const kTutorialBlock = "tutorial";

}  // namespace

GameProperties::GameProperties(ProfileComponent* tutorial, std::vector<std::unique_ptr<ProfileComponent>> components)
    : mTutorial(tutorial), mProfile(std::make_unique<PlayerProfile>()) {
    for (std::unique_ptr<ProfileComponent>& component : components)
        registerComponent(std::move(component));
    // "last_profile.dat" is opened once, and that one read decides. Without it (or with too short a
    // data part) the new profile stays; what stands there names no profile, but its bytes are the
    // player's: the save that writes the pointer keeps them beside. One that stands but cannot be
    // read is refused, as a damaged one is, and gives identifier 0: a fresh profile would otherwise
    // be saved over profile 0's file without it ever being read. A refused file stays where it is
    // until the first save writes the pointer to the profile read in its place: a run that ends
    // before then leaves it, and the next start reads the same profile again.
    const std::string folder = saveFolder();
    SaveFileContent pointer;
    const SaveFileRead found = openSaveFile(folder, kLastProfileFile, pointer);
    const std::string last = kLastProfileFile;
    if (found == SaveFileRead::kMissing) {
        if (!saveFileStands(kLastProfileFile)) {
            mNewProfileReason = last + " is missing";
            return;
        }
        mNewProfileReason = last + " is a link to nothing";
    } else if (found == SaveFileRead::kRead && pointer.length < 8) {
        mNewProfileReason = last + " is shorter than its header";
    } else if (found == SaveFileRead::kRead && pointer.length < 16) {
        mNewProfileReason = last + " holds " + std::to_string(pointer.length - 8) +
                            " data bytes, fewer than the 8 of a profile's number";
    }
    if (!mNewProfileReason.empty()) {
        moveSaveFileAsideWhenReplaced(folder, kLastProfileFile, "names no profile (" + mNewProfileReason + ")", false);
        return;
    }
    uint64_t id = 0;
    std::vector<uint8_t> data;
    if (found == SaveFileRead::kRead) {
        if (const char* fault = saveFileFault(pointer, saveVersionWord(), data)) {
            refuseSaveFile(folder, kLastProfileFile, fault);
        } else {
            SaveReader in(data);
            id = in.readU64();
            if (in.failed())
                id = 0;
        }
    }
    if (!loadProfile(id) && mProfile->getId() != id)
        mNewProfileReason = last + " names profile " + std::to_string(id) + ", whose file gave no profile";
}

bool GameProperties::areSavesHeld() const { return !saveFolderHeld(saveFolder()).empty(); }

GameProperties::~GameProperties() {
    mComponents.clear();
    mProfile.reset();
}

std::string GameProperties::profileFileName(uint64_t id) {
    char name[64];
    std::snprintf(name, sizeof name, "profile_%" PRIu64 ".dat", id);
    return name;
}

void GameProperties::registerComponent(std::unique_ptr<ProfileComponent> component) {
    if (!component)
        return;
    const std::string name = component->getComponentName();
    mComponents.emplace(name, std::move(component));
}

std::vector<ProfileComponent*> GameProperties::getComponents() const {
    std::vector<ProfileComponent*> components;
    for (const auto& entry : mComponents)
        components.push_back(entry.second.get());
    return components;
}

ProfileComponent* GameProperties::getComponent(const std::string& name) const {
    auto it = mComponents.find(name);
    return it == mComponents.end() ? nullptr : it->second.get();
}

std::vector<uint8_t> GameProperties::buildProfileData() const {
    std::map<std::string, std::vector<uint8_t>> blocks;
    {
        SaveWriter out(blocks[kProfileBlock]);
        mProfile->write(out);
    }
    for (const auto& [name, component] : mComponents) {
        SaveWriter out(blocks[name]);
        component->save(out);
    }
    if (mTutorial) {
        SaveWriter out(blocks[kTutorialBlock]);
        mTutorial->save(out);
    }
    std::vector<uint8_t> data;
    SaveWriter out(data);
    out.writeU32(static_cast<uint32_t>(blocks.size()));
    for (const auto& [name, bytes] : blocks) {
        out.writeString(name);
        out.writeU32(static_cast<uint32_t>(bytes.size()));
        out.writeBytes(bytes.data(), bytes.size());
    }
    return data;
}

bool GameProperties::saveProfile() {
    // A start that could not read a save file for a failure of the moment holds the folder: every
    // write below fails, and the player's files stay as they are for the next start.
    const std::string name = profileFileName(mProfile->getId());
    keepUnreadProfileFile(name);
    // The profile first, then the pointer that names it: a run that ends between the two leaves
    // the pointer naming a profile file as whole as before. A profile that could not be written is
    // not named either: the pointer keeps naming the last profile that was.
    const std::vector<uint8_t> data = buildProfileData();
    const bool written = writeSaveFile(name.c_str(), data.data(), data.size()) == 0;
    bool lastWritten = false;
    if (written) {
        std::vector<uint8_t> last;
        SaveWriter(last).writeU64(mProfile->getId());
        lastWritten = writeSaveFile(kLastProfileFile, last.data(), last.size()) == 0;
    }
    // Without "last_profile.dat" the next start would not look for the profile file either.
    mLastSaveFailed = !lastWritten || !written;
    return written;
}

void GameProperties::keepUnreadProfileFile(const std::string& name) {
    if (!mSettledFiles.insert(name).second || !saveFileStands(name.c_str()))
        return;
    std::string what = "was not read by this run, and a new profile is saved at its name";
    if (!mNewProfileReason.empty())
        what += " (" + mNewProfileReason + ")";
    moveSaveFileAsideWhenReplaced(saveFolder(), name.c_str(), what, false);
}

std::string GameProperties::parseProfileData(const std::vector<uint8_t>& data, int32_t& version) {
    const std::string unparsed = "its data does not parse as a profile";
    version = 0;
    SaveReader in(data);
    // Each block takes at least its name's 0 byte and its size.
    const uint32_t count = in.readCount(5);
    std::map<std::string, std::pair<size_t, size_t>> blocks;
    for (uint32_t i = 0; i < count && !in.failed(); ++i) {
        const std::string name = in.readString();
        const uint32_t size = in.readCount(1);
        const size_t start = in.position();
        if (!in.skip(size))
            break;
        blocks[name] = {start, size};
    }
    // Bytes after the last block are not the writer's: the file is damaged.
    if (in.failed() || in.remaining() != 0)
        return unparsed;
    auto profileBlock = blocks.find(kProfileBlock);
    if (profileBlock == blocks.end())
        return unparsed;
    const uint8_t* profileBytes = data.data() + profileBlock->second.first;
    const size_t profileSize = profileBlock->second.second;
    // A record of a version below 0 holds nothing the game can read (not even the fields every
    // version has), so the file would be read as empty and then saved over.
    version = PlayerProfile::recordVersion(profileBytes, profileSize);
    if (version < 0)
        return "its profile record is of version " + std::to_string(version) + ", which the game does not read";
    // The record is checked on a scratch profile first: a damaged one must leave nothing behind,
    // not even the fields that a reset keeps.
    {
        PlayerProfile scratch;
        SaveReader check(profileBytes, profileSize);
        if (!scratch.read(check))
            return unparsed;
    }
    for (const auto& [name, component] : mComponents) {
        auto block = blocks.find(name);
        if (block == blocks.end())
            continue;
        SaveReader componentIn(data.data() + block->second.first, block->second.second);
        if (!component->load(componentIn))
            return unparsed;
    }
    auto tutorialBlock = blocks.find(kTutorialBlock);
    if (mTutorial && tutorialBlock != blocks.end()) {
        SaveReader tutorialIn(data.data() + tutorialBlock->second.first, tutorialBlock->second.second);
        if (!mTutorial->load(tutorialIn))
            return unparsed;
    }
    SaveReader profileIn(profileBytes, profileSize);
    return mProfile->read(profileIn) ? std::string() : unparsed;
}

bool GameProperties::loadProfile(uint64_t id) {
    resetAll();
    const std::string name = profileFileName(id);
    // Read whole, refused (the save that writes the name moves it aside), held or missing: this
    // run has read the name, and a save may write it.
    mSettledFiles.insert(name);
    std::vector<uint8_t> data;
    if (readSaveFileChecked(saveFolder(), name.c_str(), saveVersionWord(), data) != SaveFileRead::kRead)
        return false;
    int32_t version = 0;
    const std::string refusal = parseProfileData(data, version);
    if (refusal.empty()) {
        // A later game's record is read as far as this one knows it; the save would write it back
        // without the rest, so the save that first replaces the file keeps it aside.
        if (version > static_cast<int32_t>(PlayerProfile::kVersion)) {
            const std::string what = "holds a profile record of version " + std::to_string(version) +
                                     ", written by a later game, and is read as version " +
                                     std::to_string(PlayerProfile::kVersion);
            moveSaveFileAsideWhenReplaced(saveFolder(), name.c_str(), what, true);
        }
        return true;
    }
    // A damaged file counts as a missing one: nothing read from it stays, and the save that writes
    // its name keeps its bytes aside.
    refuseSaveFile(name.c_str(), refusal.c_str());
    resetAll();
    return false;
}

void GameProperties::resetAll() {
    mProfile->reset();
    for (auto& [name, component] : mComponents)
        component->resetProgress(0);
}

void GameProperties::resetComponents() {
    mProfile->resetProgress();
    for (auto& [name, component] : mComponents)
        component->resetProgress(1);
}

PlayerProfile* currentProfile() {
    GameProperties* properties = GameProperties::instancePointer();
    return properties ? properties->getProfile() : nullptr;
}

Mode* activeMode() {
    GameProperties* properties = GameProperties::instancePointer();
    return properties ? properties->getActiveMode() : nullptr;
}

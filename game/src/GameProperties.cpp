#include "GameProperties.h"

#include <cinttypes>
#include <cstdio>

#include "LogSystem.h"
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
    // Without "last_profile.dat" (or with too short a data part) the new profile stays. One that
    // stands but cannot be read is refused below, as a damaged one is: a fresh profile would
    // otherwise be saved over profile 0's file without it ever being read.
    const int size = saveFileDataSize(kLastProfileFile);
    if (size < 8 && !saveFileUnreadable(kLastProfileFile)) {
        const std::string last = kLastProfileFile;
        if (size >= 0)
            mNewProfileReason =
                last + " holds " + std::to_string(size) + " data bytes, fewer than the 8 of a profile's number";
        else if (saveFileStands(kLastProfileFile))
            mNewProfileReason = last + " is shorter than its header, or a link to nothing";
        else
            mNewProfileReason = last + " is missing";
        // What stands there names no profile, but its bytes are the player's: the save that
        // writes the pointer keeps them beside.
        if (saveFileStands(kLastProfileFile))
            moveSaveFileAsideWhenReplaced(saveFolder(), kLastProfileFile,
                                          "names no profile (" + mNewProfileReason + ")", false);
        return;
    }
    // A damaged file gives identifier 0. It stays where it is until the first save writes the
    // pointer to the profile read in its place: a run that ends before then leaves it, and the
    // next start reads the same profile again.
    std::vector<uint8_t> data;
    uint64_t id = 0;
    const SaveFileRead last =
        readSaveFileChecked(saveFolder(), kLastProfileFile, saveVersionWord(), data, RefusalMove::kWhenReplaced);
    if (last == SaveFileRead::kRead) {
        SaveReader in(data);
        id = in.readU64();
        if (in.failed())
            id = 0;
    } else if (last == SaveFileRead::kHeld) {
        mSavesHeld = std::string(kLastProfileFile) + " could not be read";
    }
    SaveFileRead profile = SaveFileRead::kMissing;
    if (!loadProfileFile(id, profile) && mProfile->getId() != id)
        mNewProfileReason = std::string(kLastProfileFile) + " names profile " + std::to_string(id) +
                            ", whose file gave no profile";
    if (profile == SaveFileRead::kHeld && mSavesHeld.empty())
        mSavesHeld = profileFileName(id) + " could not be read";
}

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
    // A start that could not read the player's files for a failure of the moment leaves them as
    // they are: this run's saves would lead the next start away from the player's profile.
    if (!mSavesHeld.empty()) {
        if (!mLastSaveFailed) {
            const std::string line = "ERROR: Progress not saved while the game runs: " + mSavesHeld + " in " +
                                     saveFolder() + ", and the save files are left as they are";
            TK::logLine(line.c_str());
        }
        mLastSaveFailed = true;
        return false;
    }
    const std::string name = profileFileName(mProfile->getId());
    keepUnreadProfileFile(name);
    std::vector<uint8_t> last;
    SaveWriter(last).writeU64(mProfile->getId());
    const bool lastWritten = writeSaveFile(kLastProfileFile, last.data(), last.size()) == 0;
    const std::vector<uint8_t> data = buildProfileData();
    const bool written = writeSaveFile(name.c_str(), data.data(), data.size()) == 0;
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
    SaveFileRead found = SaveFileRead::kMissing;
    return loadProfileFile(id, found);
}

bool GameProperties::loadProfileFile(uint64_t id, SaveFileRead& found) {
    resetAll();
    const std::string name = profileFileName(id);
    // Read whole, refused and moved aside, kept in place or missing: a save may write the name.
    mSettledFiles.insert(name);
    std::vector<uint8_t> data;
    found = readSaveFileChecked(saveFolder(), name.c_str(), saveVersionWord(), data);
    if (found != SaveFileRead::kRead)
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
    // A damaged file counts as a missing one: nothing read from it stays, and its bytes are kept
    // aside before the next save writes over them.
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

/*
 * Turns a resource name and package into an open file. The location table gives a path, the path
 * is checked, and the readers are then tried in the order they were added until one supplies the
 * file. readFile builds on open to return a whole file in memory. The table and reader list are
 * shared state, so methods take the lock themselves and may call one another while holding it.
 */
#include "FileSystem.h"

#include <cstdint>
#include <memory>
#include <utility>

#include "ConfigManager.h"
#include "ContentDirectory.h"
#include "ContentPath.h"
#include "LocalReader.h"
#include "LogSystem.h"
#include "TKPReader.h"
#include "ZipReader.h"

namespace TK {

namespace {
// Largest file readFile accepts: its size + 1 must stay a positive 32-bit count.
constexpr uint32_t kMaxReadFileSize = 256u * 1024u * 1024u;
}  // namespace

FileSystem::FileSystem() {
    // The lock has to be ready before addReader, which takes it.
    mMutex.init(1);
    // The order of these calls decides precedence: a path held by an earlier reader hides the same
    // path in a later one.
    addReader(new TKPReader());
    addReader(new ZipReader());
    addReader(new LocalReader());
    setPresets();
}

FileSystem::FileSystem(NoReaders) {
    mMutex.init(1);
    setPresets();
}

FileSystem::~FileSystem() {
    {
        // The inner block releases the lock before the mutex is destroyed.
        ScopedLock lock(&mMutex);
        for (FileReader*& reader : mReaders) {
            delete reader;
            reader = nullptr;
        }
        mReaders.clear();
        mLocations.clear();
    }
    mMutex.destroy();
}

// Takes no lock itself: the constructors call it during construction, and resetLocations calls it
// with the lock held.
void FileSystem::setPresets() {
    mLocations["default"]["config"] = "/config.lua";
    mLocations["default"]["filelist.lua"] = "/filelist.lua";
}

void FileSystem::addReader(FileReader* reader) {
    if (!reader)
        return;
    ScopedLock lock(&mMutex);
    mReaders.push_back(reader);
}

File* FileSystem::open(const std::string& name, const std::string& package, std::string* whyNot) {
    ScopedLock lock(&mMutex);
    if (whyNot)
        whyNot->clear();
    std::string used = package;
    if (used == "localization") {
        if (ConfigManager* config = ConfigManager::instancePointer())
            used = config->getCurrentLanguage();
    }
    // Checking first also means the operator[] lookups below find existing entries and do not add
    // empty ones to the table.
    if (!exists(name, used)) {
        used = "default";
        if (!exists(name, used))
            return nullptr;
    }
    const std::string& path = mLocations[used][name];
    // A refused path ends the search before a reader sees it, and leaves *whyNot empty.
    if (!isSafeContentPath(path)) {
        logUnsafeContentPath(path);
        return nullptr;
    }
    std::string failure;
    for (FileReader* reader : mReaders) {
        // The pointer is passed only while failure is empty, so the first reason is kept. A later
        // reader may still supply the file, and the reason is then discarded.
        if (File* file = reader->tryOpen(path, failure.empty() ? &failure : nullptr))
            return file;
    }
    logf("WARNING: Failed to find '%s' in package '%s'. Content directory: %s", name.c_str(), used.c_str(),
         gContentDirectory.c_str());
    if (whyNot)
        *whyNot = std::move(failure);
    return nullptr;
}

bool FileSystem::exists(const std::string& name, const std::string& package) {
    ScopedLock lock(&mMutex);
    auto table = mLocations.find(package);
    return table != mLocations.end() && table->second.count(name) != 0;
}

void FileSystem::setFileLocation(const std::string& name, const std::string& path, const std::string& package) {
    ScopedLock lock(&mMutex);
    mLocations[package][name] = path;
}

int FileSystem::readFile(char** buffer, const std::string& name, const std::string& package) {
    (void)package;  // the file is always looked up in package "default"
    if (!buffer)
        return 1;
    // The caller's pointer must be null or come from new[]. It is nulled here so that the failure
    // returns below leave no stale block behind.
    delete[] *buffer;
    *buffer = nullptr;
    std::unique_ptr<File> file(open(name, "default"));
    if (!file)
        return 1;
    uint32_t length = file->size();
    if (length == 0)
        return 1;
    // The limit also keeps the length within the int that File::read takes as its count.
    if (length > kMaxReadFileSize) {
        logf("ERROR: File '%s' is too large to read (%u bytes).", name.c_str(), length);
        return 1;
    }
    std::unique_ptr<char[]> block(new char[static_cast<size_t>(length) + 1]);
    block[length] = 0;
    uint32_t done = 0;
    // A read may return less than asked for: 10 bytes can arrive as 6 and then 4. Zero or a
    // negative result stops the loop, and the length check below reports the shortage.
    while (done < length) {
        int got = file->read(block.get() + done, static_cast<int>(length - done));
        if (got <= 0)
            break;
        done += static_cast<uint32_t>(got);
    }
    if (done != length) {
        logf("ERROR: Failed to read file '%s': %u of %u bytes.", name.c_str(), done, length);
        return 1;
    }
    *buffer = block.release();
    return 0;
}

void FileSystem::resetLocations() {
    ScopedLock lock(&mMutex);
    mLocations.clear();
    setPresets();
}

FileSystem::LocationTable FileSystem::getLocations() {
    ScopedLock lock(&mMutex);
    return mLocations;
}

}  // namespace TK

#pragma once
#include <map>
#include <string>
#include <vector>

#include "File.h"
#include "FileReader.h"
#include "Mutex.h"
#include "Singleton.h"

namespace TK {

// Resolves a resource name within a package to a path through the location table, then asks the
// readers in chain order (package archive "/data.tkp", "data.zip", loose files) to open it.
// Every operation holds the one recursive lock for its whole duration.
class FileSystem : public Singleton<FileSystem> {
public:
    // package name -> (resource name -> path); bytes, case-sensitive.
    using LocationTable = std::map<std::string, std::map<std::string, std::string>>;

    // Creates the reader chain (TKPReader, ZipReader, LocalReader) over gContentDirectory and
    // sets the two preset locations.
    FileSystem();
    // Only the lock and the presets: no reader is created. Tests and tools add their own.
    struct NoReaders {};
    explicit FileSystem(NoReaders);
    ~FileSystem() override;

    // Appends an owned reader to the end of the chain.
    void addReader(FileReader* reader);

    // A new open file (owned by the caller) or null. "localization" stands for the current
    // language of the configuration; a name missing from the package is looked up in "default".
    // A listed name that no reader supplies logs
    // "WARNING: Failed to find '%s' in package '%s'. Content directory: %s". Where no file is
    // given, *whyNot (when given) is the first failure of a reader in chain order (an archive, or
    // the file, is there but could not be opened or read), and empty where none failed.
    File* open(const std::string& name, const std::string& package, std::string* whyNot = nullptr);

    // True when the table of the package holds the name (no alias, no fall-back).
    // NOTE the argument order: (name, package), like open and setFileLocation.
    bool exists(const std::string& name, const std::string& package);

    // Sets (or replaces) the path of a resource name within a package.
    void setFileLocation(const std::string& name, const std::string& path, const std::string& package);

    // Reads the whole file of the resource name (always looked up in package "default") into a
    // new block of size + 1 bytes (freed with delete[]) ending in a 0 byte. *buffer, when set, is
    // freed first. Returns 0 on success; 1 for a missing, empty, too large or short-read file,
    // leaving *buffer null.
    int readFile(char** buffer, const std::string& name, const std::string& package);

    // Clears the location table and sets the two presets again (under the lock).
    void resetLocations();

    // Rebuilds the table from "/filelist.lua" and the package lists it names (FileListLoader.cpp).
    void loadFilesLocation();

    // The file-system lock (recursive); the file-list loader holds it while it rebuilds.
    Mutex& getMutex() { return mMutex; }
    // Copy of the table, taken under the lock.
    LocationTable getLocations();

private:
    // File-list loading steps, defined with loadFilesLocation.
    void loadDirectoryFilelist(const std::string& directory);
    void loadPackageFilelist(const std::string& path);

    void setPresets();

    Mutex mMutex;
    std::vector<FileReader*> mReaders;
    LocationTable mLocations;
};

}  // namespace TK

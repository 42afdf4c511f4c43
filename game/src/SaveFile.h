#pragma once
// The player's save files: a small binary file in the per-user folder "Zolvey/Mirathos", made of an
// 8-byte header (u32 byte-sum checksum of the data part, u32 version word) and the data part, all
// little-endian. A file written under another platform code does not load.
//
// Writes are atomic: the bytes go to a new file of the save's own, "<name>.tmp" (what stands at
// that name is removed first, never followed, written into or waited on; past a folder there, the
// next of "<name>.tmp.1", ".2" ...), every write is checked, the file is synced and renamed over
// the old one, and the folder is synced. A failed write removes the temporary file and leaves the
// previous file as it was, and so does a run that ends in the middle of a write (a signal, the
// close's bound, a kill): what it leaves at the temporary name, the next write of the name removes.
//
// Save files are outside input, and each is opened once a run: that one read decides what the run
// does with it. A file that is shorter than its header, longer than the largest data part, or
// whose checksum or version word does not match, reads as missing, and so does one that stands at
// the name but cannot be opened for a fault of its own (no right to read it, a loop of links) or is
// not a regular file (a folder, a socket, a pipe, a device). Such a file is refused aloud: one
// "WARNING:" line names it and the reason, and it stays where it is until the next write of its
// name, which moves it aside in the same step that puts the new file in place: to
// "<name>.damaged" in the same folder, or when something stands there (an earlier refusal's copy, a
// folder, a link) to "<name>.damaged.1", then ".2" and on. A kept copy is never replaced, and a link
// is moved, not what it points to. At every instant the name holds the old file or the whole new
// one. A file is kept once: where a run was killed in the middle of that step, the old file has a
// kept name already (or a kept name holds exactly the new file's bytes), and the save takes that
// name rather than a further one. When the old file cannot be moved aside (the folder cannot be
// written, or a thousand kept copies stand), the save fails and the file stays. A run that ends
// before it saves leaves the folder as it found it.
//
// A regular file that stands but cannot be read for a failure of the moment (too many open files,
// no memory, an input/output error) also reads as missing, with one "WARNING:" line, but is not
// refused: it stays where it is, and the whole folder is held: no save file of that folder is
// written until the program ends, so that the next start finds every file as it was. A folder that
// cannot be opened itself (a loop of links, not a folder, no right to look into it) is held the
// same way, with one "WARNING:" line for the folder, where nothing can be told of its files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The largest data part a save file may hold.
constexpr int kMaxSaveDataSize = 65536;

// Byte sum of the data, each byte unsigned, modulo 2^32.
uint32_t saveFileByteSum(const void* bytes, size_t count);
// (platform code << 16) | 0x41, with the platform code of the running program.
uint32_t saveVersionWord();

// The folder the save files live in, ending with '/': the per-user folder, unless a folder was set
// with setSaveFolder. Empty when no folder is known.
std::string saveFolder();
// Sets the folder of the save files (ending with '/'); empty returns to the per-user folder.
void setSaveFolder(const std::string& folder);

// Writes a save file in the save folder: 0 on success, 1 on failure (an "ERROR:" line is logged and
// the previous file stays). In a held folder every write fails, the first with an "ERROR:" line.
int writeSaveFile(const char* name, const void* data, size_t size);
// The same with an explicit folder (ending with '/') and version word.
int writeSaveFileTo(const std::string& folder, const char* name, const void* data, size_t size, uint32_t versionWord);

// The suffix a refused save file is moved aside to (then ".1", ".2" ... after it, see above).
constexpr const char* kDamagedSaveSuffix = ".damaged";

// Refuses the save file folder + name for the reason (a few words): logs one "WARNING:" line now,
// and the next write of that name moves the file aside. For files whose header passed but whose
// data part does not parse; the readers below refuse header faults themselves.
void refuseSaveFile(const std::string& folder, const char* name, const char* reason);
void refuseSaveFile(const char* name, const char* reason);
// Moves the save file folder + name aside (as a refused file is) in the step of the next write of
// that name, once the new file is whole; until then it stays where it is. For a file that was read
// but that a save would not write back whole (one of a later version), and one this run did not
// read. warnNow: the "WARNING:" line, with what ("is ... and read as ..."), is logged now and the
// move later only told; otherwise the move's own line is the warning.
void moveSaveFileAsideWhenReplaced(const std::string& folder, const char* name, const std::string& what, bool warnNow);

// Copies at most maxSize (> 0) data bytes of a checked save file into buffer; returns the number
// copied, or -1 when the file is missing or damaged, or maxSize is not positive.
int readSaveFile(const char* name, void* buffer, int maxSize);
// The size of the data part as the file's length says (header not checked), or -1.
int saveFileDataSize(const char* name);
// True when anything stands at the name (a link to nothing included), or it cannot be told.
bool saveFileStands(const char* name);

// What a read of a save file found.
enum class SaveFileRead {
    kRead,     // the whole checked data part
    kMissing,  // nothing stands at the name (a link to nothing included)
    kRefused,  // damaged, or not a file that can be read: refused as above
    kHeld,     // it could not be read for a failure of the moment, and stays where it is, or its
               // folder could not be opened
};
// A save file as its one open found it: its length, and its bytes (header and data part) when it
// is no longer than a header and the largest data part.
struct SaveFileContent {
    long long length = -1;
    std::vector<uint8_t> bytes;
};
// Opens the save file folder + name once and reads it: kRead when it is a regular file (content
// holds it; its header is not checked yet, see saveFileFault); kMissing when nothing stands there or
// a link to nothing; kRefused (refused as above) when it stands but is not a file that can be read;
// kHeld (the folder is held, as above) for a failure of the moment, or a folder that cannot be opened.
SaveFileRead openSaveFile(const std::string& folder, const char* name, SaveFileContent& content);
// Why a file that openSaveFile read is damaged (its size, version word or checksum), or null when
// it is whole; then data holds its data part.
const char* saveFileFault(const SaveFileContent& content, uint32_t versionWord, std::vector<uint8_t>& data);
// Why the saves of the folder are held (a file could not be read for a failure of the moment, or
// the folder itself could not be opened), or empty when they are written.
std::string saveFolderHeld(const std::string& folder);

// The whole checked data part of a save file, or why not (a damaged one is refused as above).
SaveFileRead readSaveFileChecked(const std::string& folder, const char* name, uint32_t versionWord,
                                 std::vector<uint8_t>& data);
// The whole checked data part of a save file, or false when it is missing or damaged (a damaged
// one is refused as above).
bool readSaveFileData(const char* name, std::vector<uint8_t>& data);
bool readSaveFileDataFrom(const std::string& folder, const char* name, uint32_t versionWord, std::vector<uint8_t>& data);

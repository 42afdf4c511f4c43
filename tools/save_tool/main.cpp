// save_tool: writes, dumps and damages the game's save files, for test fixtures and for people
// looking into a player's files. It has its own encoder of the formats, so that it notices when the
// game's files drift from them.
//
//   save_tool profile OUT [--version V] [--platform P] [key=value ...]
//       A profile file: the block list with a "profile" block of layout V (0..10, default 10),
//       plus any "block=NAME:HEX" blocks ("block=profile:HEX", the record's raw bytes, is
//       refused beside a field of the record or --version). Keys (lists are comma-separated,
//       records count@time):
//         id gold silver stars fullscreen cursor music effects active boosters finished
//         unlockedBoosters unlockedPassive timedStars resetFlag createdAt dailyDay dailyCount
//         startCount passiveFlag passivePurchases boosterPurchases tally marker=KEY:VALUE reserved2
//       Numbers are decimal; a value its field cannot hold (gold=4294967296, fullscreen=300) is
//       refused with the field's name and range, and nothing is written.
//   save_tool last OUT ID [--platform P]        "last_profile.dat" naming profile ID
//   save_tool social OUT [first:second ...] [--platform P]   "facebook_data.dat"
//   save_tool dump FILE [--platform P]          the header, the blocks and the profile record's
//                                               fields as key=value lines
//       The layout follows the file's name: "last_profile.dat", "facebook_data.dat", or else a
//       profile file; a copy the game keeps of a refused file ("NAME.damaged", "NAME.damaged.N")
//       is read as NAME. A block is shown by its name and size ("block=NAME:SIZE"; "profile"
//       takes a block's bytes as "block=NAME:HEX"). Bytes after the layout's end (the last block,
//       the profile's id, the last entry), which the game never writes, are shown as
//       "trailingData=N"; bytes after the profile record's last field as "trailing=N". Names and
//       text from the file are shown as a message shows them (printableText: a control byte as
//       "\xHH").
//   save_tool damage IN OUT KIND                a damaged copy; KIND is one of the list below
// An argument the tool cannot use (an option that the command does not take, a field's value, a
// block's bytes, a damage kind) is named in one line followed by the usage, exit code 2, before any
// work. A file to read that is no save file is named as such before anything is dumped or written
// (exit code 1). Every file is written whole at its name or not at all: one that
// cannot be written (a full disk, the file-size limit) leaves what was there as it was.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "CommandLine.h"
#include "FileReplacement.h"

namespace {

using Bytes = std::vector<uint8_t>;

// What is wrong with a file the tool reads: said in one line, exit code 1.
struct Fail {
    std::string what;
};

[[noreturn]] void fail(const std::string& what) { throw Fail{what}; }

// What is wrong with an argument (a field's value, a block's bytes, a damage kind): said in one line
// with the usage, exit code 2, as every argument the tool cannot use.
struct BadArgument {
    std::string what;
};

[[noreturn]] void badArgument(const std::string& what) { throw BadArgument{what}; }

void putU32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void putU64(Bytes& b, uint64_t v) {
    for (int i = 0; i < 8; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void putFloat(Bytes& b, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    putU32(b, bits);
}
void putString(Bytes& b, const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    b.push_back(0);
}

// A reader that reports where the bytes end early.
struct Reader {
    const Bytes& b;
    size_t pos = 0;
    void need(size_t n) {
        if (n > b.size() - pos)
            fail("the data ends at byte " + std::to_string(b.size()) + " inside a value at " + std::to_string(pos));
    }
    uint8_t u8() {
        need(1);
        return b[pos++];
    }
    uint32_t u32() {
        need(4);
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = v << 8 | b[pos + i];
        pos += 4;
        return v;
    }
    uint64_t u64() {
        need(8);
        uint64_t v = 0;
        for (int i = 7; i >= 0; --i)
            v = v << 8 | b[pos + i];
        pos += 8;
        return v;
    }
    float f32() {
        const uint32_t bits = u32();
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    std::string str() {
        size_t end = pos;
        while (end < b.size() && b[end] != 0)
            ++end;
        if (end == b.size())
            fail("a string without its 0 byte at " + std::to_string(pos));
        std::string s(b.begin() + static_cast<long>(pos), b.begin() + static_cast<long>(end));
        pos = end + 1;
        return s;
    }
    uint32_t count(size_t elementSize) {
        const size_t at = pos;
        const uint32_t n = u32();
        if (elementSize && n > (b.size() - pos) / elementSize)
            fail("the count " + std::to_string(n) + " at " + std::to_string(at) + " exceeds the data");
        return n;
    }
};

uint32_t byteSum(const Bytes& b, size_t from = 0) {
    uint32_t s = 0;
    for (size_t i = from; i < b.size(); ++i)
        s += b[i];
    return s;
}

// The format's half of a version word; the platform's stands above it.
constexpr uint32_t kFormatWord = 0x41;

uint32_t versionWord(int platform) { return (static_cast<uint32_t>(platform) << 16) | kFormatWord; }

Bytes container(const Bytes& data, int platform) {
    Bytes file;
    putU32(file, byteSum(data));
    putU32(file, versionWord(platform));
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

// Writes the file whole; false, with the line that says why on standard error, when it cannot (what
// stood at the name then stays as it was).
bool writeFile(const std::string& path, const Bytes& b) {
    int why = 0;
    if (TK::replaceFile(path, b, &why))
        return true;
    tools::reportUnwritten("save_tool", path, why);
    return false;
}

Bytes readFile(const std::string& path) {
    Bytes bytes;
    if (const std::string problem = tools::readInputFile(path, bytes); !problem.empty())
        fail("the save file " + path + " " + problem);
    return bytes;
}

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    if (s.empty())
        return parts;
    std::stringstream in(s);
    std::string part;
    while (std::getline(in, part, sep))
        parts.push_back(part);
    return parts;
}

// A field's value as a number of the field's type: anything its field cannot hold is refused with
// the field's name and range.
template <class T>
T number(const std::string& field, const std::string& text) {
    T value{};
    std::string problem;
    if (!tools::readNumber(field, text.c_str(), value, problem))
        badArgument(problem);
    return value;
}

struct Record {
    int32_t value = 1;
    uint64_t time = 0;
};

// Every field of the profile record, with the new-profile values.
struct Profile {
    uint64_t id = 0;
    int32_t gold = 20, silver = 350, stars = 0;
    uint8_t fullscreen = 1, cursor = 1;
    float music = 0.8f, effects = 0.8f;
    std::vector<uint8_t> active = {0, 0, 0};
    std::vector<int32_t> boosters = {0, 0, 0, 0, 0};
    uint8_t finished = 0;
    std::vector<uint32_t> unlockedBoosters, unlockedPassive;
    std::vector<Record> timedStars;
    uint8_t resetFlag = 0;
    uint64_t createdAt = 0, dailyDay = 0;
    uint32_t dailyCount = 0, startCount = 0;
    uint8_t passiveFlag = 0;
    std::vector<Record> passivePurchases = {{}, {}, {}};
    std::vector<Record> boosterPurchases = {{}, {}, {}, {}, {}};
    uint64_t tally = 0;
    std::vector<std::pair<std::string, std::string>> markers;
    uint64_t reserved2 = 0;
};

std::vector<Record> parseRecords(const std::string& field, const std::string& s) {
    std::vector<Record> records;
    for (const std::string& part : split(s, ',')) {
        const size_t at = part.find('@');
        if (at == std::string::npos)
            badArgument("a record of " + field + " is count@time: " + part);
        records.push_back({number<int32_t>(field + " count", part.substr(0, at)),
                           number<uint64_t>(field + " time", part.substr(at + 1))});
    }
    return records;
}

template <class T>
std::vector<T> parseList(const std::string& field, const std::string& s) {
    std::vector<T> list;
    for (const std::string& part : split(s, ','))
        list.push_back(number<T>(field, part));
    return list;
}

void setField(Profile& p, const std::string& key, const std::string& value) {
    const auto set = [&](auto& field) { field = number<std::decay_t<decltype(field)>>(key, value); };
    const auto setList = [&](auto& list) { list = parseList<typename std::decay_t<decltype(list)>::value_type>(key, value); };
    if (key == "id") set(p.id);
    else if (key == "gold") set(p.gold);
    else if (key == "silver") set(p.silver);
    else if (key == "stars") set(p.stars);
    else if (key == "fullscreen") set(p.fullscreen);
    else if (key == "cursor") set(p.cursor);
    else if (key == "music") set(p.music);
    else if (key == "effects") set(p.effects);
    else if (key == "active") setList(p.active);
    else if (key == "boosters") setList(p.boosters);
    else if (key == "finished") set(p.finished);
    else if (key == "unlockedBoosters") setList(p.unlockedBoosters);
    else if (key == "unlockedPassive") setList(p.unlockedPassive);
    else if (key == "timedStars") p.timedStars = parseRecords(key, value);
    else if (key == "resetFlag") set(p.resetFlag);
    else if (key == "createdAt") set(p.createdAt);
    else if (key == "dailyDay") set(p.dailyDay);
    else if (key == "dailyCount") set(p.dailyCount);
    else if (key == "startCount") set(p.startCount);
    else if (key == "passiveFlag") set(p.passiveFlag);
    else if (key == "passivePurchases") p.passivePurchases = parseRecords(key, value);
    else if (key == "boosterPurchases") p.boosterPurchases = parseRecords(key, value);
    else if (key == "tally") set(p.tally);
    else if (key == "marker") {
        const size_t colon = value.find(':');
        if (colon == std::string::npos)
            badArgument("a marker is KEY:VALUE: " + value);
        p.markers.push_back({value.substr(0, colon), value.substr(colon + 1)});
    } else if (key == "reserved2") set(p.reserved2);
    else badArgument("unknown field: " + key);
}

void putRecords(Bytes& b, const std::vector<Record>& records) {
    putU32(b, static_cast<uint32_t>(records.size()));
    for (const Record& r : records) {
        putU32(b, static_cast<uint32_t>(r.value));
        putU32(b, 0);
        putU64(b, r.time);
    }
}

void putList(Bytes& b, const std::vector<uint32_t>& list) {
    putU32(b, static_cast<uint32_t>(list.size()));
    for (uint32_t v : list)
        putU32(b, v);
}

// The profile record in layout `version`.
Bytes encodeProfile(const Profile& p, int version) {
    Bytes b;
    putU32(b, static_cast<uint32_t>(version));
    putU64(b, p.id);
    b.push_back(p.fullscreen);
    b.push_back(p.cursor);
    putFloat(b, p.music);
    putFloat(b, p.effects);
    putU32(b, static_cast<uint32_t>(p.gold));
    putU32(b, static_cast<uint32_t>(p.silver));
    putU32(b, static_cast<uint32_t>(p.stars));
    if (version >= 10) {
        putU32(b, static_cast<uint32_t>(p.active.size()));
        b.insert(b.end(), p.active.begin(), p.active.end());
        putU32(b, static_cast<uint32_t>(p.boosters.size()));
        for (int32_t v : p.boosters)
            putU32(b, static_cast<uint32_t>(v));
    } else {
        // A leading byte, then two flags; a leading byte, then three held-or-not boosters.
        b.push_back(0);
        for (size_t i = 0; i < 2; ++i)
            b.push_back(i < p.active.size() ? p.active[i] : 0);
        b.push_back(0);
        for (size_t i = 0; i < 3; ++i)
            b.push_back(i < p.boosters.size() && p.boosters[i] != 0 ? 1 : 0);
    }
    b.push_back(p.finished);
    putList(b, p.unlockedBoosters);
    putList(b, p.unlockedPassive);
    putRecords(b, p.timedStars);
    if (version >= 1)
        b.push_back(p.resetFlag);
    if (version >= 2)
        putU64(b, p.createdAt);
    if (version >= 3) {
        putU64(b, p.dailyDay);
        putU32(b, p.dailyCount);
    }
    if (version >= 4)
        putU32(b, p.startCount);
    if (version >= 5)
        b.push_back(p.passiveFlag);
    if (version >= 6) {
        putRecords(b, p.passivePurchases);
        putRecords(b, p.boosterPurchases);
    }
    if (version >= 7)
        putU64(b, p.tally);
    if (version >= 8) {
        std::map<std::string, std::string> sorted;
        for (const auto& [k, v] : p.markers)
            sorted[k] = v;
        putU32(b, static_cast<uint32_t>(sorted.size()));
        for (const auto& [k, v] : sorted) {
            putString(b, k);
            putString(b, v);
        }
    }
    if (version >= 9)
        putU64(b, p.reserved2);
    return b;
}

// The block list: blocks in the order given (the game sorts them; fixtures may not).
Bytes encodeBlocks(const std::vector<std::pair<std::string, Bytes>>& blocks) {
    Bytes b;
    putU32(b, static_cast<uint32_t>(blocks.size()));
    for (const auto& [name, bytes] : blocks) {
        putString(b, name);
        putU32(b, static_cast<uint32_t>(bytes.size()));
        b.insert(b.end(), bytes.begin(), bytes.end());
    }
    return b;
}

// The bytes of a "block=NAME:HEX" argument: two hexadecimal digits a byte.
Bytes fromHex(const std::string& block, const std::string& hex) {
    const auto digit = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    };
    Bytes b;
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = digit(hex[i]);
        const int low = i + 1 < hex.size() ? digit(hex[i + 1]) : -1;
        if (high < 0 || low < 0)
            badArgument("block " + block + " takes its bytes as pairs of hexadecimal digits, not '" + hex + "'");
        b.push_back(static_cast<uint8_t>(high << 4 | low));
    }
    return b;
}

std::string joinRecords(const std::vector<Record>& records) {
    std::string s;
    for (const Record& r : records)
        s += (s.empty() ? "" : ",") + std::to_string(r.value) + "@" + std::to_string(r.time);
    return s;
}

template <class T>
std::string joinList(const std::vector<T>& list) {
    std::string s;
    for (const T& v : list)
        s += (s.empty() ? "" : ",") + std::to_string(static_cast<int64_t>(v));
    return s;
}

std::vector<Record> readRecords(Reader& r) {
    std::vector<Record> records(r.count(16));
    for (Record& rec : records) {
        rec.value = static_cast<int32_t>(r.u32());
        r.u32();
        rec.time = r.u64();
    }
    return records;
}

std::vector<uint32_t> readList(Reader& r) {
    std::vector<uint32_t> list(r.count(4));
    for (uint32_t& v : list)
        v = r.u32();
    return list;
}

// Prints the fields of a profile record as key=value lines.
void dumpProfile(const Bytes& block) {
    Reader r{block};
    const int32_t version = static_cast<int32_t>(r.u32());
    std::printf("version=%d\n", version);
    if (version < 0)
        return;
    std::printf("id=%llu\n", static_cast<unsigned long long>(r.u64()));
    std::printf("fullscreen=%u\n", r.u8());
    std::printf("cursor=%u\n", r.u8());
    std::printf("music=%.9g\n", static_cast<double>(r.f32()));
    std::printf("effects=%.9g\n", static_cast<double>(r.f32()));
    std::printf("gold=%d\n", static_cast<int32_t>(r.u32()));
    std::printf("silver=%d\n", static_cast<int32_t>(r.u32()));
    std::printf("stars=%d\n", static_cast<int32_t>(r.u32()));
    if (version >= 10) {
        std::vector<uint8_t> active(r.count(1));
        for (uint8_t& v : active)
            v = r.u8();
        std::vector<int32_t> boosters(r.count(4));
        for (int32_t& v : boosters)
            v = static_cast<int32_t>(r.u32());
        std::printf("active=%s\nboosters=%s\n", joinList(active).c_str(), joinList(boosters).c_str());
    } else {
        r.u8();
        std::vector<uint8_t> active = {r.u8(), r.u8()};
        r.u8();
        std::vector<uint8_t> held = {r.u8(), r.u8(), r.u8()};
        std::printf("active=%s\nboosters=%s\n", joinList(active).c_str(), joinList(held).c_str());
    }
    std::printf("finished=%u\n", r.u8());
    std::printf("unlockedBoosters=%s\n", joinList(readList(r)).c_str());
    std::printf("unlockedPassive=%s\n", joinList(readList(r)).c_str());
    std::printf("timedStars=%s\n", joinRecords(readRecords(r)).c_str());
    if (version >= 1)
        std::printf("resetFlag=%u\n", r.u8());
    if (version >= 2)
        std::printf("createdAt=%llu\n", static_cast<unsigned long long>(r.u64()));
    if (version >= 3) {
        std::printf("dailyDay=%llu\n", static_cast<unsigned long long>(r.u64()));
        std::printf("dailyCount=%u\n", r.u32());
    }
    if (version >= 4)
        std::printf("startCount=%u\n", r.u32());
    if (version >= 5)
        std::printf("passiveFlag=%u\n", r.u8());
    if (version >= 6) {
        std::printf("passivePurchases=%s\n", joinRecords(readRecords(r)).c_str());
        std::printf("boosterPurchases=%s\n", joinRecords(readRecords(r)).c_str());
    }
    if (version >= 7)
        std::printf("tally=%llu\n", static_cast<unsigned long long>(r.u64()));
    if (version >= 8) {
        const uint32_t n = r.count(2);
        for (uint32_t i = 0; i < n; ++i) {
            const std::string key = r.str();
            const std::string value = r.str();
            std::printf("marker=%s:%s\n", tools::printableText(key).c_str(), tools::printableText(value).c_str());
        }
    }
    if (version >= 9)
        std::printf("reserved2=%llu\n", static_cast<unsigned long long>(r.u64()));
    if (r.pos != block.size())
        std::printf("trailing=%zu\n", block.size() - r.pos);
}

// The blocks of a profile file's data part, in file order; `end`, when given, is where the last one
// ends.
std::vector<std::pair<std::string, Bytes>> readBlocks(const Bytes& data, size_t* end = nullptr) {
    Reader r{data};
    std::vector<std::pair<std::string, Bytes>> blocks;
    const uint32_t n = r.count(5);
    for (uint32_t i = 0; i < n; ++i) {
        std::string name = r.str();
        const uint32_t size = r.count(1);
        Bytes bytes(data.begin() + static_cast<long>(r.pos), data.begin() + static_cast<long>(r.pos + size));
        r.pos += size;
        blocks.push_back({name, bytes});
    }
    if (end)
        *end = r.pos;
    return blocks;
}

// The name of the save file whose copy is `name`: a copy that the game keeps of a file it refused
// ("<name>.damaged", "<name>.damaged.<n>") is read as the file it was; any other name as it is.
std::string keptCopyOf(const std::string& name) {
    static const std::string kKept = ".damaged";
    const size_t at = name.rfind(kKept);
    if (at == std::string::npos || at == 0)
        return name;
    const std::string number = name.substr(at + kKept.size());
    const bool numbered = number.size() > 1 && number[0] == '.' &&
                          number.find_first_not_of("0123456789", 1) == std::string::npos;
    return number.empty() || numbered ? name.substr(0, at) : name;
}

// Prints the fields of the save file `path` whose bytes are `file`.
int dumpBytes(const std::string& path, const Bytes& file, int platform) {
    Reader header{file};
    const uint32_t sum = header.u32();
    const uint32_t word = header.u32();
    const Bytes data(file.begin() + 8, file.end());
    std::printf("size=%zu\nchecksum=%u%s\nversionWord=0x%x%s\n", data.size(), sum,
                sum == byteSum(data) ? "" : " (wrong)", word, word == versionWord(platform) ? "" : " (another platform)");
    const std::string name = keptCopyOf(path.substr(path.find_last_of('/') + 1));
    // Where the layout ends: what follows is none of the writer's.
    size_t end = 0;
    if (name == "last_profile.dat") {
        Reader r{data};
        std::printf("lastProfile=%llu\n", static_cast<unsigned long long>(r.u64()));
        end = r.pos;
    } else if (name == "facebook_data.dat") {
        Reader r{data};
        const uint32_t n = r.count(16);
        std::printf("entries=%u\n", n);
        for (uint32_t i = 0; i < n; ++i) {
            const uint64_t first = r.u64();
            std::printf("entry=%llu:%llu\n", static_cast<unsigned long long>(first),
                        static_cast<unsigned long long>(r.u64()));
        }
        end = r.pos;
    } else {
        for (const auto& [blockName, bytes] : readBlocks(data, &end)) {
            std::printf("block=%s:%zu\n", tools::printableText(blockName).c_str(), bytes.size());
            if (blockName == "profile")
                dumpProfile(bytes);
        }
    }
    if (end != data.size())
        std::printf("trailingData=%zu\n", data.size() - end);
    return 0;
}

// Runs work(), which reads the save file `path`: what is wrong with its bytes is said with its name.
template <class Work>
auto aboutSaveFile(const std::string& path, Work work) {
    try {
        return work();
    } catch (const Fail& f) {
        fail("the save file " + path + ": " + f.what);
    }
}

// The bytes of the save file `path`. A file of another kind (a picture, a script) is named as such
// before anything is done with it: the low half of a save file's version word is the format's,
// whatever its platform.
Bytes readSaveFile(const std::string& path) {
    Bytes file = readFile(path);
    if (file.size() < 8)
        fail("the save file " + path + ": shorter than the 8-byte header");
    Reader header{file, 4};
    const uint32_t word = header.u32();
    if ((word & 0xFFFFu) != kFormatWord) {
        char said[16];
        std::snprintf(said, sizeof said, "0x%x", word);
        fail(path + " is not a save file: its version word " + said + " is no save file's");
    }
    return file;
}

// Prints the fields of the save file `path`.
int dump(const std::string& path, int platform) {
    const Bytes file = readSaveFile(path);
    return aboutSaveFile(path, [&] { return dumpBytes(path, file, platform); });
}

// The damage kinds: each names what it does to a valid file.
const char* const kDamageKinds[] = {
    "flip",          // one data byte changed, the checksum left as it was
    "platform",      // the version word of another platform
    "short",         // cut inside the header
    "cut",           // the last data byte removed, the checksum fixed up
    "long",          // one byte appended, the checksum fixed up
    "empty",         // an empty data part
    "huge",          // a data part over 64 KiB, the checksum fixed up
    "blockcount",    // the block count far beyond the data
    "blocksize",     // the first block's size beyond the data
    "noname",        // the data ends inside the first block's name
    "noprofile",     // the "profile" block renamed
    "profilecut",    // the "profile" block cut short (sizes kept consistent)
    "profilecount",  // the profile's first list count far beyond its block
    "markerstring",  // the profile block ends inside a marker string
};

void fixSum(Bytes& file) {
    const uint32_t sum = byteSum(file, 8);
    for (int i = 0; i < 4; ++i)
        file[static_cast<size_t>(i)] = static_cast<uint8_t>(sum >> (8 * i));
}

// Rebuilds a profile file with the profile block changed by edit.
template <class Edit>
Bytes editProfileBlock(const Bytes& file, Edit edit) {
    auto blocks = readBlocks(Bytes(file.begin() + 8, file.end()));
    bool found = false;
    for (auto& [name, bytes] : blocks)
        if (name == "profile") {
            edit(bytes);
            found = true;
        }
    if (!found)
        fail("no profile block");
    Bytes out(file.begin(), file.begin() + 8);
    const Bytes data = encodeBlocks(blocks);
    out.insert(out.end(), data.begin(), data.end());
    fixSum(out);
    return out;
}

// A damaged copy of `file` by `kind`, one of kDamageKinds.
Bytes damage(Bytes file, const std::string& kind) {
    if (file.size() < 9)
        fail("the input has no data part");
    if (kind == "flip") {
        file[8 + (file.size() - 8) / 2] ^= 0x5a;
    } else if (kind == "platform") {
        file[6] ^= 1;
    } else if (kind == "short") {
        file.resize(5);
    } else if (kind == "cut") {
        file.pop_back();
        fixSum(file);
    } else if (kind == "long") {
        file.push_back(7);
        fixSum(file);
    } else if (kind == "empty") {
        file.resize(8);
        fixSum(file);
    } else if (kind == "huge") {
        file.resize(8 + 65537, 1);
        fixSum(file);
    } else if (kind == "blockcount") {
        file[8] = file[9] = file[10] = 0xff;
        file[11] = 0x0f;
        fixSum(file);
    } else if (kind == "blocksize") {
        size_t at = 12;
        while (at < file.size() && file[at] != 0)
            ++at;
        if (at + 5 > file.size())
            fail("no first block");
        file[at + 1] = file[at + 2] = file[at + 3] = 0xff;
        file[at + 4] = 0x00;
        fixSum(file);
    } else if (kind == "noname") {
        file.resize(8 + 4 + 3);
        fixSum(file);
    } else if (kind == "noprofile") {
        file = editProfileBlock(file, [](Bytes&) {});
        const Bytes data(file.begin() + 8, file.end());
        auto blocks = readBlocks(data);
        for (auto& [name, bytes] : blocks)
            if (name == "profile")
                name = "profilx";
        Bytes out(file.begin(), file.begin() + 8);
        const Bytes encoded = encodeBlocks(blocks);
        out.insert(out.end(), encoded.begin(), encoded.end());
        fixSum(out);
        file = out;
    } else if (kind == "profilecut") {
        file = editProfileBlock(file, [](Bytes& b) { b.resize(b.size() / 2); });
    } else if (kind == "profilecount") {
        // The first count of a version-10 block: the passive-bonus flags at offset 34.
        file = editProfileBlock(file, [](Bytes& b) {
            if (b.size() < 38)
                fail("the profile block is too short");
            b[34] = b[35] = b[36] = 0xff;
            b[37] = 0x7f;
        });
    } else if (kind == "markerstring") {
        // A marker whose value runs to the end of the block: the reserved value and the value's 0
        // byte are dropped.
        file = editProfileBlock(file, [](Bytes& b) {
            if (b.size() < 10 || b[b.size() - 9] != 0)
                fail("the profile block does not end in a marker");
            b.resize(b.size() - 9);
        });
    }
    return file;
}

tools::Usage makeUsage() {
    std::string text =
        "usage: save_tool profile OUT [--version V] [--platform P] [key=value ...]\n"
        "       save_tool last OUT ID [--platform P]\n"
        "       save_tool social OUT [first:second ...] [--platform P]\n"
        "       save_tool dump FILE [--platform P]\n"
        "       save_tool damage IN OUT KIND\n"
        "damage kinds:";
    for (const char* kind : kDamageKinds)
        text += std::string(" ") + kind;
    return tools::Usage("save_tool", text);
}

}  // namespace

int main(int argc, char** argv) {
    const tools::Usage usage = makeUsage();
    if (tools::Usage::asked(argc, argv))
        return usage.help();
    if (argc < 3)
        return usage.error();
    try {
        const std::string command = argv[1];
        std::vector<std::string> args;
        int platform = 0;
        int version = 10;
        // The options given, as given ("--version 3"): one that the command does not use is refused.
        std::string platformGiven, versionGiven;
        for (int i = 2; i < argc; ++i) {
            const std::string arg = argv[i];
            if (arg == "--platform" && i + 1 < argc) {
                if (!usage.read("--platform", argv[++i], platform, 0, 0xFFFF))
                    return tools::kUsageExit;
                platformGiven = arg + " " + argv[i];
                continue;
            }
            if (arg == "--version" && i + 1 < argc) {
                if (!usage.read("--version", argv[++i], version, 0, 10))
                    return tools::kUsageExit;
                versionGiven = arg + " " + argv[i];
                continue;
            }
            args.push_back(arg);
        }
        if (!versionGiven.empty() && command != "profile")
            return usage.error(versionGiven, "is an option of profile alone");
        if (!platformGiven.empty() && command == "damage")
            return usage.error(platformGiven, "is not an option of damage");
        // Each file the command writes goes into a folder that exists; one that does not is named
        // before any work.
        const auto outputFolder = [&](const std::string& file) {
            return tools::outputFileWritable("save_tool", file);
        };
        if (command == "profile") {
            if (args.empty())
                return usage.error("profile", "needs OUT, the file to write");
            if (!outputFolder(args[0]))
                return 1;
            Profile profile;
            std::string firstField;
            std::vector<std::pair<std::string, Bytes>> extra;
            for (size_t i = 1; i < args.size(); ++i) {
                const size_t eq = args[i].find('=');
                if (eq == std::string::npos)
                    badArgument("expected key=value: " + args[i]);
                const std::string key = args[i].substr(0, eq);
                const std::string value = args[i].substr(eq + 1);
                if (key == "block") {
                    const size_t colon = value.find(':');
                    const std::string name = value.substr(0, colon);
                    extra.push_back({name, colon == std::string::npos ? Bytes() : fromHex(name, value.substr(colon + 1))});
                } else {
                    setField(profile, key, value);
                    if (firstField.empty())
                        firstField = args[i];
                }
            }
            // The raw "profile" block stands for the whole record: a field given beside it would be
            // lost without a word.
            for (const auto& block : extra) {
                if (block.first == "profile" && !firstField.empty())
                    badArgument("block=profile gives the profile record's bytes, which " + firstField +
                         " would be lost from: give fields or the raw block, not both");
                // Nor the layout of a record that the raw bytes stand for.
                if (block.first == "profile" && !versionGiven.empty())
                    badArgument("block=profile gives the profile record's bytes, whose layout " + versionGiven +
                         " cannot change: give the version or the raw block, not both");
            }
            std::vector<std::pair<std::string, Bytes>> blocks = extra;
            blocks.push_back({"profile", encodeProfile(profile, version)});
            return writeFile(args[0], container(encodeBlocks(blocks), platform)) ? 0 : 1;
        } else if (command == "last") {
            if (args.size() != 2)
                return usage.error("last", "takes OUT, the file to write, and ID");
            if (!outputFolder(args[0]))
                return 1;
            Bytes data;
            putU64(data, number<uint64_t>("ID", args[1]));
            return writeFile(args[0], container(data, platform)) ? 0 : 1;
        } else if (command == "social") {
            if (args.empty())
                return usage.error("social", "needs OUT, the file to write");
            if (!outputFolder(args[0]))
                return 1;
            Bytes data;
            putU32(data, static_cast<uint32_t>(args.size() - 1));
            for (size_t i = 1; i < args.size(); ++i) {
                const size_t colon = args[i].find(':');
                if (colon == std::string::npos)
                    badArgument("an entry is first:second: " + args[i]);
                putU64(data, number<uint64_t>("first", args[i].substr(0, colon)));
                putU64(data, number<uint64_t>("second", args[i].substr(colon + 1)));
            }
            return writeFile(args[0], container(data, platform)) ? 0 : 1;
        } else if (command == "dump") {
            if (args.size() != 1)
                return usage.error("dump", "takes one FILE, the file to read");
            return dump(args[0], platform);
        } else if (command == "damage") {
            if (args.size() != 3)
                return usage.error("damage", "takes IN, the file to read, OUT, the file to write, and KIND");
            if (std::find(std::begin(kDamageKinds), std::end(kDamageKinds), args[2]) == std::end(kDamageKinds))
                return usage.error(args[2], "is not a damage kind");
            if (!outputFolder(args[1]))
                return 1;
            const Bytes file = readSaveFile(args[0]);
            return writeFile(args[1], aboutSaveFile(args[0], [&] { return damage(file, args[2]); })) ? 0 : 1;
        } else {
            return usage.error(command, "is not a command of the tool");
        }
    } catch (const BadArgument& bad) {
        return usage.error(bad.what);
    } catch (const Fail& f) {
        std::fprintf(stderr, "save_tool: %s\n", f.what.c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "save_tool: %s\n", e.what());
        return 1;
    }
    return 0;
}

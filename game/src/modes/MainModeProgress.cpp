// The main mode's course: episodes, parts and levels from "main_mode_lua", the current level, the
// hearts with their refill clock, and the saved progress.
#include <algorithm>
#include <ctime>

#include "FileSystem.h"
#include "LogSystem.h"
#include "LuaObject.h"
#include "LuaScript.h"
#include "LuaScript2.h"
#include "ProgressSaver.h"
#include "SaveStream.h"
#include "modes/MainMode.h"
#include "modes/MainModeMapLink.h"

extern "C" {
#include <lua.h>
}

namespace {

int64_t systemClock() { return static_cast<int64_t>(std::time(nullptr)); }
// Both the refill and the countdown read the time through this pointer, so setCalendarClock can
// replace it for them together; a null argument there brings the system clock back.
int64_t (*sClock)() = systemClock;

// The string field of a table, "" when absent.
std::string stringField(const TK::LuaObject& table, const char* key) {
    const TK::LuaObject value = table[key];
    std::string text = value.isString() ? value.toString() : std::string();
    // Indexing the table left the value on the Lua stack. The text is copied into the std::string
    // before the pop, because Lua may free its own copy once nothing refers to it.
    lua_pop(table.getState(), 1);
    return text;
}

// The length of the table at the slot (0 for anything else).
int tableLength(const TK::LuaObject& table) {
    return table.isTable() ? static_cast<int>(lua_objlen(table.getState(), table.getIndex())) : 0;
}

}  // namespace

void MainMode::setCalendarClock(int64_t (*clock)()) { sClock = clock ? clock : systemClock; }

// Walks the nested tables and appends the records to mEpisodes, with level ids running on from
// mLevelCount. Values looked up stay on the Lua stack until popped, so the pops mirror the lookups
// in reverse order; a new lookup in a loop needs its own pop, or the stack grows with the course.
void MainMode::readCourse() {
    // Without a file system (a mode made before the content, in tools and tests) there is no course.
    if (!TK::FileSystem::instancePointer())
        return;
    TK::LuaScript script;
    if (!script.load("main_mode_lua")) {
        TK::logf("ERROR: the course \"main_mode_lua\" cannot be read; the mode has no levels");
        return;
    }
    lua_State* L = script.getState();
    TK::LuaStackGuard guard(L);
    const TK::LuaObject episodes = script.getGlobal("episodes");
    // Declared outside the loops, so part ids run on through the episodes instead of starting
    // again at 0 in the next one.
    int32_t partId = 0;
    LevelInfo* previous = nullptr;
    for (int e = 1, episodeCount = tableLength(episodes); e <= episodeCount; ++e) {
        const TK::LuaObject episodeTable = episodes[e];
        auto episode = std::make_unique<MapEpisode>();
        episode->id = static_cast<int32_t>(mEpisodes.size());
        episode->mapScene = stringField(episodeTable, "mapScene");
        const TK::LuaObject parts = episodeTable["parts"];
        for (int p = 1, partCount = tableLength(parts); p <= partCount; ++p) {
            const TK::LuaObject partTable = parts[p];
            auto part = std::make_unique<MapPart>();
            part->id = partId++;
            // Backgrounds are inherited within a part, not across its border. With back1 given as
            // "a", "", "" the three levels all get "a", since the second is already filled in when
            // the third copies from it.
            previous = nullptr;
            const TK::LuaObject levels = partTable["levels"];
            for (int l = 1, levelCount = tableLength(levels); l <= levelCount; ++l) {
                const TK::LuaObject levelTable = levels[l];
                auto info = std::make_unique<LevelInfo>();
                info->id = mLevelCount++;
                info->file = stringField(levelTable, "file");
                info->back1 = stringField(levelTable, "back1");
                info->back2 = stringField(levelTable, "back2");
                info->movieScene = stringField(levelTable, "movieScene");
                const TK::LuaObject title = levelTable["title"];
                // A title that is no string falls back to the level's file name. A leading '#' is
                // cut off and remembered as titleIsKey: "#abc" becomes "abc" with the flag set.
                if (!title.isString()) {
                    info->title = info->file;
                } else {
                    info->title = title.toString();
                    if (!info->title.empty() && info->title[0] == '#') {
                        info->title.erase(0, 1);
                        info->titleIsKey = true;
                    }
                }
                lua_pop(L, 1);
                if (previous && info->back1.empty())
                    info->back1 = previous->back1;
                if (previous && info->back2.empty())
                    info->back2 = previous->back2;
                info->loadStars(mSuffix);
                previous = info.get();
                part->levels.push_back(std::move(info));
                lua_pop(L, 1);  // the level's table
            }
            lua_pop(L, 1);  // "levels"
            part->openMarker = stringField(partTable, "openMarker");
            const TK::LuaObject blocker = partTable["blocker"];
            if (blocker.isNumber()) {
                // A number far out of the store's range stays out of it (that blocker never opens).
                const float number = blocker.toNumber();
                // The range is tested before the cast, because converting a float that does not
                // fit an int32_t is undefined. 12.7 gives 12, while -0.5, 1000 and NaN give -1. A
                // part whose blocker is no number keeps the default 0.
                part->blocker = number >= 0.0f && number < 1000.0f ? static_cast<int32_t>(number) : -1;
            }
            lua_pop(L, 1);
            episode->parts.push_back(std::move(part));
            lua_pop(L, 1);  // the part's table
        }
        lua_pop(L, 1);  // "parts"
        if (episode->id == 0 && !episode->parts.empty())
            episode->parts.front()->locked = false;
        mEpisodes.push_back(std::move(episode));
        lua_pop(L, 1);  // the episode's table
    }
    normalizePartLocks();
}

// Keeps the open parts one unbroken run from the start of the course, across episode borders.
// Open, locked, open becomes open, locked, locked, and the third part loses its results. A locked
// part that directly follows an open one keeps its results.
void MainMode::normalizePartLocks() {
    bool first = true;
    bool previousLocked = false;
    for (auto& episode : mEpisodes)
        for (auto& part : episode->parts) {
            if (first) {
                part->locked = false;
                first = false;
            } else if (previousLocked) {
                part->locked = true;
                part->resetLevels();
            }
            // Read after the branch above, so a part that was just locked passes its lock on to
            // the next one.
            previousLocked = part->locked;
        }
}

LevelInfo* MainMode::findLevel(int32_t id) const {
    for (const auto& episode : mEpisodes)
        for (const auto& part : episode->parts)
            for (const auto& level : part->levels)
                if (level->id == id)
                    return level.get();
    return nullptr;
}

// Sets mPosition (episode, part, level) to the first place where the course is not finished,
// judged by the finished flags and the locks. When the whole course is finished it stays on the
// last level of the last episode.
void MainMode::updateCurrentLevel() {
    mPosition[0] = mPosition[1] = mPosition[2] = 0;
    const int32_t lastEpisode = static_cast<int32_t>(mEpisodes.size()) - 1;
    for (const auto& episode : mEpisodes) {
        const int32_t lastPart = static_cast<int32_t>(episode->parts.size()) - 1;
        if (!episode->isFinished()) {
            mPosition[1] = 0;
            mPosition[2] = 0;
            for (const auto& part : episode->parts) {
                // A locked part stops the walk even when its levels are finished. The level is the
                // length of the finished run at the part's start: finished, open, finished gives
                // 1. The clamp keeps it on a level: five finished out of five gives 4, not 5.
                if (!part->isFinished() || part->locked) {
                    int32_t finished = 0;
                    while (finished < static_cast<int32_t>(part->levels.size()) &&
                           part->levels[static_cast<size_t>(finished)]->finished)
                        ++finished;
                    mPosition[2] = std::min(finished, std::max(0, static_cast<int32_t>(part->levels.size()) - 1));
                    break;
                }
                mPosition[1] = std::min(mPosition[1] + 1, lastPart);
            }
            break;
        }
        // This episode is finished, so the position moves to the last level of the next one for
        // the time being. If that episode is unfinished, the next round starts again from its
        // first part; if there is no next episode, the position stays here.
        mPosition[0] = std::min(mPosition[0] + 1, lastEpisode);
        const MapEpisode& next = *mEpisodes[static_cast<size_t>(mPosition[0])];
        mPosition[1] = std::max(0, static_cast<int32_t>(next.parts.size()) - 1);
        mPosition[2] = next.parts.empty()
                           ? 0
                           : std::max(0, static_cast<int32_t>(next.parts.back()->levels.size()) - 1);
    }
    // A position past the first level says the game was played before. The position never lowers
    // the flag: the intro, once seen, stays seen until the progress is reset.
    if (mPosition[0] != 0 || mPosition[1] != 0 || mPosition[2] != 0)
        mStartedBefore = true;
}

// Returns null for an index outside the course, negative ones included. load relies on this to
// judge a saved position.
LevelInfo* MainMode::levelAt(int32_t episode, int32_t part, int32_t levelIndex) const {
    if (episode < 0 || static_cast<size_t>(episode) >= mEpisodes.size())
        return nullptr;
    const MapEpisode& e = *mEpisodes[static_cast<size_t>(episode)];
    if (part < 0 || static_cast<size_t>(part) >= e.parts.size())
        return nullptr;
    const MapPart& p = *e.parts[static_cast<size_t>(part)];
    if (levelIndex < 0 || static_cast<size_t>(levelIndex) >= p.levels.size())
        return nullptr;
    return p.levels[static_cast<size_t>(levelIndex)].get();
}

bool MainMode::playLevel(int32_t episode, int32_t part, int32_t levelIndex) {
    LevelInfo* info = levelAt(episode, part, levelIndex);
    if (!info)
        return false;
    startPlaying(info);
    return true;
}

// readCourse loads the thresholds for the suffix held at that time, so they have to be read again
// when mSuffix changes. mLooseLevel lies outside the episodes and needs its own call.
void MainMode::reloadStarThresholds() {
    for (auto& episode : mEpisodes)
        for (auto& part : episode->parts)
            for (auto& info : part->levels)
                info->loadStars(mSuffix);
    mLooseLevel.loadStars(mSuffix);
}

// Not a plain getter: hearts that have come due are granted first, which can change the count and
// save the progress.
uint32_t MainMode::getHearts() {
    refillHearts();
    return mHearts;
}

// Leaves mLastHeartTime alone, so a heart won does not restart the countdown to the next one.
void MainMode::addHeart() {
    if (mHearts < kMaxHearts)
        ++mHearts;
}

// Grants the hearts that came due since mLastHeartTime. The time advances by the intervals
// granted, not to the present, so a started interval is not lost: with three hearts missing and
// two and a half intervals gone, two hearts are added and half an interval still counts.
void MainMode::refillHearts() {
    // load takes the count from the file unchecked. Without this cap the number of missing hearts
    // computed below could not be relied on.
    if (mHearts > kMaxHearts)
        mHearts = kMaxHearts;
    if (mHearts == kMaxHearts)
        return;
    const int64_t now = sClock();
    // A last heart time ahead of the clock (the clock was set back, or the file is damaged) would
    // hold the next heart back for as long: the countdown starts again now.
    if (mLastHeartTime > now)
        mLastHeartTime = now;
    // However long ago, at most a full row of hearts can be due: older times count as that long
    // ago, so a damaged time near the smallest number cannot overflow the difference.
    const int64_t oldest = now - static_cast<int64_t>(kMaxHearts) * kHeartSeconds;
    if (mLastHeartTime < oldest)
        mLastHeartTime = oldest;
    const int64_t elapsed = now - mLastHeartTime;
    if (elapsed < kHeartSeconds)
        return;
    const int64_t due = elapsed / kHeartSeconds;
    const uint32_t granted = static_cast<uint32_t>(std::min<int64_t>(due, kMaxHearts - mHearts));
    mHearts += granted;
    mLastHeartTime += static_cast<int64_t>(granted) * kHeartSeconds;
    // Reached just when at least one heart was granted, so frequent polling does not save each
    // time. It comes after both fields are updated, since save writes the count and the time as a
    // pair.
    if (ProgressSaver* saver = ProgressSaver::instancePointer())
        saver->saveProgress();
}

int64_t MainMode::secondsToNextHeart() {
    refillHearts();
    if (mHearts >= kMaxHearts)
        return -1;
    // The clock is read a second time here and may have passed the due moment since the refill,
    // hence the floor of 0. The -1 above is kept for a full row.
    return std::max<int64_t>(0, kHeartSeconds - (sClock() - mLastHeartTime));
}

void MainMode::resetProgress(int /*kind*/) {
    mStartedBefore = false;
    mHearts = kMaxHearts;
    for (auto& episode : mEpisodes)
        for (auto& part : episode->parts) {
            part->resetLevels();
            part->locked = true;
        }
    if (!mEpisodes.empty() && !mEpisodes.front()->parts.empty())
        mEpisodes.front()->parts.front()->locked = false;
    // Has to follow the unlocking of the first part, since the walk reads the locks and results.
    // It can raise mStartedBefore but never clears it, which is why the flag is cleared at the
    // top. The map is told last, when the new state is complete.
    updateCurrentLevel();
    if (MainModeMapLink* map = mapLink())
        map->onProgressReset();
}

// Writes the layout that load reads for version 12 and later, in the same order. The number of
// levels in a part is not stored, so the reader depends on the configured course for it.
void MainMode::save(SaveWriter& out) const {
    out.writeI32(kSaveVersion);
    out.writeU32(mHearts);
    out.writeU64(static_cast<uint64_t>(mLastHeartTime));
    out.writeByte(mStartedBefore ? 1 : 0);
    out.writeI32(mPendingMoves);
    for (int32_t v : mPosition)
        out.writeI32(v);
    out.writeI32(static_cast<int32_t>(mEpisodes.size()));
    for (const auto& episode : mEpisodes) {
        out.writeI32(static_cast<int32_t>(episode->parts.size()));
        for (const auto& part : episode->parts) {
            out.writeByte(part->locked ? 1 : 0);
            for (const auto& info : part->levels) {
                out.writeByte(info->finished ? 1 : 0);
                out.writeI32(info->bestScore);
            }
        }
    }
}

namespace {

// What a load reads before it changes anything: parts' locks and levels' results in course order.
struct LoadedPart {
    // Points into mEpisodes without owning the part, so the course must not change between reading
    // and applying.
    MapPart* part;
    bool locked;
    std::vector<std::pair<bool, int32_t>> levels;
};

// Reads as many levels as the configured part has: one lock byte, then a flag and a score per
// level. The entry is added even after a failed read; load then discards the whole list.
bool readPart(SaveReader& in, MapPart& part, std::vector<LoadedPart>& out) {
    LoadedPart loaded{&part, in.readByte() != 0, {}};
    for (size_t i = 0; i < part.levels.size(); ++i) {
        const bool finished = in.readByte() != 0;
        loaded.levels.emplace_back(finished, in.readI32());
    }
    out.push_back(std::move(loaded));
    return !in.failed();
}

// An episode's parts: with a count from version 11 on, one per configured part before.
bool readEpisode(SaveReader& in, MapEpisode& episode, int32_t version, std::vector<LoadedPart>& out) {
    if (version <= 10) {
        for (auto& part : episode.parts)
            if (!readPart(in, *part, out))
                return false;
        return true;
    }
    int32_t stored = in.readI32();
    // Stops at the smaller of the stored and the configured count. With two parts stored and three
    // configured, the third gets no entry and load copies nothing into it.
    for (size_t i = 0; stored >= 1 && i < episode.parts.size(); ++i, --stored)
        if (!readPart(in, *episode.parts[i], out))
            return false;
    return !in.failed();
}

}  // namespace

// Reads everything into locals first, so a damaged save returns false with the mode unchanged.
bool MainMode::load(SaveReader& in) {
    int32_t version = in.readI32();
    uint32_t hearts = 0;
    // The oldest layout has no version and starts with the heart count. A first number below 11 is
    // therefore taken as hearts: 5 means five hearts in layout 10.
    if (version < 11) {
        hearts = static_cast<uint32_t>(version);
        version = 10;
    } else {
        hearts = in.readU32();
    }
    const int64_t lastHeartTime = static_cast<int64_t>(in.readU64());
    const bool startedBefore = in.readByte() != 0;
    const int32_t pendingMoves = in.readI32();
    // Layouts before 12 store no episode index, so the current one is kept.
    int32_t position[3] = {mPosition[0], 0, 0};
    if (version >= 12)
        position[0] = in.readI32();
    position[1] = in.readI32();
    position[2] = in.readI32();
    std::vector<LoadedPart> parts;
    if (version >= 12) {
        int32_t stored = in.readI32();
        // The result of readEpisode can be ignored: it is false just when the reader has failed,
        // which ends the loop and is checked again below.
        for (size_t i = 0; stored > 0 && i < mEpisodes.size() && !in.failed(); ++i, --stored)
            readEpisode(in, *mEpisodes[i], version, parts);
    } else if (!mEpisodes.empty()) {
        // Layouts before 12 hold a single episode. Version 11 already counts its parts, so it is
        // passed as 12 to take the counted branch; older saves take the one without a count.
        readEpisode(in, *mEpisodes.front(), version == 11 ? 12 : 10, parts);
    }
    if (in.failed()) {
        TK::logf("ERROR: the main mode's progress is damaged; it is not loaded");
        return false;
    }
    mHearts = hearts;
    mLastHeartTime = lastHeartTime;
    mStartedBefore = startedBefore;
    mPendingMoves = pendingMoves;
    std::copy(position, position + 3, mPosition);
    for (const LoadedPart& loaded : parts) {
        loaded.part->locked = loaded.locked;
        for (size_t i = 0; i < loaded.levels.size(); ++i) {
            loaded.part->levels[i]->finished = loaded.levels[i].first;
            loaded.part->levels[i]->bestScore = loaded.levels[i].second;
        }
    }
    // Comes before the position check, because the fallback there walks the locks and finished
    // flags that this may still change.
    normalizePartLocks();
    // The position indexes the course: one that names no level of it is not kept.
    if (!mEpisodes.empty() && !levelAt(mPosition[0], mPosition[1], mPosition[2])) {
        TK::logf("ERROR: the saved course position %d/%d/%d names no level; the first level not finished is taken",
                 mPosition[0], mPosition[1], mPosition[2]);
        // The flag was read above; the walk can only raise it (only the progress reset lowers it).
        updateCurrentLevel();
    }
    return true;
}

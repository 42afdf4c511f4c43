// The main mode's course: episodes, parts and levels read from "main_mode_lua", stars for a score,
// the current level, the hearts over a replaceable calendar clock, and the saved progress in its
// current and older layouts.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "EngineAllocators.h"
#include "FileSystem.h"
#include "SaveStream.h"
#include "modes/MainMode.h"
#include "support/LogCapture.h"
#include "support/TempContent.h"

namespace {

int64_t gNow = 0;
int64_t testClock() { return gNow; }

// Two episodes: the first with parts of two and one levels, the second with one part of two.
const char* const kCourse = R"(
episodes = {
  { mapScene = "map_1_xml", parts = {
      { openMarker = "open_1", levels = {
          { file = "a1", back1 = "b1_xml", back2 = "b2_xml", title = "#TITLE_A1" },
          { file = "a2", title = "Second", movieScene = "after_a2_xml" } } },
      { openMarker = "open_2", levels = { { file = "a3", back1 = "c1_xml" } } } } },
  { mapScene = "map_2_xml", parts = {
      { levels = { { file = "b1" }, { file = "b2" } } } } },
}
)";

class Course : public ::testing::Test {
protected:
    void SetUp() override {
        content = std::make_unique<testsupport::TempContent>("pelloran_course");
        logScope = std::make_unique<testsupport::LogScope>();
        allocators = std::make_unique<TK::EngineAllocators>();
        allocators->init();
        files = std::make_unique<TK::FileSystem>();
        add("main_mode_lua", kCourse);
        add("a1_lua", "GameField = { LevelLimit = 5, stars = { 100, 200, 300 } }");
        add("a2_lua", "GameField = { LevelLimit = 5, stars = { 10 } }");
        gNow = 1000000;
        MainMode::setCalendarClock(testClock);
    }
    void TearDown() override {
        MainMode::setCalendarClock(nullptr);
        mode.reset();
        files.reset();
        allocators.reset();
        logScope.reset();
        content.reset();
    }
    void add(const std::string& name, const std::string& text) {
        content->write("/" + name + ".lua", text);
        files->setFileLocation(name, "/" + name + ".lua", "default");
    }
    MainMode& make() {
        mode = std::make_unique<MainMode>("");
        return *mode;
    }
    LevelInfo& levelAt(int e, int p, int l) { return *mode->getEpisodes()[e]->parts[p]->levels[l]; }
    MapPart& partAt(int e, int p) { return *mode->getEpisodes()[e]->parts[p]; }
    // Finishes the first count levels of the course.
    void finishFirst(int count) {
        for (int id = 0; id < count; ++id)
            mode->findLevel(id)->finished = true;
    }
    std::vector<uint8_t> saved() {
        std::vector<uint8_t> bytes;
        SaveWriter out(bytes);
        mode->save(out);
        return bytes;
    }
    std::string position() {
        return std::to_string(mode->getCurrentEpisode()) + "," + std::to_string(mode->getCurrentPart()) + "," +
               std::to_string(mode->getCurrentLevelIndex());
    }

    std::unique_ptr<testsupport::TempContent> content;
    std::unique_ptr<testsupport::LogScope> logScope;
    std::unique_ptr<TK::EngineAllocators> allocators;
    std::unique_ptr<TK::FileSystem> files;
    std::unique_ptr<MainMode> mode;
};

TEST_F(Course, RecordsTakeRunningIdsTitlesBackgroundsAndStarsInTableOrder) {
    make();
    ASSERT_EQ(mode->getEpisodes().size(), 2u);
    EXPECT_EQ(mode->getLevelCount(), 5);
    EXPECT_EQ(mode->getEpisodes()[1]->id, 1);
    EXPECT_EQ(mode->getEpisodes()[0]->mapScene, "map_1_xml");
    EXPECT_EQ(partAt(0, 1).id, 1);
    EXPECT_EQ(partAt(1, 0).id, 2);
    EXPECT_EQ(partAt(0, 1).openMarker, "open_2");
    struct Expect {
        int e, p, l, id;
        const char* title;
        bool key;
        const char* back1;
        const char* back2;
        std::array<int32_t, 3> stars;
    };
    const Expect cases[] = {
        {0, 0, 0, 0, "TITLE_A1", true, "b1_xml", "b2_xml", {100, 200, 300}},
        {0, 0, 1, 1, "Second", false, "b1_xml", "b2_xml", {10, 1000, 2000}},  // backgrounds of the level before
        {0, 1, 0, 2, "a3", false, "c1_xml", "", {500, 1000, 2000}},           // no level file: the defaults
        {1, 0, 1, 4, "b2", false, "", "", {500, 1000, 2000}},
    };
    for (const Expect& c : cases) {
        SCOPED_TRACE(c.id);
        const LevelInfo& info = levelAt(c.e, c.p, c.l);
        EXPECT_EQ(info.id, c.id);
        EXPECT_EQ(info.title, c.title);
        EXPECT_EQ(info.titleIsKey, c.key);
        EXPECT_EQ(info.back1, c.back1);
        EXPECT_EQ(info.back2, c.back2);
        EXPECT_EQ(info.stars, c.stars);
        EXPECT_EQ(mode->findLevel(c.id), &info);
    }
    EXPECT_EQ(levelAt(0, 0, 1).movieScene, "after_a2_xml");
    EXPECT_EQ(mode->findLevel(5), nullptr);
    // Only the very first part is open.
    EXPECT_FALSE(partAt(0, 0).locked);
    EXPECT_TRUE(partAt(0, 1).locked);
    EXPECT_TRUE(partAt(1, 0).locked);
}

TEST_F(Course, AMissingCourseIsAnErrorAndGivesNoLevels) {
    files->setFileLocation("main_mode_lua", "/absent.lua", "default");
    make();
    EXPECT_TRUE(mode->getEpisodes().empty());
    EXPECT_TRUE(logScope->lines->has("ERROR:", "main_mode_lua"));
    EXPECT_FALSE(mode->playLevel(0, 0, 0));
}

TEST_F(Course, StarsCountTheThresholdsAScoreReaches) {
    make();
    LevelInfo& info = levelAt(0, 0, 0);
    info.bestScore = 250;
    const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {99, 0}, {100, 1}, {199, 1}, {200, 2},
                                                 {300, 3}, {5000, 3}, {-1, 2}};
    for (const auto& [score, stars] : cases)
        EXPECT_EQ(info.getStarsForScore(score), stars) << score;
}

TEST(WinReward, IsAThousandthOfTheScoreTruncated) {
    const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {999, 0}, {1000, 1}, {12345, 12}, {2000000, 2000}};
    for (const auto& [score, reward] : cases)
        EXPECT_EQ(MainMode::rewardForScore(score), reward) << score;
}

TEST(FriendsResults, OthersAboveZeroCutToTheLimitWithTheOwnEntryAddedHighestFirst) {
    const std::map<uint64_t, int32_t> entries = {{1, 50}, {2, 0}, {3, 900}, {7, 300}, {9, 10}};
    using R = std::vector<LevelInfo::Result>;
    EXPECT_EQ(LevelInfo::pickFriendsResults(entries, 42, 10), (R{{3, 900}, {7, 300}, {1, 50}, {9, 10}}));
    // The cut keeps the first in storage order, not the best.
    EXPECT_EQ(LevelInfo::pickFriendsResults(entries, 42, 2), (R{{3, 900}, {1, 50}}));
    // The player's own entry takes one place of the limit and is always shown.
    EXPECT_EQ(LevelInfo::pickFriendsResults(entries, 7, 2), (R{{7, 300}, {1, 50}}));
    EXPECT_EQ(LevelInfo::pickFriendsResults(entries, 9, 1), (R{{9, 10}}));
    EXPECT_TRUE(LevelInfo::pickFriendsResults({}, 9, 5).empty());
    // This platform's storage holds nothing.
    LevelInfo info;
    EXPECT_TRUE(info.getFriendsResults(5).empty());
    EXPECT_TRUE(info.getUnseenFriendsResults().empty());
}

TEST_F(Course, TheCurrentLevelIsTheFirstNotFinished) {
    make();
    const struct {
        int finished;
        const char* position;
        bool startedBefore;
    } cases[] = {
        {0, "0,0,0", false}, {1, "0,0,1", true}, {2, "0,1,0", true}, {3, "1,0,0", true}, {5, "1,0,1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.finished);
        mode->resetProgress(1);
        // Parts open as the map would open them.
        for (int e = 0; e < 2; ++e)
            for (auto& part : mode->getEpisodes()[e]->parts)
                part->locked = false;
        finishFirst(c.finished);
        mode->updateCurrentLevel();
        EXPECT_EQ(position(), c.position);
        EXPECT_EQ(mode->isStartedBefore(), c.startedBefore);
    }
    // A locked part stops the walk at its start.
    mode->resetProgress(1);
    finishFirst(2);
    mode->updateCurrentLevel();
    EXPECT_EQ(position(), "0,1,0");
}

TEST_F(Course, APartAfterALockedPartIsLockedWithItsLevelsReset) {
    make();
    partAt(0, 1).locked = true;
    partAt(1, 0).locked = false;
    levelAt(1, 0, 0).finished = true;
    levelAt(1, 0, 0).bestScore = 900;
    mode->normalizePartLocks();
    EXPECT_TRUE(partAt(1, 0).locked);
    EXPECT_FALSE(levelAt(1, 0, 0).finished);
    EXPECT_EQ(levelAt(1, 0, 0).bestScore, 0);
}

TEST_F(Course, HeartsRefillOneEveryTwentyMinutesUpToFive) {
    make();
    EXPECT_EQ(mode->getHearts(), 5u);
    EXPECT_EQ(mode->secondsToNextHeart(), -1);
    // Two hearts short, the last heart 1000 s ago: 200 s to the next.
    std::vector<uint8_t> bytes = saved();
    bytes[4] = 3;  // hearts
    const int64_t last = gNow - 1000;
    for (int i = 0; i < 8; ++i)
        bytes[8 + i] = static_cast<uint8_t>(static_cast<uint64_t>(last) >> (8 * i));
    SaveReader in(bytes);
    ASSERT_TRUE(mode->load(in));
    EXPECT_EQ(mode->secondsToNextHeart(), 200);
    EXPECT_EQ(mode->getHearts(), 3u);
    gNow += 200;  // the countdown reaches 0: one heart, the clock moves on by 1200 s
    EXPECT_EQ(mode->secondsToNextHeart(), 1200);
    EXPECT_EQ(mode->getHearts(), 4u);
    EXPECT_EQ(mode->getLastHeartTime(), last + 1200);
    gNow += 10 * 1200;  // a long absence fills up to five, no more
    EXPECT_EQ(mode->getHearts(), 5u);
    EXPECT_EQ(mode->secondsToNextHeart(), -1);
    mode->addHeart();
    EXPECT_EQ(mode->getHearts(), 5u);

    // A last heart time ahead of the clock (set back, or a damaged file) counts from now, not
    // from the future: a whole countdown, then the heart.
    std::vector<uint8_t> ahead = saved();
    ahead[4] = 2;
    const int64_t future = gNow + 500000;
    for (int i = 0; i < 8; ++i)
        ahead[8 + i] = static_cast<uint8_t>(static_cast<uint64_t>(future) >> (8 * i));
    SaveReader aheadIn(ahead);
    ASSERT_TRUE(mode->load(aheadIn));
    EXPECT_EQ(mode->secondsToNextHeart(), 1200);
    EXPECT_EQ(mode->getLastHeartTime(), gNow);
    gNow += 1200;
    EXPECT_EQ(mode->getHearts(), 3u);

    // A last heart time near the smallest number (a damaged file) fills the hearts like a long
    // absence, with no overflow on the way.
    std::vector<uint8_t> ancient = saved();
    ancient[4] = 1;
    const int64_t longAgo = std::numeric_limits<int64_t>::min() + 7;
    for (int i = 0; i < 8; ++i)
        ancient[8 + i] = static_cast<uint8_t>(static_cast<uint64_t>(longAgo) >> (8 * i));
    SaveReader ancientIn(ancient);
    ASSERT_TRUE(mode->load(ancientIn));
    EXPECT_EQ(mode->getHearts(), 5u);
    EXPECT_EQ(mode->secondsToNextHeart(), -1);
}

TEST_F(Course, ProgressSurvivesASaveAndALoad) {
    make();
    partAt(0, 1).locked = false;
    levelAt(0, 0, 0).finished = true;
    levelAt(0, 0, 0).bestScore = 321;
    levelAt(0, 1, 0).bestScore = 77;
    mode->setPendingMoves(3);
    mode->updateCurrentLevel();
    const std::vector<uint8_t> bytes = saved();
    // Version, hearts, time, flag, pending moves, position, episodes; then 2 parts (1 + 2x5 +
    // 1 + 5 bytes) and 1 part (1 + 2x5 bytes).
    EXPECT_EQ(bytes.size(), 4u + 4 + 8 + 1 + 4 + 12 + 4 + (4 + 11 + 6) + (4 + 11));
    EXPECT_EQ(bytes[0], 12);

    auto owner = std::make_unique<MainMode>("");
    MainMode& other = *owner;
    SaveReader in(bytes);
    ASSERT_TRUE(other.load(in));
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_TRUE(other.getEpisodes()[0]->parts[0]->levels[0]->finished);
    EXPECT_EQ(other.getEpisodes()[0]->parts[0]->levels[0]->bestScore, 321);
    EXPECT_EQ(other.getEpisodes()[0]->parts[1]->levels[0]->bestScore, 77);
    EXPECT_FALSE(other.getEpisodes()[0]->parts[1]->locked);
    EXPECT_EQ(other.getPendingMoves(), 3);
    EXPECT_EQ(other.getCurrentLevelIndex(), 1);
    EXPECT_TRUE(other.isStartedBefore());
    std::vector<uint8_t> again;
    SaveWriter out(again);
    other.save(out);
    EXPECT_EQ(again, bytes);
}

TEST_F(Course, OlderLayoutsAreRead) {
    make();
    // Version 10: the first value is the hearts; part and level only; the first episode without a
    // part count.
    std::vector<uint8_t> v10;
    SaveWriter w10(v10);
    w10.writeU32(3);
    w10.writeU64(static_cast<uint64_t>(gNow));
    w10.writeByte(1);
    w10.writeI32(0);
    w10.writeI32(1);  // part
    w10.writeI32(0);  // level
    w10.writeByte(0);  // part 0: open, two levels
    w10.writeByte(1);
    w10.writeI32(150);
    w10.writeByte(0);
    w10.writeI32(0);
    w10.writeByte(0);  // part 1: open, one level
    w10.writeByte(0);
    w10.writeI32(40);
    SaveReader r10(v10);
    ASSERT_TRUE(mode->load(r10));
    EXPECT_EQ(mode->getHearts(), 3u);
    EXPECT_EQ(levelAt(0, 0, 0).bestScore, 150);
    EXPECT_EQ(levelAt(0, 1, 0).bestScore, 40);
    EXPECT_EQ(mode->getCurrentPart(), 1);
    EXPECT_TRUE(partAt(1, 0).locked) << "the second episode is not in the file";

    // Version 11: the version word, part and level, the first episode with a part count (one).
    std::vector<uint8_t> v11;
    SaveWriter w11(v11);
    w11.writeI32(11);
    w11.writeU32(4);
    w11.writeU64(static_cast<uint64_t>(gNow));
    w11.writeByte(0);
    w11.writeI32(2);
    w11.writeI32(0);
    w11.writeI32(1);
    w11.writeI32(1);  // one part stored
    w11.writeByte(0);
    w11.writeByte(1);
    w11.writeI32(99);
    w11.writeByte(1);
    w11.writeI32(98);
    SaveReader r11(v11);
    ASSERT_TRUE(mode->load(r11));
    EXPECT_EQ(mode->getHearts(), 4u);
    EXPECT_EQ(mode->getPendingMoves(), 2);
    EXPECT_EQ(levelAt(0, 0, 1).bestScore, 98);
    EXPECT_EQ(mode->getCurrentLevelIndex(), 1);
}

TEST_F(Course, ADamagedBlockIsRefusedAndChangesNothing) {
    make();
    levelAt(0, 0, 0).bestScore = 10;
    std::vector<uint8_t> bytes = saved();
    levelAt(0, 0, 0).bestScore = 0;
    const std::vector<uint8_t> before = saved();
    for (size_t cut : {size_t(3), size_t(20), bytes.size() - 1}) {
        SCOPED_TRACE(cut);
        SaveReader in(bytes.data(), cut);
        EXPECT_FALSE(mode->load(in));
        EXPECT_EQ(saved(), before);
    }
    EXPECT_TRUE(logScope->lines->has("ERROR:", "progress"));
}

// A saved position that names no level of the course (the course changed, or the file is damaged)
// is not kept: the first level not finished becomes current; the rest of the block is read.
TEST_F(Course, ASavedPositionOutsideTheCourseBecomesTheFirstLevelNotFinished) {
    struct Case {
        int32_t episode, part, level;
    };
    const Case cases[] = {{0, 0, 2}, {0, 2, 0}, {2, 0, 0}, {-1, 0, 0}, {0, -3, 1}, {1, 0, 7}, {0x7FFFFFFF, 0, 0}};
    // The block with the position replaced and the started-before flag set (or cleared).
    auto withPosition = [](std::vector<uint8_t> bytes, int32_t episode, int32_t part, int32_t level,
                           uint8_t startedBefore = 1) {
        const int32_t at[3] = {episode, part, level};
        bytes[16] = startedBefore;
        for (int v = 0; v < 3; ++v)
            for (int i = 0; i < 4; ++i)
                bytes[21 + 4 * v + i] = uint8_t(uint32_t(at[v]) >> (8 * i));
        return bytes;
    };
    make();
    finishFirst(1);
    levelAt(0, 0, 0).bestScore = 120;
    const std::vector<uint8_t> good = saved();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.episode) + "/" + std::to_string(c.part) + "/" + std::to_string(c.level));
        std::vector<uint8_t> bytes = withPosition(good, c.episode, c.part, c.level);
        logScope->lines->clear();
        SaveReader in(bytes);
        ASSERT_TRUE(mode->load(in));
        EXPECT_EQ(position(), "0,0,1");
        EXPECT_NE(mode->levelAt(mode->getCurrentEpisode(), mode->getCurrentPart(), mode->getCurrentLevelIndex()), nullptr);
        EXPECT_EQ(levelAt(0, 0, 0).bestScore, 120);
        EXPECT_TRUE(mode->isStartedBefore()) << "as saved";
        EXPECT_TRUE(logScope->lines->has("ERROR:", "position"));

        // Saved without the flag: the first level not finished lies past the first level, which
        // says the game was played before; putting the saved flag back must not lower it.
        std::vector<uint8_t> unflagged = withPosition(good, c.episode, c.part, c.level, 0);
        SaveReader unflaggedIn(unflagged);
        ASSERT_TRUE(mode->load(unflaggedIn));
        EXPECT_EQ(position(), "0,0,1");
        EXPECT_TRUE(mode->isStartedBefore()) << "raised by the position taken";
    }
    // A position inside the course stays as saved, even past the first level not finished.
    std::vector<uint8_t> bytes = withPosition(good, 1, 0, 1);
    SaveReader in(bytes);
    logScope->lines->clear();
    ASSERT_TRUE(mode->load(in));
    EXPECT_EQ(position(), "1,0,1");
    EXPECT_EQ(logScope->lines->count("ERROR:"), 0);
}

}  // namespace

// The tutorial list and its sequences: event routing with the hand-over to the next lesson, click
// gating, restart, lessons files read through the file system, and the profile block "tutorial".
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "EngineAllocators.h"
#include "FileSystem.h"
#include "SaveStream.h"
#include "support/LogCapture.h"
#include "support/TempContent.h"
#include "tutorial/GameEvent.h"
#include "tutorial/TutorialList.h"
#include "tutorial/TutorialSequence.h"

namespace {

// A lesson that writes what happens to it into a journal and does what its script says.
class ScriptedLesson : public TutorialLesson {
public:
    // The listener is the sequence that holds the lesson, handed on to the base class. The journal
    // belongs to the fixture and must outlive the lesson, which keeps just a pointer to it.
    ScriptedLesson(TutorialLessonListener* listener, std::string name, std::vector<std::string>* journal)
        : TutorialLesson(listener), mName(std::move(name)), mJournal(journal) {}
    // The entry is written before the script runs, so when the script finishes the lesson, "s0
    // event 0" comes ahead of the "s1 start" that the finish sets off.
    void onEvent(GameEvent* event) override {
        mJournal->push_back(mName + " event " + std::to_string(event->getKind()));
        if (onEventDo)
            onEventDo(event);
    }
    void start() override { mJournal->push_back(mName + " start"); }
    void reset() override { mJournal->push_back(mName + " reset"); }
    // The step is journalled in whole milliseconds, cut off after scaling: 0.25 becomes "update
    // 250".
    void update(float dt) override { mJournal->push_back(mName + " update " + std::to_string(int(dt * 1000))); }
    // In a state other than SHOWING the lesson lets any cell through; while SHOWING it lets
    // through the one cell in allowed.
    bool isClickAllowed(const TK::Point& cell) override {
        return getState() != SHOWING || (cell.x == allowed.x && cell.y == allowed.y);
    }

    // Left empty, the lesson just journals the event and neither consumes it nor changes state.
    std::function<void(GameEvent*)> onEventDo;
    // The default matches none of the cells the tests click, so a showing lesson refuses them all
    // until a test sets this.
    TK::Point allowed{-1, -1};

private:
    std::string mName;
    std::vector<std::string>* mJournal;
};

class Tutorial : public ::testing::Test {
protected:
    // The list is one instance for the whole process, so without this the sequences of one test
    // would still be listed in the next. It runs while the journal and the map still exist, as
    // fixture members go after TearDown.
    void TearDown() override { TutorialList::destroyInstance(); }

    // A sequence of scripted lessons "<name>0", "<name>1", ... added to the list.
    TutorialSequence* sequence(const std::string& name, int lessons) {
        // The Empty tag picks the constructor that reads no lessons file, so tests on this fixture
        // need no file system.
        auto* s = new TutorialSequence(name, TutorialSequence::Empty{});
        for (int i = 0; i < lessons; ++i) {
            // Passing the sequence as listener is what lets a lesson's setState(FINISHED) move the
            // sequence on to its next lesson.
            auto* lesson = new ScriptedLesson(s, name + std::to_string(i), &journal);
            s->addLesson(lesson);
            // A plain pointer for scripting the lesson by name, such as "a0"; the map does not own
            // it.
            this->lessons[name + std::to_string(i)] = lesson;
        }
        TutorialList::getInstance()->add(s);
        return s;
    }
    std::vector<uint8_t> saved() const {
        std::vector<uint8_t> bytes;
        SaveWriter out(bytes);
        TutorialList::getInstance()->save(out);
        return bytes;
    }
    // Returns whether the list accepted the block; the reader works on the caller's bytes, which
    // have to stay alive during the call.
    bool load(const std::vector<uint8_t>& bytes) {
        SaveReader in(bytes);
        return TutorialList::getInstance()->load(in);
    }

    std::vector<std::string> journal;
    std::map<std::string, ScriptedLesson*> lessons;
};

// An event that counts its deletion.
class CountedEvent : public GameEvent {
public:
    // The counter is the caller's and must outlive the event, since the destructor writes to it.
    CountedEvent(int32_t kind, int* deleted) : GameEvent(kind), mDeleted(deleted) {}
    ~CountedEvent() override { ++*mDeleted; }

private:
    int* mDeleted;
};

TEST_F(Tutorial, AnEmptyListAllowsEverythingAndDeletesEvents) {
    TutorialList* list = TutorialList::getInstance();
    EXPECT_EQ(TutorialList::getInstance(), list) << "made once, on first use";
    int deleted = 0;
    // Posting hands the event over: the list deletes it before postEvent returns, even when there
    // is no lesson to hear it. With nobody consuming it the answer is the event's default result,
    // true.
    EXPECT_TRUE(list->postEvent(new CountedEvent(GameEvent::kOrientationChanged, &deleted)));
    EXPECT_EQ(deleted, 1);
    EXPECT_TRUE(list->isClickAllowed(TK::Point(3, 4)));
    EXPECT_FALSE(list->isLessonActive());
    EXPECT_TRUE(list->postEvent(nullptr));
}

TEST_F(Tutorial, EventsReachTheCurrentLessonOfEverySequenceUntilOneConsumesThem) {
    sequence("a", 1);
    sequence("b", 1);
    sequence("c", 0);  // complete from the start: hears nothing
    TutorialList* list = TutorialList::getInstance();
    EXPECT_TRUE(list->postEvent(new BeginLevelGameEvent("level_01_lua")));
    // a0 leaves the event unconsumed, so it travels on to b0, in the order the sequences were
    // added.
    EXPECT_EQ(journal, (std::vector<std::string>{"a0 event 0", "b0 event 0"}));

    journal.clear();
    // Consuming the event stops the routing, so b0 gets no entry, and the result set here becomes
    // the return value of postEvent.
    lessons["a0"]->onEventDo = [](GameEvent* e) {
        e->setConsumed(true);
        e->setResult(false);
    };
    int deleted = 0;
    EXPECT_FALSE(list->postEvent(new CountedEvent(GameEvent::kBonus, &deleted)));
    EXPECT_EQ(journal, (std::vector<std::string>{"a0 event 4"}));
    EXPECT_EQ(deleted, 1);
}

// When the current lesson finishes while handling an event, the sequence starts the next lesson
// and offers it the same event. Here s0 finishes on event 0, then s1 starts and hears event 0 as
// well, but stays because its script waits for kDestroyChip.
TEST_F(Tutorial, ALessonFinishingOnAnEventHandsItToTheNextOne) {
    TutorialSequence* s = sequence("s", 3);
    // The state changes from inside the lesson's own onEvent, so the sequence's index moves while
    // the event is still being routed.
    lessons["s0"]->onEventDo = [&](GameEvent*) { lessons["s0"]->setState(TutorialLesson::FINISHED); };
    lessons["s1"]->onEventDo = [&](GameEvent* e) {
        if (e->getKind() == GameEvent::kDestroyChip)
            lessons["s1"]->setState(TutorialLesson::FINISHED);
    };
    TutorialList::getInstance()->postEvent(new BeginLevelGameEvent("x"));
    EXPECT_EQ(journal, (std::vector<std::string>{"s0 event 0", "s1 start", "s1 event 0"}));
    EXPECT_EQ(s->getCurrentIndex(), 1);
    journal.clear();
    // With s2 finishing at once too, the chip event runs through s1 and s2 and takes the index
    // from 1 to 3. That equals the lesson count, so the hand-over ends there and the sequence is
    // complete.
    lessons["s2"]->onEventDo = [&](GameEvent*) { lessons["s2"]->setState(TutorialLesson::FINISHED); };
    TutorialList::getInstance()->postEvent(new DestroyChipGameEvent(DestroyedChipInfo()));
    EXPECT_EQ(journal, (std::vector<std::string>{"s1 event 1", "s2 start", "s2 event 1"}));
    EXPECT_TRUE(s->isComplete());
    EXPECT_EQ(s->getCurrentIndex(), 3);
    journal.clear();
    TutorialList::getInstance()->postEvent(new GameEvent(GameEvent::kOrientationChanged));
    TutorialList::getInstance()->update(0.5f);
    EXPECT_TRUE(journal.empty()) << "a complete sequence hears nothing";
}

// A click has to be allowed by the current lesson of each sequence, while one showing lesson is
// enough to make the list active.
TEST_F(Tutorial, OnlyAShowingLessonGatesClicks) {
    sequence("a", 2);
    sequence("b", 1);
    TutorialList* list = TutorialList::getInstance();
    // b0 keeps the default cell, so whenever it shows it refuses the cell that a0 allows.
    lessons["a0"]->allowed = TK::Point(2, 5);
    struct Case {
        const char* what;
        // Raw state numbers: 1 is SHOWING, and 0 is a state in which a lesson gates nothing.
        int stateA0, stateB0;
        TK::Point cell;
        bool allowed, active;
    };
    const Case cases[] = {
        {"no lesson shows", 0, 0, {1, 1}, true, false},
        {"a lesson shows: other cells refused", 1, 0, {1, 1}, false, true},
        {"a lesson shows: its own cell allowed", 1, 0, {2, 5}, true, true},
        {"a second sequence's lesson refuses that cell", 1, 1, {2, 5}, false, true},
        {"only the other sequence shows", 0, 1, {2, 5}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both states are set anew for each row, so nothing carries over from the row before.
        lessons["a0"]->TutorialLesson::setState(c.stateA0);
        lessons["b0"]->TutorialLesson::setState(c.stateB0);
        EXPECT_EQ(list->isClickAllowed(c.cell), c.allowed);
        EXPECT_EQ(list->isLessonActive(), c.active);
    }
    // A lesson that shows but is not current (the sequence is past it) gates nothing.
    lessons["b0"]->setState(TutorialLesson::FINISHED);
    // b0 was the sequence's single lesson, so finishing it moved the index past the end, and a
    // later state change does not bring it back. Asked directly, b0 would refuse (0, 0); the click
    // being allowed shows that the list does not ask it.
    lessons["b0"]->TutorialLesson::setState(TutorialLesson::SHOWING);
    // a0 is still current in its sequence, so it must not show here, or the answers below would
    // not depend on b0 alone.
    lessons["a0"]->TutorialLesson::setState(TutorialLesson::WAITING);
    EXPECT_TRUE(list->isClickAllowed(TK::Point(0, 0)));
    EXPECT_FALSE(list->isLessonActive());
}

TEST_F(Tutorial, UpdatesReachCurrentLessonsAndRestartGoesBackToTheFirst) {
    TutorialSequence* s = sequence("s", 2);
    lessons["s0"]->setState(TutorialLesson::FINISHED);
    // Gives the restart below a state to undo; from WAITING the later check on s1 would prove
    // nothing.
    lessons["s1"]->TutorialLesson::setState(TutorialLesson::SHOWING);
    // Drops what the hand-over from s0 to s1 wrote, so the next check sees the update alone.
    journal.clear();
    TutorialList::getInstance()->update(0.25f);
    EXPECT_EQ(journal, (std::vector<std::string>{"s1 update 250"}));
    journal.clear();
    TutorialList::getInstance()->restartAll();
    EXPECT_EQ(journal, (std::vector<std::string>{"s0 reset", "s1 reset"})) << "the first lesson is not started";
    EXPECT_EQ(s->getCurrentLesson(), lessons["s0"]);
    // The scripted reset only journals and never calls the base class, so the return to WAITING
    // comes from the restart itself and not from the lesson's reset.
    EXPECT_EQ(lessons["s1"]->getState(), TutorialLesson::WAITING);
    EXPECT_EQ(lessons["s0"]->getState(), TutorialLesson::WAITING);
}

TEST_F(Tutorial, TheSavedBlockHoldsEachSequencesPlace) {
    TutorialSequence* s = sequence("tut_lua", 3);
    lessons["tut_lua0"]->setState(TutorialLesson::FINISHED);
    lessons["tut_lua1"]->setState(TutorialLesson::FINISHED);
    // Numbers are stored low byte first: the sequence count 1 in four bytes, the name with a
    // closing zero, the length 4 of the place that follows, then the index 2. That makes 4 + 8 + 4
    // + 4 = 20 bytes.
    const std::vector<uint8_t> expected = {1,    0,    0,    0,    't', 'u', 't', '_', 'l', 'u',
                                           'a',  0,    4,    0,    0,   0,   2,   0,   0,   0};
    EXPECT_EQ(saved(), expected);
    // Puts the index back to 0, so that the 2 found after loading can come from the block alone.
    s->restart();
    ASSERT_TRUE(load(expected));
    EXPECT_EQ(s->getCurrentIndex(), 2);
    EXPECT_EQ(s->getCurrentLesson(), lessons["tut_lua2"]);
    EXPECT_EQ(lessons["tut_lua2"]->getState(), TutorialLesson::WAITING) << "lesson states are not touched";

    // A sequence without lessons is complete and saved at 0.
    TutorialList::destroyInstance();
    // These pointers belong to the sequences of the destroyed list and must not be used again.
    lessons.clear();
    sequence("empty", 0);
    EXPECT_EQ(saved(), (std::vector<uint8_t>{1, 0, 0, 0, 'e', 'm', 'p', 't', 'y', 0, 4, 0, 0, 0, 0, 0, 0, 0}));
}

// A block written by hand: sequences as (name, 4-byte-block length, index).
std::vector<uint8_t> block(const std::vector<std::tuple<std::string, uint32_t, int32_t>>& entries,
                           std::optional<int32_t> count = std::nullopt) {
    std::vector<uint8_t> bytes;
    SaveWriter out(bytes);
    // A given count replaces the true number of entries, which lets a block claim 1000000 entries
    // while holding one.
    out.writeI32(count ? *count : int32_t(entries.size()));
    for (const auto& [name, length, index] : entries) {
        out.writeString(name);
        out.writeU32(length);
        // The index goes out low byte first and is padded with zeros beyond four bytes; a length
        // of 3 drops its top byte. Shifting it as unsigned keeps negative values well defined: -1
        // becomes four bytes of 255.
        for (uint32_t i = 0; i < length; ++i)
            out.writeByte(i < 4 ? uint8_t(uint32_t(index) >> (8 * i)) : 0);
    }
    return bytes;
}

// Damage to one entry costs one logged error and leaves that sequence where it was, while the
// entries around it still load. Damage to the block as a whole makes load return false and moves
// no sequence.
TEST_F(Tutorial, LoadingRestoresMatchingNamesAndRefusesDamagedBlocks) {
    TutorialSequence* a = sequence("a", 3);
    TutorialSequence* b = sequence("b", 3);
    TutorialSequence* c = sequence("c", 3);
    testsupport::LogScope log;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool accepted;
        std::vector<int> indexes;  // a, b, c afterwards (each starts at 1); 3 means complete
        int errors;
    };
    // An entry with an unknown name is skipped without an error. The three-byte place of "c" is
    // stepped over by its stated length, which is why "b" after it is still read correctly.
    const Case cases[] = {
        {"names of another set of sequences: only matches", block({{"b", 4, 2}, {"zzz", 4, 0}}), true, {1, 2, 1}, 0},
        {"an index at the end: complete", block({{"a", 4, 3}}), true, {3, 1, 1}, 0},
        {"an index beyond the end: complete", block({{"a", 4, 70}}), true, {70, 1, 1}, 0},
        {"a negative index: that sequence keeps its place", block({{"a", 4, -1}, {"b", 4, 0}}), true, {1, 0, 1}, 1},
        {"a place of another length: kept", block({{"c", 3, 0}, {"b", 4, 2}}), true, {1, 2, 1}, 1},
        {"an empty block", {}, false, {1, 1, 1}, 1},
        {"a count larger than the bytes", block({{"a", 4, 0}}, 1000000), false, {1, 1, 1}, 1},
        {"a negative count", block({{"a", 4, 0}}, -2), false, {1, 1, 1}, 1},
        {"a block cut short", [] {
             // The block has 4 + 10 + 10 = 24 bytes, and losing two cuts into the index of "b".
             // The entry of "a" is whole and says 0, yet "a" must stay at 1, so nothing may be
             // applied before the whole block has been checked.
             std::vector<uint8_t> bytes = block({{"a", 4, 0}, {"b", 4, 0}});
             bytes.resize(bytes.size() - 2);
             return bytes;
         }(), false, {1, 1, 1}, 1},
        {"a name without its end", std::vector<uint8_t>{1, 0, 0, 0, 'a', 'b'}, false, {1, 1, 1}, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // None of the blocks stores 1, so a sequence still at 1 afterwards was left alone and any
        // other index was loaded.
        for (TutorialSequence* s : {a, b, c})
            s->setCurrentIndex(1);
        // The capture spans all rows, so it is emptied to count the errors of this row alone.
        log.lines->clear();
        EXPECT_EQ(load(k.bytes), k.accepted);
        std::vector<int> indexes;
        for (TutorialSequence* s : {a, b, c})
            indexes.push_back(s->getCurrentIndex());
        // An index beyond the end is kept as stored and not cut to the lesson count: 70 reads back
        // as 70.
        EXPECT_EQ(indexes, k.indexes);
        EXPECT_EQ(a->isComplete(), k.indexes[0] >= 3);
        EXPECT_EQ(log.lines->count("ERROR:"), k.errors);
    }
}

class LessonFiles : public Tutorial {
protected:
    // The log capture comes first so that it covers the rest of the setup, and the allocators are
    // initialised before the file system is made.
    void SetUp() override {
        log = std::make_unique<testsupport::LogScope>();
        content = std::make_unique<testsupport::TempContent>("pelloran_tutorial");
        allocators = std::make_unique<TK::EngineAllocators>();
        allocators->init();
        files = std::make_unique<TK::FileSystem>();
    }
    void TearDown() override {
        // The override replaces the fixture's own TearDown, so it has to be called here. It goes
        // first, destroying the list while the file system and allocators still exist; the rest
        // then goes in the reverse order of SetUp.
        Tutorial::TearDown();
        files.reset();
        allocators.reset();
        content.reset();
        log.reset();
    }
    // The name is the key a sequence asks for, and the path is built from it: "basics_lua" is
    // stored as /tutorial/basics_lua.lua. Call it before making the sequence, whose constructor
    // reads the file.
    void addFile(const std::string& name, const std::string& text) {
        content->write("/tutorial/" + name + ".lua", text);
        files->setFileLocation(name, "/tutorial/" + name + ".lua", "default");
    }

    std::unique_ptr<testsupport::LogScope> log;
    std::unique_ptr<testsupport::TempContent> content;
    std::unique_ptr<TK::EngineAllocators> allocators;
    std::unique_ptr<TK::FileSystem> files;
};

TEST_F(LessonFiles, EveryKnownClassMakesALessonInFileOrder) {
    // Of the seven entries, the unknown class and the last one without data are passed over, which
    // leaves five. The InfoLesson nested in the MultiLesson does not count as a lesson of the
    // sequence.
    addFile("basics_lua", R"(
lessons = {
  { class = "DestroyChipLesson", data = { text = "TUT_A", level = "level_01_lua" } },
  { class = "NoSuchLesson", data = {} },
  { class = "InfoLesson", data = { level = "level_01_lua" } },
  { class = "MultiLesson", data = { { class = "InfoLesson", data = {} } } },
  { class = "BonusLesson", data = { bonusType = "comet" } },
  { class = "PassiveBonusLesson", data = { bonus = "color" } },
  { class = "InfoLesson" },
}
)");
    addFile("none_lua", "lessons = {}\n");
    auto* basics = new TutorialSequence("basics_lua");
    auto* none = new TutorialSequence("none_lua");
    EXPECT_EQ(basics->getLessonCount(), 5) << "an unknown class and an entry without data make nothing";
    EXPECT_EQ(basics->getCurrentIndex(), 0);
    EXPECT_EQ(basics->getCurrentLesson(), basics->getLesson(0));
    EXPECT_TRUE(none->isComplete());
    TutorialList::getInstance()->add(basics);
    // Adding the same sequence again changes nothing, so the list holds two sequences after three
    // calls.
    TutorialList::getInstance()->add(basics);
    TutorialList::getInstance()->add(none);
    EXPECT_EQ(TutorialList::getInstance()->getSequences().size(), 2u);
    // The waiting lessons of this build hear events, allow clicks and never finish.
    EXPECT_TRUE(TutorialList::getInstance()->postEvent(new BeginLevelGameEvent("level_01_lua")));
    EXPECT_TRUE(TutorialList::getInstance()->isClickAllowed(TK::Point(0, 0)));
    EXPECT_EQ(basics->getCurrentIndex(), 0);
}

TEST_F(LessonFiles, AMissingLessonsFileIsFatal) {
    // The constructor ends the process, so the statement runs in a child process whose exit code
    // and error output are matched while this test carries on.
    EXPECT_EXIT(TutorialSequence("missing_lua"), ::testing::ExitedWithCode(255), "missing_lua file not found!");
}

TEST(GameEvents, EachKindCarriesItsValues) {
    DestroyedChipInfo info;
    info.position = TK::Point(3, 7);
    info.group = 4;
    info.types = {1, 24};
    const BeginLevelGameEvent begin("level_03_lua");
    const DestroyChipGameEvent destroyed(info);
    info.group = 0;  // the event keeps its own copy
    // The event merely carries the window pointer, so null is enough to check its kind.
    const PlayLevelWindowGameEvent window(nullptr);
    const BonusEvent bonus(3, 2);
    const LevelFinishedEvent finished("level_02_lua");
    const GameEvent turned(GameEvent::kOrientationChanged);
    // The kinds are compared with plain numbers, so renumbering the constants fails here; the
    // journal entries above, such as "a0 event 4", rely on the same values.
    EXPECT_EQ(begin.getKind(), 0);
    EXPECT_EQ(begin.getLevelKey(), "level_03_lua");
    EXPECT_EQ(destroyed.getKind(), 1);
    EXPECT_EQ(destroyed.getInfo().group, 4);
    EXPECT_EQ(destroyed.getInfo().position, TK::Point(3, 7));
    EXPECT_EQ(destroyed.getInfo().types, (std::vector<int32_t>{1, 24}));
    EXPECT_EQ(turned.getKind(), 2);
    EXPECT_EQ(window.getKind(), 3);
    EXPECT_EQ(bonus.getKind(), 4);
    EXPECT_EQ(bonus.getBonusType(), 3);
    EXPECT_EQ(bonus.getState(), 2);
    EXPECT_EQ(finished.getKind(), 5);
    EXPECT_EQ(finished.getLevelKey(), "level_02_lua");
    // The element type is spelled out because the addresses have different types, from which no
    // common one could be deduced. The defaults checked here are what make postEvent return true
    // for an event nobody touches.
    for (const GameEvent* e : std::initializer_list<const GameEvent*>{&begin, &destroyed, &window, &bonus, &finished}) {
        EXPECT_FALSE(e->isConsumed());
        EXPECT_TRUE(e->getResult());
    }
}

}  // namespace

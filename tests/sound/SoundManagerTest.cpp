// Sound manager policy on OpenAL Soft's null device: ids and the name index, handles, the
// group-0 admission test and effect queue with its volume ladder, release at age 6, group
// volumes and gains, activation, the resource table, and the no-device answers.
#include <AL/al.h>

#include <algorithm>
#include <set>
#include <thread>

#include "Application.h"
#include "SoundTestSupport.h"
#include "sound_system/SoundOAL.h"
#include "sound_system/SoundResourceOAL.h"

using soundtest::ManagerFixture;

namespace {

// Asks OpenAL for the gain that the source really has, not the sound's own record of it. The start
// value -1 is no legal gain, so a query that fails cannot pass for silence.
float sourceGain(TK::SoundOAL* sound) {
    ALfloat gain = -1;
    alGetSourcef(sound->getSourceName(), AL_GAIN, &gain);
    return gain;
}

class SoundManagerPolicy : public ManagerFixture {};

TEST_F(SoundManagerPolicy, NamesRegisterOnceAndReferencesBalance) {
    const int id = resource("a_sound");
    ASSERT_GE(id, 1);
    EXPECT_EQ(resource("a_sound"), 0) << "a registered name is refused";
    // The name alone selects the resource, whatever group, volume, loop flag and priority come
    // with it. The call returns the id already given and adds one reference, so the count goes
    // from 1 to 2.
    EXPECT_EQ(sm().acquireResource(TK::SoundResourceDesc("a_sound", 1, 0.1f, true, 9)), id);
    EXPECT_EQ(sm().getResource(id)->getReferenceCount(), 2);
    // Acquiring takes references to registered names and registers nothing itself, so an unknown
    // name gives 0.
    EXPECT_EQ(sm().acquireResource(TK::SoundResourceDesc("other_sound", 0, 1, false, 0)), 0);
    // The count goes from 2 to 1 here and the resource stays. The second release takes it to 0,
    // which removes the resource and its name together.
    sm().releaseResource(id);
    ASSERT_NE(sm().getResource(id), nullptr);
    sm().releaseResource(id);
    EXPECT_EQ(sm().getResource(id), nullptr);
    EXPECT_EQ(sm().acquireResource(TK::SoundResourceDesc("a_sound", 0, 1, false, 0)), 0) << "the name left the index";
    // Ids run from 1 to 1023, so 1024 is the first value past the end.
    for (int bad : {0, -1, 1024, 5000})
        sm().releaseResource(bad);  // ignored
    EXPECT_NE(resource("a_sound"), 0);
}

TEST_F(SoundManagerPolicy, IdsAreSearchedAfterTheLastOneAndWrapPastZero) {
    const int first = resource("r0");
    const int second = resource("r1");
    EXPECT_EQ(second, first + 1);
    sm().releaseResource(first);
    EXPECT_EQ(resource("r2"), second + 1) << "a freed id is not reused at once";
    // The names so far took ids 1, 2 and 3, so the loop fills 4 (r3) to 1023 (r1022). Id 1, freed
    // above, is then the one gap left, and r1023 can reach it only by wrapping.
    for (int i = 3; i < 1023; ++i)
        ASSERT_NE(resource("r" + std::to_string(i)), 0) << i;
    EXPECT_EQ(resource("r1023"), first) << "after 1023 the search starts again at 1";
    EXPECT_EQ(resource("one_too_many"), 0) << "all 1023 ids are taken";
    // The last id given was 1, so the next search starts at 2 and meets the free 5 before the free
    // 700. The order of these two releases plays no part.
    sm().releaseResource(700);
    sm().releaseResource(5);
    EXPECT_EQ(resource("again"), 5) << "the search runs on from the last id given";
}

// The queue holds at most five handles, strongest first, and among equal priorities the newer
// sound stands ahead. With priorities 1, 9, 3 the order is therefore 9, 3, 1. Each place then sets
// a volume: 1.0, 0.8, 0.6, 0.4, 0.2.
TEST_F(SoundManagerPolicy, EffectQueueAdmitsOrdersAndLaddersByScore) {
    // The expectations name sounds by their place in the start order, because handle numbers run
    // on from case to case and cannot be written down beforehand.
    struct Case {
        const char* what;
        std::vector<int> priorities;  // group-0 sounds started in this order
        std::vector<int> queue;       // expected queue: indexes into the started sounds
        std::vector<int> refused;     // indexes whose start gives 0
    } cases[] = {
        {"six equal: the oldest is trimmed", {5, 5, 5, 5, 5, 5}, {5, 4, 3, 2, 1}, {}},
        {"rising priorities", {1, 9, 3}, {1, 2, 0}, {}},
        {"priority 0 cannot enter a full queue", {5, 5, 5, 5, 5, 0}, {4, 3, 2, 1, 0}, {5}},
        {"a negative priority counts as the highest", {7, -1, 7}, {1, 2, 0}, {}},
        {"a strong sound enters a full queue of weak ones", {1, 1, 1, 1, 1, 4}, {5, 4, 3, 2, 1}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> handles;
        for (size_t i = 0; i < c.priorities.size(); ++i) {
            // A registered name is refused and the resources of earlier cases stay registered, so
            // the case text and the index together make each name new.
            const int id = resource(std::string(c.what) + std::to_string(i), 0, c.priorities[i]);
            handles.push_back(sm().playSound(id));
        }
        // A refused start gives handle 0. A sound trimmed later is different: it was admitted and
        // keeps a valid handle, so it does not count as refused here.
        for (size_t i = 0; i < handles.size(); ++i) {
            const bool refused = std::find(c.refused.begin(), c.refused.end(), int(i)) != c.refused.end();
            EXPECT_EQ(handles[i] == 0, refused) << i;
        }
        std::vector<int> expected;
        for (int index : c.queue)
            expected.push_back(handles[size_t(index)]);
        EXPECT_EQ(sm().getEffectQueue(), expected);
        float ladder = 1.0f;
        // Both the sound's own volume and the gain in OpenAL are compared, so a ladder step that
        // is stored but not passed on to the source would show. No update has run yet, so none of
        // these sounds has been released.
        for (int handle : expected) {
            EXPECT_NEAR(sm().getSound(handle)->getVolume(), ladder, 1e-5);
            EXPECT_NEAR(sourceGain(sm().getSound(handle)), ladder, 1e-5);
            ladder -= 0.2f;
        }
        for (int handle : handles) {
            // Handle 0 belongs to a refused start and names no sound, so it must be skipped before
            // the lookup. What remains are the trimmed sounds, such as index 0 when six equal ones
            // are started.
            if (handle && std::find(expected.begin(), expected.end(), handle) == expected.end()) {
                EXPECT_FALSE(sm().getSound(handle)->hasSource()) << "a trimmed sound loses its source";
            }
        }
        // The log runs on through the cases without being cleared, so the check asks for at least
        // one line and not for an exact count.
        if (!c.refused.empty()) {
            EXPECT_GE(mLog.lines->count("ERROR: SoundManager::createSound Sound can not be queued"), 1);
        }
        // Empties the queue for the next case. Stopping alone is not enough: a stopped sound is
        // released by its seventh update, and a leftover would compete with the next case's
        // sounds.
        sm().stopAll();
        for (int frame = 0; frame < 7; ++frame)
            sm().update();
        EXPECT_TRUE(sm().getEffectQueue().empty());
    }
}

TEST_F(SoundManagerPolicy, SoundsOfOtherGroupsNeverQueueNorAreRefused) {
    // Five effects fill the queue, so one more group-0 sound would have to compete for a place.
    // The sounds below have priority 0, the weakest one, and still start at full volume because
    // their groups skip the queue.
    std::vector<int> effects;
    for (int i = 0; i < 5; ++i)
        effects.push_back(sm().playSound(resource("fx" + std::to_string(i), 0, 3)));
    const std::vector<int> queue = sm().getEffectQueue();
    for (int group : {1, 2, 7}) {
        const int handle = sm().playSound(resource("music" + std::to_string(group), group, 0));
        EXPECT_NE(handle, 0) << group;
        EXPECT_NEAR(sm().getSound(handle)->getVolume(), 1.0f, 1e-6);
    }
    EXPECT_EQ(sm().getEffectQueue(), queue);
}

TEST_F(SoundManagerPolicy, SoundsLeavingTheQueueMoveTheOthersUpTheLadder) {
    addSine("la", 3000);
    addSine("lb", 3000);
    addSine("lc", 3000);
    // The sounds loop so that they cannot end by themselves during the updates; only the stop
    // below may take one out of the queue. With equal priorities the start order a, b, c gives the
    // queue c, b, a at volumes 1.0, 0.8 and 0.6.
    const int a = sm().playSound(resource("la", 0, 3, 1.0f, true));
    const int b = sm().playSound(resource("lb", 0, 3, 1.0f, true));
    const int c = sm().playSound(resource("lc", 0, 3, 1.0f, true));
    ASSERT_EQ(sm().getEffectQueue(), (std::vector<int>{c, b, a}));
    EXPECT_EQ(sm().stopSound(c), 0);
    // The stopped sound keeps its handle until the seventh update releases it. The others then
    // close up: b rises from 0.8 to 1.0 and a from 0.6 to 0.8.
    for (int frame = 0; frame < 7; ++frame)
        sm().update();
    EXPECT_EQ(sm().getSound(c), nullptr);
    ASSERT_EQ(sm().getEffectQueue(), (std::vector<int>{b, a}));
    EXPECT_NEAR(sm().getSound(b)->getVolume(), 1.0f, 1e-5);
    EXPECT_NEAR(sm().getSound(a)->getVolume(), 0.8f, 1e-5);
}

TEST_F(SoundManagerPolicy, SoundsLiveSixUpdatesAndHandlesAreSearchedAfterTheLast) {
    addSine("loop", 9000);
    const int empty = resource("unlisted");  // no chunks: ends at once
    const int looped = resource("loop", 1, 0, 1.0f, true);
    const int h1 = sm().playSound(empty);
    const int h2 = sm().playSound(looped);
    EXPECT_EQ(h2, h1 + 1);
    // The lookup stands before the update, so the last pass finds the sound after six updates and
    // the seventh then releases it.
    for (int frame = 0; frame < 7; ++frame) {
        EXPECT_NE(sm().getSound(h1), nullptr) << "a sound lives through six updates: " << frame;
        sm().update();
    }
    EXPECT_EQ(sm().getSound(h1), nullptr);
    EXPECT_EQ(sm().stopSound(h1), 1) << "the handle names no sound any more";
    EXPECT_EQ(sm().setSoundVolume(h1, 0.5f), 1);
    EXPECT_FALSE(sm().isPlaying(h1));
    // With the seven updates above, the looped sound is now 27 updates old. Age alone does not
    // release a sound; it must also have stopped playing.
    for (int frame = 0; frame < 20; ++frame)
        sm().update();
    EXPECT_TRUE(sm().isPlaying(h2)) << "a looped sound lives until stopped";
    EXPECT_EQ(sm().playSound(empty), h2 + 1) << "the freed handle is not reused at once";
    EXPECT_EQ(sm().stopSound(h2), 0);
    EXPECT_FALSE(sm().isPlaying(h2));
    // No further wait is needed here: the age was counted while the sound played, so it is already
    // past the limit when it stops.
    sm().update();
    EXPECT_EQ(sm().getSound(h2), nullptr) << "a stopped sound older than 6 updates goes at the next update";
    // Handles run from 1 to 63, so 64 is the first one past the end. The setters report failure
    // with 1 and success with 0, the reverse of playSound, where 0 means failure.
    for (int bad : {0, -3, 64, 1000}) {
        EXPECT_EQ(sm().stopSound(bad), 1);
        EXPECT_FALSE(sm().isPlaying(bad));
        EXPECT_EQ(sm().setSoundVolume(bad, 1.0f), 1);
    }
    // The first two ids lie outside 1 to 1023, while 777 is in range but unused. The three failed
    // calls leave one warning between them.
    EXPECT_EQ(sm().playSound(0), 0);
    EXPECT_EQ(sm().playSound(1024), 0);
    EXPECT_EQ(sm().playSound(777), 0) << "an id without resource";
    EXPECT_EQ(mLog.lines->count("WARNING: SoundManager::createSound Bad sound resource ptr!"), 1);
}

TEST_F(SoundManagerPolicy, SixtyThreeSoundsAtMostAndHandlesWrap) {
    addSine("music_for_all", 3000);
    // Group 1 keeps these sounds out of the effect queue, which would trim all but five of them.
    // Looping keeps them playing, so no handle comes free before the two stops below.
    const int id = resource("music_for_all", 1, 0, 1.0f, true);
    std::vector<int> handles;
    for (int i = 0; i < 63; ++i)
        handles.push_back(sm().playSound(id));
    EXPECT_EQ(handles.front(), 1);
    EXPECT_EQ(handles.back(), 63);
    EXPECT_EQ(sm().playSound(id), 0);
    EXPECT_EQ(mLog.lines->count("ERROR: SoundManager::createSound Can't play sound"), 1);
    sm().stopSound(10);
    sm().stopSound(40);
    for (int frame = 0; frame < 7; ++frame)
        sm().update();
    // The last handle given was 63, so the search wraps to 1 and passes the used 1 to 9 before it
    // finds 10. The next search goes on from 11 and finds 40.
    EXPECT_EQ(sm().playSound(id), 10) << "after 63 the search starts again at 1";
    EXPECT_EQ(sm().playSound(id), 40);
}

TEST_F(SoundManagerPolicy, ReleasingAPlayingResourceFreesItsSoundsAtOnce) {
    addSine("long", 40000);
    const int id = resource("long", 1, 0, 1.0f, true);
    const int a = sm().playSound(id), b = sm().playSound(id);
    TK::SoundResourceOAL* res = sm().getResource(id);
    EXPECT_EQ(res->getChunk(0)->getUseCount(), 2) << "both sources share the chunk";
    // This drops the one reference held, although two sounds still play from the resource. They go
    // within the call, with no update needed, and res must not be used after it.
    sm().releaseResource(id);
    EXPECT_EQ(sm().getSound(a), nullptr);
    EXPECT_EQ(sm().getSound(b), nullptr);
    EXPECT_EQ(sm().getResource(id), nullptr);
}

TEST_F(SoundManagerPolicy, GainIsTheProductOfMasterGroupResourceAndOwnVolumes) {
    // The product is limited to 0 to 1 at the end, not factor by factor: 3.0 * 1.0 * 0.1 gives
    // 0.3, whereas a group volume cut to 1 first would give 0.1. A product of 2.0 becomes 1.0 and
    // one of -1.0 becomes 0.
    struct Case {
        int group;
        float groupVolume, resourceVolume, own, gain;
    } cases[] = {
        {1, 0.5f, 0.8f, 1.0f, 0.4f}, {2, 0.25f, 1.0f, 0.5f, 0.125f}, {1, 1.0f, 2.0f, 1.0f, 1.0f},
        {1, 3.0f, 1.0f, 0.1f, 0.3f}, {9, 0.0f, 0.5f, 1.0f, 0.5f},    {1, 0.5f, 1.0f, -2.0f, 0.0f},
    };
    int n = 0;
    for (const Case& c : cases) {
        sm().setGroupVolume(c.group, c.groupVolume);
        const int handle = sm().playSound(resource("g" + std::to_string(n++), c.group, 0, c.resourceVolume));
        EXPECT_EQ(sm().setSoundVolume(handle, c.own), 0);
        EXPECT_NEAR(sourceGain(sm().getSound(handle)), c.gain, 1e-5) << n;
        // Groups 0 to 2 store their volume as given, even 3.0. Group 9 has none: setting it to 0
        // changes nothing, it reads as 1, and its sound plays at the resource volume 0.5.
        EXPECT_FLOAT_EQ(sm().getGroupVolume(c.group), c.group <= 2 ? c.groupVolume : 1.0f);
    }
    // A group setter re-applies every gain.
    const int handle = sm().playSound(resource("music", 1));
    sm().setMusicVolume(0.3f);
    EXPECT_NEAR(sourceGain(sm().getSound(handle)), 0.3f, 1e-5);
    sm().setEffectsVolume(0.7f);
    sm().setGroup2Volume(0.6f);
    EXPECT_FLOAT_EQ(sm().getGroupVolume(0), 0.7f);
    EXPECT_FLOAT_EQ(sm().getGroupVolume(1), 0.3f);
    EXPECT_FLOAT_EQ(sm().getGroupVolume(2), 0.6f);
}

TEST_F(SoundManagerPolicy, InactiveApplicationSilencesAndActivationRestoresGains) {
    Application app{Application::WithoutManagers{}};
    // The global must be put back before app goes out of scope, or it would point to a destroyed
    // object. The checks in between are EXPECTs, which do not leave the function, so the last line
    // is reached.
    Application* saved = gApplication;
    gApplication = &app;
    app.deactivate();
    sm().update();
    ALfloat listener = -1;
    alGetListenerf(AL_GAIN, &listener);
    EXPECT_EQ(listener, 0.0f);
    EXPECT_EQ(sm().getMasterGain(), 0.0f);
    // A sound may start while the application is inactive. Its gain is 0 through the master
    // factor, but its own and resource volumes are kept, so activation can work out 1 * 1 * 0.5 =
    // 0.5.
    const int handle = sm().playSound(resource("while_inactive", 1, 0, 0.5f));
    EXPECT_EQ(sourceGain(sm().getSound(handle)), 0.0f);
    app.activate();
    sm().onActivationChanged();
    alGetListenerf(AL_GAIN, &listener);
    EXPECT_EQ(listener, 1.0f);
    EXPECT_NEAR(sourceGain(sm().getSound(handle)), 0.5f, 1e-6) << "the sound becomes audible";
    gApplication = saved;
}

TEST_F(SoundManagerPolicy, StreamingSharesChunksAndStoppingGivesThemBack) {
    // A full chunk is 8192 two-byte samples. 20000 samples therefore take three chunks (8192 +
    // 8192 + 3616) and 5000 fit into one.
    addSine("three_chunks", 20000);
    addSine("one_chunk", 5000);
    const int id = resource("three_chunks");
    TK::SoundResourceOAL* res = sm().getResource(id);
    const int a = sm().playSound(id);
    const int b = sm().playSound(id);
    EXPECT_EQ(res->getChunk(0)->getUseCount(), 2);
    EXPECT_EQ(res->getChunk(1)->getUseCount(), 2);
    EXPECT_FALSE(res->getChunk(2)->isCreated()) << "at most two chunks are queued";
    EXPECT_EQ(res->getChunk(0)->getByteSize(), 8192 * 2);
    ALint queued = 0;
    alGetSourcei(sm().getSound(a)->getSourceName(), AL_BUFFERS_QUEUED, &queued);
    EXPECT_EQ(queued, 2);
    EXPECT_TRUE(sm().isPlaying(a));
    // Stopping takes the chunks off the source at once, without an update. Each chunk's count
    // drops from 2 to 1, and its buffer is deleted when the second stop brings it to 0.
    sm().stopSound(a);
    EXPECT_FALSE(sm().isPlaying(a));
    EXPECT_TRUE(res->getChunk(0)->isCreated()) << "still queued on the other source";
    EXPECT_EQ(res->getChunk(0)->getUseCount(), 1);
    sm().stopSound(b);
    EXPECT_FALSE(res->getChunk(0)->isCreated());
    EXPECT_FALSE(res->getChunk(1)->isCreated());
    // OpenAL gives no real buffer the name 0, so it can stand for a chunk without one.
    EXPECT_EQ(res->getChunk(0)->getName(), 0u);

    const int single = resource("one_chunk", 1, 0, 1.0f, true);
    const int h = sm().playSound(single);
    TK::SoundResourceOAL* one = sm().getResource(single);
    EXPECT_EQ(one->getChunk(0)->getUseCount(), 1);
    sm().update();
    // The use count counts places in source queues, not sounds: here one source holds the same
    // chunk twice. Play fills the first place and the update the second.
    EXPECT_EQ(one->getChunk(0)->getUseCount(), 2) << "a looped single chunk is queued behind itself";
    alGetSourcei(sm().getSound(h)->getSourceName(), AL_BUFFERS_QUEUED, &queued);
    EXPECT_EQ(queued, 2);
    // OpenAL reports an error when a buffer is deleted while a source still holds it, so this also
    // checks that chunks leave the sources before their buffers go.
    EXPECT_EQ(mLog.lines->count("OpenAL Error"), 0);
}

TEST_F(SoundManagerPolicy, PlayByNameRegistersUnknownNamesWithTheDefaults) {
    addSine("click", 3000);
    const int handle = sm().playSound(std::string("click"));
    ASSERT_NE(handle, 0);
    const TK::SoundResourceOAL* res = sm().getSound(handle)->getResource();
    EXPECT_EQ(res->getGroup(), 0);
    EXPECT_EQ(res->getPriority(), 0);
    EXPECT_FLOAT_EQ(res->getVolume(), 1.0f);
    EXPECT_FALSE(res->isLooped());
    // Acquiring by name leads back to the very resource that the playing sound uses, which shows
    // that playing by name registered it and did not make a private one.
    EXPECT_EQ(sm().getResource(sm().acquireResource(TK::SoundResourceDesc("click", 0, 1, false, 0))), res);
    EXPECT_NE(sm().playSound(std::string("click")), 0) << "a registered name plays its resource";
}

TEST_F(SoundManagerPolicy, ResourceTableRegistersItsEntries) {
    mContent->write("/sounds.lua", R"(
        SoundResources = {
            { filename = "full_sound", volume = 0.5, group = 1, looped = 1, priority = 7 },
            { filename = "defaults_sound" },
            { filename = "bool_sound", looped = true },
            { filename = "" },
            "not a table",
            { filename = "full_sound", volume = 0.1 },
        })");
    // The table is found through its registered location, not by its path, so this must come
    // before the load.
    mFileSystem->setFileLocation("table_lua", "/sounds.lua", "default");
    ASSERT_TRUE(sm().loadResources("table_lua", "default"));
    // The loop flag is read as a number: looped = 1 sets it, while the boolean true in bool_sound
    // leaves it off. Absent fields take group 0, volume 1, no loop and priority 0.
    struct Case {
        const char* name;
        int group;
        float volume;
        bool looped;
        int priority;
    } cases[] = {{"full_sound", 1, 0.5f, true, 7}, {"defaults_sound", 0, 1.0f, false, 0}, {"bool_sound", 0, 1.0f, false, 0}};
    for (const Case& c : cases) {
        // Acquiring serves as a lookup by name here. It leaves the table's values as they are and
        // adds one reference to the table's own, hence the count of 2 below.
        const int id = sm().acquireResource(TK::SoundResourceDesc(c.name, 0, 1, false, 0));
        ASSERT_NE(id, 0) << c.name;
        const TK::SoundResourceOAL* res = sm().getResource(id);
        EXPECT_EQ(res->getGroup(), c.group) << c.name;
        EXPECT_FLOAT_EQ(res->getVolume(), c.volume) << c.name;
        EXPECT_EQ(res->isLooped(), c.looped) << c.name;
        EXPECT_EQ(res->getPriority(), c.priority) << c.name;
        EXPECT_EQ(res->getReferenceCount(), 2);
    }
    // The three valid entries took ids 1 to 3. The repeated full_sound is skipped as well, so its
    // first volume, 0.5, stands.
    EXPECT_EQ(sm().getResource(4), nullptr) << "empty names and repeats register nothing";
    // A file that loads but has no SoundResources table fails just as a file without a location
    // does.
    mContent->write("/other.lua", "Something = {}");
    mFileSystem->setFileLocation("other_lua", "/other.lua", "default");
    EXPECT_FALSE(sm().loadResources("other_lua", "default"));
    EXPECT_FALSE(sm().loadResources("missing_lua", "default"));
}

TEST_F(SoundManagerPolicy, ConcurrentRegistrationsTakeDistinctIdsAndOneWinsEachName) {
    addSine("shared", 4000);
    // The outer vector gets its full size before the threads start, and each thread appends to its
    // own inner list, so the lists need no lock. They are read only after the joins.
    std::vector<std::vector<int>> ids(6);
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([this, t, &ids] {
            for (int i = 0; i < 30; ++i) {
                ids[size_t(t)].push_back(resource("shared"));
                ids[size_t(t)].push_back(resource("t" + std::to_string(t) + "_" + std::to_string(i)));
            }
        });
    // The main thread plays and updates while the others register. Playing by name can register
    // "shared" first, in which case none of the threads wins it; that is why the check below
    // allows 0 or 1 wins.
    for (int i = 0; i < 50; ++i) {
        sm().playSound(std::string("shared"));
        sm().update();
    }
    for (std::thread& thread : threads)
        thread.join();
    std::set<int> seen;
    int sharedWins = 0;
    for (const std::vector<int>& list : ids)
        for (size_t i = 0; i < list.size(); ++i) {
            // Each pass pushed the shared name first and the thread's own name second, so even
            // places hold the contested results and odd ones the ids that must all differ. The 180
            // own names and the shared one fit easily into 1023 ids.
            if (i % 2 == 0) {
                sharedWins += list[i] != 0;
                continue;
            }
            ASSERT_NE(list[i], 0);
            EXPECT_TRUE(seen.insert(list[i]).second) << "id given twice: " << list[i];
        }
    EXPECT_LE(sharedWins, 1);
    EXPECT_EQ(seen.count(sm().acquireResource(TK::SoundResourceDesc("shared", 0, 1, false, 0))), 0u);
}

class SoundWithoutSource : public soundtest::ContentFixture {};

// A source that could not be made (here: no current context) is never addressed again.
TEST_F(SoundWithoutSource, IsNeverAddressedAndNeverPlays) {
    addSine("tone", 20000);
    TK::SoundResourceOAL resource(TK::SoundResourceDesc("tone", 1, 1.0f, true, 0));
    // The sound keeps a pointer to the resource, so it is declared after it and is destroyed
    // first.
    TK::SoundOAL sound(&resource);
    EXPECT_FALSE(sound.hasSource());
    EXPECT_EQ(mLog.lines->count("OpenAL Error"), 1) << "the failed creation only";
    sound.play();
    sound.refill();
    sound.setVolume(0.5f);
    EXPECT_FALSE(sound.isPlaying());
    sound.stop();
    sound.destroySource();
    EXPECT_EQ(mLog.lines->count("OpenAL Error"), 1);
    // Neither play nor refill may take a chunk without a source to queue it on, or its use count
    // would have nothing to bring it down again.
    EXPECT_EQ(resource.getChunk(0)->getUseCount(), 0);
}

class NoSoundDevice : public soundtest::ContentFixture {};

TEST_F(NoSoundDevice, EveryOperationIsASilentNoOp) {
    // The name is read while the manager is constructed. It is reset straight afterwards because
    // the setting is static and would otherwise reach later tests.
    TK::SoundDeviceOAL::setDeviceNameForTests("no such sound device");
    TK::SoundManager manager;
    TK::SoundDeviceOAL::setDeviceNameForTests(nullptr);
    EXPECT_FALSE(manager.isInitialized());
    EXPECT_EQ(mLog.lines->count("ERROR: Failed to create AL Device"), 1);
    addSine("tone", 3000);
    const TK::SoundResourceDesc desc("tone", 0, 1.0f, false, 0);
    EXPECT_EQ(manager.createResource(desc), 0);
    EXPECT_EQ(manager.acquireResource(desc), 0);
    EXPECT_EQ(manager.playSound(1), 0);
    EXPECT_EQ(manager.playSound(std::string("tone")), 0);
    EXPECT_EQ(manager.stopSound(1), 1);
    EXPECT_EQ(manager.setSoundVolume(1, 0.5f), 1);
    EXPECT_FALSE(manager.isPlaying(1));
    // Without a device even group 0 reads 0, whereas a working manager answers 1 for a group it
    // does not know.
    EXPECT_EQ(manager.getGroupVolume(0), 0.0f);
    EXPECT_FALSE(manager.loadResources("sound_resources_lua", "default"));
    // These calls return nothing, so the check is that each comes back without a device or a
    // resource behind it.
    manager.setMusicVolume(0.5f);
    manager.releaseResource(1);
    manager.setResourceLooped(1, true);
    manager.stopAll();
    manager.update();
    manager.onActivationChanged();
    EXPECT_EQ(manager.getResource(1), nullptr);
}

}  // namespace

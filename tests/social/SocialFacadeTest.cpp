// The offline social facade: the player and friends it loads, user look-ups, request records,
// the offline requests, the request parameters and the time rule of sent lives.
#include <gtest/gtest.h>

#include <memory>

#include "PlayerProfile.h"
#include "SocialFixture.h"
#include "facebook/FacebookRequestParams.h"

using socialtest::Journal;
using socialtest::Recorder;
using socialtest::SocialTest;

// Ids are resolved in two places: 0 gives the player, who is there even before a session is open,
// and other ids are searched among the friends, which stay empty until openSession() fills them.
// An id with no match gives null.
TEST_F(SocialTest, FindUserBeforeAndAfterTheFriendsLoad) {
    EXPECT_EQ(mFacade->findUser(0), &mFacade->getCurrentUser());
    EXPECT_EQ(mFacade->findUser(1), nullptr);

    mFacade->openSession();
    auto& friends = mFacade->getFriends();
    ASSERT_EQ(friends.size(), 29u);
    EXPECT_EQ(mFacade->findUser(2), friends[1]);  // never the fourth or later copy of id 2
    EXPECT_EQ(mFacade->findUser(2)->firstName, u"Friend2");
    EXPECT_EQ(mFacade->findUser(3)->name, u"Friend3 Friend3");
    EXPECT_EQ(mFacade->findUser(4), nullptr);
    // The count of one and the flag on friends[0] belong together: they show that the first friend
    // is marked and that none of the other 28 is.
    int candidates = 0;
    for (FacebookUser* user : friends) {
        candidates += user->helpCandidate ? 1 : 0;
        EXPECT_TRUE(user->photoLoaded);
        EXPECT_TRUE(user->photoRequested);
        EXPECT_EQ(user->idText, std::to_string(user->id));
    }
    EXPECT_EQ(candidates, 1);
    EXPECT_TRUE(friends[0]->helpCandidate);
    // The last record is named Friend4 but carries id 2. A look-up goes by id and not by name, so
    // findUser(4) finds nothing, while findUser(2) has more than one match and must return the
    // earlier one, friends[1].
    EXPECT_EQ(friends[28]->firstName, u"Friend4");
    EXPECT_EQ(friends[28]->id, 2u);
    // The player: id 0, its text "0", a help candidate, its photo wanted and not loaded.
    FacebookUser& player = mFacade->getCurrentUser();
    EXPECT_EQ(player.idText, "0");
    EXPECT_TRUE(player.helpCandidate);
    EXPECT_FALSE(player.photoLoaded);
    EXPECT_FALSE(player.firstName.empty());
    EXPECT_EQ(player.name, player.firstName + u" " + player.lastName);
}

// Closing must undo what opening loaded: the friends, both loaded flags and the player's fields.
// The player object itself stays, as getCurrentUser() returns a reference that is still read after
// the close.
TEST_F(SocialTest, ClosingTheSessionClearsThePlayerAndFriends) {
    mFacade->openSession();
    {
        // The picture loader runs: the player's record changes under its lock.
        TK::ScopedLock lock(mFacade->getCurrentUser().getMutex());
        // The player's id is 0 after a normal open, so the check for 0 below would prove nothing
        // without this change. The block ends before closeSession(), which therefore runs with the
        // lock released.
        mFacade->getCurrentUser().setId(77);
    }
    mFacade->closeSession();
    EXPECT_FALSE(mFacade->isSessionOpen());
    EXPECT_TRUE(mFacade->getFriends().empty());
    EXPECT_FALSE(mFacade->isUserLoaded());
    EXPECT_FALSE(mFacade->areFriendsLoaded());
    FacebookUser& player = mFacade->getCurrentUser();
    EXPECT_EQ(player.id, 0u);
    EXPECT_TRUE(player.name.empty());
    EXPECT_TRUE(player.helpCandidate);  // kept, as every later open sets it again
    // A second session loads them again.
    mFacade->openSession();
    // A count of 29 and not 58 shows that the second open starts from an empty list and does not
    // append to the old one.
    EXPECT_EQ(mFacade->getFriends().size(), 29u);
}

// Drives the request kinds through the real dispatcher and reads their effect from the friend's
// fields. The recorder listens beside the facade, so the journal also shows which messages the
// handling itself sent.
TEST_F(SocialTest, RequestRecordsOfOneUser) {
    mFacade->openSession();
    Recorder recorder(&mJournal, "r");
    // The message and its request data live only for this call, so the listeners must have taken
    // what they need by the time dispatch() returns.
    auto record = [&](uint32_t kind, uint64_t user, const char* id) {
        FacebookMessage m(kind);
        m.request = std::make_unique<FacebookRequestData>();
        m.request->userId = user;
        m.request->requestId = id;
        dispatcher()->dispatch(&m);
    };
    // One pointer is read after every dispatch below, which works because the session stays open
    // and the friends are not reloaded in between.
    FacebookUser* friend3 = mFacade->findUser(3);
    record(FacebookMessage::kRequestRecord, 3, "r1");
    EXPECT_EQ(friend3->requestIds, (std::vector<std::string>{"r1"}));
    EXPECT_EQ(friend3->requests.size(), 1u);
    EXPECT_EQ(friend3->state, 0u);
    // Drops the entry of the first record, so that the journal comparison below sees only what the
    // second dispatch caused.
    mJournal.clear();
    record(FacebookMessage::kRequestRecordAlt, 3, "r1");
    // Records are not merged by request id: the second arrival of r1 makes two entries. Only this
    // kind moves the state, from 0 to 2.
    EXPECT_EQ(friend3->requests.size(), 2u);
    EXPECT_EQ(friend3->pendingCount, 0);
    EXPECT_EQ(friend3->state, 2u);
    // Message 15 with the user's id was sent from inside the handling of 14.
    EXPECT_EQ(mJournal, (Journal{"r 15", "r 14"}));
    // An unknown user is ignored; 22 removes the first matching record and id.
    record(FacebookMessage::kRequestRecord, 99, "x");
    record(FacebookMessage::kRequestRemoved, 3, "r1");
    EXPECT_EQ(friend3->requests.size(), 1u);
    // Two records carried r1 but one removal empties the id list, so the second arrival had added
    // a record and no second id.
    EXPECT_TRUE(friend3->requestIds.empty());
}

TEST_F(SocialTest, OfflineRequestsArriveOnlyWithASession) {
    Recorder recorder(&mJournal, "r");
    std::vector<FacebookRequest> got;
    // The list is copied out inside the callback, so the checks below do not depend on how long
    // the message lives.
    recorder.onReceived = [&](const FacebookMessage* m) {
        if (m->kind == FacebookMessage::kRequestsLoaded && m->requests)
            got = *m->requests;
    };
    mFacade->loadRequests();
    EXPECT_TRUE(mJournal.empty());
    mFacade->openSession();
    mFacade->loadRequests();
    ASSERT_EQ(got.size(), 3u);
    const char* types[] = {"takeLife", "takeSteps", "giveLife"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(got[i].id, std::to_string(i));
        // Request ids count from 0 and senders from 1: request "0" comes from user 1 and request
        // "2" from user 3.
        EXPECT_EQ(got[i].fromUserId, i + 1);
        const social::RequestParams params = social::parseRequestParams(got[i].params);
        EXPECT_EQ(params.type, types[i]);
        EXPECT_EQ(params.value, 1);
    }
    EXPECT_EQ(got[0].fromName, u"Friend1 Friend1");
}

// The written text is compared in full, down to its line ends. Reading never fails outright: a
// missing attribute leaves an empty type or a value of 0, and a wrong element name, broken XML or
// empty text leaves both at these defaults.
TEST(RequestParams, MadeAndRead) {
    const std::string text = social::makeRequestParams("takeSteps");
    EXPECT_EQ(text, "<?xml version=\"1.0\"?>\n<params type=\"takeSteps\" value=\"1\" />\n");
    struct Case {
        const char* text;
        const char* type;
        int value;
    };
    const Case cases[] = {
        {"<params type=\"takeLife\" value=\"1\"/>", "takeLife", 1},
        {"<params value=\"3\"/>", "", 3},
        {"<params type=\"giveLife\"/>", "giveLife", 0},
        {"<other type=\"takeLife\" value=\"1\"/>", "", 0},
        {"not xml at all <", "", 0},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const social::RequestParams p = social::parseRequestParams(c.text);
        EXPECT_EQ(p.type, c.type);
        EXPECT_EQ(p.value, c.value);
    }
}

namespace {
// The time the fixed clock reports, in seconds. Entry times are reckoned back from it, so the
// results do not depend on the real time.
int64_t gNow = 1'000'000'000;
int64_t fixedNow() { return gNow; }
}  // namespace

TEST(RequestTime, ALifeSentCountsForOneDay) {
    PlayerProfile::setClock(&fixedNow);
    ProfileFriend entry;
    social::stampRequestTime(entry);
    EXPECT_EQ(entry.time, gNow);
    // One day is 86400 seconds and the limit itself is outside: an entry at 999,913,601 still
    // counts and one at 999,913,600 does not. A negative age is a time stamp ahead of the clock,
    // and it counts as recent.
    const struct {
        int64_t ago;
        bool recent;
    } cases[] = {{0, true}, {86399, true}, {86400, false}, {200000, false}, {-5000, true}};
    for (const auto& c : cases) {
        entry.time = gNow - c.ago;
        EXPECT_EQ(social::isRecentRequest(entry), c.recent) << c.ago << " seconds ago";
    }
    // The clock is set for PlayerProfile as a whole, so it is taken out again for the tests that
    // follow. The checks above are EXPECTs, which let the run reach this line even when one fails.
    PlayerProfile::setClock(nullptr);
}

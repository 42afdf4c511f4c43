// The social messages: the session-closed rule, the order of nested dispatches, and listeners that
// come and go while a message is being dispatched.
#include <gtest/gtest.h>

#include <memory>

#include "SocialFixture.h"

using socialtest::Journal;
using socialtest::Recorder;
using socialtest::SocialTest;

// Drives the dispatcher with recorders that write their name and each received kind into a
// journal, so the order of calls can be compared as a list. A recorder joins the dispatcher's list
// when it is constructed, unless told not to, and leaves it when destroyed. Dispatching is
// synchronous: a listener that dispatches from its hook gets the inner message delivered before
// the outer one goes on. While no session is open only kind 2 gets through, so tests of other
// kinds open the session first.
TEST_F(SocialTest, OnlySessionClosedPassesWhileNoSessionIsOpen) {
    Recorder a(&mJournal, "a");
    Recorder b(&mJournal, "b");
    for (uint32_t kind : {1u, 3u, 4u, 6u, 8u, 13u, 15u, 19u, 22u})
        dispatcher()->dispatch(kind);
    EXPECT_TRUE(mJournal.empty());
    dispatcher()->dispatch(FacebookMessage::kSessionClosed);
    EXPECT_EQ(mJournal, (Journal{"a 2", "b 2"}));
    // A message 13 after the session closed is dropped, and the facade was never told.
    mFacade->openSession();
    // Both recorders are still listening during the open and the close, so the journal is emptied
    // afterwards and can only show what the record message causes.
    mFacade->closeSession();
    mJournal.clear();
    FacebookMessage record(FacebookMessage::kRequestRecord);
    record.request = std::make_unique<FacebookRequestData>();
    record.request->userId = 1;
    dispatcher()->dispatch(&record);
    EXPECT_TRUE(mJournal.empty());
}

TEST_F(SocialTest, OpenSessionReachesEveryListenerAndTheNestedFriendsMessageComesFirst) {
    Recorder late(&mJournal, "late");
    mFacade->openSession();
    // The facade (registered first) loads the friends while handling 1 and so sends 6, which
    // reaches every listener before 1 goes on to the later ones.
    EXPECT_EQ(mJournal, (Journal{"late 6", "late 1"}));
    EXPECT_TRUE(mFacade->isSessionOpen());
    EXPECT_TRUE(mFacade->isUserLoaded());
    EXPECT_TRUE(mFacade->areFriendsLoaded());
    EXPECT_EQ(mFacade->getFriends().size(), 29u);
    EXPECT_TRUE(FacebookDataStreamer::getInstance()->isRunning());
}

TEST_F(SocialTest, RegistrationKeepsOneEntryPerListener) {
    Recorder a(&mJournal, "a");
    // The constructor has already registered the recorder, so these are a second and a third
    // attempt. A duplicate entry would show below as a repeated "a 2".
    dispatcher()->addListener(&a);
    dispatcher()->addListener(&a);
    Recorder unregistered(&mJournal, "u", false);
    const size_t before = dispatcher()->getListenerCount();
    // Removing a listener that is not in the list must leave the count as it was.
    dispatcher()->removeListener(&unregistered);
    EXPECT_EQ(dispatcher()->getListenerCount(), before);
    dispatcher()->dispatch(FacebookMessage::kSessionClosed);
    EXPECT_EQ(mJournal, (Journal{"a 2"}));
}

// What one listener does to the list while it handles a message, and what the whole dispatch must
// then have called.
struct ChurnCase {
    const char* what;
    // The last two owners come by reference, so an action can destroy a listener or create one
    // that outlives the action.
    std::function<void(FacebookMessageDispatcher*, Recorder* self, Recorder* next, std::unique_ptr<Recorder>& later,
                       Journal*, std::unique_ptr<Recorder>& added)>
        act;
    // Starts with "first 2" in every case, because a recorder writes its entry before its hook
    // runs.
    Journal expected;
};

TEST_F(SocialTest, ListenersComingAndGoingDuringADispatch) {
    const std::vector<ChurnCase> cases = {
        {"removes itself: the next is still called",
         [](FacebookMessageDispatcher* d, Recorder* self, Recorder*, std::unique_ptr<Recorder>&, Journal*,
            std::unique_ptr<Recorder>&) { d->removeListener(self); },
         {"first 2", "next 2", "later 2"}},
        {"removes the next one: it is not called",
         [](FacebookMessageDispatcher* d, Recorder*, Recorder* next, std::unique_ptr<Recorder>&, Journal*,
            std::unique_ptr<Recorder>&) { d->removeListener(next); },
         {"first 2", "later 2"}},
        {"deletes a later one: it is not called",
         [](FacebookMessageDispatcher*, Recorder*, Recorder*, std::unique_ptr<Recorder>& later, Journal*,
            std::unique_ptr<Recorder>&) { later.reset(); },
         {"first 2", "next 2"}},
        {"adds a new one: it waits for the next message",
         [](FacebookMessageDispatcher*, Recorder*, Recorder*, std::unique_ptr<Recorder>&, Journal* journal,
            std::unique_ptr<Recorder>& added) { added = std::make_unique<Recorder>(journal, "added"); },
         {"first 2", "next 2", "later 2"}},
        {"deletes a later one and a new one takes its place",
         [](FacebookMessageDispatcher*, Recorder*, Recorder*, std::unique_ptr<Recorder>& later, Journal* journal,
            std::unique_ptr<Recorder>& added) {
             // Freed first, so the new recorder can take over the gap, perhaps even the same
             // address. It must still not be called in this dispatch.
             later.reset();
             added = std::make_unique<Recorder>(journal, "added");
         },
         {"first 2", "next 2"}},
    };
    for (const ChurnCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the recorders, which keep a pointer to it, so it is destroyed after
        // them.
        Journal journal;
        auto first = std::make_unique<Recorder>(&journal, "first");
        auto next = std::make_unique<Recorder>(&journal, "next");
        auto later = std::make_unique<Recorder>(&journal, "later");
        std::unique_ptr<Recorder> added;
        bool acted = false;
        first->onReceived = [&](const FacebookMessage*) {
            // Acts once only. On the second dispatch below, the action would otherwise replace the
            // added recorder with a newer one, which would again have to wait, and "added 2" would
            // never appear.
            if (!acted) {
                acted = true;
                c.act(dispatcher(), first.get(), next.get(), later, &journal, added);
            }
        };
        dispatcher()->dispatch(FacebookMessage::kSessionClosed);
        EXPECT_EQ(journal, c.expected);
        if (added) {
            journal.clear();
            dispatcher()->dispatch(FacebookMessage::kSessionClosed);
            // Only presence is checked, so the newcomer's position in the list is left open.
            EXPECT_NE(std::find(journal.begin(), journal.end(), "added 2"), journal.end());
        }
    }
}

TEST_F(SocialTest, ANestedDispatchRunsToItsEndBeforeTheOuterGoesOn) {
    // Kinds 3 and 4 are dropped without a session. Opening it before the recorders exist keeps its
    // own messages out of the journal.
    mFacade->openSession();
    Recorder a(&mJournal, "a");
    Recorder b(&mJournal, "b");
    a.onReceived = [&](const FacebookMessage* m) {
        // The nested message reaches this hook too; without the check it would dispatch again
        // without end.
        if (m->kind == FacebookMessage::kConnectionFailed)
            dispatcher()->dispatch(FacebookMessage::kUserLoaded);
    };
    dispatcher()->dispatch(FacebookMessage::kConnectionFailed);
    EXPECT_EQ(mJournal, (Journal{"a 3", "a 4", "b 4", "b 3"}));
}

TEST_F(SocialTest, ListenerLeavesTheDispatcherWhenDestroyed) {
    // The fixture may have listeners of its own, so the counts are compared with this one rather
    // than with zero.
    const size_t before = dispatcher()->getListenerCount();
    {
        Recorder a(&mJournal, "a");
        EXPECT_EQ(dispatcher()->getListenerCount(), before + 1);
    }
    EXPECT_EQ(dispatcher()->getListenerCount(), before);
}

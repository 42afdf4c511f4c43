/*
 * Checks that a singleton's process-wide instance pointer follows creation and destruction, that
 * asking for a missing instance ends the process, and that the dispatcher posts codes only to
 * listeners registered at that moment.
 */
#include <gtest/gtest.h>

#include "LogSystem.h"
#include "NotificationDispatcher.h"
#include "support/NotificationRecorder.h"

using Recorder = testsupport::NotificationRecorder;

TEST(Singleton, RegistersLatestInstanceAndClearsOnDestruction) {
    EXPECT_EQ(TK::LogSystem::instancePointer(), nullptr);
    {
        TK::LogSystem first;
        EXPECT_EQ(TK::LogSystem::getInstance(), &first);
        TK::LogSystem second;  // replaces the registered one without a message
        EXPECT_EQ(TK::LogSystem::getInstance(), &second);
    }
    // Locals die in reverse order, so second goes before first, and the pointer must be null after
    // both.
    EXPECT_EQ(TK::LogSystem::instancePointer(), nullptr);
}

TEST(SingletonDeathTest, MissingInstanceIsFatalAndNamesTheType) {
    EXPECT_EXIT(TK::LogSystem::getInstance(), ::testing::ExitedWithCode(255),
                "Singleton not initialized: class TK::LogSystem");
}

TEST(NotificationDispatcher, PostsToListenersInOrderAndNoListenerIsHarmless) {
    TK::EngineNotificationDispatcher::create();
    auto* dispatcher = TK::EngineNotificationDispatcher::getInstance();
    // Code 1 is posted before the recorder joins and again after it leaves, so it must not show up
    // in the recorded codes.
    dispatcher->post({1});
    Recorder recorder;
    dispatcher->addListener(&recorder);
    dispatcher->post({2});
    dispatcher->post({3});
    dispatcher->removeListener(&recorder);
    dispatcher->post({1});
    EXPECT_EQ(recorder.codes, (std::vector<int>{2, 3}));
    TK::EngineNotificationDispatcher::destroy();
    EXPECT_EQ(TK::EngineNotificationDispatcher::instancePointer(), nullptr);
}
